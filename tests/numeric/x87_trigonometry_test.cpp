// The x87 backend's Sine, Cosine and SineAndCosine at the edges of the instructions' range,
// against FSIN and FCOS run directly with the status word read after each:
// below 2^63 the instruction's result, from 2^63 on (C2 set, the argument
// left unreduced) zero, and a NaN passed through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "numeric/x87/x87_extended.h"

namespace {

using numeric::Extended;

// FSIN or FCOS with the seam's rule written out: C2 set means zero.
Extended Direct(Extended x, bool sine) {
  uint16_t status;
  if (sine) {
    asm("fsin\n\tfnstsw %1" : "+t"(x), "=a"(status));
  } else {
    asm("fcos\n\tfnstsw %1" : "+t"(x), "=a"(status));
  }
  return (status & 0x0400) ? 0.0L : x;
}

bool SameBits(Extended a, Extended b) {
  return numeric::SignExponentOf(a) == numeric::SignExponentOf(b) &&
         numeric::SignificandOf(a) == numeric::SignificandOf(b);
}

class X87Trigonometry : public ::testing::Test {
 protected:
  void SetUp() override { numeric::LoadDefaultEnvironment(); }
  void TearDown() override { numeric::LoadDefaultEnvironment(); }
};

TEST_F(X87Trigonometry, AgreesWithTheInstructionsAroundTheEdgeOfTheirRange) {
  const uint16_t edge = 0x3FFF + 63;  // 2^63
  std::vector<Extended> arguments = {
      numeric::ExtendedFromBits(edge, 0x8000000000000000u),        // 2^63: zero
      numeric::ExtendedFromBits(edge - 1, 0xFFFFFFFFFFFFFFFFu),    // just below: reduced
      numeric::ExtendedFromBits(edge + 40, 0xC90FDAA22168C235u),   // far beyond
      numeric::ExtendedFromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFu),      // the largest finite
      numeric::ExtendedFromBits(0x7FFF, 0xC000000000000001u),      // a quiet NaN
      numeric::ExtendedFromBits(0x0000, 0x0000000000012345u),      // a denormal
      numeric::Widen(0.0), numeric::Widen(-0.0), numeric::Widen(1e-300), numeric::Widen(3.0)};
  std::mt19937_64 random(63);
  for (int i = 0; i < 100000; ++i) {
    const auto exponent = static_cast<uint16_t>(edge - 4 + random() % 8);  // 2^59 .. 2^66
    arguments.push_back(numeric::ExtendedFromBits(exponent, random() | 0x8000000000000000u));
  }
  int wrong = 0;
  for (const Extended& x : arguments) {
    for (const Extended& signed_ : {x, -x}) {
      const numeric::SineCosine pair = numeric::SineAndCosine(signed_);
      for (bool sine : {true, false}) {
        const Extended direct = Direct(signed_, sine);
        const Extended alone = sine ? numeric::Sine(signed_) : numeric::Cosine(signed_);
        if ((!SameBits(alone, direct) || !SameBits(sine ? pair.sine : pair.cosine, direct)) && ++wrong <= 5) {
          ADD_FAILURE() << (sine ? "sine of " : "cosine of ") << std::hex << numeric::SignExponentOf(signed_) << ":"
                        << numeric::SignificandOf(signed_);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  // The comparison sees the edge at all: 2^63 gives zero, just below not.
  EXPECT_TRUE(SameBits(numeric::Sine(arguments[0]), numeric::Widen(0.0)));
  EXPECT_FALSE(SameBits(numeric::Sine(arguments[1]), numeric::Widen(0.0)));
  EXPECT_TRUE(std::isnan(static_cast<double>(numeric::Cosine(arguments[4]))));
}

}  // namespace
