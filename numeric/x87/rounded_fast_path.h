// The correctly rounded sine and cosine's fast path in the x87's own
// arithmetic: the same bits as the software code behind
// numeric/rounded_sine_cosine.h, for every result whose rounding it can
// prove, at about the cost of FSIN and FCOS. What it does not settle (one
// result in about 3,700, and the arguments outside its range), the caller
// takes from the software code. Included by x87_extended.h only.
//
// Reduction, exact. With P = pi66/2 = P1 + P2 + P3, three 22-bit pieces
// (P's bits 65..44, 43..22 and 21..0, times 2^-65), and a = |x| in
// [2^m, 2^(m+1)), 0 <= m < 30: n = round(a 2/pi) < 2^30, so n Pi has at
// most 52 bits and is exact. d1 = a - n P1 is a multiple of
// min(ulp(a), 2^-21) = 2^g below 0.79 + n (P2 + P3) < 0.79 + 2^(m-20) <
// 2^(g+64): exact. d2 = d1 - n P2 likewise (a multiple of
// min(ulp(a), 2^-43), below 0.79 + 2^(m-42)). r = d2 - n P3 can need 65
// bits; TwoSum gives it exactly as rHi + rLo. n is estimated from a 2/pi
// with a relative error near 2^-53, so it is the nearest multiple's but
// where |r| is within about 2^-22 of pi66/4, and then one off; there r is
// held against pi66/4 exactly and n moved when it lies beyond. Every r
// taken is then the nearest multiple's, as the software reduction
// chooses it, and |r| <= pi66/4. Below 0.785, n = 0 and r = a.
//
// Evaluation. rho = |r| = h + l exactly (h = |rHi|, |l| <= 2^-64 h).
// k = round(512 h) (0..402), b = h - k/512 exact (a multiple of ulp(h)
// below 2^-10), split into b1 + b2 of 32 bits each by rounding (at k = 0
// not split: see below). The table
// holds S = sin(k/512) and C = cos(k/512) each as a 32-bit head and a
// double tail (S1 + S2, within 2^-85 S). With u = b + l = rho - k/512
// (computed once, rounded), t = u^2, dc = 1 - cos u and w = u - sin u by
// their series (t (1/2 - t (1/24 - t/720)) and u t (1/6 - t (1/120 -
// t/5040))):
//   sin rho = S1 + C1 b1 + [e + S2 + C1 b2 + C2 b + C l - S dc - C w]
//   cos rho = C1 - S1 b1 + [e + C2 - S1 b2 - S2 b - S l - C dc + S w]
// The products of the 32-bit heads are exact, the head's sum is Fast2Sum's
// (its error e exact; S1 >= |C1 b1| when k > 0, and at k = 0 S1 = 0 and
// C1 = 1), the bracket is summed in extended arithmetic, and the last
// addition is Fast2Sum's again: the 64-bit result Y and its exact rest.
//
// Error bound of hi + lo, relative to the result y, worst for the sine at
// k = 1 (S <= 2y, C <= 1024y, y >= sin(1/1024)): the table, 2^-84; dc's
// roundings and its omitted t^4/8! (below 2^-61.5 of dc <= 2^-20 y),
// 2^-81.5; w's roundings and omitted term (below 2^-61 of w <= 2^-22.6 y),
// 2^-83.6; the bracket's ten roundings (c2 b, c low and the eight sums
// and products after them; c1 b2 is exact), each below 2^-64 of a partial
// sum at most 2^-19.9 y, 2^-80.6; the rest (low's rounding to a double,
// the table's sums S and C) below 2^-100. In all below 2^-79.8 y. For the
// cosine (y >= 0.7, its bracket below 2^-9 y) it is smaller.
//
// At k = 0 (S = 0, C = 1, b1 = b, b2 = 0) the sine is b + (low - w), its
// bracket below 2^-22.6 y: one rounding of it, 2^-86.6 y, and w's error,
// 2^-83.6; the cosine is 1 - dc, one rounding of dc.
//
// hi + lo then lies within 2^-79.5 y of y, and the rounding test allows
// 2^-76 y (eleven times that): where both ends of that interval round
// alike, so does y. Measured over the whole range, it leaves one result
// in about 3,700 to the software code (the test holds it).
//
// The x87 must round to nearest at 64 bits (every environment of this
// program sets it); no operation here raises invalid, division by zero or
// overflow, so neither a trapping nor a quiet run sees anything of it.
#pragma once

