// The x87 80-bit format as the software backend holds it: the value as a
// record, the backend's short names for the format's fields (whose one
// definition is numeric/extended_format.h), and the one rounding decision
// that every rounding of the backend makes. The rest of the backend uses
// these names, not masks of its own.
#pragma once

#include <cstdint>

#include "numeric/extended_format.h"

namespace numeric {

struct Extended {
  uint64_t significand;   // bit 63 is the explicit integer bit
  uint16_t signExponent;  // bit 15 sign, bits 0..14 biased exponent
};

namespace software {

inline constexpr int kBias = kExtendedBias;
inline constexpr int kMaxExponent = kExtendedMaxExponent;
inline constexpr uint16_t kSignBit = kExtendedSignBit;
inline constexpr uint16_t kExponentMask = kExtendedExponentMask;
inline constexpr uint64_t kIntegerBit = kExtendedIntegerBit;
inline constexpr uint64_t kQuietBit = kExtendedQuietBit;

constexpr int ExponentOf(Extended value) { return value.signExponent & kExponentMask; }
constexpr bool IsNegative(Extended value) { return (value.signExponent & kSignBit) != 0; }
constexpr uint16_t SignWord(bool negative) { return negative ? kSignBit : 0; }
constexpr uint16_t SignExponent(bool negative, int exponent) {
  return static_cast<uint16_t>(SignWord(negative) | exponent);
}

// The bits below a result's last place, held as a 64-bit fraction of that
// place: half a unit is 2^63.
inline constexpr uint64_t kHalf = uint64_t{1} << 63;

// Round to nearest, ties to even: whether a result whose kept bits end in
// kept's lowest bit rounds up, given the bits below them as such a
// fraction (rest, with everything further down or-ed into its lowest bit).
constexpr bool RoundsUp(uint64_t kept, uint64_t rest) { return rest > kHalf || (rest == kHalf && (kept & 1) != 0); }

}  // namespace software
}  // namespace numeric
