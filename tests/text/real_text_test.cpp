// The number text: exact texts for chosen values and widths, and the parts
// (scaling, digit slots) at the boundaries where they are easy to get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "text/real_text.h"
#include "text/real_text_parts.h"
#include "text/field_text.h"
#include "text/ten_powers.h"
#include "tests/extended_values.h"
#include "tests/test_support.h"

namespace {

using numeric::Extended;
using numeric::ExtendedFromBits;
using numeric::Widen;

class RealTextTest : public ::testing::Test {
 protected:
  RunEnvironment environment;
};

std::string Text(Extended value, int32_t width = 23) {
  char buffer[kRealTextMax];
  const int32_t length = RealText(value, width, buffer);
  return std::string(buffer, static_cast<size_t>(length));
}

// The table field's short path, which must give the same 23 characters.
std::string ShortPathText(Extended value) {
  char buffer[kFieldWidth];
  FieldText(value, buffer);
  return std::string(buffer, kFieldWidth);
}

// Both ways to the report's text: the full procedure at width 23 and the
// short path.
void ExpectFieldText(Extended value, const std::string& expected) {
  EXPECT_EQ(Text(value), expected) << "full procedure";
  EXPECT_EQ(ShortPathText(value), expected) << "short path";
}

struct Case {
  double value;
  const char* text;
};

// Each value stands for the double nearest to it, widened exactly.
const Case kWidth23Cases[] = {
    {+0.0, " 0.00000000000000E+0000"},
    {-0.0, "-0.00000000000000E+0000"},
    {300.0, " 3.00000000000000E+0002"},
    {1.0 / 24.0, " 4.16666666666667E-0002"},
    {23.5, " 2.35000000000000E+0001"},
    {-459.3024, "-4.59302400000000E+0002"},
    {-459.30240000000003, "-4.59302400000000E+0002"},
    {6.982962677686267e-15, " 6.98296267768627E-0015"},
    {6.98e-15, " 6.98000000000000E-0015"},
    // The decimal carry runs into slot 0.
    {999.9999999999999, " 1.00000000000000E+0003"},
    // 2^-22: the 16th digit is exactly 5 with nothing after it: away from zero.
    {2.384185791015625e-07, " 2.38418579101563E-0007"},
    // Scaled value just above 10: digits start at slot 0.
    {0.1, " 1.00000000000000E-0001"},
    {10.041666666666666, " 1.00416666666667E+0001"},
    {13.041666666666666, " 1.30416666666667E+0001"},
    {12.345678901234567, " 1.23456789012346E+0001"},
    {100000000000000.5, " 1.00000000000001E+0014"},
    // The carry runs from slot 14 to slot 1 while slot 0 holds "1".
    {15.999999999999998, " 1.60000000000000E+0001"},
    // The one kind of deviation from correct rounding: exact digits after the
    // 15th begin with 499, the 18-digit integer already says 5 then zeros.
    {967.6345725151225, " 9.67634572515123E+0002"},
    {11.21627701021335, " 1.12162770102134E+0001"},
    {1.7976931348623157e308, " 1.79769313486232E+0308"},
    {5e-324, " 4.94065645841247E-0324"},
    {-1.0, "-1.00000000000000E+0000"},
    {1.0, " 1.00000000000000E+0000"},
    {12.5, " 1.25000000000000E+0001"},
    {2.2250738585072014e-308, " 2.22507385850720E-0308"},
};

TEST_F(RealTextTest, Width23TextsOfChosenValues) {
  for (const Case& c : kWidth23Cases) {
    SCOPED_TRACE(c.value);
    ExpectFieldText(Widen(c.value), c.text);
  }
}

TEST_F(RealTextTest, NonFiniteTextsAreRightAligned) {
  const Extended inf = Widen(std::numeric_limits<double>::infinity());
  const Extended nan = Widen(std::numeric_limits<double>::quiet_NaN());
  ExpectFieldText(inf, std::string(19, ' ') + "+Inf");
  ExpectFieldText(-inf, std::string(19, ' ') + "-Inf");
  ExpectFieldText(nan, std::string(20, ' ') + "Nan");
  ExpectFieldText(Widen(-std::numeric_limits<double>::quiet_NaN()), std::string(20, ' ') + "Nan");
  // Shorter than the text: the text alone.
  EXPECT_EQ(Text(inf, 2), "+Inf");
  EXPECT_EQ(Text(nan, 0), "Nan");
}

// Bit patterns with exponent 0x7FFF: an infinity has the integer bit alone in
// the upper 32 bits of the significand, whatever the lower 32 bits hold.
TEST_F(RealTextTest, NonFiniteClassifiedByUpperSignificandOnly) {
  struct Pattern {
    uint64_t significand;
    uint16_t signExponent;
    const char* text;
  };
  const Pattern patterns[] = {
      {0x8000000000000000u, 0x7FFF, "+Inf"},
      {0x8000000000000001u, 0x7FFF, "+Inf"},  // a NaN to the processor
      {0x80000000FFFFFFFFu, 0xFFFF, "-Inf"},
      {0x8000000100000000u, 0x7FFF, "Nan"},
      {0xC000000000000000u, 0xFFFF, "Nan"},
  };
  for (const Pattern& p : patterns) {
    EXPECT_EQ(Text(ExtendedFromBits(p.signExponent, p.significand), 0), p.text) << std::hex << p.significand;
  }
}

TEST_F(RealTextTest, OtherWidthsForOneThird) {
  const Extended third = Widen(1.0 / 3.0);
  EXPECT_EQ(Text(third, 10), " 3.3E-0001");
  EXPECT_EQ(Text(third, 5), " 3.3E-0001");
  EXPECT_EQ(Text(third, -7), " 3.3E-0001");
  EXPECT_EQ(Text(third, 11), " 3.33E-0001");
  EXPECT_EQ(Text(third, 26), " 3.33333333333333315E-0001");  // 18 digits, not rounded
  EXPECT_EQ(Text(third, 30), "     3.33333333333333315E-0001");
  EXPECT_EQ(Text(third, 1000).size(), 255u);
  EXPECT_EQ(Text(third, 1000), std::string(229, ' ') + " 3.33333333333333315E-0001");
}

TEST_F(RealTextTest, LengthIsWidthFrom11To255) {
  for (int32_t width = 11; width <= 260; ++width) {
    EXPECT_EQ(Text(Widen(-2.5e-100), width).size(), static_cast<size_t>(width > 255 ? 255 : width));
  }
}

TEST_F(RealTextTest, ExtendedValuesBeyondDoubleRange) {
  // The largest value below 16: x * 10^17 rounds to exactly 1.6 * 10^18.
  ExpectFieldText(ExtendedFromBits(0x4002, 0xFFFFFFFFFFFFFFFF), " 1.60000000000000E+0001");
  ExpectFieldText(ExtendedFromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF), " 1.18973149535723E+4932");
  ExpectFieldText(ExtendedFromBits(0x0000, 0x0000000000000001), " 3.64519953188247E-4951");
}

