// The fast path: sin r or cos r for 0 < r <= pi66/4 from a table and two
// short polynomials, in 128-bit fixed point with truncated products, with a
// proven error bound of 2^36 units of the result's last bit.
//
// Method. k = round(64 r) (0..50) and u = r - k/64, |u| <= 1/128, t = u^2
// <= 2^-14. With T_k = sin(k/64), U_k = cos(k/64) from the table,
//   sin r = T_k cos u + U_k sin u,   cos r = U_k cos u - T_k sin u,
// cos u = C(t) and sin u = u S(t) to the t^4 term (sine_cosine_series.h for
// C and S). For k = 0, sin r = r S(t) is formed from the exact r, so that a
// tiny r keeps its relative precision, and cos r = C(t).
//
// Bound, absolute, in Q127 (value = integer * 2^-127); "unit" is 2^-127.
//  - A truncated product of two Q127 values below 2 (MultiplyTruncated)
//    drops the low halves of the cross products (< 2 * 2^128 in the 256-bit
//    product) and the low product (< 2^128): its error is below 3 * 2 = 6
//    units; counted as 7, 2^-124.19.
//  - r in Q127 is truncated (< 1 unit), so u and t are off by less than
//    2^-127 and 2 * 2^-7 * 2^-127 + 2^-124.19 < 2^-124.1.
//  - Series truncation: the first omitted terms, t^5/10! <= 2^-70 / 3628800
//    < 2^-91.79 for C and t^5/11! < 2^-95.25 for S (alternating series with
//    falling terms: the remainder is below the first omitted term).
//  - Horner with rounded-down coefficients (< 1 unit) and truncated
//    products (< 7 units): each step's error is multiplied by t <= 2^-14
//    afterwards, so together below 8 * 1.0001 units < 2^-123.9; t's error
//    moves C by at most half and S by a sixth of it (< 2^-125.1).
//    So |C - cos u| < 2^-91.78 and |S - S(t)| < 2^-95.24.
//  - sin u = U * S, U < 2^-7: below 7 units + 2^-7 * 2^-95.24 + 2^-127 <
//    2^-102.2.
//  - The table: T_k and U_k by the accurate series at compile time, within
//    2^-124.4 (sine_cosine_series.cpp's bound).
//  - k >= 1: sin r = T_k C + U_k (sin u): two truncated products (14 units),
//    T_k * 2^-91.78 (T_k <= sin(50/64) < 0.71), U_k * 2^-102.2, and the
//    table's errors times C or sin u: below 0.71 * 2^-91.78 + 2^-102.2 +
//    2^-120 < 2^-92.2. cos r likewise, with U_k <= 1 on C's error: below
//    2^-91.7. In units: below 2^35.3.
//  - k = 0: cos r = C, below 2^-91.78, 2^35.3 units. sin r is the high half
//    of magnitude * S (a 128 by 128-bit product, kept whole but for the
//    truncation of its high half, < 1 unit): S >= 0.9999, so relative error
//    below 2^-95.2, and the value is below 2^128: below 2^32.8 units.
// The bound is therefore 2^36 units in every case. The rounding test fails
// when the bits after the 64-bit significand lie within 2^36 (times the
// normalising shift, at most 2^8) of one half: for about one result in 2^19
// at worst, one in 2^27 for most.
#include "numeric/sine_cosine_parts.h"
#include "numeric/sine_cosine_series.h"

namespace numeric::software::sine_cosine {

namespace {

constexpr uint64_t kFastBound = uint64_t{1} << 36;
constexpr int kTableSize = 51;   // k = 0..50: round(64 * pi66/4) = 50

// The truncated product of two Q127 values below 2: the high product and
// the high halves of the cross products. (Error below 7 units, see above.)
U128 MultiplyTruncated(U128 a, U128 b) {
  // a * b = hh * 2^128 + (hl + lh) * 2^64 + ll; kept: (hh + hl.hi + lh.hi)
  // * 2^128, which divided by 2^127 is that sum doubled. Below 2^127 for
  // a product below 2, so the sum does not overflow.
  U128 sum = wide::Multiply64(a.hi, b.hi);
  sum = wide::Add(sum, U128{0, wide::Multiply64(a.hi, b.lo).hi});
  sum = wide::Add(sum, U128{0, wide::Multiply64(a.lo, b.hi).hi});
  return wide::ShiftLeft(sum, 1);
}

// The Horner sums to the t^4 term with the series' coefficients.
U128 ShortSeries(U128 t, const Coefficients& c) {
  U128 sum = c.of[4];
  for (int k = 3; k >= 0; --k) sum = wide::Subtract(c.of[k], MultiplyTruncated(t, sum));
  return sum;
}

// sin(k/64) and cos(k/64) in Q127, by the accurate series at compile time.
struct Table {
  U128 sine[kTableSize];
  U128 cosine[kTableSize];
};
constexpr Table MakeTable() {
  Table table{};
  for (int k = 0; k < kTableSize; ++k) {
    // k/64 in Q127 is k * 2^121; t = (k/64)^2 = k^2 * 2^-12, in Q127 k^2 * 2^115.
    const U128 a = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k)}, 121);
    const U128 t = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k * k)}, 115);
    table.sine[k] = MultiplyQ127(a, Series(t, kSineCoefficients));
    table.cosine[k] = Series(t, kCosineCoefficients);
  }
  return table;
}
constexpr Table kTable = MakeTable();

}  // namespace

FixedResult FastSineOrCosine(const Reduced& r, bool sine) {
  // r in Q127, truncated: r < 1, so the shift is at least 1.
  const int shift = -(r.exponent + 127);
  const U128 rFixed = shift >= 128 ? U128{0, 0} : wide::ShiftRight(r.magnitude, shift);
  // k = round(64 r): r * 2^127 / 2^121, rounded.
  const auto k = static_cast<int>(wide::ShiftRight(wide::Add(rFixed, wide::ShiftLeft(U128{0, 1}, 120)), 121).lo);
  if (k == 0) {
    const U128 t = MultiplyTruncated(rFixed, rFixed);
    if (!sine) return FixedResult{ShortSeries(t, kCosineCoefficients), U128{0, 0}, -127, kFastBound};
    const wide::U256 product = wide::Multiply128(r.magnitude, ShortSeries(t, kSineCoefficients));
    return FixedResult{product.high, product.low, r.exponent - 127 + 128, kFastBound};
  }
  // u = r - k/64, as a sign and a magnitude.
  const U128 a = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k)}, 121);
  const bool uNegative = rFixed < a;
  const U128 u = uNegative ? wide::Subtract(a, rFixed) : wide::Subtract(rFixed, a);
  const U128 t = MultiplyTruncated(u, u);
  const U128 cosU = ShortSeries(t, kCosineCoefficients);
  const U128 sinU = MultiplyTruncated(u, ShortSeries(t, kSineCoefficients));
  const U128 tableSine = kTable.sine[k];
  const U128 tableCosine = kTable.cosine[k];
  U128 value;
  if (sine) {
    const U128 first = MultiplyTruncated(tableSine, cosU);
    const U128 second = MultiplyTruncated(tableCosine, sinU);
    value = uNegative ? wide::Subtract(first, second) : wide::Add(first, second);
  } else {
    const U128 first = MultiplyTruncated(tableCosine, cosU);
    const U128 second = MultiplyTruncated(tableSine, sinU);
    value = uNegative ? wide::Add(first, second) : wide::Subtract(first, second);
  }
  return FixedResult{value, U128{0, 0}, -127, kFastBound};
}

}  // namespace numeric::software::sine_cosine
