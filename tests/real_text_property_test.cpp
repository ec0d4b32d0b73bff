// RealText against an independent reference over many random doubles.
//
// The reference shares no code with RealText: the C library prints the exact
// decimal expansion of the same extended value, and the reference rounds it
// to 15 significant digits by hand (up when the 16th digit is 5 or more,
// which is "ties away from zero"). The one kind of value where RealText
// differs by design is checked, not excused: the exact digits after the 15th
// begin with 499, RealText shows the reference rounded up by one unit, and
// the 18-digit integer of the conversion has 5 then only zeros after the 15th
// shown digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "model/x87.h"
#include "report/real_text.h"

namespace {

// The exact significant digits of v (no leading zeros), and its decimal
// exponent, from glibc's printf, which prints long doubles exactly. 41 digits
// decide the rounding unless digits 17..41 are all 0 or all 9, when the
// full expansion is taken (no double has more than 767 significant digits).
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal ExactDecimal(long double v) {
  static char buffer[900];
  auto parse = [](const char* text) {
    Decimal d;
    const char* p = text;
    if (*p == '-') ++p;
    d.digits += *p++;
    if (*p == '.') ++p;
    while (*p >= '0' && *p <= '9') d.digits += *p++;
    d.exponent = std::atoi(p + 1);  // after 'e'
    return d;
  };
  std::snprintf(buffer, sizeof buffer, "%.40Le", v);
  Decimal d = parse(buffer);
  const std::string tail = d.digits.substr(16);
  if (tail.find_first_not_of('0') == std::string::npos || tail.find_first_not_of('9') == std::string::npos) {
    std::snprintf(buffer, sizeof buffer, "%.800Le", v);
    d = parse(buffer);
  }
  return d;
}

// The 15-digit text, correctly rounded with ties away from zero; roundUpOne
// adds one more unit in the 15th digit (the documented deviation).
std::string ReferenceText(long double v, bool roundUpOne) {
  Decimal d = ExactDecimal(v);
  std::string digits = d.digits.substr(0, 15);
  int exponent = d.exponent;
  int carry = (d.digits[15] >= '5' ? 1 : 0) + (roundUpOne ? 1 : 0);
  for (int i = 14; i >= 0 && carry > 0; --i) {
    int digit = digits[static_cast<size_t>(i)] - '0' + carry;
    carry = digit / 10;
    digits[static_cast<size_t>(i)] = static_cast<char>('0' + digit % 10);
  }
  if (carry > 0) {
    digits = std::to_string(carry) + digits.substr(0, 14);
    ++exponent;
  }
  if (v == 0) exponent = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%c%c.%sE%c%04d", std::signbit(v) ? '-' : ' ', digits[0],
                digits.substr(1).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
  return text;
}

enum class Verdict { Agrees, DocumentedDeviation, Wrong };

// Judges a 23-character text for v. A deviation counts as documented only
// when all three of its conditions hold.
Verdict Judge(long double v, const std::string& text) {
  if (text == ReferenceText(v, false)) return Verdict::Agrees;
  if (v == 0 || text != ReferenceText(v, true)) return Verdict::Wrong;
  const Decimal d = ExactDecimal(v);
  if (d.digits.compare(15, 3, "499") != 0) return Verdict::Wrong;
  // The conversion's own 18-digit integer, unrounded.
  const ScaledValue scaled = DecimalScale(std::fabs(v));
  DigitSlots slots;
  MakeDigitSlots(scaled.x, 18, slots);
  const std::string all(slots.slot, 19);
  const std::string after = slots.slot[0] == '1' ? all.substr(15) : all.substr(16);
  if (after.empty() || after[0] != '5' || after.find_first_not_of('0', 1) != std::string::npos) {
    return Verdict::Wrong;
  }
  return Verdict::DocumentedDeviation;
}

std::string Text(long double v) {
  char buffer[kRealTextMax];
  return std::string(buffer, static_cast<size_t>(RealText(v, 23, buffer)));
}

class RealTextProperty : public ::testing::Test {
 protected:
  void SetUp() override { x87::LoadControlWord(x87::kRunControlWord); }
  void TearDown() override { x87::LoadControlWord(0x037F); }
};

// Random bit patterns cover every exponent, both signs and subnormals evenly
// by exponent; a second stream draws subnormals and values near powers of ten.
TEST_F(RealTextProperty, AgreesWithExactDecimalOverAMillionRandomDoubles) {
  std::mt19937_64 random(20261216);
  long checked = 0;
  long deviations = 0;
  long subnormals = 0;
  int failures = 0;
  while (checked < 1000000) {
    uint64_t bits = random();
    switch (checked % 4) {
      case 1: bits &= 0x800FFFFFFFFFFFFFu; break;  // subnormal (or zero)
      case 2: {                                     // close to a power of ten
        const double base = std::pow(10.0, static_cast<int>(random() % 600) - 300);
        double v = base;
        for (int steps = static_cast<int>(random() % 4); steps > 0; --steps) v = std::nextafter(v, 0.0);
        std::memcpy(&bits, &v, 8);
        break;
      }
      default: break;
    }
    double value;
    std::memcpy(&value, &bits, 8);
    if (!std::isfinite(value)) continue;
    if (std::fpclassify(value) == FP_SUBNORMAL) ++subnormals;
    const long double v = value;
    const std::string text = Text(v);
    const Verdict verdict = Judge(v, text);
    if (verdict == Verdict::DocumentedDeviation) ++deviations;
    if (verdict == Verdict::Wrong && ++failures <= 10) {
      ADD_FAILURE() << "value " << std::hexfloat << value << " text \"" << text << "\" reference \""
                    << ReferenceText(v, false) << "\"";
    }
    ++checked;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(subnormals, 200000);
  // Deviations exist but are rare; recorded for the reader.
  RecordProperty("deviations", static_cast<int>(deviations));
  std::printf("checked %ld values, %ld subnormal, %ld documented deviations\n", checked, subnormals, deviations);
}

// The judge itself must be able to say no.
TEST_F(RealTextProperty, JudgeRejectsWrongRoundings) {
  // Ties to even, as printf does it: 2^-22 ends in ...0625, the tie goes up.
  char tiesToEven[32];
  std::snprintf(tiesToEven, sizeof tiesToEven, "% .14LE", 2.384185791015625e-07L);
  EXPECT_EQ(Judge(2.384185791015625e-07L, " 2.38418579101563E-0007"), Verdict::Agrees);
  EXPECT_EQ(Judge(2.384185791015625e-07L, std::string(tiesToEven, 19) + "0007"), Verdict::Wrong);
  // Truncation instead of rounding.
  EXPECT_EQ(Judge(1.0L / 24, " 4.16666666666666E-0002"), Verdict::Wrong);
  // Off by one unit upward where no deviation is allowed.
  EXPECT_EQ(Judge(300.0L, " 3.00000000000001E+0002"), Verdict::Wrong);
  // The documented deviation is accepted, and the correctly rounded text too.
  const long double deviating = 967.6345725151225;  // the double, widened
  EXPECT_EQ(Judge(deviating, " 9.67634572515123E+0002"), Verdict::DocumentedDeviation);
  EXPECT_EQ(Judge(deviating, " 9.67634572515122E+0002"), Verdict::Agrees);
  // Wrong sign and wrong exponent.
  EXPECT_EQ(Judge(-1.0L, " 1.00000000000000E+0000"), Verdict::Wrong);
  EXPECT_EQ(Judge(10.0L, " 1.00000000000000E+0000"), Verdict::Wrong);
}

}  // namespace
