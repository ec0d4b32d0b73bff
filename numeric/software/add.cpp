// Addition and subtraction: align the smaller operand to the larger in 128
// bits (what falls off the end or-ed into a sticky bit), add or subtract the
// magnitudes exactly, and hand the 128-bit result to RoundPack.
#include "numeric/software/round_pack.h"
#include "numeric/software/internal.h"

namespace numeric {

namespace {

using namespace software;

// a + b for operands whose signs may differ; flipB negates b first.
Extended AddSigned(Extended aBits, Extended bBits, bool flipB, Flags& flags) {
  const Unpacked a = Unpack(aBits);
  Unpacked b = Unpack(bBits);
  if (EitherUnsupported(a, b)) return RefuseUnsupported(flags);
  // A NaN keeps its sign: the negation of b applies to numbers only.
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) return PropagateNaN(aBits, bBits, flags);
  if (flipB) {
    bBits = -bBits;
    b.negative = !b.negative;
  }
  if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
    if (a.kind == Kind::Infinity && b.kind == Kind::Infinity && a.negative != b.negative) {
      flags.bits |= kFlagInvalid;  // inf - inf
      return kIndefinite;
    }
    return a.kind == Kind::Infinity ? aBits : bBits;
  }
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) {
    // Round to nearest: -0 only for -0 + -0.
    return Zero(a.negative && b.negative);
  }
  if (a.kind == Kind::Zero) return RoundPack(b.negative, b.exponent, b.significand, 0, flags);
  if (b.kind == Kind::Zero) return RoundPack(a.negative, a.exponent, a.significand, 0, flags);

  // The larger magnitude first.
  const bool swap = b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand);
  const Unpacked& large = swap ? b : a;
  const Unpacked& small = swap ? a : b;
  const wide::U128 largeValue{large.significand, 0};
  const wide::U128 smallValue = wide::ShiftRightJam(wide::U128{small.significand, 0}, large.exponent - small.exponent);
  int exponent = large.exponent;

  if (large.negative == small.negative) {
    wide::U128 sum = wide::Add(largeValue, smallValue);
    if (sum < largeValue) {
      // Carried into bit 128: one place to the right, keeping the lost bit.
      sum = wide::ShiftRightJam(sum, 1);
      sum.hi |= kIntegerBit;
      ++exponent;
    }
    return RoundPack(large.negative, exponent, sum.hi, sum.lo, flags);
  }

  wide::U128 difference = wide::Subtract(largeValue, smallValue);
  // Equal magnitudes cancel to +0 under rounding to nearest.
  if (wide::IsZero(difference)) return Zero(false);
  // A sticky bit only arises for a shift of 2 or more, when at most one bit
  // cancels; so normalising never moves a sticky bit above the round bit.
  const int shift = wide::LeadingZeros(difference);
  difference = wide::ShiftLeft(difference, shift);
  exponent -= shift;
  return RoundPack(large.negative, exponent, difference.hi, difference.lo, flags);
}

}  // namespace

namespace software {

SUNHEAT_NOINLINE Extended AddGeneral(Extended a, Extended b, bool flipB) {
  Flags flags;
  const Extended result = AddSigned(a, b, flipB, flags);
  return Finish(result, flags, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace software
}  // namespace numeric
