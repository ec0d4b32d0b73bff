# 64-bit big-endian POWER Linux (Debian's g++-powerpc64-linux-gnu): its
# long double is the IBM double-double format; the software arithmetic.
set(SUNHEAT_CROSS_TRIPLET powerpc64-linux-gnu)
set(SUNHEAT_CROSS_PROCESSOR ppc64)
set(SUNHEAT_CROSS_QEMU qemu-ppc64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
