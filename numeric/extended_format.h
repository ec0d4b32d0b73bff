// The fields of the x87 80-bit extended format, for both backends and for
// whatever reads a value's bits through the seam (the number text).
//
// A value is a sign bit and a 15-bit biased exponent (bias 16383) in one
// 16-bit word, and a 64-bit significand with an explicit integer bit: 1.0
// is {0x3FFF, 0x8000000000000000}. A denormal has biased exponent 0, which
// stands for the scale of exponent 1, and no integer bit.
#pragma once

#include <cstdint>

namespace numeric {

inline constexpr int kExtendedBias = 16383;
// The biased exponent of infinities and NaNs.
inline constexpr int kExtendedMaxExponent = 0x7FFF;
inline constexpr uint16_t kExtendedSignBit = 0x8000;
inline constexpr uint16_t kExtendedExponentMask = 0x7FFF;
inline constexpr int kExtendedSignificandBits = 64;
inline constexpr uint64_t kExtendedIntegerBit = uint64_t{1} << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr uint64_t kExtendedQuietBit = uint64_t{1} << 62;

}  // namespace numeric
