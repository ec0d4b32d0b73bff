// Every table entry derived a second way: the C library's strtold rounds a
// decimal string correctly to the nearest extended value, independently of
// the bignum generator that printed the tables.
#include <gtest/gtest.h>

#include <cstdio>

#include "text/ten_powers.h"
#include "tests/extended_values.h"
#include "tests/test_support.h"

namespace {

numeric::Extended PowerFromStrtold(int power) {
  char decimal[16];
  std::snprintf(decimal, sizeof decimal, "1e%d", power);
  return NearestExtended(decimal);
}

void ExpectSameBits(numeric::Extended entry, int power) {
  const numeric::Extended reference = PowerFromStrtold(power);
  EXPECT_EQ(numeric::SignExponentOf(entry), numeric::SignExponentOf(reference)) << "10^" << power;
  EXPECT_EQ(numeric::SignificandOf(entry), numeric::SignificandOf(reference)) << "10^" << power;
}

TEST(TenPowers, EveryEntryIsTheNearestExtendedValue) {
  for (int i = 0; i < 32; ++i) ExpectSameBits(ten_powers::smallTenPowers[i], i);
  for (int i = 1; i < 16; ++i) ExpectSameBits(ten_powers::mediumTenPowers[i], 32 * i);
  for (int j = 1; j < 10; ++j) ExpectSameBits(ten_powers::largeTenPowers[j], 512 * j);
}

// Up to 10^27 the powers are exact, so each is ten times the one before.
TEST(TenPowers, SmallEntriesUpTo27AreExactMultiples) {
  RunEnvironment environment;
  for (int i = 1; i <= 27; ++i) {
    EXPECT_TRUE(numeric::Equal(ten_powers::smallTenPowers[i], ten_powers::smallTenPowers[i - 1] * numeric::Widen(10.0))) << i;
  }
}

}  // namespace
