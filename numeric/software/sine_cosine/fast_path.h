// The fast path: sin r or cos r for 0 < r <= pi66/4 from a table and short
// polynomials whose small terms are worked in 64-bit words, with a proven
// error bound of 2^40 units of the result's last bit (2^49 for the sine of
// r < 1/256).
//
// Method. k = round(128 r) (0..101) and u = r - k/128, |u| <= 1/256,
// t = u^2 <= 2^-16. With T_k = sin(k/128), C_k = cos(k/128) from the table,
//   sin r = T_k cos u + C_k sin u,   cos r = C_k cos u - T_k sin u,
//   cos u = 1 - dc,  dc = t/2 - t^2 A(t) + rc,   A(t) = 1/24 - t/720 + t^2/8!,
//   sin u = u - ds,  ds = u t S(t) + rs,   S(t) = 1/3! - t/5! + t^2/7! - t^3/9!,
// where the remainders, the first omitted terms of alternating series with
// falling terms, are 0 <= rc <= t^5/10! < 2^-101.7 and 0 <= rs <= u t^5/11!
// < 2^-113.2. Only t/2 and u need 128 bits; t^2 A and u t S are below
// 2^-36 and 2^-26, so 64-bit words carry them to 2^-96 and 2^-87. Each
// product of 128-bit values keeps the high words' product and the high
// halves of the cross products (MultiplyHigh).
// For the sine of r < 1/256 (k = 0), an absolute bound would be a large
// relative one: there sin r = r (1 - t S(t)) - rs is formed from the exact
// normalised magnitude of r.
//
// Fixed points: Qn means value = integer * 2^-n. r is truncated to Q128
// (below 2^-128; r's bits fit there but for tiny unreduced arguments) and u
// is exact from it, Q135 (<= 2^127). The bounds are for that u; the
// truncation of r moves the result by less than 2^-128 more.
//  - t, Q142, 128 bits, from the two high words of u: below 3 units short
//    (the dropped low product and a truncated cross product, doubled).
//  - tw = t in Q79, one word: below 2^-79 short.
//  - t^2 = tw^2 in Q94, truncated: below 2 * 2^-16 * 2^-79 + 2^-94 = 2^-93.
//  - A and S by Horner, coefficients Q68 and Q66, rounded down, each step
//    floor(tw * c / 2^79): each level's rounding is below one unit and an
//    inner level's error is multiplied by t afterwards, tw's by at most the
//    next coefficient: |A - A(t)| < 1.0001 * 2^-68, |S - S(t)| < 1.0001 *
//    2^-66.
//  - t^2 A in Q98, truncated: 2^-93 / 24 + 2^-32 * 2^-68 + 2^-98 < 2^-96.6.
//    With rc and t's error, dc (Q143) is within 2^-96.5 of 1 - cos u.
//  - u t in Q87 from u's high word and tw: each below 2^-87 short, and the
//    truncation 2^-87. u t S in Q89: 3 * 2^-87 / 6 + 2^-24 * 2^-66 + 2^-89
//    < 2^-87.19. With rs, u - ds (Q135) is within 2^-87.19 of sin u.
//  - The table: by the accurate series at compile time, within 2^-124.4
//    (series.h, valid to t = 0.63, beyond (101/128)^2).
//  - The result T_k - T_k dc +- C_k sin u (or C_k - C_k dc -+ T_k sin u),
//    T_k, C_k <= 1: the table's errors 2^-124.4 (1 + 2^-8), dc's 2^-96.5,
//    sin u's 2^-87.19, two products each truncated below 3 units of Q142 or
//    Q134 and shifted to Q127 (below 1.0001 * 2^-127 each), and the
//    truncation of r (2^-128): below 2^-87.18, 2^39.82 units of Q127.
//  - r < 1/256, sine: q = t S in Q81 from tw: 2^-79 / 6 + 2^-16 * 2^-66 +
//    2^-81 < 2^-79.88 absolute. The value M - M q for the magnitude M
//    (below 2^128, in its own units) drops M's low word in the product
//    (M.lo q < 2^64 * 2^-18.5) and truncates (1 unit): with rs / r <
//    2^-105, below 2^48.32 units.
// The bounds are therefore 2^40 and 2^49 units. The rounding test fails
// when the bits after the 64-bit significand lie within the bound (times
// the normalising shift: at most 2 for the cosine and the small sine, 2^9
// for the sine of r >= 1/256) of one half: for about one result in 2^22 at
// worst for the cosine, one in 2^13 for the small sine.
//
// sin r and cos r of one r share everything but the last two products
// (FastTerms): the sine and cosine of one argument take them once.
//
// Inline, in a header: its one caller (sine_cosine.cpp) takes it
// into its own body, and the call and the result's trip through memory,
// which cost a quarter as much as the evaluation itself, go.
#pragma once

#include <cstdint>

#include "numeric/software/sine_cosine/parts.h"
#include "numeric/software/sine_cosine/series.h"

