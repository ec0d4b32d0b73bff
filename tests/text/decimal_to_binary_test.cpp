// Decimal text to extended and to double, against MPFR (the reference,
// sharing no code with the conversion): the exact run's constants, exact
// midpoints between neighbouring values and texts a hair either side of
// them, long texts, the edges of the range (the largest finite value, the
// denormals, what rounds to zero or overflows), and random texts. Over each
// arithmetic backend; the bits must be MPFR's on both.
#include <gtest/gtest.h>
#include <gmp.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text/decimal_to_binary.h"

namespace {

struct Bits {
  bool outOfRange;
  uint16_t signExponent;
  uint64_t significand;
  bool operator==(const Bits&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Bits& b) {
  if (b.outOfRange) return out << "out of range";
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent, static_cast<unsigned long long>(b.significand));
  return out << text;
}

// MPFR's nearest value in a format: precision p, normal exponents up to
// maxExponent and down to minExponent, denormals below.
Bits MpfrNearest(const std::string& text, int p, int minExponent, int maxExponent, int bias) {
  mpfr_set_emin(minExponent - p + 2);  // MPFR's values are 0.1xxx * 2^e
  mpfr_set_emax(maxExponent + 1);
  mpfr_t x;
  mpfr_init2(x, p);
  // mpfr_strtofr returns the rounding's direction, which mpfr_set_str does not.
  int t = mpfr_strtofr(x, text.c_str(), nullptr, 10, MPFR_RNDN);
  t = mpfr_check_range(x, t, MPFR_RNDN);
  mpfr_subnormalize(x, t, MPFR_RNDN);
  Bits b{};
  const bool negative = mpfr_signbit(x) != 0;
  if (mpfr_inf_p(x)) {
    b.outOfRange = true;
  } else if (!mpfr_zero_p(x)) {
    mpz_t m;
    mpz_init(m);
    const long e = mpfr_get_z_2exp(m, x);  // x = m * 2^e, m has p bits
    mpz_abs(m, m);
    long leading = e + static_cast<long>(mpz_sizeinbase(m, 2)) - 1;
    if (leading >= minExponent) {
      mpz_mul_2exp(m, m, static_cast<unsigned long>(p - static_cast<long>(mpz_sizeinbase(m, 2))));
      b.signExponent = static_cast<uint16_t>(leading + bias);
    } else {
      // A denormal: its significand counts units of 2^(minExponent - p + 1).
      const long unit = minExponent - p + 1;
      if (e >= unit) {
        mpz_mul_2exp(m, m, static_cast<unsigned long>(e - unit));
      } else {
        mpz_fdiv_q_2exp(m, m, static_cast<unsigned long>(unit - e));
      }
    }
    b.significand = mpz_get_ui(m);
    mpz_clear(m);
  }
  if (negative && !b.outOfRange) b.signExponent |= static_cast<uint16_t>(p == 64 ? 0x8000 : 0x800);
  mpfr_clear(x);
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  return b;
}

Bits Extended(const std::string& text) {
  numeric::Extended value{};
  const DecimalStatus status = DecimalToExtended(text.c_str(), value);
  EXPECT_NE(status, DecimalStatus::NotANumber) << text;
  if (status == DecimalStatus::OutOfRange) return Bits{true, 0, 0};
  return Bits{false, numeric::SignExponentOf(value), numeric::SignificandOf(value)};
}

// A double's bits in the same shape: sign and biased exponent, and the
// significand with its integer bit for a normal value.
Bits Double(const std::string& text) {
  double value = 0;
  const DecimalStatus status = DecimalToDouble(text.c_str(), value);
  EXPECT_NE(status, DecimalStatus::NotANumber) << text;
  if (status == DecimalStatus::OutOfRange) return Bits{true, 0, 0};
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const auto biased = static_cast<uint16_t>((bits >> 52) & 0x7FF);
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  if (biased != 0) significand |= uint64_t{1} << 52;
  return Bits{false, static_cast<uint16_t>(biased | ((bits >> 63) != 0 ? 0x800 : 0)), significand};
}

void ExpectBothAsMpfr(const std::string& text) {
  EXPECT_EQ(Extended(text), MpfrNearest(text, 64, -16382, 16383, 16383)) << "extended of " << text.substr(0, 80);
  EXPECT_EQ(Double(text), MpfrNearest(text, 53, -1022, 1023, 1023)) << "double of " << text.substr(0, 80);
}

// The exact decimal of m * 2^e.
std::string ExactDecimal(const mpz_t m, long e) {
  mpz_t n;
  mpz_init_set(n, m);
  std::string suffix;
  if (e >= 0) {
    mpz_mul_2exp(n, n, static_cast<unsigned long>(e));
  } else {
    mpz_t five;
    mpz_init(five);
    mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(-e));
    mpz_mul(n, n, five);
    mpz_clear(five);
    suffix = "e-" + std::to_string(-e);
  }
  char* digits = mpz_get_str(nullptr, 10, n);
  std::string text = std::string(digits) + suffix;
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(digits, std::char_traits<char>::length(digits) + 1);
  mpz_clear(n);
  return text;
}

