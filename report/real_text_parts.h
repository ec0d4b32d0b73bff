// The pieces that the full number-text procedure (real_text.cpp) and the
// report's short path (report_text.cpp) share: the exponent text, the
// decimal step estimate, the non-finite texts, and the full procedure's
// scaling to an 18-digit integer, which the short path hands over to.
// Internal to the report layer.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "numeric/extended.h"

namespace real_text_parts {

inline constexpr uint16_t kExponentMask = 0x7FFF;
inline constexpr int kExponentBias = 16383;

inline constexpr uint64_t kTenTo14 = 100000000000000;
inline constexpr uint64_t kTenTo17 = 100000000000000000;
inline constexpr uint64_t kTenTo18 = 10 * kTenTo17;

// Two decimal digits per entry, "00" .. "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The exponent part after the "E": its sign and four digits, into
// out[0..4]. Requires |exponent| < 10^4.
inline void ExponentText(int32_t exponent, char* out) {
  out[0] = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  assert(magnitude < 10000);
  // Below 100, the usual case, the first two digits are "00".
  if (magnitude < 100) {
    std::memcpy(out + 1, "00", 2);
    std::memcpy(out + 3, kDigitPairs + 2 * magnitude, 2);
  } else {
    std::memcpy(out + 1, kDigitPairs + 2 * (magnitude / 100), 2);
    std::memcpy(out + 3, kDigitPairs + 2 * (magnitude % 100), 2);
  }
}

// k = floor(e * 19728 / 65536) for 2^e <= x < 2^(e+1). 19728/65536 is just
// below log10(2), so 10^k never exceeds x by more than the scaling errors.
// The shift is an arithmetic one: a floor for negative e too (e = -1 gives
// k = -1).
inline int32_t DecimalStep(uint16_t signExponent) {
  const int32_t e = static_cast<int32_t>(signExponent & kExponentMask) - kExponentBias;
  return (e * 19728) >> 16;
}

// "+Inf", "-Inf" or "Nan", right-aligned in width; returns the length.
int32_t NonFiniteText(numeric::Extended value, int32_t width, char* text);

// The full procedure's decimal scaling of a finite value's magnitude and
// its 18-digit integer y = round(x * 10^17), x in [1, 16) or zero, so
// y <= 1.6 * 10^18. biased is the value's biased exponent.
struct ScaledInteger {
  uint64_t y;
  int32_t decimalExponent;
};
ScaledInteger FullyScaledInteger(const numeric::Extended& value, bool negative, uint16_t biased);

}  // namespace real_text_parts
