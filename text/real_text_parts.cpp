// The number text's shared pieces: the texts of infinities and NaNs, and
// the decimal scaling of a value into [1, 16) with its 18-digit integer,
// which the full procedure (real_text.cpp) and the table field's short
// path (field_text.cpp) both use.
#include "text/real_text_parts.h"

#include <cassert>
#include <cstring>

#include "text/ten_powers.h"

using numeric::Extended;

namespace real_text_parts {

namespace {

// 10^17 is an exact double (5^17 < 2^53).
constexpr Extended kTenTo17Extended = numeric::Widen(1e17);
constexpr Extended kZero = numeric::Widen(0.0);
constexpr Extended kOne = numeric::Widen(1.0);
constexpr Extended kSixteen = numeric::Widen(16.0);

}  // namespace

// An infinity has the integer bit alone in the upper half of the
// significand, whatever the lower half holds; anything else with the
// largest exponent is a NaN.
int32_t NonFiniteText(numeric::Extended value, int32_t width, char* text) {
  const bool negative = (numeric::SignExponentOf(value) & numeric::kExtendedSignBit) != 0;
  const bool infinity = (numeric::SignificandOf(value) >> 32) == 0x80000000u;
  const char* special = infinity ? (negative ? "-Inf" : "+Inf") : "Nan";
  const int32_t specialLength = infinity ? 4 : 3;
  int32_t length = 0;
  while (length < width - specialLength) text[length++] = ' ';
  std::memcpy(text + length, special, static_cast<size_t>(specialLength));
  return length + specialLength;
}

// firstExponent is the sign-and-exponent word of x, which every caller has
// at hand.
ScaledValue DecimalScaleFrom(Extended x, uint16_t firstExponent) {
  ScaledValue scaled{x, 0};
  // Zero is not scaled.
  if (numeric::Equal(x, kZero)) return scaled;
  // The first scaling step, from the exponent of the value as given.
  int32_t k = DecimalStep(firstExponent);
  while (k != 0) {
    scaled.decimalExponent += k;
    scaled.x = ScaleByPowerOfTen(scaled.x, -k);
    // The next step. k is 0 exactly when e is 0..3, that is when the
    // (non-zero) value lies in [1, 16): a comparison settles the usual case
    // without looking at the exponent bits.
    if (numeric::LessOrEqual(kOne, scaled.x) && numeric::Less(scaled.x, kSixteen)) return scaled;
    if (numeric::Equal(scaled.x, kZero)) return scaled;
    k = DecimalStep(numeric::SignExponentOf(scaled.x));
  }
  return scaled;
}

// round(x * 10^17), x * 10^17 rounded to 64 bits first. x < 16, but the
// largest x below 16 gives exactly 1.6 * 10^18. That is still below 2^63:
// the integer fits an int64 exactly.
int64_t EighteenDigitInteger(Extended x) {
  const int64_t integer = numeric::RoundToInt64(x * kTenTo17Extended);
  assert(integer >= 0 && integer <= static_cast<int64_t>(16 * kTenTo17));
  return integer;
}

ScaledInteger FullyScaledInteger(const Extended& value, bool negative, uint16_t biased) {
  const ScaledValue full = DecimalScaleFrom(negative ? -value : value, biased);  // exact, -0 too
  return {static_cast<uint64_t>(EighteenDigitInteger(full.x)), full.decimalExponent};
}

}  // namespace real_text_parts

Extended ScaleByPowerOfTen(Extended x, int32_t p) {
  if (p == 0) return x;
  const int32_t q = p < 0 ? -p : p;
  assert(q < 5120);
  const Extended small = ten_powers::smallTenPowers[q % 32];
  const int32_t mediumIndex = (q / 32) % 16;
  const int32_t largeIndex = q / 512;
  // Applied in the order small, medium, large; each one rounded operation.
  // A small factor of exactly 1 (q mod 32 = 0) is applied too: it is exact.
  if (p > 0) {
    x = x * small;
    if (q >= 32 && mediumIndex != 0) x = x * ten_powers::mediumTenPowers[mediumIndex];
    if (q >= 512) x = x * ten_powers::largeTenPowers[largeIndex];
  } else {
    x = x / small;
    if (q >= 32 && mediumIndex != 0) x = x / ten_powers::mediumTenPowers[mediumIndex];
    if (q >= 512) x = x / ten_powers::largeTenPowers[largeIndex];
  }
  return x;
}

ScaledValue DecimalScale(Extended x) { return real_text_parts::DecimalScaleFrom(x, numeric::SignExponentOf(x)); }

