# CMake has no platform file for WASI; the toolchain file puts this folder
# on the module path so that CMake finds this one instead of warning that
# the system is unknown. A WASI program is one .wasm file.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
