# Cross build for Windows with Debian's MinGW-w64 toolchain, whose long
# double is the x87 80-bit format. The preset (CMakePresets.json) sets
#   SUNHEAT_MINGW_PROCESSOR  x86_64 or i686
if(NOT SUNHEAT_MINGW_PROCESSOR)
  message(FATAL_ERROR "mingw-w64.cmake needs SUNHEAT_MINGW_PROCESSOR, x86_64 or i686 (see the presets)")
endif()
# The checks CMake compiles at configure time read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SUNHEAT_MINGW_PROCESSOR)
set(triplet ${SUNHEAT_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SUNHEAT_MINGW_PROCESSOR})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
