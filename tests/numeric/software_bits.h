// The software backend's 80-bit values as this test host's x87 long double,
// and back: the same bits in the same layout, for comparing the two.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "numeric/software/software_extended.h"

inline long double ToX87(numeric::Extended e) {
  long double value = 0;
  std::memcpy(&value, &e.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &e.signExponent, 2);
  return value;
}

inline numeric::Extended FromX87(long double value) {
  numeric::Extended e;
  std::memcpy(&e.significand, &value, 8);
  std::memcpy(&e.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return e;
}

inline bool SameBits(numeric::Extended a, numeric::Extended b) {
  return a.significand == b.significand && a.signExponent == b.signExponent;
}

// "SSSS:SIGNIFICAND" in hexadecimal.
inline std::string Show(numeric::Extended e) {
  char text[48];
  std::snprintf(text, sizeof text, "%04X:%016llX", e.signExponent, static_cast<unsigned long long>(e.significand));
  return text;
}
