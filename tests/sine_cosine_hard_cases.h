// Arguments whose sine or cosine lies very close to a midpoint between two
// 64-bit values, printed by tools/sine_cosine_hard_cases.cpp (MPFR at 400
// bits; the distances are its): its families are described there. Each is
// the argument's significand and sign-and-exponent word, and whether the
// sine (true) or the cosine is meant.
#pragma once

#include <cstdint>

struct HardCase {
  uint64_t significand;
  uint16_t signExponent;
  bool sine;
};

inline constexpr HardCase kHardCases[] = {
    {0x8000000000000000u, 0x3FDF, false},  // cos near 2^-32: cos, 2.26e-21 ulp from a midpoint
    {0x8000000000000001u, 0x3FDF, false},  // cos near 2^-32: cos, -1.06e-19 ulp from a midpoint
    {0x8000000000000003u, 0x3FDF, false},  // cos near 2^-32: cos, -3.23e-19 ulp from a midpoint
    {0x8000000000000007u, 0x3FDF, false},  // cos near 2^-32: cos, -7.57e-19 ulp from a midpoint
    {0x8000000000000064u, 0x3FDF, false},  // cos near 2^-32: cos, -1.08e-17 ulp from a midpoint
    {0x8000000000100000u, 0x3FDF, false},  // cos near 2^-32: cos, -1.14e-13 ulp from a midpoint
    {0x8000000040000000u, 0x3FDF, false},  // cos near 2^-32: cos, -1.16e-10 ulp from a midpoint
};
