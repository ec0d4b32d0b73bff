// Every table entry derived a second way: the C library's strtold rounds a
// decimal string correctly to the nearest extended value, independently of
// the bignum generator that printed the tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "report/ten_powers.h"

namespace {

long double NearestExtended(int power) {
  char decimal[16];
  std::snprintf(decimal, sizeof decimal, "1e%d", power);
  return std::strtold(decimal, nullptr);
}

TEST(TenPowers, EveryEntryIsTheNearestExtendedValue) {
  for (int i = 0; i < 32; ++i) EXPECT_EQ(ten_powers::smallTenPowers[i], NearestExtended(i)) << "10^" << i;
  for (int i = 1; i < 16; ++i) EXPECT_EQ(ten_powers::mediumTenPowers[i], NearestExtended(32 * i)) << "10^" << 32 * i;
  for (int j = 1; j < 10; ++j) EXPECT_EQ(ten_powers::largeTenPowers[j], NearestExtended(512 * j)) << "10^" << 512 * j;
}

// Up to 10^27 the powers are exact, so each is ten times the one before.
TEST(TenPowers, SmallEntriesUpTo27AreExactMultiples) {
  for (int i = 1; i <= 27; ++i) {
    EXPECT_EQ(ten_powers::smallTenPowers[i], ten_powers::smallTenPowers[i - 1] * 10.0L) << i;
  }
}

}  // namespace