TEST_F(RealTextTest, DecimalScaleLeavesValuesFrom10To16Alone) {
  struct ScaleCase {
    double input;
    const char* scaled;  // the extended value nearest to this decimal
    int32_t exponent;
  };
  const ScaleCase cases[] = {
      {12.5, "12.5", 0}, {1.0, "1", 0}, {15.75, "15.75", 0}, {16.0, "1.6", 1},
      {0.5, "5", -1},    {0.0, "0", 0},
  };
  for (const ScaleCase& c : cases) {
    const ScaledValue s = DecimalScale(Widen(c.input));
    EXPECT_TRUE(numeric::Equal(s.x, NearestExtended(c.scaled))) << c.input;
    EXPECT_EQ(s.decimalExponent, c.exponent) << c.input;
  }
}

TEST_F(RealTextTest, DecimalScaleEndsInOneToSixteenForEveryBinaryExponent) {
  // Every biased exponent of a normal value, with a significand of 1.2345...
  // and of the largest significand, and subnormals of every length.
  for (uint16_t biased = 1; biased < 0x7FFF; ++biased) {
    for (uint64_t significand : {0x9E0419C3E9C30000u, 0xFFFFFFFFFFFFFFFFu}) {
      const ScaledValue s = DecimalScale(ExtendedFromBits(biased, significand));
      ASSERT_TRUE(numeric::LessOrEqual(Widen(1.0), s.x) && numeric::Less(s.x, Widen(16.0))) << biased;
    }
  }
  for (int shift = 0; shift < 63; ++shift) {
    const ScaledValue s = DecimalScale(ExtendedFromBits(0, uint64_t{1} << shift));
    ASSERT_TRUE(numeric::LessOrEqual(Widen(1.0), s.x) && numeric::Less(s.x, Widen(16.0))) << shift;
  }
}

TEST_F(RealTextTest, ScaleByPowerOfTenAppliesSmallMediumLargeInOrder) {
  const Extended x = NearestExtended("1.2345678901234567");
  // p = -299: 10^11 then 10^288, no large factor.
  EXPECT_TRUE(numeric::Equal(ScaleByPowerOfTen(x, -299), (x / NearestExtended("1e11")) / NearestExtended("1e288")));
  // p = 1100: 10^12, then 10^64, then 10^1024.
  EXPECT_TRUE(numeric::Equal(ScaleByPowerOfTen(x, 1100),
                             ((x * NearestExtended("1e12")) * NearestExtended("1e64")) * NearestExtended("1e1024")));
  // p = 512: small factor exactly 1, medium index 0 skipped, large 10^512.
  EXPECT_TRUE(numeric::Equal(ScaleByPowerOfTen(x, 512), x * NearestExtended("1e512")));
  EXPECT_TRUE(numeric::Equal(ScaleByPowerOfTen(x, 0), x));
}

TEST_F(RealTextTest, DigitSlotsRoundHalfUpOnOneSlotOnly) {
  DigitSlots slots;
  // 1.234567890123449999... : slot 16 is 4, so no rounding even though the
  // digits after it would round the 16-digit value up.
  MakeDigitSlots(NearestExtended("1.2345678901234549"), 15, slots);
  EXPECT_EQ(std::string(slots.slot, 19), "0123456789012345490");
  // 9.999...: the carry reaches slot 0.
  MakeDigitSlots(NearestExtended("9.99999999999999999"), 15, slots);
  EXPECT_EQ(slots.slot[0], '1');
  // Scaled value above 10: slot 0 holds "1", so the shown digits are slots
  // 0..14 and slot 15 decides. 10.4166666666666649 * 10^17 is
  // 1041666666666666490: slots "1" "041666666666666490", slot 15 is "6".
  MakeDigitSlots(NearestExtended("10.4166666666666649"), 15, slots);
  EXPECT_EQ(std::string(slots.slot, 19), "1041666666666676490");
  // 10.4166666666666449: slot 15 is "4", slot 16 "4": nothing changes.
  MakeDigitSlots(NearestExtended("10.4166666666666449"), 15, slots);
  EXPECT_EQ(std::string(slots.slot, 19), "1041666666666664490");
  // 18 digits: nothing rounded.
  MakeDigitSlots(NearestExtended("1.99999999999999999"), 18, slots);
  EXPECT_EQ(std::string(slots.slot, 19), "0199999999999999999");
}

}  // namespace
