// The accurate path: the Taylor series to 2^-130 in 128-bit fixed point
// (series.h), for the results the fast path cannot decide.
//
// Bound. t = r^2 is truncated to Q127 (< 2^-127, moving S or C by less
// than 2^-128) and the series is within 2^-124.5 of S(t) or C(t): below
// 2^-124.4 in all. The cosine is the series itself, C >= 0.7: relative
// error below 2^-123.9. The sine is magnitude * S, the 256-bit product kept
// whole (its low half refines the value), S >= 0.9: relative error below
// 2^-124.2. In units of the value's last bit: the cosine's value is below
// 2^127, so below 2^3.1 units; the sine's is the product's high half, below
// 2^128, so below 2^3.8 units. The bound is set at 16 units.
#include "numeric/software/sine_cosine/parts.h"
#include "numeric/software/sine_cosine/series.h"

namespace numeric::software::sine_cosine {

namespace {

// t = r^2 in Q127.
U128 Square(const Reduced& r) {
  const wide::U256 square = wide::Multiply128(r.magnitude, r.magnitude);
  // r^2 = square.high * 2^(2 * exponent + 128); in Q127, shifted by:
  const int shift = -(2 * r.exponent + 255);
  if (shift >= 128) return U128{0, 0};
  return wide::ShiftRight(square.high, shift);
}

constexpr uint64_t kAccurateBound = 16;

}  // namespace

FixedResult AccurateSineOrCosine(const Reduced& r, bool sine) {
  const U128 t = Square(r);
  if (!sine) return FixedResult{Series(t, kCosineCoefficients), U128{0, 0}, -127, kAccurateBound};
  // r * S = magnitude * s * 2^(exponent - 127).
  const wide::U256 product = wide::Multiply128(r.magnitude, Series(t, kSineCoefficients));
  return FixedResult{product.high, product.low, r.exponent - 127 + 128, kAccurateBound};
}

}  // namespace numeric::software::sine_cosine
