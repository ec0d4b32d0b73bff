# 64-bit Arm Linux (Debian's g++-aarch64-linux-gnu). Its long double is the
# 128-bit IEEE format, so the build uses the software extended arithmetic.
set(SUNHEAT_CROSS_TRIPLET aarch64-linux-gnu)
set(SUNHEAT_CROSS_PROCESSOR aarch64)
set(SUNHEAT_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