#include <cstdint>

namespace numeric::x87 {

// sin(k/512) and cos(k/512), k = 0..402, each as a head of 32 bits and a
// double tail (x87/sine_cosine_table.cpp).
struct TableEntry {
  double sineHead;
  double sineTail;
  double cosineHead;
  double cosineTail;
};
inline constexpr int kTableEntries = 403;  // round(512 pi66/4) = 402
struct SineCosineTable {
  TableEntry of[kTableEntries];
};
extern const SineCosineTable kSineCosineTable;

namespace fast_path {

// The x87's own instructions, repeated here: this header comes before the
// backend's definitions.
inline int64_t RoundToInteger(long double x) {
  int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

// P = pi66/2 * 2^65 = 0x3_243F6A88_85A308D3 in three 22-bit pieces:
// 0x3243F6 * 2^-21, 0x2A2216 * 2^-43, 0x2308D3 * 2^-65.
inline constexpr long double kP1 = 0x3243F6p-21L;
inline constexpr long double kP2 = 0x2A2216p-43L;
inline constexpr long double kP3 = 0x2308D3p-65L;
// Only an estimate of n is made with it.
inline constexpr double kTwoOverPi = 0.6366197723675814;
// Just below pi66/4 = 0.78539816...: a rest beyond it is checked against
// pi66/4 itself.
inline constexpr double kRestLimit = 0.785;
inline constexpr long double kSmallest = 0x1p-60L;
inline constexpr long double kLargest = 0x1p30L;
// Adding and subtracting 1.5 * 2^63 rounds a value below 2^62 in magnitude
// to an integer (the sum's unit is 1); 1.5 * 2^21 likewise to a multiple
// of 2^-42.
inline constexpr long double kToInteger = 0x3p62L;
inline constexpr long double kToSplit = 0x3p20L;

// s + e = a + b exactly (Knuth).
inline void TwoSum(long double a, long double b, long double& s, long double& e) {
  s = a + b;
  const long double bVirtual = s - a;
  e = (a - (s - bVirtual)) + (b - bVirtual);
}

// r = a - n pi66/2 = rHi + rLo, exactly, for an integer n < 2^30.
inline void Reduce(long double a, long double multiple, long double& rHi, long double& rLo) {
  const long double d1 = a - multiple * kP1;
  const long double d2 = d1 - multiple * kP2;
  TwoSum(d2, -(multiple * kP3), rHi, rLo);
}

// Whether |r| lies beyond pi66/4 = (P1 + P2 + P3)/2 (r never equals it: r
// is a multiple of 2^-65, pi66/4 an odd multiple of 2^-66), for
// 0.785 < |rHi| < 1: |rHi| - P1/2 is exact (Sterbenz), and so are the two
// subtractions after it, whose results are multiples of 2^-66 below 2^-7;
// adding |r|'s low part rounds, but not across zero.
inline bool BeyondQuarter(long double rHi, long double rLo) {
  const long double rho = __builtin_fabsl(rHi);
  const long double rhoLow = rHi < 0 ? -rLo : rLo;
  return (((rho - kP1 * 0.5L) - kP2 * 0.5L) - kP3 * 0.5L) + rhoLow > 0;
}

// rho = |r| = high + low (low rounded to a double), r's sign, and n mod 4.
struct Rest {
  bool reduced;  // false: the argument is left to the software code
  bool negative;
  int quadrant;
  long double high;
  double low;  // below 2^-64 high: a double's 53 bits are all the terms need
};

[[gnu::always_inline]] inline Rest RestOf(long double x) {
  const long double a = __builtin_fabsl(x);
  // Quiet comparisons: a NaN must reach the caller's instructions, whose
  // rules it follows, without an invalid operation raised here.
  if (!(__builtin_isgreaterequal(a, kSmallest) && __builtin_isless(a, kLargest))) return Rest{};
  long double rHi = a;
  long double rLo = 0;
  int quadrant = 0;
  if (a > kRestLimit) {
    // n as an extended integer for the reduction, and its last two bits
    // off the reduction's way.
    long double n = (a * kTwoOverPi + kToInteger) - kToInteger;
    Reduce(a, n, rHi, rLo);
    // The estimate of n can be one off where |r| is near pi66/4, as it
    // is for the model's hour angles of 3 and 9 o'clock.
    if (__builtin_fabsl(rHi) > kRestLimit) {
      if (!(__builtin_fabsl(rHi) < 1)) return Rest{};
      if (BeyondQuarter(rHi, rLo)) {
        n += rHi > 0 ? 1 : -1;
        Reduce(a, n, rHi, rLo);
      }
    }
    if (rHi == 0) return Rest{};
    quadrant = static_cast<int>(RoundToInteger(n) & 3);
  }
  const bool negative = rHi < 0;
  return Rest{true, negative, quadrant, negative ? -rHi : rHi, static_cast<double>(negative ? -rLo : rLo)};
}

// What the sine and cosine of one rest share.
struct Terms {
  const TableEntry* entry;
  long double b;   // h - k/512, exactly
  long double b1;  // its leading 32 bits (all of it at k = 0)
  long double b2;  // the rest, at most 32 bits (0 at k = 0)
  long double dc;  // 1 - cos u
  long double w;   // u - sin u
};

[[gnu::always_inline]] inline Terms TermsOf(const Rest& rest) {
  const long double k = (rest.high * 512 + kToInteger) - kToInteger;
  const int64_t index = RoundToInteger(k);
  const long double b = rest.high - k * 0x1p-9L;
  // When k > 0, b1, a multiple of 2^-42 below 2^-10, has at most 32 bits;
  // so has b2 (below 2^-43, a multiple of ulp(high) >= 2^-73). At k = 0,
  // where the heads are 1 and 0 and every product with them is exact, b
  // is not split: b1 = b and b2 = 0, so that the sine's bracket is low - w
  // alone, far below the result, and not b2 + low - w, which can be half
  // of it and whose roundings would then reach 2^-65 of it.
  const long double split = index == 0 ? 0.0L : kToSplit;
  const long double b1 = (b + split) - split;
  const long double b2 = b - b1;
  const long double u = b + rest.low;
  const long double t = u * u;
  // Only 1/6 needs more than a double's 53 bits: the other coefficients'
  // rounding moves dc and w by less than 2^-75 of themselves.
  const long double dc = t * (0.5 - t * (1.0 / 24 - t * (1.0 / 720)));
  const long double w = u * t * (1.0L / 6 - t * (1.0 / 120 - t * (1.0 / 5040)));
  return Terms{&kSineCosineTable.of[index], b, b1, b2, dc, w};
}

// hi + lo, the value of sin rho (kSine) or cos rho before its last
// rounding: hi = RN(hi + lo) in 64 bits, lo the exact rest (Fast2Sum).
template <bool kSine>
[[gnu::always_inline]] inline void SumOfRho(const Rest& rest, const Terms& terms, long double& hi, long double& lo) {
  const TableEntry& entry = *terms.entry;
  const long double s1 = entry.sineHead, s2 = entry.sineTail, c1 = entry.cosineHead, c2 = entry.cosineTail;
  const long double s = s1 + s2, c = c1 + c2;
  long double head, error, bracket;
  if constexpr (kSine) {
    const long double product = c1 * terms.b1;
    head = s1 + product;
    error = product - (head - s1);
    bracket = error + (c1 * terms.b2 + (s2 + (c2 * terms.b + c * rest.low))) - (s * terms.dc + c * terms.w);
  } else {
    const long double product = s1 * terms.b1;
    head = c1 - product;
    error = (c1 - head) - product;
    bracket = error + (c2 - (s1 * terms.b2 + (s2 * terms.b + s * rest.low))) - (c * terms.dc - s * terms.w);
  }
  hi = head + bracket;
  lo = bracket - (hi - head);
}

// Whether hi, a positive result, is the correctly rounded value of every
// number within 2^-76 hi of hi + lo (hi = RN(hi + lo)): rounding is
// monotonic, so when the bound's ends, hi + (lo -+ bound), round to the
// same number, which is hi (the one below rounds to hi or less, the one
// above to hi or more), so does everything between. The rounding of
// lo -+ bound moves an end by far less than the margin between 2^-76 and
// the error bound. No exponent is read, so nothing goes through memory,
// and one comparison decides.
inline bool Certain(long double hi, long double lo) {
  const long double bound = hi * 0x1p-76L;
  return hi + (lo + bound) == hi + (lo - bound);
}

// sin rho (kSine) or cos rho, correctly rounded in out when certain.
template <bool kSine>
[[gnu::always_inline]] inline bool OfRho(const Rest& rest, const Terms& terms, long double& out) {
  long double hi, lo;
  SumOfRho<kSine>(rest, terms, hi, lo);
  if (!Certain(hi, lo)) return false;
  out = hi;
  return true;
}

}  // namespace fast_path

// Which of the two results RoundedFastPath settled.
inline constexpr unsigned kSineSettled = 1;
inline constexpr unsigned kCosineSettled = 2;

// sin x and cos x from sin |r| and cos |r|: sin r carries r's sign, then
// the quadrant (sin(r + pi/2) = cos r, cos(r + pi/2) = -sin r), then
// sin(-x) = -sin x. Rounding to nearest is symmetric, so signs applied
// after rounding give the bits of the signed results.

// sin x, correctly rounded after the reduction by the nearest multiple of
// the 66-bit pi's half, for 2^-60 <= |x| < 2^30: true when settled.
inline bool RoundedFastSine(long double x, long double& sine) {
  using namespace fast_path;
  const Rest rest = RestOf(x);
  if (!rest.reduced) return false;
  const bool ofSine = rest.quadrant % 2 == 0;
  const Terms terms = TermsOf(rest);
  long double value;
  if (!(ofSine ? OfRho<true>(rest, terms, value) : OfRho<false>(rest, terms, value))) return false;
  // sin r (quadrant 0), cos r (1), -sin r (2), -cos r (3), negated for x < 0.
  const bool negate = ((ofSine && rest.negative) != (rest.quadrant >= 2)) != (x < 0);
  sine = negate ? -value : value;
  return true;
}

// cos x likewise.
inline bool RoundedFastCosine(long double x, long double& cosine) {
  using namespace fast_path;
  const Rest rest = RestOf(x);
  if (!rest.reduced) return false;
  const bool ofSine = rest.quadrant % 2 != 0;
  const Terms terms = TermsOf(rest);
  long double value;
  if (!(ofSine ? OfRho<true>(rest, terms, value) : OfRho<false>(rest, terms, value))) return false;
  // cos r (quadrant 0), -sin r (1), -cos r (2), sin r (3).
  const bool negate = (ofSine && rest.negative) != (rest.quadrant == 1 || rest.quadrant == 2);
  cosine = negate ? -value : value;
  return true;
}

// Both, sharing the reduction and the terms; each result is written only
// when its bit is returned.
inline unsigned RoundedFastPath(long double x, long double& sine, long double& cosine) {
  using namespace fast_path;
  const Rest rest = RestOf(x);
  if (!rest.reduced) return 0;
  const Terms terms = TermsOf(rest);
  long double sinRho, cosRho;
  const bool sineCertain = OfRho<true>(rest, terms, sinRho);
  const bool cosineCertain = OfRho<false>(rest, terms, cosRho);
  unsigned settled = 0;
  const bool even = rest.quadrant % 2 == 0;
  if (even ? sineCertain : cosineCertain) {
    const long double value = even ? sinRho : cosRho;
    const bool negate = ((even && rest.negative) != (rest.quadrant >= 2)) != (x < 0);
    sine = negate ? -value : value;
    settled |= kSineSettled;
  }
  if (even ? cosineCertain : sineCertain) {
    const long double value = even ? cosRho : sinRho;
    const bool negate = (!even && rest.negative) != (rest.quadrant == 1 || rest.quadrant == 2);
    cosine = negate ? -value : value;
    settled |= kCosineSettled;
  }
  return settled;
}

}  // namespace numeric::x87
