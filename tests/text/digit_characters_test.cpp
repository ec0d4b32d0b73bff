// The sixteen-digit conversion, both ways it is made, against a reference
// that takes one digit at a time with % and /.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/digit_characters.h"

namespace {

std::string Reference(uint32_t first, uint32_t second) {
  std::string text(16, '?');
  for (int i = 7; i >= 0; --i) {
    text[static_cast<size_t>(i)] = static_cast<char>('0' + first % 10);
    text[static_cast<size_t>(8 + i)] = static_cast<char>('0' + second % 10);
    first /= 10;
    second /= 10;
  }
  return text;
}

using Conversion = void (*)(uint32_t, uint32_t, char*);

struct Way {
  const char* name;
  Conversion convert;
};

const Way kWays[] = {
    {"portable", digit_characters::SixteenDigitCharactersPortable},
#if defined(__SSE2__)
    {"sse2", digit_characters::SixteenDigitCharactersSse2},
#endif
};

// Every four-digit value in each of the four lanes of four digits (which
// covers every value of the two- and one-digit lanes under them), the ends
// of the range, and random pairs.
std::vector<std::pair<uint32_t, uint32_t>> Cases() {
  std::vector<std::pair<uint32_t, uint32_t>> cases;
  for (uint32_t n = 0; n < 10000; ++n) {
    cases.emplace_back(n * 10000 + (9999 - n), (n * 7919 % 10000) * 10000 + n);
  }
  cases.emplace_back(0, 0);
  cases.emplace_back(99999999, 99999999);
  cases.emplace_back(10000000, 1);
  std::mt19937 random(16);
  for (int i = 0; i < 1000000; ++i) cases.emplace_back(random() % 100000000, random() % 100000000);
  return cases;
}

TEST(DigitCharacters, BothWaysMatchTheReference) {
  const auto cases = Cases();
  for (const Way& way : kWays) {
    int failures = 0;
    for (const auto& [first, second] : cases) {
      char out[17] = {};
      way.convert(first, second, out);
      const std::string expected = Reference(first, second);
      if (std::string(out, 16) != expected && ++failures <= 5) {
        ADD_FAILURE() << way.name << ": " << first << ", " << second << " gave " << std::string(out, 16);
      }
    }
    EXPECT_EQ(failures, 0) << way.name;
  }
}

TEST(DigitCharacters, WritesExactlySixteenBytes) {
  for (const Way& way : kWays) {
    char out[20];
    std::fill(std::begin(out), std::end(out), '#');
    way.convert(1234567, 89, out + 2);
    EXPECT_EQ(std::string(out, 20), "##0123456700000089##") << way.name;
  }
}

}  // namespace
