# 64-bit RISC-V Linux (Debian's g++-riscv64-linux-gnu): a 128-bit IEEE long
# double; the software arithmetic.
set(SUNHEAT_CROSS_TRIPLET riscv64-linux-gnu)
set(SUNHEAT_CROSS_PROCESSOR riscv64)
set(SUNHEAT_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
