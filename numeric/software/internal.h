// Shared by the software backend's operations: unpacking and the special
// values. How an operation ends (its flags, and a trap in the run
// environment) is environment.h; the general rounding is round_pack.h.
#pragma once

#include <cstdint>

#include "numeric/arithmetic_trap.h"
#include "numeric/caller_address.h"
#include "numeric/software/environment.h"
#include "numeric/software/extended_record.h"
#include "numeric/software/software_extended.h"
#include "numeric/software/wide_integer.h"

namespace numeric::software {

// Unsupported: an encoding the x87 has refused as an operand since the 387
// (a pseudo-infinity or pseudo-NaN, whose integer bit is clear under the
// all-ones exponent, and an unnormal or pseudo-zero, whose integer bit is
// clear under any other non-zero exponent). Every operation answers it as
// the x87 does, before any other rule, NaNs included: an invalid operation.
enum class Kind : uint8_t { Zero, Finite, Infinity, NaN, Unsupported };

// A value taken apart. A finite value is normalised (bit 63 of significand
// set), so a denormal gets an exponent of 0 or below.
struct Unpacked {
  Kind kind;
  bool negative;
  int exponent;  // biased
  uint64_t significand;
};

inline Unpacked Unpack(Extended value) {
  const bool negative = IsNegative(value);
  const int exponent = ExponentOf(value);
  const uint64_t significand = value.significand;
  const bool integerBit = (significand & kIntegerBit) != 0;
  if (exponent != 0 && !integerBit) return Unpacked{Kind::Unsupported, negative, exponent, significand};
  if (exponent == kMaxExponent) {
    // Only the integer bit: an infinity. Anything more is a NaN.
    const Kind kind = significand == kIntegerBit ? Kind::Infinity : Kind::NaN;
    return Unpacked{kind, negative, exponent, significand};
  }
  if (significand == 0) return Unpacked{Kind::Zero, negative, 0, 0};
  if (exponent != 0) return Unpacked{Kind::Finite, negative, exponent, significand};
  // A denormal (or a pseudo-denormal, integer bit set) has the exponent of
  // 1 and no implied shift; normalise it, the exponent going to 0 and below.
  const int shift = wide::LeadingZeros64(significand);
  return Unpacked{Kind::Finite, negative, 1 - shift, significand << shift};
}

inline bool EitherUnsupported(const Unpacked& a, const Unpacked& b) {
  return a.kind == Kind::Unsupported || b.kind == Kind::Unsupported;
}

// The x87's masked answer to an invalid operation: the negative quiet NaN
// "indefinite".
inline constexpr Extended kIndefinite = {kIntegerBit | kQuietBit, SignExponent(true, kMaxExponent)};

// The answer to an unsupported operand: invalid, and the indefinite.
inline Extended RefuseUnsupported(Flags& flags) {
  flags.bits |= kFlagInvalid;
  return kIndefinite;
}

inline Extended Infinity(bool negative) {
  return Extended{kIntegerBit, SignExponent(negative, kMaxExponent)};
}
inline Extended Zero(bool negative) { return Extended{0, SignWord(negative)}; }

// Of a value already known to be a NaN.
inline bool IsSignallingNaN(Extended nan) { return (nan.significand & kQuietBit) == 0; }

// A NaN operand's result, as the x87 gives it: the NaN (of the two, the one
// with the larger significand), made quiet; a signalling NaN is invalid.
Extended PropagateNaN(Extended a, Extended b, Flags& flags);

}  // namespace numeric::software
