// Sine and cosine as the x87 computes them, up to its last-bit errors, but
// correctly rounded: the argument is reduced by the multiple of pi/2
// nearest to it, using the x87's 66-bit pi, exactly; the sine or cosine of
// the rest is then evaluated by the fastest of three paths whose rounding
// test can decide it, and rounded once to 64 bits.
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
// Evaluation. Each path gives an approximation with a proven bound
// (parts.h); the rounding test accepts it only when every value
// within the bound rounds to the same 64-bit number, which is then the
// correctly rounded result. The fast path (a table and short polynomials,
// bound 2^-87) settles all but about one result in 2^13 to 2^22; the
// accurate path (the series to 2^-130 in 128 bits, bound
// 2^-123) all but those within about 2^-120 of a midpoint; the wide path
// at 256 bits (bound 2^-250) and then 512 bits (2^-506) the rest. A result
// the 512-bit path cannot decide would have to lie within 2^-500 of a
// midpoint; none is known, none has been met in the tests' searches, and
// such a result would still be rounded from the 512-bit value (and counted,
// for the tests). So every result that reaches a passing test, which is
// every one met so far, is correctly rounded, and the code knows it.
//
// SineAndCosine reduces once and shares the fast path's terms; each of its
// two results passes its own rounding test, so both are the bits Sine and
// Cosine give alone.
#include <bit>

#include "numeric/per_thread.h"
#include "numeric/software/round_pack.h"
#include "numeric/software/sine_cosine/fast_path.h"
#include "numeric/software/sine_cosine/parts.h"

