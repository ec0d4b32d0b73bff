# 32-bit Arm Linux, hard-float (Debian's g++-arm-linux-gnueabihf): no
# __int128 and a 64-bit long double, so the software arithmetic runs with
# its 64-bit-word fallbacks.
set(SUNHEAT_CROSS_TRIPLET arm-linux-gnueabihf)
set(SUNHEAT_CROSS_PROCESSOR arm)
set(SUNHEAT_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
