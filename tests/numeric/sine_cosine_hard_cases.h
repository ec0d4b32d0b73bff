// Arguments whose sine or cosine lies very close to a midpoint between two
// 64-bit values, printed by tools/sine_cosine_hard_cases.cpp (MPFR at 400
// bits; the distances are its, in units in the last place; 3 minutes on
// the development machine): its families are described there. Each is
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
    {0x800055551C720874u, 0x3FE7, true},  // sin near 2^-e, solved: sin, -1.13e-17 ulp from a midpoint
    {0x8000155551C725F7u, 0x3FE8, true},  // sin near 2^-e, solved: sin, 1.18e-15 ulp from a midpoint
    {0x80000555551C93EDu, 0x3FE9, true},  // sin near 2^-e, solved: sin, 6.02e-15 ulp from a midpoint
    {0x8000015555524FA5u, 0x3FEA, true},  // sin near 2^-e, solved: sin, 6.39e-15 ulp from a midpoint
    {0x80000255554C93EAu, 0x3FEB, true},  // sin near 2^-e, solved: sin, -1.4e-13 ulp from a midpoint
    {0x800001955558DA50u, 0x3FEC, true},  // sin near 2^-e, solved: sin, 1.17e-13 ulp from a midpoint
    {0x8489A6D334727DC0u, 0x3FF9, true},  // random, table region: sin, -2.48e-08 ulp from a midpoint
    {0xF2276B5ED831889Fu, 0x3FFC, true},  // random, table region: sin, -2.25e-08 ulp from a midpoint
    {0x8EEB483A6D708010u, 0x3FFC, true},  // random, table region: sin, 1.85e-08 ulp from a midpoint
};
