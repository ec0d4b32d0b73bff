// Finds arguments whose sine or cosine lies close to a midpoint between two
// 64-bit values, where a correctly rounded evaluation needs more precision
// than usual. It uses MPFR alone (at 400 bits), nothing of sunheat's code,
// and prints each case as the argument's bits, the function, and how far
// the exact value lies from the midpoint, in units in the last place:
//   0x<significand>, 0x<sign and exponent>, <sine?>, // distance ...
// The cases in tests/numeric/sine_cosine_hard_cases.h were printed by it.
//
// Three families, all with no argument reduction (|x| < pi/4), so that the
// argument is the reduced one:
//  - cos x for x = 2^-32 (1 + j 2^-63): cos x = 1 - 2^-65 - j 2^-127 + ...,
//    and 1 - 2^-65 is the midpoint below 1: j units of 2^-127 away, and
//    2^-130.6 for j = 0.
//  - sin x for x near 2^-e (e = 19 .. 24): moving x by one unit in its last
//    place moves sin x by cos x units, so the position of sin x between two
//    64-bit values shifts by 1 - cos x, about x^2 / 2, at each step: the
//    step count that brings it to one half is solved for, then the best of
//    the neighbouring steps kept.
//  - sin x for random x in [2^-6, 2^-2) (a fixed seed), kept when within
//    2^-24 units of a midpoint: the table region of the fast path.
//
//   g++ -O2 -std=c++20 tools/sine_cosine_hard_cases.cpp -lmpfr -lgmp
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr int kPrecision = 400;

// The argument significand * 2^(exponent - 63), significand with bit 63 set.
void SetArgument(mpfr_t x, uint64_t significand, int exponent) {
  mpfr_set_ui(x, static_cast<unsigned long>(significand >> 32), MPFR_RNDN);
  mpfr_mul_2ui(x, x, 32, MPFR_RNDN);
  mpfr_add_ui(x, x, static_cast<unsigned long>(significand & 0xFFFFFFFFu), MPFR_RNDN);
  mpfr_mul_2si(x, x, exponent - 63, MPFR_RNDN);
}

// Signed distance of f(x) from the nearest midpoint between two 64-bit
// values, in units in the last place of f(x)'s binade.
double MidpointDistance(uint64_t significand, int exponent, bool sine) {
  mpfr_t x, y, frac;
  mpfr_inits2(kPrecision, x, y, frac, nullptr);
  SetArgument(x, significand, exponent);
  if (sine) {
    mpfr_sin(y, x, MPFR_RNDN);
  } else {
    mpfr_cos(y, x, MPFR_RNDN);
  }
  mpfr_abs(y, y, MPFR_RNDN);
  const long binade = mpfr_get_exp(y) - 1;  // 2^binade <= y < 2^(binade+1)
  mpfr_mul_2si(y, y, 63 - binade, MPFR_RNDN);  // the 64-bit significand's units
  mpfr_frac(frac, y, MPFR_RNDN);
  mpfr_sub_d(frac, frac, 0.5, MPFR_RNDN);
  const double distance = mpfr_get_d(frac, MPFR_RNDN);
  mpfr_clears(x, y, frac, nullptr);
  return distance;
}

void Print(uint64_t significand, int exponent, bool sine, const char* family) {
  const double distance = MidpointDistance(significand, exponent, sine);
  std::printf("    {0x%016llXu, 0x%04X, %s},  // %s: %s, %.3g ulp from a midpoint\n",
              static_cast<unsigned long long>(significand), 16383 + exponent, sine ? "true" : "false", family,
              sine ? "sin" : "cos", distance);
}

}  // namespace

int main() {
  // cos of 2^-32 (1 + j 2^-63).
  for (uint64_t j : {0ull, 1ull, 3ull, 7ull, 100ull, 1ull << 20, 1ull << 30}) {
    Print((uint64_t{1} << 63) + j, -32, false, "cos near 2^-32");
  }

  // sin near 2^-e: solve for the step that brings the position to one
  // half, from the slope between two samples; then again from the point
  // reached, with samples closer together, as the slope changes on the way.
  for (int e = -24; e <= -19; ++e) {
    uint64_t at = (uint64_t{1} << 63) + 0x123456789ABull;
    for (int round = 0; round < 3; ++round) {
      const int spacing = 24 - 6 * round;
      const double d0 = MidpointDistance(at, e, true);
      const double d1 = MidpointDistance(at + (uint64_t{1} << spacing), e, true);
      double change = d1 - d0;  // the position falls by about x^2/2 a step, mod 1
      change -= std::round(change);
      const double slope = change / std::ldexp(1.0, spacing);
      double steps = -d0 / slope;
      if (round == 0 && steps < 0) steps += 1.0 / std::fabs(slope);  // the next midpoint ahead
      at += static_cast<uint64_t>(static_cast<int64_t>(std::llround(steps)));
    }
    uint64_t best = at;
    double bestDistance = 1;
    for (uint64_t s = at - 64; s <= at + 64; ++s) {
      const double distance = std::fabs(MidpointDistance(s, e, true));
      if (distance < bestDistance) {
        bestDistance = distance;
        best = s;
      }
    }
    Print(best, e, true, "sin near 2^-e, solved");
  }

  // Random arguments in the fast path's table region.
  std::mt19937_64 random(20261216);
  int found = 0;
  for (long trial = 0; trial < 400000000 && found < 3; ++trial) {
    const uint64_t significand = random() | (uint64_t{1} << 63);
    const int exponent = -6 + static_cast<int>(random() % 4);  // [2^-6, 2^-2)
    if (std::fabs(MidpointDistance(significand, exponent, true)) < 0x1p-24) {
      Print(significand, exponent, true, "random, table region");
      ++found;
    }
  }
  return 0;
}
