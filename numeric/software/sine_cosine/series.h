// The Taylor series of sine and cosine in 128-bit fixed point (Q127: value
// = integer * 2^-127), usable by the compiler: the accurate path evaluates
// them at run time, and the fast path's table of sin(k/128) and cos(k/128) is
// worked out with them at compile time.
//
// With t = r^2, sin r = r * S(t) and cos r = C(t),
//   S(t) = sum (-1)^k t^k / (2k+1)!,   C(t) = sum (-1)^k t^k / (2k)!.
// Series(t, c) is c0 - t (c1 - t (c2 - ... (cK-1 - t cK))), every partial
// sum positive for t < 2, with K as the size of t requires (at most 16).
// For t <= 0.63 (the reduced argument's (pi66/4)^2 is 0.617, the fast
// path's table reaches (101/128)^2 = 0.623): the first omitted term is
// below 2^-130 (t^17/35! < 2^-144 and t^17/34! < 2^-139 at t = 0.63, and
// kTermCounts keeps it so for a smaller t); each coefficient is rounded
// down (< 2^-127) and each step's product truncated (< 2^-127), and an
// error made at step k is multiplied by t^k afterwards, so together they
// stay below 2 * 2^-127 / (1 - 0.63) < 2^-124.56. The series' value is
// therefore within 2^-124.5 of S(t) or C(t) for the t given.
#pragma once

#include <cstdint>

#include "numeric/software/wide_integer.h"

namespace numeric::software::sine_cosine {

inline constexpr int kTerms = 16;

// a * b * 2^-127 for Q127 values a, b < 2, truncated.
constexpr wide::U128 MultiplyQ127(wide::U128 a, wide::U128 b) {
  const wide::U256 product = wide::Multiply128(a, b);
  return wide::U128{(product.high.hi << 1) | (product.high.lo >> 63),
                    (product.high.lo << 1) | (product.low.hi >> 63)};
}

// The series' coefficients in Q127, rounded down: 1/(2k+1)! for the sine
// and 1/(2k)! for the cosine, k = 0..16, from the exact factorials
// (33! < 2^123).
struct Coefficients {
  wide::U128 of[kTerms + 1];
};
constexpr Coefficients MakeCoefficients(int firstFactor) {
  Coefficients table{};
  wide::U128 factorial{0, 1};
  for (int k = 0; k <= kTerms; ++k) {
    if (k > 0) {
      for (int factor = 2 * k + firstFactor - 2; factor <= 2 * k + firstFactor - 1; ++factor) {
        factorial = wide::Multiply128(factorial, wide::U128{0, static_cast<uint64_t>(factor)}).low;
      }
    }
    table.of[k] = wide::DivideWide(wide::U128{uint64_t{1} << 63, 0}, factorial);
  }
  return table;
}
inline constexpr Coefficients kSineCoefficients = MakeCoefficients(2);    // 1/1!, 1/3!, 1/5!, ...
inline constexpr Coefficients kCosineCoefficients = MakeCoefficients(1);  // 1/0!, 1/2!, 1/4!, ...
static_assert(kSineCoefficients.of[1].hi == (uint64_t{1} << 63) / 6);     // 1/3! = 1/6, to 64 bits

// How many terms a small t needs: for t < 2^-m, the first omitted term of
// either series, t^(K+1) / (2K+2)! or smaller, is below 2^-130 once
// m (K+1) + log2((2K+2)!) >= 130. The table holds the least such K for each
// m, worked out from the factorials' bit lengths.
struct TermCounts {
  int of[129];
};
constexpr TermCounts MakeTermCounts() {
  TermCounts table{};
  for (int m = 0; m <= 128; ++m) {
    int terms = kTerms;
    for (int k = 0; k <= kTerms; ++k) {
      wide::U128 factorial{0, 1};
      for (int factor = 2; factor <= 2 * k + 2; ++factor) {
        factorial = wide::Multiply128(factorial, wide::U128{0, static_cast<uint64_t>(factor)}).low;
      }
      const int log2Factorial = 127 - wide::LeadingZeros(factorial);  // floor(log2)
      if (m * (k + 1) + log2Factorial >= 130) {
        terms = k;
        break;
      }
    }
    table.of[m] = terms;
  }
  return table;
}
inline constexpr TermCounts kTermCounts = MakeTermCounts();
static_assert(kTermCounts.of[1] <= kTerms && kTermCounts.of[0] == kTerms);

constexpr wide::U128 Series(wide::U128 t, const Coefficients& c) {
  const int exponentBelow = wide::LeadingZeros(t) - 1;  // t < 2^-exponentBelow
  const int terms = kTermCounts.of[exponentBelow < 0 ? 0 : exponentBelow > 128 ? 128 : exponentBelow];
  wide::U128 sum = c.of[terms];
  for (int k = terms - 1; k >= 0; --k) sum = wide::Subtract(c.of[k], MultiplyQ127(t, sum));
  return sum;
}

}  // namespace numeric::software::sine_cosine
