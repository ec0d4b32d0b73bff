// RoundPack: the general rounding of the software backend's results, the
// special cases included (denormals, overflow). Every general operation
// computes its exact result, or that result with every bit below the 128th
// or-ed into the last one, and hands it here; the decision to round up is
// RoundsUp's (numeric/software/extended_record.h), as in every other rounding.
#pragma once

#include <cstdint>

#include "numeric/software/extended_record.h"
#include "numeric/software/internal.h"
#include "numeric/software/wide_integer.h"

namespace numeric::software {

// Rounds sign * (significand + extra / 2^64) * 2^(exponent - bias - 63) to
// 64 bits, nearest with ties to even, and packs it: a denormal when the
// exponent is 1 or below, an overflow (flag, infinity) when it is too large.
// significand must be normalised (bit 63 set) unless it is zero; extra holds
// the bits below it, bit 0 or-ed with everything further down.
// Inline, so that every operation has the rounding in its own body.
inline Extended RoundPack(bool negative, int exponent, uint64_t significand, uint64_t extra, Flags& flags) {
  if (significand == 0 && extra == 0) return Zero(negative);
  if (exponent < 1) {
    // Tiny: the result is a denormal, rounded at the position a denormal's
    // last bit has. Underflow is masked, so nothing is flagged that matters.
    const wide::U128 shifted = wide::ShiftRightJam(wide::U128{significand, extra}, 1 - exponent);
    significand = shifted.hi;
    extra = shifted.lo;
    exponent = 0;
  }
  if (RoundsUp(significand, extra)) {
    ++significand;
    if (significand == 0) {
      // Carried out of 64 bits: 2^64 is 2^63 with the next exponent.
      significand = kIntegerBit;
      ++exponent;
    } else if (exponent == 0 && (significand & kIntegerBit) != 0) {
      exponent = 1;  // a denormal rounded up to the smallest normal
    }
  }
  if (exponent >= kMaxExponent) {
    flags.bits |= kFlagOverflow;
    return Infinity(negative);
  }
  return Extended{significand, SignExponent(negative, exponent)};
}

}  // namespace numeric::software
