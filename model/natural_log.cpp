#include "model/natural_log.h"

#include <cstdint>

namespace {

using numeric::Extended;

constexpr int kExponentBias = 0x3FFF;

// ln 2 as two terms, so that e ln 2 keeps its accuracy at any exponent:
// its nearest extended value, and the rest (ln 2 less that) rounded to
// nearest. Derived with Python's decimal at 80 digits: ln 2 =
// 0.69314718055994530941723212145817656807..., the first term
// 0xB17217F7D1CF79AC x 2^-64, the rest -1.14583527267987328109e-20.
constexpr Extended kLn2High = numeric::ExtendedFromParts(0x3FFE, 0xB17217F7D1CF79AC);
constexpr Extended kLn2Low = numeric::ExtendedFromParts(0x8000 | 0x3FBC, 0xD871319FF0342543);
// sqrt(2) x 2^63, truncated: a significand above it is halved (sqrt(2) is
// irrational, so none equals it).
constexpr uint64_t kSqrtTwoSignificand = 0xB504F333F9DE6484;
constexpr int kSeriesTerms = 13;  // u, u^3/3, ..., u^25/25

}  // namespace

Extended NaturalLog(const Extended& x) {
  const uint16_t signExponent = numeric::SignExponentOf(x);
  const uint64_t significand = numeric::SignificandOf(x);
  const int biased = signExponent & numeric::kExtendedExponentMask;
  if ((signExponent & 0x8000) != 0 || biased == 0 || biased == numeric::kExtendedExponentMask ||
      (significand & numeric::kExtendedIntegerBit) == 0) {
    const Extended zero = numeric::Widen(0.0);
    return zero / zero;  // no logarithm: a NaN (and the invalid flag)
  }
  // m in [1, 2) from the bits, halved above sqrt(2): exact.
  int exponent = biased - kExponentBias;
  uint16_t mantissaExponent = kExponentBias;
  if (significand > kSqrtTwoSignificand) {
    --mantissaExponent;
    ++exponent;
  }
  const Extended m = numeric::ExtendedFromBits(mantissaExponent, significand);
  const Extended one = numeric::Widen(1.0);
  const Extended u = (m - one) / (m + one);
  const Extended u2 = u * u;
  // Horner from the last term: 1/27 + u^2 (...) down to 1/1.
  Extended sum = one / numeric::FromInteger(2 * kSeriesTerms - 1);
  for (int k = kSeriesTerms - 2; k >= 0; --k) sum = one / numeric::FromInteger(2 * k + 1) + u2 * sum;
  const Extended lnM = numeric::Widen(2.0) * (u * sum);
  const Extended e = numeric::FromInteger(exponent);
  return (e * kLn2Low + lnM) + e * kLn2High;
}
