// Sine and cosine as the x87 computes them, up to its last-bit errors: the
// argument is reduced by the multiple of pi/2 nearest to it, using the x87's
// 66-bit pi, exactly; the sine or cosine of the rest is then evaluated in
// 128-bit fixed point and rounded once to 64 bits.
//
// Reduction. pi66 = 0x3.243F6A8885A308D3 is pi rounded down to 66 bits (the
// x87's constant; sine_cosine_test derives it from MPFR's pi), so
// pi66 / 2 = P * 2^-65 with the 66-bit odd integer P below. An argument
// |x| < 2^63 is S * 2^E with a 64-bit S; when E >= -65, X = S * 2^(E+65) is
// an integer below 2^128 and r = (X - n*P) * 2^-65 is exact for every n.
// n is estimated in double arithmetic and corrected with exact remainders
// until |X - n*P| <= P/2, so |r| <= pi66/4. Smaller arguments (|x| < 1/4)
// are their own rest, n = 0.
//
// Evaluation. With t = r^2 (t <= 0.617), sin r = r * S(t) and cos r = C(t),
//   S(t) = sum (-1)^k t^k / (2k+1)!,   C(t) = sum (-1)^k t^k / (2k)!,
// the Taylor series to the t^16 term (fewer for a small t: as many as keep
// the first omitted term below 2^-130), in Horner form in Q127 fixed point
// (value = integer * 2^-127). Error bound, absolute: the first omitted terms
// are below 2^-130 (t^17/35! < 2^-140 and t^17/34! < 2^-135 at t = 0.617);
// each coefficient is rounded down (< 2^-127) and each step's product
// truncated (< 2^-127), and an error made at step k is multiplied by t^k
// afterwards, so together they stay below 2 * 2^-127 / (1 - 0.617) <
// 2^-124.6; t itself is truncated by less than 2^-126, which moves S or C by
// less than 2^-126 / 2. Relative to the result (S >= 0.9, C >= 0.7), with
// the final product's truncation, the error stays below 2^-123. Half a unit
// in the last place of a 64-bit result is at least 2^-65 of it, so the bound
// lies 2^58 times below it; a result rounds wrongly only if its exact bits
// 65 to 123 are all equal, which sine_cosine_test finds for none of the
// run's arguments and none of a million random ones (checked against MPFR).
#include <cmath>

#include "numeric/extended_round_pack.h"
#include "numeric/software_internal.h"

