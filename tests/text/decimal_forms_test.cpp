// The exact readings of a decimal that no rounding may decide: a value
// against a whole bound (a latitude against the poles) and a value as a
// whole number (the hours, written in any form the numbers take), each
// against the value worked out by hand; and a user's text quoted for a
// message.
#include <gtest/gtest.h>

#include <string>

#include "text/decimal_to_binary.h"
#include "text/quoted_text.h"

namespace {

// The order is that of the value without its sign against the bound: "-90" against 90 gives 0, and
// "-90.0000000000000000000000001" gives 1.
TEST(CompareMagnitude, AgainstTheBoundExactly) {
  const std::string beyond = "90." + std::string(13000, '0') + "1";  // its 1 past the held digits
  const struct {
    std::string text;
    uint32_t bound;
    int order;
  } cases[] = {
      {"90", 90, 0},
      {"-90", 90, 0},
      {"9e1", 90, 0},
      {"900e-1", 90, 0},
      {"0.9E+2", 90, 0},
      {"90.000", 90, 0},
      {"90.000000000000001", 90, 1},
      {"90.0000000000000028", 90, 1},
      {"-90.0000000000000000000000001", 90, 1},
      {beyond, 90, 1},
      {"89.99999999999999999999999", 90, -1},
      {"91", 90, 1},
      {"100", 90, 1},
      {"9", 90, -1},
      {"0", 90, -1},
      {"1e-999999999", 90, -1},
      {"1e999999999", 90, 1},
      {"-0", 0, 0},
      {"0.0001", 0, 1},
  };
  for (const auto& c : cases) {
    // 2 is not an order any case expects, so a call that returned Ok without setting the result
    // would fail here.
    int order = 2;
    ASSERT_EQ(CompareMagnitude(c.text.c_str(), c.bound, order), DecimalStatus::Ok) << c.text.substr(0, 40);
    EXPECT_EQ(order, c.order) << c.text.substr(0, 40) << " against " << c.bound;
  }
  int order = 0;
  // A decimal comma is refused rather than read as 90, and an empty text is not taken for zero.
  // Only the status is checked for these.
  EXPECT_EQ(CompareMagnitude("90,0", 90, order), DecimalStatus::NotANumber);
  EXPECT_EQ(CompareMagnitude("", 90, order), DecimalStatus::NotANumber);
}

TEST(DecimalToWhole, AnyFormOfAWholeNumber) {
  const struct {
    std::string text;
    DecimalStatus status;
    // For a status other than Ok the 0 is just a filler and is not compared.
    int64_t value;
  } cases[] = {
      {"26300", DecimalStatus::Ok, 26300},
      {"+26300", DecimalStatus::Ok, 26300},
      {"2.63e4", DecimalStatus::Ok, 26300},
      {"263E+2", DecimalStatus::Ok, 26300},
      {"26300.000", DecimalStatus::Ok, 26300},
      {"08766", DecimalStatus::Ok, 8766},
      {"-1", DecimalStatus::Ok, -1},
      {"-0", DecimalStatus::Ok, 0},
      {"2147483647", DecimalStatus::Ok, 2147483647},
      {"999999999999999999", DecimalStatus::Ok, 999999999999999999},
      {"1e18", DecimalStatus::OutOfRange, 0},
      {"1e999999999", DecimalStatus::OutOfRange, 0},
      {"1.5", DecimalStatus::NotWhole, 0},
      {"1e-1", DecimalStatus::NotWhole, 0},
      {"1e-999999999", DecimalStatus::NotWhole, 0},
      {"2147483647.0000000000000000000001", DecimalStatus::NotWhole, 0},
      {"100." + std::string(13000, '0') + "1", DecimalStatus::NotWhole, 0},
      {"0x10", DecimalStatus::NotANumber, 0},
      {"", DecimalStatus::NotANumber, 0},
      {"1e", DecimalStatus::NotANumber, 0},
  };
  for (const auto& c : cases) {
    // No case expects -7, so an Ok that left the value unwritten would show, even for "-0", which
    // expects 0.
    int64_t value = -7;
    EXPECT_EQ(DecimalToWhole(c.text.c_str(), value), c.status) << c.text.substr(0, 40);
    if (c.status == DecimalStatus::Ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(DecimalToDouble, OnlyTheGivenLength) {
  double value = 0;
  const char text[] = "1.5rad";
  // Three characters give "1.5"; a fourth takes in the r and spoils the number. A length of 0 is
  // refused like an empty text.
  ASSERT_EQ(DecimalToDouble(text, 3, value), DecimalStatus::Ok);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(DecimalToDouble(text, 4, value), DecimalStatus::NotANumber);
  EXPECT_EQ(DecimalToDouble(text, 0, value), DecimalStatus::NotANumber);
  // The exponent's digits end at the length too.
  ASSERT_EQ(DecimalToDouble("2e10x", 3, value), DecimalStatus::Ok);
  // Only "2e1" is read; going on to the next digit would give 2e10.
  EXPECT_EQ(value, 20.0);
}

// Up to 31 characters are shown whole. From 32 on, the first 20 and the last 8 are kept around
// "...", and the full length follows the closing quote. Bytes outside printable ASCII are escaped
// one by one, so the two-byte degree sign becomes \xc2\xb0.
TEST(QuoteText, OneLineEveryByteVisible) {
  const struct {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"40.7", "\"40.7\""},
      {"", "\"\""},
      {" 40", "\" 40\""},
      {"1\n2", "\"1\\n2\""},
      {"1\r\t2", "\"1\\r\\t2\""},
      {"\x1b[31mred", "\"\\x1b[31mred\""},
      {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
      {"40\xc2\xb0", "\"40\\xc2\\xb0\""},
      {"\x7f", "\"\\x7f\""},
      {std::string(31, '7'), "\"7777777777777777777777777777777\""},
      {std::string(32, '7'), "\"77777777777777777777...77777777\" (32 characters)"},
  };
  for (const auto& c : cases) {
    char quoted[kQuotedTextCapacity];
    QuoteText(c.text.c_str(), quoted);
    EXPECT_STREQ(quoted, c.quoted);
  }
  // The longest: every kept byte escaped, and a length of many digits.
  const std::string controls(131071, '\x01');
  // The buffer must hold 2 quotes, 28 kept bytes at 4 characters each, 3 dots, the 20 characters
  // of " (131071 characters)" and the ending null: 2 + 112 + 3 + 20 + 1 = 138. Escaping more
  // widely or keeping more bytes raises that figure.
  char quoted[kQuotedTextCapacity];
  QuoteText(controls.c_str(), quoted);
  std::string expected = "\"";
  for (int i = 0; i < 20; ++i) expected += "\\x01";
  expected += "...";
  for (int i = 0; i < 8; ++i) expected += "\\x01";
  EXPECT_EQ(std::string(quoted), expected + "\" (131071 characters)");
}

}  // namespace
