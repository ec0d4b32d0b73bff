#include "compare/field_arithmetic.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "text/decimal_to_binary.h"

bool FieldValue(const char* text, int32_t length, double& value) {
  int32_t start = 0;
  while (start < length && text[start] == ' ') ++start;
  if (start == length) return false;
  switch (DecimalToDouble(text + start, static_cast<size_t>(length - start), value)) {
    case DecimalStatus::Ok: return true;
    case DecimalStatus::OutOfRange:
      value = text[start] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      return true;
    case DecimalStatus::NotANumber:
    case DecimalStatus::Undecided:
    case DecimalStatus::NotWhole: break;
  }
  return false;
}

// Doubles in the order of their values as integers: negative values below
// 2^63, the largest magnitude lowest; positive ones from 2^63 up.
uint64_t UnitsInTheLastPlace(double a, double b) {
  constexpr uint64_t kSign = uint64_t{1} << 63;
  const auto key = [](double d) {
    const auto bits = std::bit_cast<uint64_t>(d);
    return (bits & kSign) != 0 ? kSign - (bits & ~kSign) : kSign + bits;
  };
  const uint64_t ka = key(a);
  const uint64_t kb = key(b);
  return ka > kb ? ka - kb : kb - ka;
}

int DecimalExponent(double value) {
  if (value == 0) return 0;
  // A field beyond the doubles reads as an infinity, which has no decimal
  // exponent: one that no finite double has, so that it differs.
  if (!std::isfinite(value)) return std::numeric_limits<int>::max();
  char text[40];
  std::snprintf(text, sizeof text, "%.16e", value);
  return std::atoi(std::strchr(text, 'e') + 1);
}

int AgreeingDigits(double a, double b) {
  // Zeros of either sign are one value, which every digit writes alike.
  if (a == 0 && b == 0) return 17;
  if (std::signbit(a) != std::signbit(b)) return 0;
  for (int digits = 17; digits >= 1; --digits) {
    char x[40];
    char y[40];
    std::snprintf(x, sizeof x, "%.*e", digits - 1, a);
    std::snprintf(y, sizeof y, "%.*e", digits - 1, b);
    if (std::strcmp(x, y) == 0) return digits;
  }
  return 0;
}
