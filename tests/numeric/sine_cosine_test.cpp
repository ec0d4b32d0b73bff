// The software sine and cosine against MPFR, a correctly rounded reference
// that shares no code with them: the 66-bit pi is MPFR's pi rounded down to
// 66 bits, the argument is reduced by the nearest multiple of its half in
// MPFR's exact arithmetic, and MPFR rounds the sine or cosine of the rest to
// 64 bits. Every argument of the run and over a million random ones must
// agree bit for bit. The run's arguments are also compared with this
// machine's FSIN and FCOS, which may differ by one unit in the last place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "model/simulation_state.h"
#include "model/solar_geometry.h"
#include "numeric/software/sine_cosine/fast_path.h"
#include "numeric/software/sine_cosine/parts.h"
#include "numeric/software/software_extended.h"
#include "tests/numeric/mpfr_sine_cosine.h"
#include "tests/numeric/sine_cosine_hard_cases.h"
#include "tests/numeric/software_bits.h"

namespace {

using numeric::Extended;

long double X87Sine(long double x) {
  asm("fsin" : "+t"(x));
  return x;
}
long double X87Cosine(long double x) {
  asm("fcos" : "+t"(x));
  return x;
}

TEST(SineCosine, ThePiOfTheReductionIsPiRoundedDownTo66Bits) {
  MpfrSineCosine reference;
  EXPECT_EQ(reference.Pi66Hex(), "3243f6a8885a308d3");
}

// sin x or cos x by both of the seam's ways, the function alone and the
// pair from SineAndCosine, against the expected bits: each way that
// differs counts in wrong, the first few reported.
void WrongWays(Extended argument, bool sine, Extended expected, int& wrong) {
  const numeric::SineCosine pair = numeric::SineAndCosine(argument);
  const Extended ways[2] = {sine ? numeric::Sine(argument) : numeric::Cosine(argument), sine ? pair.sine : pair.cosine};
  for (int way = 0; way < 2; ++way) {
    if (!SameBits(ways[way], expected) && ++wrong <= 5) {
      ADD_FAILURE() << (sine ? "sin " : "cos ") << Show(argument) << (way == 0 ? " alone" : " in the pair")
                    << ": software " << Show(ways[way]) << ", MPFR " << Show(expected);
    }
  }
}

// The arguments of every sine and cosine of the run, taken from the model's
// own procedures over this arithmetic: the latitude's (once), and in each
// pass the declination's angle, the declination in radians and the hour
// angle.
std::vector<Extended> RunArguments() {
  SimulationState state{};
  InitialiseState(state);
  const SiteTerms site = SiteTermsOf(state);
  std::vector<Extended> arguments = {numeric::Widen(state.latitude)};
  for (int32_t hour = 0; hour < 26300; ++hour) {
    SolarGeometry(state, site, hour);
    arguments.push_back(DeclinationAngle(hour));
    arguments.push_back(DeclinationRadians(state.declination));
    arguments.push_back(numeric::Widen(state.hourAngle));
  }
  return arguments;
}

TEST(SineCosine, EveryArgumentOfTheRunIsCorrectlyRounded) {
  numeric::LoadDefaultEnvironment();
  numeric::software::sine_cosine::SineCosinePathCounts() = numeric::software::sine_cosine::PathCounts{};
  MpfrSineCosine reference;
  int wrong = 0;
  long evaluations = 0, differFromX87 = 0;
  for (const Extended& argument : RunArguments()) {
    for (bool sine : {true, false}) {
      const Extended expected = reference.Evaluate(argument, sine);
      ++evaluations;
      WrongWays(argument, sine, expected, wrong);
      // FSIN/FCOS: equal, or one unit in the last place away.
      const long double x87 = sine ? X87Sine(ToX87(argument)) : X87Cosine(ToX87(argument));
      const Extended hardware = FromX87(x87);
      if (!SameBits(hardware, expected)) {
        ++differFromX87;
        EXPECT_EQ(hardware.signExponent, expected.signExponent);
        const uint64_t apart = hardware.significand > expected.significand ? hardware.significand - expected.significand
                                                                            : expected.significand - hardware.significand;
        EXPECT_EQ(apart, 1u) << Show(argument);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  const numeric::software::sine_cosine::PathCounts counts = numeric::software::sine_cosine::SineCosinePathCounts();
  std::printf("paths: %llu fast, %llu accurate, %llu at 256 bits, %llu at 512, %llu undecided\n",
              static_cast<unsigned long long>(counts.fast), static_cast<unsigned long long>(counts.accurate),
              static_cast<unsigned long long>(counts.wide256), static_cast<unsigned long long>(counts.wide512),
              static_cast<unsigned long long>(counts.undecided));
  EXPECT_EQ(counts.undecided, 0u);
  std::printf("%ld evaluations on the run's arguments; FSIN/FCOS differ from the correctly rounded value in %ld "
              "(%.2f%%), each by one unit in the last place\n",
              evaluations, differFromX87, 100.0 * static_cast<double>(differFromX87) / static_cast<double>(evaluations));
}

// A million random arguments: every magnitude from 2^-70 to 2^62, and
// arguments next to multiples of pi/2, where the reduction cancels deeply.
TEST(SineCosine, AMillionRandomArgumentsAreCorrectlyRounded) {
  numeric::LoadDefaultEnvironment();
  MpfrSineCosine reference;
  std::mt19937_64 random(20261216);
  int wrong = 0;
  for (int i = 0; i < 1000000; ++i) {
    Extended argument{random() | (uint64_t{1} << 63), 0};
    if (i % 4 == 3) {
      // Next to k * pi66/2: k * pi/2 rounded to 64 bits, nudged by a few
      // units.
      const long double k = static_cast<long double>(random() % 100000000);
      const long double nearMultiple = k * 1.57079632679489661923132169163975144L;
      argument = FromX87(nearMultiple);
      argument.significand += random() % 64 - 32;
      argument.significand |= uint64_t{1} << 63;
      if ((argument.signExponent & 0x7FFF) == 0) continue;
    } else {
      argument.signExponent = static_cast<uint16_t>(16383 - 70 + static_cast<int>(random() % 133));
    }
    if (random() & 1) argument = -argument;
    const bool sine = (random() & 1) != 0;
    WrongWays(argument, sine, reference.Evaluate(argument, sine), wrong);
  }
  EXPECT_EQ(wrong, 0);
}

using numeric::software::sine_cosine::PathCounts;
using numeric::software::sine_cosine::SineCosinePathCounts;
using numeric::software::sine_cosine::FixedResult;
using numeric::software::sine_cosine::RoundIfCertain;
using numeric::software::sine_cosine::U128;

// Every hard case, either sign, by one of the seam's ways (a function of
// the argument and of whether the sine is asked) against MPFR: the paths
// the evaluations took, counted from zero.
PathCounts HardCasesThrough(Extended (*evaluate)(Extended, bool), const char* way) {
  numeric::LoadDefaultEnvironment();
  MpfrSineCosine reference;
  SineCosinePathCounts() = PathCounts{};
  int wrong = 0;
  for (const HardCase& c : kHardCases) {
    for (bool negative : {false, true}) {
      Extended argument{c.significand, c.signExponent};
      if (negative) argument = -argument;
      const Extended software = evaluate(argument, c.sine);
      const Extended expected = reference.Evaluate(argument, c.sine);
      if (!SameBits(software, expected) && ++wrong <= 5) {
        ADD_FAILURE() << (c.sine ? "sin " : "cos ") << Show(argument) << " " << way << ": software "
                      << Show(software) << ", MPFR " << Show(expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  return SineCosinePathCounts();
}

constexpr uint64_t kHardEvaluations = 2 * (sizeof kHardCases / sizeof kHardCases[0]);

// Arguments whose sine or cosine lies within 2^-24 units of a midpoint
// between two 64-bit values, found by tools/sine_cosine_hard_cases.cpp with
// MPFR (see tests/numeric/sine_cosine_hard_cases.h): correctly rounded, and none of
// them settled by the fast path, whose bound is wider than their distance;
// the closest (cos 2^-32, 2^-67 units away) need the 256-bit path.
TEST(SineCosine, HardCasesAreCorrectlyRoundedBeyondTheFastPath) {
  const PathCounts counts = HardCasesThrough(
      [](Extended x, bool sine) { return sine ? numeric::Sine(x) : numeric::Cosine(x); }, "alone");
  EXPECT_EQ(counts.fast, 0u);
  EXPECT_EQ(counts.accurate + counts.wide256 + counts.wide512, kHardEvaluations);
  // Each path behind the fast one settles some of them: the wider paths
  // alone would give the same bits, and only these counts show that the
  // accurate path still decides.
  EXPECT_GT(counts.accurate, 0u);
  EXPECT_GT(counts.wide256, 0u);
  EXPECT_EQ(counts.undecided, 0u);
  std::printf("hard cases: %llu by the accurate path, %llu at 256 bits, %llu at 512 bits\n",
              static_cast<unsigned long long>(counts.accurate), static_cast<unsigned long long>(counts.wide256),
              static_cast<unsigned long long>(counts.wide512));
}

// The same hard cases through SineAndCosine, which settles its two results
// each on its own: the hard one goes past the fast path as before, and its
// partner, far from a midpoint in every case, does not.
TEST(SineCosine, HardCasesInThePairGoPastTheFastPath) {
  const PathCounts counts = HardCasesThrough(
      [](Extended x, bool sine) {
        const numeric::SineCosine pair = numeric::SineAndCosine(x);
        return sine ? pair.sine : pair.cosine;
      },
      "in the pair");
  EXPECT_EQ(counts.fast, kHardEvaluations);
  EXPECT_EQ(counts.accurate + counts.wide256 + counts.wide512, kHardEvaluations);
  EXPECT_GT(counts.accurate, 0u);
  EXPECT_GT(counts.wide256, 0u);
  EXPECT_EQ(counts.undecided, 0u);
}

// The rounding test at its bound, on results made by hand: bits after the
// 64th that lie bound + 1 units or less from one half are refused (the
// bits of below, less than a unit, could still carry the value across);
// one unit further they are accepted and rounded, up or down. A value one
// place short of normal doubles the bound in the normalised units.
TEST(SineCosine, TheRoundingTestRefusesUpToItsBoundAndAcceptsBeyondIt) {
  constexpr uint64_t kHalfUnit = uint64_t{1} << 63;
  struct Case {
    const char* name;
    uint64_t hi, lo, belowHi;
    bool accepted;
    uint64_t significand;  // of the result, when accepted
    uint16_t signExponent;
  };
  const Case cases[] = {
      {"bound + 1 above the half", 0x8000000000000005, kHalfUnit + 1001, 0, false, 0, 0},
      {"bound + 1 below the half", 0x8000000000000005, kHalfUnit - 1001, 0, false, 0, 0},
      {"bound + 2 above: rounds up", 0x8000000000000005, kHalfUnit + 1002, 0, true, 0x8000000000000006, 0x3FFE},
      {"bound + 2 below: rounds down", 0x8000000000000005, kHalfUnit - 1002, 0, true, 0x8000000000000005, 0x3FFE},
      {"shifted: twice the bound + 1", 0x4000000000000005, (kHalfUnit >> 1) + 1000, kHalfUnit, false, 0, 0},
      {"shifted: twice the bound + 2", 0x4000000000000005, (kHalfUnit >> 1) + 1001, 0, true, 0x800000000000000B, 0x3FFD},
      // All ones rounded up: 2^64, the integer bit one place higher.
      {"carried out of the significand", 0xFFFFFFFFFFFFFFFF, kHalfUnit + 1002, 0, true, 0x8000000000000000, 0x3FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FixedResult result{U128{c.hi, c.lo}, U128{c.belowHi, 0}, -128, 1000};
    Extended out{0, 0};
    ASSERT_EQ(RoundIfCertain(result, false, out), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(out.significand, c.significand);
    EXPECT_EQ(out.signExponent, c.signExponent);
  }
}

// Arguments next to (2n+1) pi66/4 for multiples from 1 to 2^40, and their
// neighbours: the reduced value lies at the edge of [-pi66/4, pi66/4], where
// the reduction's correction steps the multiple up or down. One of them,
// 4033:C5AC1C117DE7A7B4, needs the step down: taken the wrong way, the
// sine and cosine change sign. Near n = 10 and 23 the estimate falls short
// and the step goes up (found by counting both steps over n < 3000: 490 of
// those multiples step up for some neighbour, 2,548 down). Against MPFR
// exactly, and against FSIN and FCOS within their one unit.
TEST(SineCosine, ArgumentsAtTheEdgeOfTheReductionAgreeWithMpfrAndTheX87) {
  numeric::LoadDefaultEnvironment();
  MpfrSineCosine reference;
  std::vector<Extended> arguments = {numeric::ExtendedFromBits(0x4033, 0xC5AC1C117DE7A7B4u)};
  for (uint64_t n : {0ull, 1ull, 2ull, 7ull, 10ull, 23ull, 100ull, 12345ull, 1ull << 20, 4427552961ull, 1ull << 40}) {
    const Extended center = reference.OddQuarterPi(n);
    for (int delta = -3; delta <= 3; ++delta) {
      arguments.push_back(Extended{center.significand + static_cast<uint64_t>(delta), center.signExponent});
    }
    // The ends of the window that the estimate's 53 bits cannot tell apart.
    arguments.push_back(Extended{center.significand | 0x7FF, center.signExponent});
    arguments.push_back(Extended{(center.significand & ~uint64_t{0x7FF}) | 0x400, center.signExponent});
  }
  int wrong = 0;
  for (const Extended& argument : arguments) {
    for (bool sine : {true, false}) {
      const Extended expected = reference.Evaluate(argument, sine);
      WrongWays(argument, sine, expected, wrong);
      const Extended hardware = FromX87(sine ? X87Sine(ToX87(argument)) : X87Cosine(ToX87(argument)));
      EXPECT_EQ(hardware.signExponent, expected.signExponent) << Show(argument);
      const uint64_t apart = hardware.significand > expected.significand ? hardware.significand - expected.significand
                                                                          : expected.significand - hardware.significand;
      EXPECT_LE(apart, 1u) << (sine ? "FSIN " : "FCOS ") << Show(argument);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The evaluation paths' stated bounds, against MPFR: for rests r made as
// the reduction makes them (a multiple of 2^-65 up to pi66/4, or an
// argument small enough to be its own rest), |value - sin r| or
// |value - cos r| must stay below the path's bound. The rests crowd where
// the fast path's errors are largest: at the table's half-steps
// k/128 +- 1/256 (the longest polynomials), at its top end, and at small r.
struct FixedPath {
  const char* name;
  numeric::software::sine_cosine::FixedResult (*evaluate)(const numeric::software::sine_cosine::Reduced&, bool);
};

class BoundCheck : public ::testing::TestWithParam<FixedPath> {};

// |r| = q * 2^-65, 0 < q <= P/2 < 2^65, as a reduced argument.
numeric::software::sine_cosine::Reduced RestOfMultiple(numeric::wide::U128 q) {
  const int shift = numeric::wide::LeadingZeros(q);
  return {false, false, numeric::wide::ShiftLeft(q, shift), -65 - shift, 0, numeric::wide::ShiftLeft(q, 63)};
}
// r = significand * 2^exponent, exponent < -65: its own rest.
numeric::software::sine_cosine::Reduced RestOfSmall(uint64_t significand, int exponent) {
  const numeric::wide::U128 x{0, significand};
  const int toFixed = exponent + 128;
  const numeric::wide::U128 fixed = toFixed >= 0     ? numeric::wide::ShiftLeft(x, toFixed)
                                    : toFixed <= -128 ? numeric::wide::U128{0, 0}
                                                      : numeric::wide::ShiftRight(x, -toFixed);
  return {false, false, numeric::wide::U128{significand, 0}, exponent - 64, 0, fixed};
}

// Exact in 400 bits; unsigned long is 64 bits on the hosts these tests run on.
void SetWide(mpfr_t out, numeric::wide::U128 value) {
  static_assert(sizeof(unsigned long) == 8);
  mpfr_set_ui(out, value.hi, MPFR_RNDN);
  mpfr_mul_2ui(out, out, 64, MPFR_RNDN);
  mpfr_add_ui(out, out, value.lo, MPFR_RNDN);
}

TEST_P(BoundCheck, EveryResultLiesWithinItsBound) {
  using numeric::wide::U128;
  constexpr U128 kHalfPiQ65 = {0x3, 0x243F6A8885A308D3};  // pi66/2 * 2^65
  const U128 limit = numeric::wide::ShiftRight(kHalfPiQ65, 1);
  std::mt19937_64 random(4242);
  mpfr_t r, exact, approximation, low;
  mpfr_inits2(400, r, exact, approximation, low, nullptr);
  double worst = 0;  // the largest |error| / bound
  int outside = 0;
  for (int i = 0; i < 60000; ++i) {
    numeric::software::sine_cosine::Reduced rest{};
    const int kind = i % 4;
    if (kind == 0) {  // anywhere in (0, pi66/4]
      U128 q{random() & 1, random()};
      if (limit < q || numeric::wide::IsZero(q)) continue;
      rest = RestOfMultiple(q);
    } else if (kind == 1) {  // within 2^-30 of a half-step k/128 +- 1/256
      const uint64_t k = random() % 101;
      const U128 halfStep = numeric::wide::ShiftLeft(U128{0, 2 * k + 1}, 65 - 8);  // (2k+1)/256 in Q65
      const U128 offset{0, random() >> 29};
      const U128 q = (random() & 1) ? numeric::wide::Add(halfStep, offset) : numeric::wide::Subtract(halfStep, offset);
      if (limit < q) continue;
      rest = RestOfMultiple(q);
    } else if (kind == 2) {  // within 2^-40 of pi66/4
      rest = RestOfMultiple(numeric::wide::Subtract(limit, U128{0, random() >> 39}));
    } else {  // 2^-70 to 1/4, its own rest
      rest = RestOfSmall(random() | (uint64_t{1} << 63), -66 - static_cast<int>(random() % 70));
    }
    // r exactly, from its magnitude.
    SetWide(r, rest.magnitude);
    mpfr_mul_2si(r, r, rest.exponent, MPFR_RNDN);
    for (bool sine : {true, false}) {
      const numeric::software::sine_cosine::FixedResult result = GetParam().evaluate(rest, sine);
      if (sine) {
        mpfr_sin(exact, r, MPFR_RNDN);
      } else {
        mpfr_cos(exact, r, MPFR_RNDN);
      }
      // (value + below / 2^128) in units of 2^scale, less the exact value.
      SetWide(approximation, result.value);
      SetWide(low, result.below);
      mpfr_div_2ui(low, low, 128, MPFR_RNDN);
      mpfr_add(approximation, approximation, low, MPFR_RNDN);
      mpfr_mul_2si(exact, exact, -result.scale, MPFR_RNDN);
      mpfr_sub(approximation, approximation, exact, MPFR_RNDN);
      const double ratio = std::fabs(mpfr_get_d(approximation, MPFR_RNDN)) / static_cast<double>(result.bound);
      worst = std::max(worst, ratio);
      if (ratio >= 1 && ++outside <= 5) {
        ADD_FAILURE() << GetParam().name << (sine ? " sin" : " cos") << " of 2^" << rest.exponent << " * "
                      << std::hex << rest.magnitude.hi << ":" << rest.magnitude.lo << std::dec << " is " << ratio
                      << " bounds off";
      }
    }
  }
  mpfr_clears(r, exact, approximation, low, nullptr);
  EXPECT_EQ(outside, 0);
  std::printf("%s path: the largest error is %.3g of its bound\n", GetParam().name, worst);
}

INSTANTIATE_TEST_SUITE_P(Paths, BoundCheck,
                         ::testing::Values(FixedPath{"fast", numeric::software::sine_cosine::FastSineOrCosine},
                                           FixedPath{"accurate", numeric::software::sine_cosine::AccurateSineOrCosine}),
                         [](const ::testing::TestParamInfo<FixedPath>& info) { return std::string(info.param.name); });

TEST(SineCosine, EdgesOfTheDomain) {
  numeric::LoadDefaultEnvironment();
  const Extended zero = numeric::Widen(0.0), negativeZero = numeric::Widen(-0.0);
  EXPECT_TRUE(SameBits(numeric::Sine(zero), zero));
  EXPECT_TRUE(SameBits(numeric::Sine(negativeZero), negativeZero));
  EXPECT_TRUE(SameBits(numeric::Cosine(negativeZero), numeric::Widen(1.0)));
  // |x| >= 2^63: out of the x87's range, answered with 0.
  const Extended big = numeric::ExtendedFromBits(0x403E, 0x8000000000000000u);
  EXPECT_TRUE(SameBits(numeric::Sine(big), zero));
  EXPECT_TRUE(SameBits(numeric::Cosine(-big), zero));
  // Just below 2^63 it is reduced.
  const Extended below = numeric::ExtendedFromBits(0x403D, 0xFFFFFFFFFFFFFFFFu);
  MpfrSineCosine reference;
  EXPECT_TRUE(SameBits(numeric::Sine(below), reference.Evaluate(below, true)));
  // A denormal argument is its own sine.
  const Extended tiny = numeric::ExtendedFromBits(0x0000, 0x0000000000012345u);
  EXPECT_TRUE(SameBits(numeric::Sine(tiny), tiny));
  // An infinity is an invalid operation: the indefinite NaN.
  numeric::ClearExceptionFlags();
  EXPECT_TRUE(SameBits(numeric::Sine(numeric::Widen(INFINITY)), numeric::ExtendedFromBits(0xFFFF, 0xC000000000000000u)));
  EXPECT_EQ(numeric::ExceptionFlags() & numeric::kFlagInvalid, numeric::kFlagInvalid);
}

// The pair's bits and flags are those of the two functions alone: for the
// arguments it hands to them (zeros, a denormal, |x| >= 2^63, infinities,
// NaNs, an unnormal) and for rests in each quadrant, either sign, where it
// takes the quadrant's signs itself.
TEST(SineCosine, ThePairGivesTheBitsAndFlagsOfEachAlone) {
  numeric::LoadDefaultEnvironment();
  const Extended arguments[] = {
      numeric::Widen(0.0),
      numeric::ExtendedFromBits(0x0000, 0x0000000000012345u),  // denormal
      numeric::ExtendedFromBits(0x403E, 0x8000000000000000u),  // 2^63
      numeric::ExtendedFromBits(0x403D, 0xFFFFFFFFFFFFFFFFu),  // just below
      numeric::Widen(INFINITY),
      numeric::ExtendedFromBits(0x7FFF, 0xC000000000000001u),  // quiet NaN
      numeric::ExtendedFromBits(0x7FFF, 0x8000000000000001u),  // signalling NaN
      numeric::ExtendedFromBits(0x3FFF, 0x4000000000000000u),  // unnormal
      numeric::Widen(0.5),   // quadrant 0
      numeric::Widen(1.0),   // 1
      numeric::Widen(3.0),   // 2
      numeric::Widen(5.0),   // 3
      numeric::Widen(7.0),   // 0 again, one turn on
      numeric::Widen(1e-3),  // a rest below 1/256
  };
  for (const Extended& positive : arguments) {
    for (const Extended& x : {positive, -positive}) {
      numeric::ClearExceptionFlags();
      const Extended sine = numeric::Sine(x);
      const Extended cosine = numeric::Cosine(x);
      const uint16_t flagsAlone = numeric::ExceptionFlags();
      numeric::ClearExceptionFlags();
      const numeric::SineCosine pair = numeric::SineAndCosine(x);
      EXPECT_TRUE(SameBits(pair.sine, sine)) << "sin " << Show(x) << ": " << Show(pair.sine) << ", alone " << Show(sine);
      EXPECT_TRUE(SameBits(pair.cosine, cosine))
          << "cos " << Show(x) << ": " << Show(pair.cosine) << ", alone " << Show(cosine);
      EXPECT_EQ(numeric::ExceptionFlags(), flagsAlone) << Show(x);
    }
  }
  numeric::ClearExceptionFlags();
}

}  // namespace
