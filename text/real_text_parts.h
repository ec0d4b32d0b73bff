// The pieces that the full number-text procedure (real_text.cpp) and the
// table field's short path (field_text.cpp) share: the exponent text, the
// decimal step estimate, the non-finite texts, and the decimal scaling to
// an 18-digit integer, which the short path hands over to. Internal to the
// number text; defined in real_text_parts.cpp.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "numeric/extended.h"

// The decimal scaling, exposed for tests too.

struct ScaledValue {
  numeric::Extended x;             // zero, or in [1, 16)
  int32_t decimalExponent;   // value ~= x * 10^decimalExponent
};

// Requires x >= 0 and finite.
ScaledValue DecimalScale(numeric::Extended x);

// x times 10^p (division by 10^-p for p < 0), with |p| < 5120: at most three
// table factors, small, medium, large, each one rounded operation.
numeric::Extended ScaleByPowerOfTen(numeric::Extended x, int32_t p);

namespace real_text_parts {

inline constexpr uint16_t kExponentMask = numeric::kExtendedExponentMask;
inline constexpr int kExponentBias = numeric::kExtendedBias;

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

// The decimal scaling of x (non-negative, finite) whose sign-and-exponent
// word is firstExponent, which every caller has at hand.
ScaledValue DecimalScaleFrom(numeric::Extended x, uint16_t firstExponent);

// round(x * 10^17) for x zero or in [1, 16): at most 1.6 * 10^18.
int64_t EighteenDigitInteger(numeric::Extended x);

}  // namespace real_text_parts
