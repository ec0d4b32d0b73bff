// A record of measurements as text: the forms it takes (either separator,
// a header, comments, blank lines, CR LF, blanks around fields, any
// number form of a whole hour) and each refusal with its line and reason.
#include "parameters/measurement_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Outcome of one read; line and reason are compared only for refused texts, hours and temperatures
// only for taken ones.
struct Read {
  bool taken;
  std::vector<int32_t> hours;
  std::vector<double> temperatures;
  int32_t line;
  std::string reason;
};

// Allocates both arrays from the capacity computed for the text, then reads into them, so no test
// states a size itself. The reason buffer becomes a std::string whatever the outcome, so it has to
// be terminated on success as well.
Read ReadText(const std::string& text) {
  const int32_t capacity = MeasurementCapacity(text.data(), text.size());
  std::vector<int32_t> hours(static_cast<size_t>(capacity));
  std::vector<double> temperatures(static_cast<size_t>(capacity));
  int32_t count = 0, line = 0;
  char reason[kMeasurementReasonCapacity];
  const bool taken =
      ReadMeasurementText(text.data(), text.size(), hours.data(), temperatures.data(), capacity, count, line, reason);
  // Cuts the slots the reader did not fill; the tests compare whole vectors, so leftover zeros
  // would fail them.
  hours.resize(static_cast<size_t>(count));
  temperatures.resize(static_cast<size_t>(count));
  return Read{taken, hours, temperatures, line, reason};
}

TEST(MeasurementText, TheFormsItTakes) {
  struct Case {
    std::string text;
    std::vector<int32_t> hours;
    std::vector<double> temperatures;
  };
  // The edges: 4.8e1 is the whole number 48, 1e-400 underflows to 0.0 and is still taken,
  // 2147483647 is the largest int32_t hour, and a header alone or an empty text gives no
  // measurements.
  const Case cases[] = {
      {"0;291.4\n6;293.15\n", {0, 6}, {291.4, 293.15}},
      {"hour,temperature\r\n0,291.4\r\n# a comment\r\n\r\n 6 , 293.15 \r\n", {0, 6}, {291.4, 293.15}},
      {"hour;temperature\n4.8e1;3e2", {48}, {300.0}},
      {"", {}, {}},
      {"# only a comment\n\n", {}, {}},
      {"Hodina;Teplota\n", {}, {}},
      {"0;1e-400\n2147483647;-5\n", {0, 2147483647}, {0.0, -5.0}},
      {"\t7\t;\t0.1\t", {7}, {0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = ReadText(c.text);
    EXPECT_TRUE(read.taken) << read.reason;
    EXPECT_EQ(read.hours, c.hours);
    EXPECT_EQ(read.temperatures, c.temperatures);
  }
}

TEST(MeasurementText, EachRefusalHasItsLineAndReason) {
  struct Case {
    std::string text;
    int32_t line;
    std::string reason;
  };
  const Case cases[] = {
      {"0;1\n-1;2\n", 2, "the hour \"-1\": below 0"},
      {"0;1\n2.5;2\n", 2, "the hour \"2.5\": not a whole number"},
      {"2147483648;1\n", 1, "the hour \"2147483648\": beyond 2147483647"},
      {"1;1\n1;2\n", 2, "the hour \"1\": given twice"},
      {"5;1\n\n# x\n4;2\n", 4, "the hour \"4\": before the hour of the measurement above it"},
      {"0;1\nx;2\n", 2, "the hour \"x\": not a number"},
      {"h;t\nh;t\n", 2, "the hour \"h\": not a number"},
      {"0;warm\n", 1, "the temperature \"warm\": not a number"},
      {"0;1e400\n", 1, "the temperature \"1e400\": not a finite number"},
      {"0;nan\n", 1, "the temperature \"nan\": not a number"},
      {"0;291,4\n", 1,
       "not two fields, an hour and a temperature, separated by \";\" or \",\" (a decimal takes a point, not a comma)"},
      {"0;1;2\n", 1, "not two fields, an hour and a temperature, separated by \";\" or \",\""},
      {"0\n", 1, "not two fields, an hour and a temperature, separated by \";\" or \",\""},
      {"0;\n", 1, "the temperature \"\": not a number"},
      {std::string("0;1\n1;2\0\n", 9), 2, "a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read read = ReadText(c.text);
    EXPECT_FALSE(read.taken);
    EXPECT_EQ(read.line, c.line);
    EXPECT_EQ(read.reason, c.reason);
  }
}

}  // namespace
