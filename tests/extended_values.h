// Extended values for tests, made without the code under test: a decimal
// through the C library's correctly rounded strtold (this test host's long
// double is the x87 format whatever the backend), or a bit pattern.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "numeric/extended.h"

struct ExtendedBits {
  uint16_t signExponent;
  uint64_t significand;
};

inline ExtendedBits BitsOfNearest(const char* decimal) {
  const long double value = std::strtold(decimal, nullptr);
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return bits;
}

// The extended value nearest to a decimal.
inline numeric::Extended NearestExtended(const char* decimal) {
  const ExtendedBits bits = BitsOfNearest(decimal);
  return numeric::ExtendedFromBits(bits.signExponent, bits.significand);
}
