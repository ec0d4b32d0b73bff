// Division: a 64-bit quotient of the significands, then the next 64 bits of
// the quotient from the remainder, with whatever is left or-ed into the last
// bit; RoundPack rounds that once.
#include "numeric/extended_round_pack.h"
#include "numeric/software_internal.h"

namespace numeric {

namespace {

using namespace software;

Extended DivideUntrapped(Extended aBits, Extended bBits, Flags& flags) {
  const Unpacked a = Unpack(aBits);
  const Unpacked b = Unpack(bBits);
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) return PropagateNaN(aBits, bBits, flags);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinity) {
    if (b.kind == Kind::Infinity) {
      flags.bits |= kFlagInvalid;  // inf / inf
      return kIndefinite;
    }
    return Infinity(negative);
  }
  if (b.kind == Kind::Infinity) return Zero(negative);
  if (b.kind == Kind::Zero) {
    if (a.kind == Kind::Zero) {
      flags.bits |= kFlagInvalid;  // 0 / 0
      return kIndefinite;
    }
    flags.bits |= kFlagZeroDivide;
    return Infinity(negative);
  }
  if (a.kind == Kind::Zero) return Zero(negative);

  // With both significands in [2^63, 2^64): if a's is the smaller, the
  // quotient a * 2^64 / b lies in [2^63, 2^64); otherwise halve the dividend
  // first (keeping its last bit as the dividend's low half) so that it does.
  int exponent = a.exponent - b.exponent + kBias;
  wide::U128 dividend{a.significand, 0};
  if (a.significand >= b.significand) {
    dividend = wide::ShiftRight(dividend, 1);  // exact: 128 bits hold it
    ++exponent;
  }
  // dividend.hi < b.significand, so each quotient fits 64 bits, and the
  // first has its top bit set: a normalised significand.
  const wide::Division64 first = wide::Divide(dividend, b.significand);
  const wide::Division64 second = wide::Divide(wide::U128{first.remainder, 0}, b.significand);
  const uint64_t extra = second.quotient | (second.remainder != 0 ? 1u : 0u);
  return RoundPack(negative, exponent - 1, first.quotient, extra, flags);
}

// Every other case, apart so that the common one needs no stack frame.
SUNHEAT_NOINLINE Extended DivideGeneral(Extended a, Extended b, uint64_t callerAddress) {
  Flags flags;
  const Extended result = DivideUntrapped(a, b, flags);
  return Finish(result, flags, callerAddress);
}

}  // namespace

SUNHEAT_NOINLINE Extended Divide(Extended a, Extended b) {
  // Two normal operands whose quotient is normal, the run's every case:
  // DivideUntrapped's steps and RoundPack's without their special cases.
  const int aExponent = a.signExponent & 0x7FFF;
  const int bExponent = b.signExponent & 0x7FFF;
  if (aExponent != 0 && aExponent != kMaxExponent && bExponent != 0 && bExponent != kMaxExponent &&
      (a.significand & b.significand & kIntegerBit) != 0) {
    int exponent = aExponent - bExponent + kBias;
    wide::U128 dividend{a.significand, 0};
    if (a.significand >= b.significand) {
      dividend = wide::ShiftRight(dividend, 1);
      ++exponent;
    }
    --exponent;
    if (exponent >= 1 && exponent < kMaxExponent - 1) {
      const wide::Division64 first = wide::Divide(dividend, b.significand);
      const wide::Division64 second = wide::Divide(wide::U128{first.remainder, 0}, b.significand);
      const uint64_t extra = second.quotient | (second.remainder != 0 ? 1u : 0u);
      constexpr uint64_t kHalf = uint64_t{1} << 63;
      uint64_t significand = first.quotient;
      if (extra > kHalf || (extra == kHalf && (significand & 1) != 0)) {
        if (++significand == 0) {
          significand = kIntegerBit;
          ++exponent;
        }
      }
      const auto sign = static_cast<uint16_t>((a.signExponent ^ b.signExponent) & 0x8000);
      return Extended{significand, static_cast<uint16_t>(sign | exponent)};
    }
  }
  return DivideGeneral(a, b, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace numeric
