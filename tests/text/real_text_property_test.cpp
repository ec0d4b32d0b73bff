// RealText against an independent reference over many random doubles.
//
// The reference shares no code with RealText: the C library prints the exact
// decimal expansion of the same value, and the reference rounds it to 15
// significant digits by hand (up when the 16th digit is 5 or more, which is
// "ties away from zero"). The one kind of value where RealText differs by
// design is checked, not excused: the exact digits after the 15th begin with
// 499, RealText shows the reference rounded up by one unit, and the 18-digit
// integer of the conversion has 5 then only zeros after the 15th shown digit.
// That integer is recomputed here by the test's own scaling, in the host's
// x87 long double with powers of ten from the C library's strtold and the
// rounding of its rintl: the same procedure, none of the product's code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "text/real_text.h"
#include "text/field_text.h"
#include "tests/test_support.h"

namespace {

// The exact significant digits of v (no leading zeros), and its decimal
// exponent, from glibc's printf, which prints long doubles exactly. 41 digits
// decide the rounding unless digits 17..41 are all 0 or all 9, when the
// full expansion is taken (no double has more than 767 significant digits).
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal ExactDecimal(double v) {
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
  std::snprintf(buffer, sizeof buffer, "%.40e", v);
  Decimal d = parse(buffer);
  const std::string tail = d.digits.substr(16);
  if (tail.find_first_not_of('0') == std::string::npos || tail.find_first_not_of('9') == std::string::npos) {
    std::snprintf(buffer, sizeof buffer, "%.800e", v);
    d = parse(buffer);
  }
  return d;
}

// The 15-digit text, correctly rounded with ties away from zero; roundUpOne
// adds one more unit in the 15th digit (the documented deviation).
std::string ReferenceText(double v, bool roundUpOne) {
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

// The procedure's 18-digit integer for |v|, as 19 slots ("0" or "1" for the
// overflow digit, then 18 digits), computed in long double: scale by table
// powers of ten into [1, 16), multiply by 10^17, round to an integer.
long double TenPower(int n) {
  char decimal[16];
  std::snprintf(decimal, sizeof decimal, "1e%d", n);
  return std::strtold(decimal, nullptr);
}

struct ReferenceDigits {
  std::string slots;  // 19 characters
  int exponent;       // the decimal exponent of the scaling
};

ReferenceDigits ReferenceScaled(double v) {
  long double x = std::fabs(static_cast<long double>(v));
  int exponent = 0;
  for (;;) {
    if (x == 0) break;
    const int e = std::ilogb(x);  // 2^e <= x < 2^(e + 1)
    const int k = static_cast<int>(std::floor(e * 19728.0 / 65536.0));
    if (k == 0) break;
    exponent += k;
    // Small, medium, large factors of 10^|k|, each one rounded operation.
    const int q = std::abs(k);
    const long double factors[3] = {TenPower(q % 32), q >= 32 && (q / 32) % 16 != 0 ? TenPower(32 * ((q / 32) % 16)) : 1.0L,
                                    q >= 512 ? TenPower(512 * (q / 512)) : 1.0L};
    for (long double f : factors) x = k > 0 ? x / f : x * f;
  }
  const long long y = std::llrint(std::rint(x * 1e17L));
  char slots[24];
  std::snprintf(slots, sizeof slots, "%019lld", y);
  return ReferenceDigits{slots, exponent};
}

std::string ReferenceSlots(double v) { return ReferenceScaled(v).slots; }

// The text the procedure gives from those digits: round half up at the
// slot after the 15th shown digit (slots 0..14 are shown when slot 0 holds
// "1", slots 1..15 otherwise), carrying leftwards.
std::string ProcedureText(double v) {
  ReferenceDigits d = ReferenceScaled(v);
  std::string& slots = d.slots;
  const size_t last = slots[0] == '1' ? 14 : 15;
  if (slots[last + 1] >= '5') {
    size_t i = last;
    while (slots[i] == '9') slots[i--] = '0';
    ++slots[i];
  }
  const size_t first = slots[0] != '0' ? 0 : 1;
  const int exponent = d.exponent + (first == 0 ? 1 : 0);
  char text[32];
  std::snprintf(text, sizeof text, "%c%c.%sE%c%04d", std::signbit(v) ? '-' : ' ', slots[first],
                slots.substr(first + 1, 14).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
  return text;
}

enum class Verdict { Agrees, DocumentedDeviation, Wrong };

// Judges a 23-character text for v. It must be the procedure's text from the
// reference digits; that text must be the correctly rounded one, or differ
// from it in the documented way only, with all three of its conditions.
Verdict Judge(double v, const std::string& text) {
  if (text != ProcedureText(v)) return Verdict::Wrong;
  if (text == ReferenceText(v, false)) return Verdict::Agrees;
  if (v == 0 || text != ReferenceText(v, true)) return Verdict::Wrong;
  const Decimal d = ExactDecimal(v);
  if (d.digits.compare(15, 3, "499") != 0) return Verdict::Wrong;
  // The procedure's 18-digit integer, unrounded.
  const std::string all = ReferenceSlots(v);
  const std::string after = all[0] == '1' ? all.substr(15) : all.substr(16);
  if (after.empty() || after[0] != '5' || after.find_first_not_of('0', 1) != std::string::npos) {
    return Verdict::Wrong;
  }
  return Verdict::DocumentedDeviation;
}

std::string Text(double v) {
  char buffer[kRealTextMax];
  return std::string(buffer, static_cast<size_t>(RealText(numeric::Widen(v), 23, buffer)));
}

// The table field's short path, which must give the full procedure's text.
std::string ShortPathText(double v) {
  char buffer[kFieldWidth];
  FieldText(numeric::Widen(v), buffer);
  return std::string(buffer, kFieldWidth);
}

class RealTextProperty : public ::testing::Test {
 protected:
  RunEnvironment environment;
};

// Random bit patterns cover every exponent, both signs and subnormals evenly
// by exponent; a second stream draws subnormals and values near powers of ten.
// The full procedure is judged against the exact decimal; the report's short
// path must give its text, byte for byte.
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
    const double v = value;
    const std::string text = Text(v);
    const Verdict verdict = Judge(v, text);
    if (verdict == Verdict::DocumentedDeviation) ++deviations;
    if (verdict == Verdict::Wrong && ++failures <= 10) {
      ADD_FAILURE() << "value " << std::hexfloat << value << " text \"" << text << "\" reference \""
                    << ReferenceText(v, false) << "\"";
    }
    const std::string shortPath = ShortPathText(v);
    if (shortPath != text && ++failures <= 10) {
      ADD_FAILURE() << "value " << std::hexfloat << value << " short path \"" << shortPath << "\" full \"" << text
                    << "\"";
    }
    ++checked;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(subnormals, 200000);
  // Deviations exist but are rare; recorded for the reader.
  RecordProperty("deviations", static_cast<int>(deviations));
  std::printf("checked %ld values, %ld subnormal, %ld documented deviations\n", checked, subnormals, deviations);
}

// 8.386681944876905 is exactly 8.38668194487690499272...: its digits after
// the 15th begin with 499, and with nothing to scale, its 18-digit integer
// ends in 499 too.
constexpr double kFourNinetyNineNotCarried = 8.386681944876905;

// The judge itself must be able to say no.
TEST_F(RealTextProperty, JudgeRejectsWrongRoundings) {
  // Ties to even, as printf does it: 2^-22 ends in ...0625, the tie goes up.
  char tiesToEven[32];
  std::snprintf(tiesToEven, sizeof tiesToEven, "% .14E", 2.384185791015625e-07);
  EXPECT_EQ(Judge(2.384185791015625e-07, " 2.38418579101563E-0007"), Verdict::Agrees);
  EXPECT_EQ(Judge(2.384185791015625e-07, std::string(tiesToEven, 19) + "0007"), Verdict::Wrong);
  // Truncation instead of rounding.
  EXPECT_EQ(Judge(1.0 / 24, " 4.16666666666666E-0002"), Verdict::Wrong);
  // Off by one unit upward where no deviation is allowed.
  EXPECT_EQ(Judge(300.0, " 3.00000000000001E+0002"), Verdict::Wrong);
  // The documented deviation is accepted; there the correctly rounded text
  // is not what the procedure gives.
  const double deviating = 967.6345725151225;
  EXPECT_EQ(ReferenceSlots(deviating).substr(16), "500");
  EXPECT_EQ(Judge(deviating, " 9.67634572515123E+0002"), Verdict::DocumentedDeviation);
  EXPECT_EQ(Judge(deviating, " 9.67634572515122E+0002"), Verdict::Wrong);
  // Digits after the 15th begin with 499 but the 18-digit integer ends in
  // 499: rounding up is wrong there.
  const double notDeviating = kFourNinetyNineNotCarried;
  EXPECT_EQ(ExactDecimal(notDeviating).digits.substr(15, 3), "499");
  EXPECT_EQ(ReferenceSlots(notDeviating).substr(16), "499");
  EXPECT_EQ(Judge(notDeviating, ReferenceText(notDeviating, true)), Verdict::Wrong);
  // Wrong sign and wrong exponent.
  EXPECT_EQ(Judge(-1.0, " 1.00000000000000E+0000"), Verdict::Wrong);
  EXPECT_EQ(Judge(10.0, " 1.00000000000000E+0000"), Verdict::Wrong);
}

}  // namespace