namespace numeric {

namespace {

using namespace software;
using wide::U128;

// pi66 / 2 = kHalfPi * 2^-65.
constexpr U128 kHalfPi = {0x3, 0x243F6A8885A308D3};
// 1 in the Q127 fixed point of the series: value = integer * 2^-127.
constexpr U128 kOne = {uint64_t{1} << 63, 0};
constexpr int kTerms = 16;

// A signed 128-bit number in two's complement.
bool IsNegative(U128 a) { return (a.hi >> 63) != 0; }
U128 Negate(U128 a) { return wide::Subtract(U128{0, 0}, a); }
U128 MultiplySmall(U128 a, uint64_t b) {  // modulo 2^128
  const U128 low = wide::Multiply64(a.lo, b);
  return U128{low.hi + a.hi * b, low.lo};
}
double ToDouble(U128 a) { return static_cast<double>(a.hi) * 0x1p64 + static_cast<double>(a.lo); }

// a * b * 2^-127 for Q127 values a, b < 2.
U128 MultiplyFixed(U128 a, U128 b) {
  const wide::U256 product = wide::Multiply128(a, b);
  return U128{(product.high.hi << 1) | (product.high.lo >> 63), (product.high.lo << 1) | (product.low.hi >> 63)};
}

// The series' coefficients in Q127, rounded down: 1/(2k+1)! for the sine
// and 1/(2k)! for the cosine, k = 0..16, worked out by the compiler from
// the exact factorials (33! < 2^123).
struct Coefficients {
  U128 of[kTerms + 1];
};
constexpr Coefficients MakeCoefficients(int firstFactor) {
  Coefficients table{};
  U128 factorial{0, 1};
  for (int k = 0; k <= kTerms; ++k) {
    if (k > 0) {
      for (int factor = 2 * k + firstFactor - 2; factor <= 2 * k + firstFactor - 1; ++factor) {
        factorial = wide::Multiply128(factorial, U128{0, static_cast<uint64_t>(factor)}).low;
      }
    }
    table.of[k] = wide::DivideWide(kOne, factorial);
  }
  return table;
}
constexpr Coefficients kSineCoefficients = MakeCoefficients(2);    // 1/1!, 1/3!, 1/5!, ...
constexpr Coefficients kCosineCoefficients = MakeCoefficients(1);  // 1/0!, 1/2!, 1/4!, ...
static_assert(kSineCoefficients.of[1].hi == (uint64_t{1} << 63) / 6);  // 1/3! = 1/6, to 64 bits

// The rest of the reduction: |r| = magnitude * 2^exponent with magnitude
// normalised (bit 127 set) unless r is 0.
struct Reduced {
  bool negative;
  bool zero;
  U128 magnitude;
  int exponent;
  int quadrant;  // n mod 4
};

Reduced Reduce(uint64_t significand, int exponent) {
  // |x| = significand * 2^exponent.
  if (exponent + 65 < 0) return Reduced{false, false, U128{significand, 0}, exponent - 64, 0};
  const U128 x = wide::ShiftLeft(U128{0, significand}, exponent + 65);
  // An estimate of n, then exact corrections: the remainder is exact modulo
  // 2^128 and, being far below 2^127, exact as a signed number.
  const double halfPi = ToDouble(kHalfPi);
  auto n = static_cast<uint64_t>(std::floor(ToDouble(x) / halfPi + 0.5));
  U128 rest = wide::Subtract(x, wide::Multiply128(U128{0, n}, kHalfPi).low);
  // The estimate is off by at most a few thousand for the largest
  // arguments; a second estimate from the remainder brings it within one.
  const bool restNegative = IsNegative(rest);
  const auto step = static_cast<uint64_t>(std::floor(ToDouble(restNegative ? Negate(rest) : rest) / halfPi + 0.5));
  if (restNegative) {
    n -= step;
    rest = wide::Add(rest, MultiplySmall(kHalfPi, step));
  } else {
    n += step;
    rest = wide::Subtract(rest, MultiplySmall(kHalfPi, step));
  }
  // Now |rest| is within a few P of 0: step to |rest| <= P/2. P is odd, so
  // 2|rest| never equals it.
  const U128 twiceLimit = kHalfPi;
  for (;;) {
    const bool negative = IsNegative(rest);
    const U128 magnitude = negative ? Negate(rest) : rest;
    if (!(twiceLimit < wide::ShiftLeft(magnitude, 1))) break;
    if (negative) {
      rest = wide::Add(rest, kHalfPi);
      --n;
    } else {
      rest = wide::Subtract(rest, kHalfPi);
      ++n;
    }
  }
  const bool negative = IsNegative(rest);
  const U128 magnitude = negative ? Negate(rest) : rest;
  if (wide::IsZero(magnitude)) return Reduced{false, true, U128{0, 0}, 0, static_cast<int>(n & 3)};
  const int shift = wide::LeadingZeros(magnitude);
  return Reduced{negative, false, wide::ShiftLeft(magnitude, shift), -65 - shift, static_cast<int>(n & 3)};
}

// t = r^2 in Q127.
U128 Square(const Reduced& r) {
  const wide::U256 square = wide::Multiply128(r.magnitude, r.magnitude);
  // r^2 = square.high * 2^(2 * exponent + 128); in Q127, shifted by:
  const int shift = -(2 * r.exponent + 255);
  if (shift >= 128) return U128{0, 0};
  return wide::ShiftRight(square.high, shift);
}

// How many terms a small t needs: for t < 2^-m, the first omitted term of
// either series, t^(K+1) / (2K+2)! or smaller, is below 2^-130 once
// m (K+1) + log2((2K+2)!) >= 130. The table holds the least such K for each
// m, worked out by the compiler from the factorials' bit lengths.
struct TermCounts {
  int of[129];
};
constexpr TermCounts MakeTermCounts() {
  TermCounts table{};
  for (int m = 0; m <= 128; ++m) {
    int terms = kTerms;
    for (int k = 0; k <= kTerms; ++k) {
      U128 factorial{0, 1};
      for (int factor = 2; factor <= 2 * k + 2; ++factor) {
        factorial = wide::Multiply128(factorial, U128{0, static_cast<uint64_t>(factor)}).low;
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
constexpr TermCounts kTermCounts = MakeTermCounts();
static_assert(kTermCounts.of[1] <= kTerms && kTermCounts.of[0] == kTerms);

// c0 - t (c1 - t (c2 - ... (cK-1 - t cK))), every partial sum positive, with
// K as the size of t requires.
U128 Series(U128 t, const Coefficients& c) {
  const int exponentBelow = wide::LeadingZeros(t) - 1;  // t < 2^-exponentBelow
  const int terms = kTermCounts.of[exponentBelow < 0 ? 0 : exponentBelow > 128 ? 128 : exponentBelow];
  U128 sum = c.of[terms];
  for (int k = terms - 1; k >= 0; --k) sum = wide::Subtract(c.of[k], MultiplyFixed(t, sum));
  return sum;
}

// The extended value (-1)^negative * fixed * 2^scale, fixed normalised or
// one place short of it, rounded once.
Extended Round(bool negative, U128 fixed, U128 below, int scale) {
  const int shift = wide::LeadingZeros(fixed);
  const U128 normalised = wide::ShiftLeft(fixed, shift);
  const uint64_t fromBelow = shift == 0 ? 0 : below.hi >> (64 - shift);
  const uint64_t sticky = (below.hi << shift) != 0 || below.lo != 0 ? 1 : 0;
  Flags flags;
  return RoundPack(negative, scale - shift + 64 + 63 + kBias, normalised.hi, normalised.lo | fromBelow | sticky, flags);
}

Extended SineOfRest(const Reduced& r, bool negative) {
  if (r.zero) return Zero(negative);
  const U128 s = Series(Square(r), kSineCoefficients);
  // r * S = magnitude * s * 2^(exponent - 127): keep the high half of the
  // 256-bit product and the rest as sticky bits.
  const wide::U256 product = wide::Multiply128(r.magnitude, s);
  return Round(negative != r.negative, product.high, product.low, r.exponent - 127 + 128);
}

Extended CosineOfRest(const Reduced& r, bool negative) {
  const U128 c = r.zero ? kOne : Series(Square(r), kCosineCoefficients);
  return Round(negative, c, U128{0, 0}, -127);
}

enum class Function : uint8_t { Sine, Cosine };

Extended Evaluate(Extended xBits, Function function, Flags& flags) {
  const Unpacked x = Unpack(xBits);
  if (x.kind == Kind::NaN) return PropagateNaN(xBits, xBits, flags);
  if (x.kind == Kind::Infinity) {
    flags.bits |= kFlagInvalid;
    return kIndefinite;
  }
  if (x.kind == Kind::Zero) return function == Function::Sine ? xBits : Extended{kIntegerBit, kBias};
  // Out of the x87's range (|x| >= 2^63): it leaves the argument unreduced,
  // and the seam answers 0.
  if (x.exponent >= kBias + 63) return Zero(false);
  const Reduced r = Reduce(x.significand, x.exponent - kBias - 63);
  // sin(-x) = -sin x, cos(-x) = cos x; then the quadrant of |x|.
  if (function == Function::Sine) {
    switch (r.quadrant) {
      case 0: return SineOfRest(r, x.negative);
      case 1: return CosineOfRest(r, x.negative);
      case 2: return SineOfRest(r, !x.negative);
      default: return CosineOfRest(r, !x.negative);
    }
  }
  switch (r.quadrant) {
    case 0: return CosineOfRest(r, false);
    case 1: return SineOfRest(r, true);
    case 2: return CosineOfRest(r, true);
    default: return SineOfRest(r, false);
  }
}

}  // namespace

SUNHEAT_NOINLINE Extended Sine(Extended x) {
  Flags flags;
  const Extended result = Evaluate(x, Function::Sine, flags);
  return Finish(result, flags, SUNHEAT_CALLER_ADDRESS());
}

SUNHEAT_NOINLINE Extended Cosine(Extended x) {
  Flags flags;
  const Extended result = Evaluate(x, Function::Cosine, flags);
  return Finish(result, flags, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace numeric