TEST(DecimalToBinary, TheExactRunsConstants) {
  EXPECT_EQ(Extended("0.001"), (Bits{false, 0x3FF5, 0x83126E978D4FDF3B}));
  EXPECT_EQ(Extended("8766.24"), (Bits{false, 0x400C, 0x88F8F5C28F5C28F6}));
  EXPECT_EQ(Extended("1368"), (Bits{false, 0x4009, 0xAB00000000000000}));
  EXPECT_EQ(Extended("-23.5"), (Bits{false, 0xC003, 0xBC00000000000000}));
  double d = 0;
  ASSERT_EQ(DecimalToDouble("5.6704e-8", d), DecimalStatus::Ok);
  EXPECT_EQ(d, 5.6704e-8);
  ASSERT_EQ(DecimalToDouble("0.89011792", d), DecimalStatus::Ok);
  EXPECT_EQ(d, 0.89011792);
}

TEST(DecimalToBinary, TextsThatAreNoNumbers) {
  for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", " 1", "1 ", "inf", "nan", "0x10", "1,5", "++1"}) {
    numeric::Extended e{};
    double d = 0;
    EXPECT_EQ(DecimalToExtended(text, e), DecimalStatus::NotANumber) << text;
    EXPECT_EQ(DecimalToDouble(text, d), DecimalStatus::NotANumber) << text;
  }
  for (const char* text : {"1", "-1.", ".5", "+0.5e-3", "1E5", "00012.50"}) {
    numeric::Extended e{};
    EXPECT_EQ(DecimalToExtended(text, e), DecimalStatus::Ok) << text;
  }
}

// Midpoints between neighbouring values (odd multiples of half a unit),
// exactly, and a hair above and below: ties go to the even neighbour.
TEST(DecimalToBinary, MidpointsAndTheirNeighboursAsMpfr) {
  std::mt19937_64 random(34);
  mpz_t m;
  mpz_init(m);
  for (int format = 0; format < 2; ++format) {
    const int p = format == 0 ? 64 : 53;
    for (int i = 0; i < 400; ++i) {
      // 2 * significand + 1 at precision p + 1, over the whole range,
      // denormals included.
      const uint64_t significand = (random() | (uint64_t{1} << 63)) >> (64 - p);
      mpz_set_ui(m, significand);
      mpz_mul_2exp(m, m, 1);
      mpz_add_ui(m, m, 1);
      const long range = format == 0 ? 16382 : 1022;
      const long e = static_cast<long>(random() % static_cast<uint64_t>(2 * range + 2 * p)) - range - 2 * p;
      const std::string midpoint = ExactDecimal(m, e);
      ExpectBothAsMpfr(midpoint);
      ExpectBothAsMpfr(midpoint.substr(0, midpoint.find('e')) + "0000000000000000000001" +
                       (midpoint.find('e') == std::string::npos ? "e-22" : "e-" + std::to_string(22 + (-e))));
      ExpectBothAsMpfr("-" + midpoint);
    }
  }
  mpz_clear(m);
}

TEST(DecimalToBinary, EdgesOfTheRangeAsMpfr) {
  for (const char* text :
       {"0", "-0", "1e-5000", "-1e-5000", "1e5000", "3.6451995318824746025e-4951", "1.8225997659412373012e-4951",
        "1.8225997659412373013e-4951", "1.18973149535723176502e4932", "1.18973149535723176508e4932",
        "1.1897314953572317650e4932", "3.3621031431120935063e-4932", "3.3621031431120935062e-4932",
        "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
        "1.7976931348623159e308", "2.2250738585072011e-308", "2.2250738585072014e-308", "9.999999999999999e4931",
        "0.000000000000000000000000000000000000000001", "123456789012345678901234567890"}) {
    ExpectBothAsMpfr(text);
  }
}

TEST(DecimalToBinary, LongTextsAsMpfr) {
  std::mt19937_64 random(12000);
  for (int length : {30, 100, 1000, 11990, 12000, 12010, 20000}) {
    for (int i = 0; i < 3; ++i) {
      std::string digits;
      for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + (k == 0 ? 1 + random() % 9 : random() % 10));
      const int exponent = static_cast<int>(random() % 9000) - 4500 - length;
      ExpectBothAsMpfr(digits + "e" + std::to_string(exponent));
      ExpectBothAsMpfr("0." + digits);
    }
  }
  // A midpoint written out, then a digit far beyond the 12,000th: only
  // that digit says which way it rounds.
  const std::string half = "1.0000000000000000000542101086242752217003726400434970855712890625";  // 1 + 2^-64
  EXPECT_EQ(Extended(half), (Bits{false, 0x3FFF, 0x8000000000000000}));  // the tie goes to the even 1
  EXPECT_EQ(Extended(half + std::string(13000, '0') + "1"), (Bits{false, 0x3FFF, 0x8000000000000001}));
  ExpectBothAsMpfr(half);
  ExpectBothAsMpfr(half + std::string(13000, '0') + "1");
}

