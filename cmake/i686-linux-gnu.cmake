# 32-bit x86 Linux with this machine's g++ and -m32 (Debian's
# g++-12-multilib; Debian's gcc-multilib would conflict with the other
# cross compilers). The x87 backend by default: the arithmetic of the
# 32-bit platform the table was first made on. qemu-i386 runs the program
# (this machine's kernel runs no 32-bit program itself), but qemu reduces
# FSIN's argument exactly, so only the software-arithmetic build's table is
# checked there (preset i686-software).
set(SUNHEAT_CROSS_TRIPLET i386-linux-gnu)
set(SUNHEAT_CROSS_PROCESSOR i686)
set(SUNHEAT_CROSS_QEMU qemu-i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
# g++-12-multilib brings the 32-bit C library but not the kernel headers'
# asm/ folder for -m32, which gcc-multilib would link into /usr/include;
# the x86-64 one serves both (its headers choose by __i386__).
set(SUNHEAT_I386_INCLUDE ${CMAKE_BINARY_DIR}/i386-include)
if(NOT EXISTS ${SUNHEAT_I386_INCLUDE}/asm AND EXISTS /usr/include/x86_64-linux-gnu/asm)
  file(MAKE_DIRECTORY ${SUNHEAT_I386_INCLUDE})
  file(CREATE_LINK /usr/include/x86_64-linux-gnu/asm ${SUNHEAT_I386_INCLUDE}/asm SYMBOLIC)
endif()
string(APPEND CMAKE_C_FLAGS_INIT " -idirafter ${SUNHEAT_I386_INCLUDE}")
string(APPEND CMAKE_CXX_FLAGS_INIT " -idirafter ${SUNHEAT_I386_INCLUDE}")
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
set(CMAKE_FIND_ROOT_PATH /)
