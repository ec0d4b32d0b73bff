# WebAssembly with WASI (wasm32-wasi) with Debian's clang, lld, wasi-libc,
# libc++-dev-wasm32 and libclang-rt-dev-wasm32 (the 128-bit helpers). The
# software arithmetic, as on every target without an x87; the program is
# build/wasm/sunheat.wasm, which tools/run-wasi runs under Node.
set(CMAKE_SYSTEM_NAME WASI)
# The platform file for WASI (cmake/platform/Platform/WASI.cmake).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/platform)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# WASI has no exceptions and no threads; nothing here throws.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Configure-time checks link a program; a static library needs nothing run.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# tools/run-wasi runs a program under Node's WASI (#!/usr/bin/env node).
find_program(SUNHEAT_NODE node)
if(SUNHEAT_NODE)
  get_filename_component(SUNHEAT_RUN_WASI ${CMAKE_CURRENT_LIST_DIR}/../tools/run-wasi ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SUNHEAT_RUN_WASI})
endif()