TEST(DecimalToBinary, RandomTextsAsMpfr) {
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 20000; ++i) {
    const int length = 1 + static_cast<int>(random() % 25);
    std::string digits;
    for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + random() % 10);
    const int point = static_cast<int>(random() % static_cast<uint64_t>(length + 1));
    std::string text = (random() % 2 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    if (text == "." || text == "-.") text += "0";
    const int exponent = static_cast<int>(random() % 10000) - 5000;
    if (random() % 4 != 0) text += "e" + std::to_string(random() % 2 ? exponent : exponent / 20);
    ExpectBothAsMpfr(text);
    if (HasFailure()) break;
  }
}

// The short decimals of a record ("291.37"): up to 19 digits over up to
// 10^27, and just past either bound (20 digits, 10^28), random ones and
// midpoints between neighbouring doubles and extended values written out
// in so few digits, with the texts one unit of their last digit either
// side.
TEST(DecimalToBinary, ShortDecimalsAsMpfr) {
  std::mt19937_64 random(291);
  for (int i = 0; i < 20000; ++i) {
    const int length = 1 + static_cast<int>(random() % 20);
    std::string digits;
    for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + (k == 0 ? 1 + random() % 9 : random() % 10));
    const int scale = 1 + static_cast<int>(random() % 28);
    ExpectBothAsMpfr(digits + "e-" + std::to_string(scale));
    if (scale <= length) ExpectBothAsMpfr(digits.substr(0, length - scale) + "." + digits.substr(length - scale));
    if (HasFailure()) return;
  }
  mpz_t m;
  mpz_init(m);
  for (const int p : {53, 64}) {
    for (int i = 0; i < 2000; ++i) {
      // 2 * significand + 1 at precision p + 1, times 2^-t: its decimal
      // has t places and, for small t, at most 19 or 20 digits.
      mpz_set_ui(m, (random() | (uint64_t{1} << 63)) >> (64 - p));
      mpz_mul_2exp(m, m, 1);
      mpz_add_ui(m, m, 1);
      const long t = 1 + static_cast<long>(random() % (p == 53 ? 4 : 1));
      const std::string midpoint = ExactDecimal(m, -t);
      ExpectBothAsMpfr(midpoint);
      const std::string mantissa = midpoint.substr(0, midpoint.find('e'));
      const std::string exponent = midpoint.substr(midpoint.find('e'));
      std::string above = mantissa;
      above.back() = static_cast<char>(above.back() + 1);  // a midpoint's last digit is 5
      std::string below = mantissa;
      below.back() = static_cast<char>(below.back() - 1);
      ExpectBothAsMpfr(above + exponent);
      ExpectBothAsMpfr("-" + below + exponent);
      if (HasFailure()) break;
    }
  }
  mpz_clear(m);
  for (const char* text : {"9999999999999999999e-27", "9999999999999999999e-28", "99999999999999999999e-27",
                           "1e-27", "1e-28", "0.1", "291.37", "18446744073709551615e-1", "9007199254740993e-1",
                           "4503599627370496.5", "4503599627370497.5"}) {
    ExpectBothAsMpfr(text);
  }
}

// Degrees to radians, rounded once: against MPFR's product at 3,000 bits
// (its error far below any rounding decision met here), rounded to double.
double MpfrRadians(const std::string& degrees) {
  mpfr_t x;
  mpfr_t pi;
  mpfr_inits2(3000, x, pi, static_cast<mpfr_ptr>(nullptr));
  mpfr_strtofr(x, degrees.c_str(), nullptr, 10, MPFR_RNDN);
  mpfr_const_pi(pi, MPFR_RNDN);
  mpfr_mul(x, x, pi, MPFR_RNDN);
  mpfr_div_ui(x, x, 180, MPFR_RNDN);
  const double radians = mpfr_get_d(x, MPFR_RNDN);
  mpfr_clears(x, pi, static_cast<mpfr_ptr>(nullptr));
  return radians;
}

