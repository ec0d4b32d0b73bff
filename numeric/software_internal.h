// Shared by the software backend's operations: unpacking, the special
// values, and how an operation ends (its flags, and a trap in the run
// environment). The rounding routine is extended_round_pack.h.
#pragma once

#include <cstdint>

#include "numeric/arithmetic_trap.h"
#include "numeric/caller_address.h"
#include "numeric/software_extended.h"
#include "numeric/wide_integer.h"

namespace numeric::software {

inline constexpr int kBias = 16383;
inline constexpr int kMaxExponent = 0x7FFF;
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr uint64_t kQuietBit = uint64_t{1} << 62;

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
  const bool negative = (value.signExponent & 0x8000) != 0;
  const int exponent = value.signExponent & 0x7FFF;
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

// Raised exceptions of one operation, as status-word bits.
struct Flags {
  uint16_t bits = 0;
};

// The x87's masked answer to an invalid operation: the negative quiet NaN
// "indefinite".
inline constexpr Extended kIndefinite = {0xC000000000000000u, 0xFFFF};

// The answer to an unsupported operand: invalid, and the indefinite.
inline Extended RefuseUnsupported(Flags& flags) {
  flags.bits |= kFlagInvalid;
  return kIndefinite;
}

inline Extended Infinity(bool negative) {
  return Extended{kIntegerBit, static_cast<uint16_t>(negative ? 0xFFFF : 0x7FFF)};
}
inline Extended Zero(bool negative) { return Extended{0, static_cast<uint16_t>(negative ? 0x8000 : 0)}; }

// Of a value already known to be a NaN.
inline bool IsSignallingNaN(Extended nan) { return (nan.significand & kQuietBit) == 0; }

// A NaN operand's result, as the x87 gives it: the NaN (of the two, the one
// with the larger significand), made quiet; a signalling NaN is invalid.
Extended PropagateNaN(Extended a, Extended b, Flags& flags);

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
