// The seam's promise for ExtendedFromParts: a finite value built from its
// sign-exponent and significand has exactly those bits, on either backend.
// Denormals are the case that needs care: their biased exponent 0 stands
// for the same scale as 1, without the integer bit.
#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/extended.h"

namespace {

struct Parts {
  uint16_t signExponent;
  uint64_t significand;
};

constexpr Parts kFinite[] = {
    {0x0000, 0x0000000000000001u},  // the smallest denormal, 2^-16445
    {0x0000, 0x4000000000000000u},  // 2^-16383
    {0x0000, 0x7FFFFFFFFFFFFFFFu},  // the largest denormal
    {0x0000, 0x0000000123456789u},
    {0x8000, 0x0000000000000001u},  // negative denormals
    {0x8000, 0x5555555555555555u},
    {0x0001, 0x8000000000000000u},  // the smallest normal, 2^-16382
    {0x3FFF, 0x8000000000000000u},  // 1
    {0xBFFE, 0xC000000000000000u},  // -0.75
    {0x4008, 0xAB00000000000000u},  // 342
    {0x7FFE, 0xFFFFFFFFFFFFFFFFu},  // the largest finite
    {0x0000, 0x0000000000000000u},  // zeros
    {0x8000, 0x0000000000000000u},
};

TEST(ExtendedFromParts, GivesTheBitsItWasGivenDenormalsIncluded) {
  for (const Parts& p : kFinite) {
    const numeric::Extended value = numeric::ExtendedFromParts(p.signExponent, p.significand);
    EXPECT_EQ(numeric::SignExponentOf(value), p.signExponent) << std::hex << p.signExponent << ":" << p.significand;
    EXPECT_EQ(numeric::SignificandOf(value), p.significand) << std::hex << p.signExponent << ":" << p.significand;
  }
}

}  // namespace
