// Division: a 64-bit quotient of the significands, then the next 64 bits of
// the quotient from the remainder, with whatever is left or-ed into the last
// bit; RoundPack rounds that once.
#include "numeric/software/round_pack.h"
#include "numeric/software/internal.h"

namespace numeric {

namespace {

using namespace software;

Extended DivideUntrapped(Extended aBits, Extended bBits, Flags& flags) {
  const Unpacked a = Unpack(aBits);
  const Unpacked b = Unpack(bBits);
  if (EitherUnsupported(a, b)) return RefuseUnsupported(flags);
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

}  // namespace

namespace software {

SUNHEAT_NOINLINE Extended DivideGeneral(Extended a, Extended b) {
  Flags flags;
  const Extended result = DivideUntrapped(a, b, flags);
  return Finish(result, flags, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace software
}  // namespace numeric