namespace numeric::software::sine_cosine {

namespace fast_path {

inline constexpr uint64_t kFastBound = uint64_t{1} << 40;
inline constexpr uint64_t kSmallSineBound = uint64_t{1} << 49;
inline constexpr int kTableSize = 102;  // k = 0..101: 128 * pi66/4 = 100.53 rounds up to 101

// floor(2^scale / divisor).
constexpr uint64_t Reciprocal(uint64_t divisor, int scale) {
  return wide::DivideWide(wide::ShiftLeft(U128{0, 1}, scale), U128{0, divisor}).lo;
}

// A(t)'s coefficients in Q68 and S(t)'s in Q66, rounded down: the largest
// scales at which the first of each fits a word.
inline constexpr uint64_t kA0 = Reciprocal(24, 68), kA1 = Reciprocal(720, 68), kA2 = Reciprocal(40320, 68);
inline constexpr uint64_t kS0 = Reciprocal(6, 66), kS1 = Reciprocal(120, 66), kS2 = Reciprocal(5040, 66),
                          kS3 = Reciprocal(362880, 66);

inline uint64_t High(uint64_t a, uint64_t b) { return wide::Multiply64(a, b).hi; }

// floor(tw * c / 2^79): t times a Q68 or Q66 word, in the same Q.
inline uint64_t TimesT(uint64_t tw, uint64_t c) { return High(tw, c) >> 15; }

inline uint64_t CosineTail(uint64_t tw) { return kA0 - TimesT(tw, kA1 - TimesT(tw, kA2)); }
inline uint64_t SineTail(uint64_t tw) { return kS0 - TimesT(tw, kS1 - TimesT(tw, kS2 - TimesT(tw, kS3))); }

// The product of two 128-bit integers divided by 2^128, short by below 3:
// the dropped low product and the low halves of the cross products.
inline U128 MultiplyHigh(U128 a, U128 b) {
  U128 sum = wide::Multiply64(a.hi, b.hi);
  sum = wide::Add(sum, U128{0, High(a.hi, b.lo)});
  return wide::Add(sum, U128{0, High(a.lo, b.hi)});
}

// sin(k/128) and cos(k/128) in Q127, by the accurate series at compile time.
struct Table {
  U128 sine[kTableSize];
  U128 cosine[kTableSize];
};
constexpr Table MakeTable() {
  Table table{};
  for (int k = 0; k < kTableSize; ++k) {
    // k/128 in Q127 is k * 2^120; t = (k/128)^2 = k^2 * 2^-14, in Q127 k^2 * 2^113.
    const U128 a = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k)}, 120);
    const U128 t = wide::ShiftLeft(U128{0, static_cast<uint64_t>(k * k)}, 113);
    table.sine[k] = MultiplyQ127(a, Series(t, kSineCoefficients));
    table.cosine[k] = Series(t, kCosineCoefficients);
  }
  return table;
}
inline constexpr Table kTable = MakeTable();

}  // namespace fast_path

// What sin r and cos r share: the table index, u and the two tails.
struct FastTerms {
  uint64_t k;
  bool uNegative;
  uint64_t tw;
  uint64_t sineTail;
  U128 sinU;  // Q135
  U128 dc;    // 1 - cos u, Q143
};

inline FastTerms FastTermsOf(const Reduced& r) {
  using namespace fast_path;
  const U128 rFixed = r.fixed;
  // k = round(128 r) = floor((rFixed + 2^120) / 2^121), from the high word.
  const uint64_t k = (rFixed.hi + (uint64_t{1} << 56)) >> 57;
  const U128 a{k << 57, 0};
  const bool uNegative = rFixed < a;
  const U128 u = wide::ShiftLeft(uNegative ? wide::Subtract(a, rFixed) : wide::Subtract(rFixed, a), 7);
  // t = u^2 in Q142: u.hi^2 + 2 u.hi u.lo / 2^64, dropping u.lo^2 / 2^128.
  const U128 t = wide::Add(wide::Multiply64(u.hi, u.hi), wide::ShiftLeft(U128{0, High(u.hi, u.lo)}, 1));
  const uint64_t tw = wide::ShiftRight(t, 63).lo;
  const uint64_t sineTail = SineTail(tw);
  // sin u = u - u t S: u t in Q87, u t S in Q89, shifted to u's Q135.
  const uint64_t ut = wide::ShiftRight(wide::Multiply64(u.hi, tw), 63).lo;
  const U128 sinU = wide::Subtract(u, wide::ShiftLeft(U128{0, High(ut, sineTail)}, 46));
  // dc = t/2 - t^2 A: t in Q142 is t/2 in Q143; t^2 in Q94, t^2 A in Q98.
  const uint64_t tSquared = High(tw, tw);
  const U128 dc = wide::Subtract(t, wide::ShiftLeft(U128{0, High(tSquared, CosineTail(tw))}, 45));
  return FastTerms{k, uNegative, tw, sineTail, sinU, dc};
}

// sin r (sine true) or cos r from the shared terms.
inline FixedResult FastFromTerms(const Reduced& r, const FastTerms& terms, bool sine) {
  using namespace fast_path;
  if (terms.k == 0 && sine) {
    // r (1 - q), q = t S in Q81: M q in M's units is M.hi q / 2^17.
    const uint64_t q = High(terms.tw, terms.sineTail);
    const U128 less = wide::ShiftRight(wide::Multiply64(r.magnitude.hi, q), 17);
    return FixedResult{wide::Subtract(r.magnitude, less), U128{0, 0}, r.exponent, kSmallSineBound};
  }
  // sin(a + u) = sin a cos u + cos a sin u, cos(a + u) = cos a cos u - sin a sin u.
  const U128 onCos = sine ? kTable.sine[terms.k] : kTable.cosine[terms.k];
  const U128 onSin = sine ? kTable.cosine[terms.k] : kTable.sine[terms.k];
  const U128 value = wide::Subtract(onCos, wide::ShiftRight(MultiplyHigh(onCos, terms.dc), 15));  // Q142 to Q127
  const U128 sinPart = wide::ShiftRight(MultiplyHigh(onSin, terms.sinU), 7);                      // Q134 to Q127
  const bool add = sine != terms.uNegative;
  return FixedResult{add ? wide::Add(value, sinPart) : wide::Subtract(value, sinPart), U128{0, 0}, -127, kFastBound};
}

inline FixedResult FastSineOrCosine(const Reduced& r, bool sine) { return FastFromTerms(r, FastTermsOf(r), sine); }

}  // namespace numeric::software::sine_cosine
