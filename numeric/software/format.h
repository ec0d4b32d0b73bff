// The x87 80-bit format as the software backend names it: the value, its
// fields and their constants, and the one rounding decision that every
// rounding of the backend makes. Defined here once; the rest of the
// backend uses these names, not masks of its own.
//
// A value is a sign bit and a 15-bit biased exponent (bias 16383) in one
// 16-bit word, and a 64-bit significand with an explicit integer bit: 1.0
// is {0x8000000000000000, 0x3FFF}.
#pragma once

#include <cstdint>

namespace numeric {

struct Extended {
  uint64_t significand;   // bit 63 is the explicit integer bit
  uint16_t signExponent;  // bit 15 sign, bits 0..14 biased exponent
};

namespace software {

inline constexpr int kBias = 16383;
// The exponent of infinities and NaNs.
inline constexpr int kMaxExponent = 0x7FFF;
inline constexpr uint16_t kSignBit = 0x8000;
inline constexpr uint16_t kExponentMask = 0x7FFF;
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr uint64_t kQuietBit = uint64_t{1} << 62;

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
