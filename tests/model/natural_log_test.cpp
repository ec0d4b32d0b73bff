// The logarithm the likelihood uses, against MPFR's correctly rounded one
// (sharing no code with it): within 2^-62 of the value, relative, over
// arguments across the whole exponent range, around the split at sqrt(2)
// and next to 1; no logarithm (a NaN) for what has none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "model/natural_log.h"
#include "numeric/extended.h"
#include "tests/numeric/mpfr_sine_cosine.h"

namespace {

using numeric::Extended;

// |ln x - reference| / |reference|, as a double, from MPFR at 256 bits.
double RelativeError(Extended x) {
  mpfr_t argument, expected, got, difference;
  mpfr_inits2(256, argument, expected, got, difference, static_cast<mpfr_ptr>(nullptr));
  MpfrSineCosine::SetFromBits(argument, x);
  mpfr_log(expected, argument, MPFR_RNDN);
  MpfrSineCosine::SetFromBits(got, NaturalLog(x));
  mpfr_sub(difference, got, expected, MPFR_RNDN);
  double error = 0;
  if (!mpfr_zero_p(difference)) {
    mpfr_div(difference, difference, expected, MPFR_RNDN);
    error = std::fabs(mpfr_get_d(difference, MPFR_RNDN));
  }
  mpfr_clears(argument, expected, got, difference, static_cast<mpfr_ptr>(nullptr));
  return error;
}

constexpr double kBound = 0x1p-62;

TEST(NaturalLog, WithinItsBoundAcrossTheRange) {
  std::mt19937_64 random(20261218);
  double worst = 0;
  for (int i = 0; i < 200000; ++i) {
    const uint64_t significand = random() | numeric::kExtendedIntegerBit;
    const auto exponent = static_cast<uint16_t>(1 + random() % 0x7FFE);
    const Extended x = numeric::ExtendedFromBits(exponent, significand);
    const double error = RelativeError(x);
    worst = std::max(worst, error);
    ASSERT_LE(error, kBound) << std::hex << exponent << " " << significand;
  }
  std::printf("worst relative error over the exponent range: 2^%.1f\n", std::log2(worst));
}

TEST(NaturalLog, WithinItsBoundNearOneAndTheSplit) {
  std::mt19937_64 random(7);
  const uint64_t sqrtTwo = 0xB504F333F9DE6484;  // sqrt(2) x 2^63, truncated
  double worst = 0;
  for (int i = 0; i < 100000; ++i) {
    const uint64_t offset = random() % (uint64_t{1} << (i % 62));
    // Around sqrt(2) at both exponents, and on both sides of 1.
    const Extended cases[] = {
        numeric::ExtendedFromBits(0x3FFF, sqrtTwo - offset), numeric::ExtendedFromBits(0x3FFF, sqrtTwo + 1 + offset),
        numeric::ExtendedFromBits(0x3FFE, sqrtTwo - offset), numeric::ExtendedFromBits(0x3FFE, sqrtTwo + 1 + offset),
        numeric::ExtendedFromBits(0x3FFF, numeric::kExtendedIntegerBit + 1 + offset),
        numeric::ExtendedFromBits(0x3FFE, ~uint64_t{0} - offset),
    };
    for (const Extended& x : cases) {
      const double error = RelativeError(x);
      worst = std::max(worst, error);
      ASSERT_LE(error, kBound) << std::hex << numeric::SignExponentOf(x) << " " << numeric::SignificandOf(x);
    }
  }
  std::printf("worst relative error near 1 and sqrt(2): 2^%.1f\n", std::log2(worst));
}

TEST(NaturalLog, OneIsZeroAndTheLargestAndSmallestHoldTheirBound) {
  EXPECT_EQ(numeric::SignExponentOf(NaturalLog(numeric::Widen(1.0))), 0);
  EXPECT_EQ(numeric::SignificandOf(NaturalLog(numeric::Widen(1.0))), 0u);
  for (const Extended& x : {numeric::ExtendedFromBits(0x7FFE, ~uint64_t{0}),
                            numeric::ExtendedFromBits(0x0001, numeric::kExtendedIntegerBit), numeric::Widen(2.0),
                            numeric::Widen(0.5), numeric::Widen(0.2), numeric::Widen(5e-324), numeric::Widen(1.7e308)}) {
    EXPECT_LE(RelativeError(x), kBound);
  }
}

TEST(NaturalLog, WhatHasNoLogarithmIsANaN) {
  numeric::LoadQuietEnvironment();
  for (const Extended& x : {numeric::Widen(0.0), numeric::Widen(-0.0), numeric::Widen(-1.0),
                            numeric::ExtendedFromBits(0x7FFF, numeric::kExtendedIntegerBit),
                            numeric::ExtendedFromBits(0x0000, 1)}) {
    const Extended y = NaturalLog(x);
    EXPECT_EQ(numeric::SignExponentOf(y) & 0x7FFF, 0x7FFF);
    EXPECT_NE(numeric::SignificandOf(y) << 1, 0u);  // a NaN, not an infinity
  }
  numeric::LoadDefaultEnvironment();
}

}  // namespace
