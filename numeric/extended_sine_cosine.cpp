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
//   S(t) = 1 - t/(2*3) (1 - t/(4*5) (1 - ... (1 - t/(32*33)))),
//   C(t) = 1 - t/(1*2) (1 - t/(3*4) (1 - ... (1 - t/(31*32)))),
// the Taylor series to the t^16 term, in Horner form with one small divisor
// per step, so no coefficient table is needed. Error bound, relative to the
// result: the first omitted terms are t^16/33! <= 2^-134 and t^16/32! <=
// 2^-129 at t = 0.617; each of the 16 steps truncates twice by at most
// 2^-127 and multiplies what came before by at most t/6 < 0.11, so the
// steps add at most 2 * 2^-127 / (1 - 0.11) < 2^-125.8; t itself is
// truncated by at most 2^-126, moving S or C by less than 2^-126 * 0.5; and
// S >= 0.9, C >= 0.7 turn these absolute errors into relative ones below
// 2^-124.5. Half a unit in the last place of a 64-bit result is at least
// 2^-65 of it, so the bound lies 2^59 times below it; a result rounds wrongly
// only if its exact bits 65 to 124 are all equal, which sine_cosine_test
// finds for none of the run's arguments and none of a million random ones
// (checked against MPFR).
#include <cmath>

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
double ToDouble(U128 a) { return std::ldexp(static_cast<double>(a.hi), 64) + static_cast<double>(a.lo); }

// a * b * 2^-127 for Q127 values a, b < 2.
U128 MultiplyFixed(U128 a, U128 b) {
  const wide::U256 product = wide::Multiply128(a, b);
  return U128{(product.high.hi << 1) | (product.high.lo >> 63), (product.high.lo << 1) | (product.low.hi >> 63)};
}

// a / d for a small divisor d, truncated.
U128 DivideSmall(U128 a, uint64_t d) {
  const uint64_t high = a.hi / d;
  const wide::Division64 low = wide::Divide(U128{a.hi % d, a.lo}, d);
  return U128{high, low.quotient};
}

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

// 1 - t/(d1*d2) (1 - ...), the divisors running from the innermost pair.
U128 Series(U128 t, int firstDivisor) {
  U128 sum = kOne;
  for (int k = kTerms; k >= 1; --k) {
    const auto low = static_cast<uint64_t>(2 * k + firstDivisor - 2);
    sum = wide::Subtract(kOne, DivideSmall(MultiplyFixed(t, sum), low * (low + 1)));
  }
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
  const U128 s = Series(Square(r), 2);
  // r * S = magnitude * s * 2^(exponent - 127): keep the high half of the
  // 256-bit product and the rest as sticky bits.
  const wide::U256 product = wide::Multiply128(r.magnitude, s);
  return Round(negative != r.negative, product.high, product.low, r.exponent - 127 + 128);
}

Extended CosineOfRest(const Reduced& r, bool negative) {
  const U128 c = r.zero ? kOne : Series(Square(r), 1);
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