namespace numeric {

namespace software::sine_cosine {

bool RoundIfCertain(const FixedResult& result, bool negative, Extended& out) {
  const int shift = wide::LeadingZeros(result.value);
  // Beyond a few places the bound could reach the half's place; no path's
  // value starts that low.
  if (shift > 16) return false;
  const U128 normalised = wide::ShiftLeft(result.value, shift);
  const uint64_t fromBelow = shift == 0 ? 0 : result.below.hi >> (64 - shift);
  const uint64_t extra = normalised.lo | fromBelow;
  const uint64_t distance = extra >= kHalf ? extra - kHalf : kHalf - extra;
  // The bits of below not in extra add less than one unit of extra.
  if (distance <= (result.bound << shift) + 1) return false;
  const uint64_t sticky = (result.below.hi << shift) != 0 || result.below.lo != 0 ? 1 : 0;
  const int exponent = result.scale - shift + 64 + 63 + kBias;
  // A result of normal size, every one but those of tiny unreduced
  // arguments: the rounding alone, without RoundPack's denormal and
  // overflow cases (a sine or cosine is at most 1, and one carried out of
  // the significand stays far below the largest exponent).
  if (__builtin_expect(exponent >= 1, 1)) {
    uint64_t significand = normalised.hi;
    int rounded = exponent;
    if (RoundsUp(significand, extra | sticky) && ++significand == 0) {
      significand = kIntegerBit;
      ++rounded;
    }
    out = Extended{significand, SignExponent(negative, rounded)};
    return true;
  }
  Flags flags;
  out = RoundPack(negative, exponent, normalised.hi, extra | sticky, flags);
  return true;
}

// Each thread's own, as the results they count are: a library's runs on
// several threads at once share no counter.
PathCounts& SineCosinePathCounts() {
  static SUNHEAT_PER_THREAD PathCounts counts{};
  return counts;
}

}  // namespace software::sine_cosine

namespace {

using namespace software;
using namespace software::sine_cosine;
using wide::U128;

// pi66 / 2 = kHalfPi * 2^-65.
constexpr U128 kHalfPi = {0x3, 0x243F6A8885A308D3};

// A signed 128-bit number in two's complement.
bool IsNegative(U128 a) { return (a.hi >> 63) != 0; }
U128 Negate(U128 a) { return wide::Subtract(U128{0, 0}, a); }
U128 Absolute(U128 a) { return IsNegative(a) ? Negate(a) : a; }
U128 MultiplySmall(U128 a, uint64_t b) {  // modulo 2^128
  const U128 low = wide::Multiply64(a.lo, b);
  return U128{low.hi + a.hi * b, low.lo};
}
double ToDouble(U128 a) { return static_cast<double>(a.hi) * 0x1p64 + static_cast<double>(a.lo); }

// X = significand * 2^(exponent + 65) as a double, truncated to 53 bits:
// an estimate. 0 <= exponent + 65 < 65, so the double is normal.
double Estimate(uint64_t significand, int exponent) {
  const auto biased = static_cast<uint64_t>(exponent + 65 + 63 + 1023);
  return std::bit_cast<double>((biased << 52) | ((significand >> 11) & ((uint64_t{1} << 52) - 1)));
}

Reduced Reduce(uint64_t significand, int exponent) {
  // |x| = significand * 2^exponent.
  if (exponent + 65 < 0) {
    const int toFixed = exponent + 128;
    const U128 x{0, significand};
    const U128 fixed = toFixed >= 0      ? wide::ShiftLeft(x, toFixed)
                       : toFixed <= -128 ? U128{0, 0}
                                         : wide::ShiftRight(x, -toFixed);
    return Reduced{false, false, U128{significand, 0}, exponent - 64, 0, fixed};
  }
  const U128 x = wide::ShiftLeft(U128{0, significand}, exponent + 65);
  // An estimate of n, then exact corrections: the remainder is exact modulo
  // 2^128 and, being far below 2^127, exact as a signed number.
  // Estimates only, in double arithmetic: the corrections below are exact.
  // Rounded by truncating a non-negative value plus one half; n < 2^63.
  constexpr double kInverseHalfPi = 1.0 / (static_cast<double>(kHalfPi.hi) * 0x1p64 + static_cast<double>(kHalfPi.lo));
  auto n = static_cast<uint64_t>(static_cast<int64_t>(Estimate(significand, exponent) * kInverseHalfPi + 0.5));
  // |rest| <= P/2 is, P being odd, 0 <= rest + (P-1)/2 < P: one unsigned
  // comparison of the shifted rest.
  constexpr U128 kHalfOfP = wide::ShiftRight(kHalfPi, 1);
  U128 shifted = wide::Add(wide::Subtract(x, MultiplySmall(kHalfPi, n)), kHalfOfP);
  if (!(shifted < kHalfPi)) {
    // The estimate is within one of the nearest multiple below about 2^40;
    // above, it can be a few thousand off, and a second estimate from the
    // remainder brings it within one.
    U128 rest = wide::Subtract(shifted, kHalfOfP);
    if (!(Absolute(rest) < U128{8, 0})) {
      const auto step = static_cast<uint64_t>(ToDouble(Absolute(rest)) * kInverseHalfPi + 0.5);
      if (IsNegative(rest)) {
        n -= step;
        rest = wide::Add(rest, MultiplySmall(kHalfPi, step));
      } else {
        n += step;
        rest = wide::Subtract(rest, MultiplySmall(kHalfPi, step));
      }
    }
    // Now within a few P of the range: step into it.
    for (shifted = wide::Add(rest, kHalfOfP); !(shifted < kHalfPi);) {
      if (IsNegative(shifted)) {
        shifted = wide::Add(shifted, kHalfPi);
        --n;
      } else {
        shifted = wide::Subtract(shifted, kHalfPi);
        ++n;
      }
    }
  }
  const U128 rest = wide::Subtract(shifted, kHalfOfP);
  const bool negative = IsNegative(rest);
  const U128 magnitude = Absolute(rest);
  const int quadrant = static_cast<int>(n & 3);
  // |rest| <= P/2 < 2^65: r in Q128 is rest * 2^63, which is also the
  // normalised magnitude when the rest has its 65th bit.
  const U128 fixed = wide::ShiftLeft(magnitude, 63);
  if (magnitude.hi != 0) return Reduced{negative, false, fixed, -128, quadrant, fixed};
  if (magnitude.lo == 0) return Reduced{false, true, U128{0, 0}, 0, quadrant, U128{0, 0}};
  const int shift = wide::LeadingZeros64(magnitude.lo);
  return Reduced{negative, false, U128{magnitude.lo << shift, 0}, -129 - shift, quadrant, fixed};
}

// The paths after the fast one, for the few results its test leaves.
SUNHEAT_NOINLINE Extended BeyondFastPath(const Reduced& r, bool sine, bool negative) {
  PathCounts& counts = SineCosinePathCounts();
  Extended result{};
  if (RoundIfCertain(AccurateSineOrCosine(r, sine), negative, result)) {
    ++counts.accurate;
    return result;
  }
  if (WideSineOrCosine(r, sine, 4, negative, result)) {
    ++counts.wide256;
    return result;
  }
  if (WideSineOrCosine(r, sine, 8, negative, result)) {
    ++counts.wide512;
    return result;
  }
  ++counts.undecided;
  return result;
}

// sin r or cos r of a non-zero rest, with the sign given: the fast path's
// result when its rounding test passes, else the slower paths'.
Extended Settle(const FixedResult& fast, const Reduced& r, bool sine, bool negative) {
  Extended result{};
  if (RoundIfCertain(fast, negative, result)) {
    ++SineCosinePathCounts().fast;
    return result;
  }
  return BeyondFastPath(r, sine, negative);
}

Extended OfRest(const Reduced& r, bool sine, bool negative) {
  return Settle(FastSineOrCosine(r, sine), r, sine, negative);
}

Extended SineOfRest(const Reduced& r, bool negative) {
  if (r.zero) return Zero(negative);
  return OfRest(r, true, negative != r.negative);
}

Extended CosineOfRest(const Reduced& r, bool negative) {
  if (r.zero) return Extended{kIntegerBit, SignExponent(negative, kBias)};
  return OfRest(r, false, negative);
}

enum class Function : uint8_t { Sine, Cosine };

Extended Evaluate(Extended xBits, Function function, Flags& flags) {
  const Unpacked x = Unpack(xBits);
  if (x.kind == Kind::Unsupported) return RefuseUnsupported(flags);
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

// Both of one argument: one reduction, the fast path's shared terms once,
// and each result settled on its own. Every other argument takes each
// function's own answer and flags.
SineCosine EvaluateBoth(Extended xBits, Flags& flags) {
  const Unpacked x = Unpack(xBits);
  if (x.kind != Kind::Finite || x.exponent >= kBias + 63) {
    return SineCosine{Evaluate(xBits, Function::Sine, flags), Evaluate(xBits, Function::Cosine, flags)};
  }
  const Reduced r = Reduce(x.significand, x.exponent - kBias - 63);
  // sin r, with r's sign, and cos r. Rounding to nearest is symmetric, so
  // a sign applied afterwards gives the bits a negative result rounded
  // with its sign has.
  Extended sinRest = Zero(false);
  Extended cosRest{kIntegerBit, kBias};
  if (!r.zero) {
    const FastTerms terms = FastTermsOf(r);
    sinRest = Settle(FastFromTerms(r, terms, true), r, true, r.negative);
    cosRest = Settle(FastFromTerms(r, terms, false), r, false, false);
  }
  // sin and cos of r + q pi/2 for the quadrant q, then sin(-x) = -sin x.
  SineCosine result;
  switch (r.quadrant) {
    case 0: result = SineCosine{sinRest, cosRest}; break;
    case 1: result = SineCosine{cosRest, -sinRest}; break;
    case 2: result = SineCosine{-sinRest, -cosRest}; break;
    default: result = SineCosine{-cosRest, sinRest}; break;
  }
  if (x.negative) result.sine = -result.sine;
  return result;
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

SUNHEAT_NOINLINE SineCosine SineAndCosine(Extended x) {
  Flags flags;
  const SineCosine result = EvaluateBoth(x, flags);
  if (flags.bits != 0) FinishFlags(flags, SUNHEAT_CALLER_ADDRESS());
  return result;
}

}  // namespace numeric
