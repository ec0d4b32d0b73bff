// Shared by the software backend's operations: unpacking, the special
// values, and the one rounding routine every result goes through.
#pragma once

#include <cstdint>

#include "numeric/arithmetic_trap.h"
#include "numeric/software_extended.h"
#include "numeric/wide_integer.h"

namespace numeric::software {

inline constexpr int kBias = 16383;
inline constexpr int kMaxExponent = 0x7FFF;
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

enum class Kind : uint8_t { Zero, Finite, Infinity, NaN };

// A value taken apart. A finite value is normalised (bit 63 of significand
// set), so a denormal gets an exponent of 0 or below.
struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;  // biased
  uint64_t significand;
};

Unpacked Unpack(Extended value);

// Raised exceptions of one operation, as status-word bits.
struct Flags {
  uint16_t bits = 0;
};

// The x87's masked answer to an invalid operation: the negative quiet NaN
// "indefinite".
inline constexpr Extended kIndefinite = {0xC000000000000000u, 0xFFFF};

Extended Infinity(bool negative);
Extended Zero(bool negative);

// A NaN operand's result, as the x87 gives it: the NaN (of the two, the one
// with the larger significand), made quiet; a signalling NaN is invalid.
Extended PropagateNaN(Extended a, Extended b, Flags& flags);

// Rounds sign * (significand + extra / 2^64) * 2^(exponent - bias - 63) to
// 64 bits, nearest with ties to even, and packs it: a denormal when the
// exponent is 1 or below, an overflow (flag, infinity) when it is too large.
// significand must be normalised (bit 63 set) unless it is zero; extra holds
// the bits below it, bit 0 or-ed with everything further down.
Extended RoundPack(bool negative, int exponent, uint64_t significand, uint64_t extra, Flags& flags);

// Ends an operation: records its flags, and in the run environment hands a
// trapping one to the trap handler with the caller's address.
Extended Finish(Extended result, Flags flags, uint64_t callerAddress);
void FinishFlags(Flags flags, uint64_t callerAddress);

}  // namespace numeric::software

// The code address an operation reports a trap at: just after its call.
#if defined(__GNUC__) || defined(__clang__)
#define SUNHEAT_CALLER_ADDRESS() \
  reinterpret_cast<uint64_t>(__builtin_extract_return_addr(__builtin_return_address(0)))
#define SUNHEAT_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#include <intrin.h>
#define SUNHEAT_CALLER_ADDRESS() reinterpret_cast<uint64_t>(_ReturnAddress())
#define SUNHEAT_NOINLINE __declspec(noinline)
#else
#define SUNHEAT_CALLER_ADDRESS() uint64_t{0}
#define SUNHEAT_NOINLINE
#endif
