// Addition and subtraction: align the smaller operand to the larger in 128
// bits (what falls off the end or-ed into a sticky bit), add or subtract the
// magnitudes exactly, and hand the 128-bit result to RoundPack.
#include "numeric/extended_round_pack.h"
#include "numeric/software_internal.h"

namespace numeric {

namespace {

using namespace software;

// a + b for operands whose signs may differ; flipB negates b first.
Extended AddSigned(Extended aBits, Extended bBits, bool flipB, Flags& flags) {
  const Unpacked a = Unpack(aBits);
  Unpacked b = Unpack(bBits);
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

// Two normal operands whose sum is normal and not zero, the run's every
// case: AddSigned's steps and RoundPack's without their special cases.
// False, with nothing done, for anything else.
inline bool AddNormal(Extended a, Extended b, bool flipB, Extended& out) {
  const int aExponent = a.signExponent & 0x7FFF;
  const int bExponent = b.signExponent & 0x7FFF;
  if (aExponent == 0 || aExponent == kMaxExponent || bExponent == 0 || bExponent == kMaxExponent ||
      (a.significand & b.significand & kIntegerBit) == 0) {
    return false;
  }
  const bool aNegative = (a.signExponent & 0x8000) != 0;
  const bool bNegative = ((b.signExponent & 0x8000) != 0) != flipB;
  // The larger magnitude first.
  const bool swap = bExponent > aExponent || (bExponent == aExponent && b.significand > a.significand);
  const uint64_t largeSignificand = swap ? b.significand : a.significand;
  const uint64_t smallSignificand = swap ? a.significand : b.significand;
  int exponent = swap ? bExponent : aExponent;
  const int distance = swap ? bExponent - aExponent : aExponent - bExponent;
  const bool negative = swap ? bNegative : aNegative;
  const wide::U128 largeValue{largeSignificand, 0};
  const wide::U128 smallValue = wide::ShiftRightJam(wide::U128{smallSignificand, 0}, distance);
  wide::U128 result;
  if (aNegative == bNegative) {
    result = wide::Add(largeValue, smallValue);
    if (result < largeValue) {
      result = wide::ShiftRightJam(result, 1);
      result.hi |= kIntegerBit;
      ++exponent;
    }
  } else {
    result = wide::Subtract(largeValue, smallValue);
    if (wide::IsZero(result)) return false;
    const int shift = wide::LeadingZeros(result);
    result = wide::ShiftLeft(result, shift);
    exponent -= shift;
  }
  if (exponent < 1 || exponent >= kMaxExponent - 1) return false;
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  uint64_t significand = result.hi;
  if (result.lo > kHalf || (result.lo == kHalf && (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  out = Extended{significand, static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent)};
  return true;
}

// Every other case, apart so that the common one needs no stack frame.
SUNHEAT_NOINLINE Extended AddGeneral(Extended a, Extended b, bool flipB, uint64_t callerAddress) {
  Flags flags;
  const Extended result = AddSigned(a, b, flipB, flags);
  return Finish(result, flags, callerAddress);
}

}  // namespace

SUNHEAT_NOINLINE Extended Add(Extended a, Extended b) {
  Extended sum;
  if (AddNormal(a, b, false, sum)) return sum;
  return AddGeneral(a, b, false, SUNHEAT_CALLER_ADDRESS());
}

SUNHEAT_NOINLINE Extended Subtract(Extended a, Extended b) {
  Extended difference;
  if (AddNormal(a, b, true, difference)) return difference;
  return AddGeneral(a, b, true, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace numeric