TEST(DegreesToRadians, RoundedOnceAsMpfr) {
  std::vector<std::string> texts = {"0", "-0", "90", "-90", "180", "51", "40.7", "0.000001", "-33.8688",
                                    "51.000000100000000000000000000001", "1e-300", "89.99999999999999999"};
  std::mt19937_64 random(180);
  for (int i = 0; i < 5000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 12);
    std::string text = std::to_string(random() % 91);
    if (text != "90") {
      text += ".";
      for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(random() % 2 ? "-" + text : text);
  }
  for (const std::string& text : texts) {
    double radians = 1;
    ASSERT_EQ(DegreesToRadians(text.c_str(), radians), DecimalStatus::Ok) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(radians), std::bit_cast<uint64_t>(MpfrRadians(text))) << text;
  }
  double radians = 0;
  EXPECT_EQ(DegreesToRadians("abc", radians), DecimalStatus::NotANumber);
  EXPECT_EQ(DegreesToRadians("1e400", radians), DecimalStatus::OutOfRange);
}

// Degrees whose radians lie within 2^-1500 of the midpoint between two
// doubles (the midpoint's degrees, by MPFR at 6,000 bits, to 460
// decimals): pi's 1,024 bits cannot say which way they round, and the
// conversion says so rather than guess.
TEST(DegreesToRadians, TooCloseToAMidpointToDecide) {
  for (const double x : {0.7, 0.01, 1.5, 1e-5, 0.3333333333333333}) {
    mpfr_t m, pi, d;
    mpfr_inits2(6000, m, pi, d, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(m, x, MPFR_RNDN);
    mpfr_add_d(m, m, std::nextafter(x, 2.0), MPFR_RNDN);
    mpfr_div_ui(m, m, 2, MPFR_RNDN);
    mpfr_const_pi(pi, MPFR_RNDN);
    mpfr_mul_ui(d, m, 180, MPFR_RNDN);
    mpfr_div(d, d, pi, MPFR_RNDN);
    char* text = nullptr;
    mpfr_asprintf(&text, "%.460Rf", d);
    double radians = 0;
    EXPECT_EQ(DegreesToRadians(text, radians), DecimalStatus::Undecided) << x;
    // A unit of its last decimal away, still undecided; cut to 60 decimals,
    // decided, as MPFR rounds it.
    std::string above(text);
    above.back() = static_cast<char>(above.back() == '9' ? '8' : above.back() + 1);
    EXPECT_EQ(DegreesToRadians(above.c_str(), radians), DecimalStatus::Undecided) << x;
    std::string coarse(text, std::string(text).find('.') + 60);
    ASSERT_EQ(DegreesToRadians(coarse.c_str(), radians), DecimalStatus::Ok) << x;
    EXPECT_EQ(std::bit_cast<uint64_t>(radians), std::bit_cast<uint64_t>(MpfrRadians(coarse))) << x;
    mpfr_free_str(text);
    mpfr_clears(m, pi, d, static_cast<mpfr_ptr>(nullptr));
  }
}

// Tiny angles: their radians are tiny doubles, denormals, or zeros of the
// angle's sign, as MPFR rounds them; exponents far below any double's, and
// texts as long as the longest argument a command receives (131,071
// characters), are read without harm (the sanitizers run this too).
TEST(DegreesToRadians, TinyAnglesAsMpfr) {
  std::vector<std::string> texts;
  for (int e = -300; e >= -345; --e) {
    for (const char* digits : {"1", "-7.5", "3", "2.8", "9.99999"}) texts.push_back(std::string(digits) + "e" + std::to_string(e));
  }
  // 131,071 characters: all of them digits, the value within range, and
  // far below it.
  std::mt19937_64 random(131071);
  std::string digits;
  for (int k = 0; k < 131064; ++k) digits += static_cast<char>('0' + (k == 0 ? 1 + random() % 9 : random() % 10));
  texts.push_back(digits + "e-131094");  // about 1e-31 degrees
  texts.push_back(digits + "e-130764");  // about 1e299 degrees
  texts.push_back("0." + std::string(300, '0') + digits.substr(0, 2000));
  for (const std::string& text : texts) {
    double radians = 1;
    ASSERT_EQ(DegreesToRadians(text.c_str(), radians), DecimalStatus::Ok) << text.substr(0, 40);
    EXPECT_EQ(std::bit_cast<uint64_t>(radians), std::bit_cast<uint64_t>(MpfrRadians(text))) << text.substr(0, 40);
  }
  const std::string longest = "0." + std::string(131067, '0') + "1";
  for (const std::string& text : {std::string("1e-19272"), std::string("-1e-19273"), std::string("1e-20000"),
                                   std::string("1e-999999999"), std::string("-1e-99999999999999"),
                                   "0." + std::string(19271, '0') + "1", longest, "-" + digits + "e-999999999"}) {
    double radians = 1;
    ASSERT_EQ(DegreesToRadians(text.c_str(), radians), DecimalStatus::Ok) << text.substr(0, 40);
    EXPECT_EQ(std::bit_cast<uint64_t>(radians), std::bit_cast<uint64_t>(text[0] == '-' ? -0.0 : 0.0))
        << text.substr(0, 40);
  }
}

}  // namespace
