# IBM Z Linux (Debian's g++-s390x-linux-gnu): big-endian, a 128-bit IEEE
# long double; the software arithmetic.
set(SUNHEAT_CROSS_TRIPLET s390x-linux-gnu)
set(SUNHEAT_CROSS_PROCESSOR s390x)
set(SUNHEAT_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
