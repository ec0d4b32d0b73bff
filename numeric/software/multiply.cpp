// Multiplication: the exact 128-bit product of the significands, rounded
// once by RoundPack.
#include "numeric/software/round_pack.h"
#include "numeric/software/internal.h"

namespace numeric {

namespace {

using namespace software;

Extended MultiplyUntrapped(Extended aBits, Extended bBits, Flags& flags) {
  const Unpacked a = Unpack(aBits);
  const Unpacked b = Unpack(bBits);
  if (EitherUnsupported(a, b)) return RefuseUnsupported(flags);
  if (a.kind == Kind::NaN || b.kind == Kind::NaN) return PropagateNaN(aBits, bBits, flags);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinity || b.kind == Kind::Infinity) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) {
      flags.bits |= kFlagInvalid;  // 0 * inf
      return kIndefinite;
    }
    return Infinity(negative);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return Zero(negative);
  // Both significands lie in [2^63, 2^64), so the product lies in
  // [2^126, 2^128): at most one place to normalise.
  wide::U128 product = wide::Multiply64(a.significand, b.significand);
  int exponent = a.exponent + b.exponent - kBias + 1;
  if ((product.hi & kIntegerBit) == 0) {
    product = wide::ShiftLeft(product, 1);
    --exponent;
  }
  return RoundPack(negative, exponent, product.hi, product.lo, flags);
}

}  // namespace

namespace software {

SUNHEAT_NOINLINE Extended MultiplyGeneral(Extended a, Extended b) {
  Flags flags;
  const Extended result = MultiplyUntrapped(a, b, flags);
  return Finish(result, flags, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace software
}  // namespace numeric
