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

inline Unpacked Unpack(Extended value) {
  const bool negative = (value.signExponent & 0x8000) != 0;
  const int exponent = value.signExponent & 0x7FFF;
  uint64_t significand = value.significand;
  if (exponent == kMaxExponent) {
    // Only the integer bit: an infinity. Anything else is a NaN (pseudo
    // encodings too, which the x87 refuses as invalid operands).
    const Kind kind = significand == kIntegerBit ? Kind::Infinity : Kind::NaN;
    return Unpacked{kind, negative, exponent, significand};
  }
  if (significand == 0) return Unpacked{Kind::Zero, negative, 0, 0};
  if ((significand & kIntegerBit) != 0 && exponent != 0) return Unpacked{Kind::Finite, negative, exponent, significand};
  // A denormal (or pseudo-denormal) has the exponent of 1 and no implied
  // shift; normalise it, the exponent going to 0 and below.
  const int shift = wide::LeadingZeros64(significand);
  return Unpacked{Kind::Finite, negative, (exponent == 0 ? 1 : exponent) - shift, significand << shift};
}

// Raised exceptions of one operation, as status-word bits.
struct Flags {
  uint16_t bits = 0;
};

// The x87's masked answer to an invalid operation: the negative quiet NaN
// "indefinite".
inline constexpr Extended kIndefinite = {0xC000000000000000u, 0xFFFF};

inline Extended Infinity(bool negative) {
  return Extended{kIntegerBit, static_cast<uint16_t>(negative ? 0xFFFF : 0x7FFF)};
}
inline Extended Zero(bool negative) { return Extended{0, static_cast<uint16_t>(negative ? 0x8000 : 0)}; }

// A NaN operand's result, as the x87 gives it: the NaN (of the two, the one
// with the larger significand), made quiet; a signalling NaN is invalid.
Extended PropagateNaN(Extended a, Extended b, Flags& flags);

// Rounds sign * (significand + extra / 2^64) * 2^(exponent - bias - 63) to
// 64 bits, nearest with ties to even, and packs it: a denormal when the
// exponent is 1 or below, an overflow (flag, infinity) when it is too large.
// significand must be normalised (bit 63 set) unless it is zero; extra holds
// the bits below it, bit 0 or-ed with everything further down.
// Inline, so that every operation has the rounding in its own body; it is
// still the one routine that rounds.
inline Extended RoundPack(bool negative, int exponent, uint64_t significand, uint64_t extra, Flags& flags) {
  const auto sign = static_cast<uint16_t>(negative ? 0x8000 : 0);
  if (significand == 0 && extra == 0) return Zero(negative);
  if (exponent < 1) {
    // Tiny: the result is a denormal, rounded at the position a denormal's
    // last bit has. Underflow is masked, so nothing is flagged that matters.
    const wide::U128 shifted = wide::ShiftRightJam(wide::U128{significand, extra}, 1 - exponent);
    significand = shifted.hi;
    extra = shifted.lo;
    exponent = 0;
  }
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  const bool roundUp = extra > kHalf || (extra == kHalf && (significand & 1) != 0);
  if (roundUp) {
    ++significand;
    if (significand == 0) {
      // Carried out of 64 bits: 2^64 is 2^63 with the next exponent.
      significand = kIntegerBit;
      ++exponent;
    } else if (exponent == 0 && (significand & kIntegerBit) != 0) {
      exponent = 1;  // a denormal rounded up to the smallest normal
    }
  }
  if (exponent >= kMaxExponent) {
    flags.bits |= kFlagOverflow;
    return Infinity(negative);
  }
  return Extended{significand, static_cast<uint16_t>(sign | exponent)};
}


// The handler that numeric::SetTrapHandler installed, or null.
TrapHandler CurrentTrapHandler();

// Ends an operation: records its flags, and in the run environment hands a
// trapping one to the trap handler with the caller's address.
void FinishFlags(Flags flags, uint64_t callerAddress);
inline Extended Finish(Extended result, Flags flags, uint64_t callerAddress) {
  if (flags.bits != 0) FinishFlags(flags, callerAddress);
  return result;
}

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
