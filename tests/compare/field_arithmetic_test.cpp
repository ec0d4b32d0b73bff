// A found table's fields as numbers, and the distances the comparison
// reports, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "compare/field_arithmetic.h"

namespace {

bool Read(const char* text, double& value) { return FieldValue(text, static_cast<int32_t>(std::strlen(text)), value); }

TEST(FieldArithmetic, FieldsAreDecimalNumbersOnly) {
  double value = 0;
  ASSERT_TRUE(Read(" 2.17958444628240E+0002", value));
  EXPECT_EQ(value, 217.958444628240);
  ASSERT_TRUE(Read("-1.00000000000000E-0003", value));
  EXPECT_EQ(value, -0.001);
  ASSERT_TRUE(Read("+5e-324", value));
  EXPECT_EQ(value, 5e-324);
  ASSERT_TRUE(Read(" 1E+0400", value));
  EXPECT_EQ(value, std::numeric_limits<double>::infinity());
  ASSERT_TRUE(Read("-1e400", value));
  EXPECT_EQ(value, -std::numeric_limits<double>::infinity());
  // What a C library's reader would also take, but a table never holds.
  for (const char* text : {"0x1p3", "inf", "nan", " ", "", "1,5", "1.5 ", "\t1.5", "1.5;", "--1"}) {
    EXPECT_FALSE(Read(text, value)) << '"' << text << '"';
  }
  // Only the length given is read.
  ASSERT_TRUE(FieldValue("12.5;99", 4, value));
  EXPECT_EQ(value, 12.5);
}

TEST(FieldArithmetic, Distances) {
  EXPECT_EQ(UnitsInTheLastPlace(-0.0, 0.0), 0u);
  EXPECT_EQ(UnitsInTheLastPlace(1.0, std::nextafter(1.0, 2.0)), 1u);
  EXPECT_EQ(UnitsInTheLastPlace(-5e-324, 5e-324), 2u);
  EXPECT_EQ(UnitsInTheLastPlace(2.0, 1.0), uint64_t{1} << 52);
  EXPECT_EQ(DecimalExponent(9.999999999999999e2), 2);
  EXPECT_EQ(DecimalExponent(0.001), -3);
  EXPECT_EQ(DecimalExponent(0.0), 0);
  EXPECT_EQ(AgreeingDigits(1.0, 1.0000001), 7);
  EXPECT_EQ(AgreeingDigits(217.958444628240, 217.958444628240), 17);
  EXPECT_EQ(AgreeingDigits(1.0, -1.0), 0);
  EXPECT_EQ(AgreeingDigits(0.0, -0.0), 17);
}

}  // namespace
