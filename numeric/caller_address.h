// The code address a failure is reported at when it is found by a called
// procedure rather than by the processor: the return address of that call,
// the point just after it in the caller. The software arithmetic's traps
// and the I/O check after each line use it. A procedure that uses it must
// not be inlined, or the address would be its caller's caller's.
#pragma once

#include <cstdint>

//
// SUNHEAT_ALWAYS_INLINE marks a procedure whose call of such a procedure
// must stand in its own caller's code, unoptimised builds included, so that
// the address is that caller's.
#if defined(__wasm__)
// WebAssembly has no code addresses a program can read: reports say 0.
#define SUNHEAT_CALLER_ADDRESS() uint64_t{0}
#define SUNHEAT_NOINLINE __attribute__((noinline))
#define SUNHEAT_ALWAYS_INLINE __attribute__((always_inline)) inline
#elif defined(__GNUC__) || defined(__clang__)
#define SUNHEAT_CALLER_ADDRESS() \
  reinterpret_cast<uint64_t>(__builtin_extract_return_addr(__builtin_return_address(0)))
#define SUNHEAT_NOINLINE __attribute__((noinline))
#define SUNHEAT_ALWAYS_INLINE __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#include <intrin.h>
#define SUNHEAT_CALLER_ADDRESS() reinterpret_cast<uint64_t>(_ReturnAddress())
#define SUNHEAT_NOINLINE __declspec(noinline)
#define SUNHEAT_ALWAYS_INLINE __forceinline
#else
#define SUNHEAT_CALLER_ADDRESS() uint64_t{0}
#define SUNHEAT_NOINLINE
#define SUNHEAT_ALWAYS_INLINE inline
#endif
