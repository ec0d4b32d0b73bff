# The Linux cross builds: Debian's cross compiler for SUNHEAT_CROSS_TRIPLET,
# a static program (so that qemu-user runs it on this machine without a
# system root of that processor), and qemu as the emulator that CMake runs
# the target's programs with, when it is installed. The target's preset
# (CMakePresets.json) sets
#   SUNHEAT_CROSS_TRIPLET    e.g. s390x-linux-gnu
#   SUNHEAT_CROSS_PROCESSOR  CMAKE_SYSTEM_PROCESSOR
#   SUNHEAT_CROSS_QEMU       the qemu-user program, e.g. qemu-s390x
# (i686-linux-gnu.cmake sets them itself and includes this file).
if(NOT SUNHEAT_CROSS_TRIPLET OR NOT SUNHEAT_CROSS_PROCESSOR)
  message(FATAL_ERROR "cross-linux.cmake needs SUNHEAT_CROSS_TRIPLET and SUNHEAT_CROSS_PROCESSOR (see the presets)")
endif()
# The checks CMake compiles at configure time read this file again: they
# need the target too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SUNHEAT_CROSS_TRIPLET SUNHEAT_CROSS_PROCESSOR SUNHEAT_CROSS_QEMU)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${SUNHEAT_CROSS_PROCESSOR})
if(NOT DEFINED CMAKE_CXX_COMPILER)
  set(CMAKE_C_COMPILER ${SUNHEAT_CROSS_TRIPLET}-gcc)
  set(CMAKE_CXX_COMPILER ${SUNHEAT_CROSS_TRIPLET}-g++)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${SUNHEAT_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
find_program(SUNHEAT_QEMU_PROGRAM ${SUNHEAT_CROSS_QEMU})
if(SUNHEAT_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SUNHEAT_QEMU_PROGRAM})
endif()
