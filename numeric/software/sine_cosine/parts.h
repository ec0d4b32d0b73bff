// What the software sine and cosine share: the reduced argument, a result
// in fixed point with its error bound, the rounding test, and the
// evaluations of the three paths (sine_cosine.cpp holds the
// reduction and the choice between them).
//
// A path evaluates sin r or cos r of the reduced argument r, 0 <= r <= pi66/4
// (so sin r >= 0 and cos r >= 0.7), as value * 2^scale with |error| <
// bound * 2^scale, bound in units of value's last bit. The rounding test
// then decides whether every number within the bound rounds to the same
// 64-bit value; only then is the value rounded and returned.
#pragma once

#include <cstdint>

#include "numeric/software/internal.h"
#include "numeric/software/wide_integer.h"

namespace numeric::software::sine_cosine {

using wide::U128;

// |r| = magnitude * 2^exponent with magnitude normalised (bit 127 set)
// unless r is 0; r = (X - n * P) * 2^-65 exactly (see the reduction).
// fixed is |r| in Q128 (value = integer * 2^-128), truncated: exact but for
// arguments so small that they are their own rest.
struct Reduced {
  bool negative;
  bool zero;
  U128 magnitude;
  int exponent;
  int quadrant;  // n mod 4
  U128 fixed;
};

// value * 2^scale, value > 0, with |error| < bound * 2^scale. below holds
// bits of the approximation beneath value's last bit (0 where there are
// none): they refine it, but the bound counts in value's units.
struct FixedResult {
  U128 value;
  U128 below;
  int scale;
  uint64_t bound;
};

// When every number within the bound of the result rounds to the same
// 64-bit value: true, and that value with the sign in out. Rounding to
// nearest changes its answer only at the midpoints between two 64-bit
// values; so the test is that the bits after the 64-bit significand lie
// further than the bound from one half. (A result just above a power of
// two whose exact value lies just below it rounds to that power either way
// while the bound stays below a quarter of the smaller unit there, which
// every path's bound does by far.)
bool RoundIfCertain(const FixedResult& result, bool negative, Extended& out);

// The evaluations of sin r (sine true) or cos r, r not zero: fast
// (fast_path.h, inline) and accurate (accurate_path.cpp). The
// wide one (wide_path.cpp), at limbs * 64 bits (4 or 8), makes its
// own rounding test: it puts its rounded result with the sign in out, and
// returns whether the test passed.
FixedResult AccurateSineOrCosine(const Reduced& r, bool sine);
bool WideSineOrCosine(const Reduced& r, bool sine, int limbs, bool negative, Extended& out);

// 1 in the Q127 fixed point: value = integer * 2^-127.
inline constexpr U128 kQ127One = {uint64_t{1} << 63, 0};

// For the tests: how many evaluations each path has settled on this
// thread since the last reset, and how many the widest path returned
// without its test passing.
struct PathCounts {
  uint64_t fast;
  uint64_t accurate;
  uint64_t wide256;
  uint64_t wide512;
  uint64_t undecided;
};
PathCounts& SineCosinePathCounts();

}  // namespace numeric::software::sine_cosine
