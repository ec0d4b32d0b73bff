// The model's sine and cosine over the configured backend (on an x87
// machine, the x87 backend, whose own FSIN and FCOS are one unit off for
// about one argument in a hundred) against MPFR, a reference that shares no
// code with them: the argument reduced by the nearest multiple of the
// 66-bit pi's half in MPFR's exact arithmetic, and the sine or cosine of
// the rest rounded to 64 bits. Over a million arguments of the kinds the
// model takes (hour angles, the declination's angle in years of several
// lengths, declinations in radians, latitudes) and the hard cases the
// project keeps, bit for bit, alone and in pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "model/model_constants.h"
#include "model/solar_geometry.h"
#include "numeric/extended.h"
#include "tests/numeric/mpfr_sine_cosine.h"
#include "tests/numeric/sine_cosine_hard_cases.h"

namespace {

using numeric::Extended;

uint16_t SignExponent(Extended x) { return numeric::SignExponentOf(x); }
uint64_t Significand(Extended x) { return numeric::SignificandOf(x); }
bool SameBits(Extended a, Extended b) {
  return SignExponent(a) == SignExponent(b) && Significand(a) == Significand(b);
}

// The model's kinds of argument, as its procedures make them.
std::vector<Extended> ModelArguments() {
  std::vector<Extended> arguments;
  using model_constants::kCircle;
  const Extended day = numeric::Widen(24.0);
  for (int32_t hour = 0; hour < 400000; hour += 1) {
    arguments.push_back(numeric::Widen(numeric::Narrow((numeric::FromInteger(hour - 12) * kCircle) / day)));
  }
  for (int32_t hour = 2000000000; hour < 2000000000 + 20000; ++hour) {
    arguments.push_back(numeric::Widen(numeric::Narrow((numeric::FromInteger(hour - 12) * kCircle) / day)));
  }
  const Extended years[] = {model_constants::kModelYearHours, numeric::Widen(240.0), numeric::Widen(1.0),
                            numeric::Widen(1e6), numeric::Widen(8766.0)};
  for (const Extended& year : years) {
    for (int32_t hour = 0; hour < 80000; ++hour) arguments.push_back(DeclinationAngle(hour, year));
  }
  std::mt19937_64 random(39);
  std::uniform_real_distribution<double> degrees(-90.0, 90.0);
  std::uniform_real_distribution<double> latitude(-1.5707963267948966, 1.5707963267948966);
  for (int i = 0; i < 100000; ++i) arguments.push_back(DeclinationRadians(degrees(random)));
  for (int i = 0; i < 80000; ++i) arguments.push_back(numeric::Widen(latitude(random)));
  return arguments;
}

// sin x or cos x alone and in the pair, against the expected bits.
void WrongWays(Extended x, bool sine, Extended expected, int& wrong) {
  const numeric::SineCosine pair = numeric::RoundedSineAndCosine(x);
  const Extended ways[2] = {sine ? numeric::RoundedSine(x) : numeric::RoundedCosine(x), sine ? pair.sine : pair.cosine};
  for (int way = 0; way < 2; ++way) {
    if (!SameBits(ways[way], expected) && ++wrong <= 5) {
      ADD_FAILURE() << (sine ? "sin " : "cos ") << std::hex << SignExponent(x) << ":" << Significand(x)
                    << (way == 0 ? " alone" : " in the pair") << ": " << SignExponent(ways[way]) << ":"
                    << Significand(ways[way]) << ", MPFR " << SignExponent(expected) << ":" << Significand(expected);
    }
  }
}

TEST(RoundedSineCosine, TheModelsArgumentsAsMpfrRoundsThem) {
  numeric::LoadDefaultEnvironment();
  MpfrSineCosine reference;
  int wrong = 0;
  long evaluations = 0, processorDiffers = 0;
  for (const Extended& x : ModelArguments()) {
    for (bool sine : {true, false}) {
      const Extended expected = reference.Evaluate(x, sine);
      WrongWays(x, sine, expected, wrong);
      ++evaluations;
      if (!SameBits(sine ? numeric::Sine(x) : numeric::Cosine(x), expected)) ++processorDiffers;
    }
  }
  EXPECT_EQ(wrong, 0);
  std::printf("%ld evaluations of the model's kinds of argument; this backend's own Sine and Cosine differ from "
              "the correctly rounded value in %ld (%.2f%%)\n",
              evaluations, processorDiffers, 100.0 * static_cast<double>(processorDiffers) / static_cast<double>(evaluations));
}

TEST(RoundedSineCosine, TheHardCasesAsMpfrRoundsThem) {
  numeric::LoadDefaultEnvironment();
  MpfrSineCosine reference;
  int wrong = 0;
  for (const HardCase& c : kHardCases) {
    for (const uint16_t sign : {uint16_t{0}, uint16_t{0x8000}}) {
      const Extended x = numeric::ExtendedFromBits(static_cast<uint16_t>(c.signExponent | sign), c.significand);
      WrongWays(x, c.sine, reference.Evaluate(x, c.sine), wrong);
    }
  }
  EXPECT_EQ(wrong, 0);
}

#if !defined(SUNHEAT_SOFTWARE_ARITHMETIC)
// The x87 backend's fast path on its own, over its whole range: whatever
// it settles must be MPFR's bits, and it must settle nearly everything,
// or the software code would be doing its work. Log-uniform arguments from
// 2^-60 to 2^30 (the reduction's every scale), and arguments a few units
// from odd multiples of pi66/4, where the estimate of the multiple of
// pi/2 can be one off.
TEST(RoundedSineCosine, TheX87FastPathSettlesNearlyAllAsMpfrRoundsThem) {
  numeric::LoadDefaultEnvironment();
  MpfrSineCosine reference;
  std::vector<Extended> arguments;
  std::mt19937_64 random(76);
  std::uniform_real_distribution<double> exponent(-60.0, 30.0);
  for (int i = 0; i < 200000; ++i) {
    const Extended magnitude = numeric::Widen(std::exp2(exponent(random)));
    arguments.push_back(i % 2 == 0 ? magnitude : -magnitude);
  }
  const Extended pi66 = numeric::ExtendedFromParts(0x4000, 0xC90FDAA22168C234);  // pi66 rounded down to 64 bits
  for (int64_t odd = 1; odd < 20000; odd += 2) {
    const Extended near = numeric::FromInteger(odd) * pi66 / numeric::Widen(4.0);
    for (int step = -3; step <= 3; ++step) {
      arguments.push_back(numeric::ExtendedFromBits(numeric::SignExponentOf(near), numeric::SignificandOf(near) + step));
    }
  }
  long results = 0, settled = 0;
  int wrong = 0;
  for (const Extended& x : arguments) {
    const Extended expectedSine = reference.Evaluate(x, true);
    const Extended expectedCosine = reference.Evaluate(x, false);
    Extended sine, cosine, alone;
    const unsigned both = numeric::x87::RoundedFastPath(x, sine, cosine);
    const struct {
      bool settled;
      const Extended& value;
      const Extended& expected;
      const char* way;
    } ways[] = {{(both & numeric::x87::kSineSettled) != 0, sine, expectedSine, "sin, pair"},
                {(both & numeric::x87::kCosineSettled) != 0, cosine, expectedCosine, "cos, pair"},
                {numeric::x87::RoundedFastSine(x, alone), alone, expectedSine, "sin"}};
    for (const auto& way : ways) {
      ++results;
      if (!way.settled) continue;
      ++settled;
      if (!SameBits(way.value, way.expected) && ++wrong <= 5) {
        ADD_FAILURE() << way.way << " " << std::hex << SignExponent(x) << ":" << Significand(x) << ": "
                      << SignExponent(way.value) << ":" << Significand(way.value) << ", MPFR "
                      << SignExponent(way.expected) << ":" << Significand(way.expected);
      }
    }
    // The pair settles what each function alone settles, no more.
    Extended single;
    EXPECT_EQ((both & numeric::x87::kSineSettled) != 0, numeric::x87::RoundedFastSine(x, single))
        << "sin " << std::hex << SignExponent(x) << ":" << Significand(x);
    if (numeric::x87::RoundedFastCosine(x, alone)) {
      EXPECT_TRUE(SameBits(alone, expectedCosine)) << "cos " << std::hex << SignExponent(x) << ":" << Significand(x);
      EXPECT_NE(both & numeric::x87::kCosineSettled, 0u) << "cos " << std::hex << SignExponent(x) << ":" << Significand(x);
    } else {
      EXPECT_EQ(both & numeric::x87::kCosineSettled, 0u) << "cos " << std::hex << SignExponent(x) << ":" << Significand(x);
    }
  }
  EXPECT_EQ(wrong, 0);
  // The range's two ends, each side: 2^-60 and the number below 2^30 are
  // the fast path's (and settled, far from any midpoint), the number below
  // 2^-60 and 2^30 are left to the software code.
  const struct {
    Extended x;
    bool taken;
  } ends[] = {{numeric::ExtendedFromParts(0x3FFF - 60, uint64_t{1} << 63), true},
              {numeric::ExtendedFromParts(0x3FFF - 61, ~uint64_t{0}), false},
              {numeric::ExtendedFromParts(0x3FFF + 29, ~uint64_t{0}), true},
              {numeric::ExtendedFromParts(0x3FFF + 30, uint64_t{1} << 63), false}};
  for (const auto& end : ends) {
    Extended sine, cosine;
    const unsigned both = numeric::x87::RoundedFastPath(end.x, sine, cosine);
    EXPECT_EQ(both, end.taken ? numeric::x87::kSineSettled | numeric::x87::kCosineSettled : 0u)
        << std::hex << SignExponent(end.x) << ":" << Significand(end.x);
    if (both == (numeric::x87::kSineSettled | numeric::x87::kCosineSettled)) {
      EXPECT_TRUE(SameBits(sine, reference.Evaluate(end.x, true)) && SameBits(cosine, reference.Evaluate(end.x, false)));
    }
  }
  // The rounding test's margin leaves one result in about 3,700 of these
  // to the software code (218 of 810,000): held within three times that,
  // so that a tenfold regression fails.
  const long left = results - settled;
  EXPECT_LE(static_cast<double>(left), 3.0 * static_cast<double>(results) / 3700) << left << " of " << results;
  std::printf("the x87 fast path settled %ld of %ld results: one left in %.0f\n", settled, results,
              static_cast<double>(results) / static_cast<double>(left));
}

// The fast path's value before its last rounding, hi + lo, against sin or
// cos of the exact rest rho = |r| in MPFR (256 bits): within the proven
// 2^-79.5 of itself everywhere, not only where the final bits come out
// right. Log-uniform rests over the path's range, dense from 2^-42 to
// 2^-10 (the sine at k = 0, whose bracket is as large as half the
// result), and rests a few units from k/512 +- 1/1024 with full
// significands at small k, where the series' every term counts.
TEST(RoundedSineCosine, TheX87FastPathsSumIsWithinItsProvenBound) {
  numeric::LoadDefaultEnvironment();
  mpfr_t rho, exact, sum, part;
  mpfr_inits2(256, rho, exact, sum, part, static_cast<mpfr_ptr>(nullptr));
  const auto setExtended = [](mpfr_t out, long double value) {
    const Extended x = value;
    const uint64_t significand = Significand(x);
    mpfr_set_ui(out, static_cast<unsigned long>(significand >> 32), MPFR_RNDN);
    mpfr_mul_2ui(out, out, 32, MPFR_RNDN);
    mpfr_add_ui(out, out, static_cast<unsigned long>(significand & 0xFFFFFFFFu), MPFR_RNDN);
    mpfr_mul_2si(out, out, (SignExponent(x) & 0x7FFF) - 16383 - 63, MPFR_RNDN);
    if (SignExponent(x) & 0x8000) mpfr_neg(out, out, MPFR_RNDN);
  };
  std::vector<long double> rests;
  std::mt19937_64 random(2079);
  std::uniform_real_distribution<double> wide(-60.0, -0.35);  // up to pi/4
  std::uniform_real_distribution<double> kZero(-42.0, -10.0);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 100000; ++i) rests.push_back(std::exp2l(wide(random)));
  for (int i = 0; i < 100000; ++i) {
    // A full 64-bit significand at the drawn scale.
    const long double scale = std::exp2l(std::floor(kZero(random)));
    rests.push_back(scale * (1 + static_cast<long double>(bits(random) >> 1) * 0x1p-63L));
  }
  for (int k = 1; k <= 8; ++k) {
    for (const int side : {-1, 1}) {
      const long double edge = (k + side * 0.5L) / 512;
      for (int i = 0; i < 2000; ++i) {
        rests.push_back(edge + static_cast<long double>(static_cast<int64_t>(bits(random) % 4001) - 2000) * 0x1p-74L);
      }
    }
  }
  int beyond = 0;
  double worst = 0;
  for (const long double r : rests) {
    const numeric::x87::fast_path::Rest rest = numeric::x87::fast_path::RestOf(r);
    ASSERT_TRUE(rest.reduced);
    ASSERT_EQ(rest.quadrant, 0);
    const numeric::x87::fast_path::Terms terms = numeric::x87::fast_path::TermsOf(rest);
    setExtended(rho, r);
    for (const bool sine : {true, false}) {
      long double hi, lo;
      if (sine) {
        numeric::x87::fast_path::SumOfRho<true>(rest, terms, hi, lo);
        mpfr_sin(exact, rho, MPFR_RNDN);
      } else {
        numeric::x87::fast_path::SumOfRho<false>(rest, terms, hi, lo);
        mpfr_cos(exact, rho, MPFR_RNDN);
      }
      setExtended(sum, hi);
      setExtended(part, lo);
      mpfr_add(sum, sum, part, MPFR_RNDN);
      mpfr_sub(sum, sum, exact, MPFR_RNDN);
      mpfr_div(sum, sum, exact, MPFR_RNDN);
      const double error = std::fabs(mpfr_get_d(sum, MPFR_RNDN));
      worst = std::max(worst, error);
      if (!(error <= std::exp2(-79.5)) && ++beyond <= 5) {
        ADD_FAILURE() << (sine ? "sin " : "cos ") << std::hexfloat << static_cast<double>(r) << ": relative error 2^"
                      << std::defaultfloat << std::log2(error);
      }
    }
  }
  mpfr_clears(rho, exact, sum, part, static_cast<mpfr_ptr>(nullptr));
  EXPECT_EQ(beyond, 0);
  std::printf("the fast path's hi + lo over %zu rests: worst relative error 2^%.2f (proven: 2^-79.5)\n",
              rests.size(), std::log2(worst));
}
#endif

}  // namespace
