// Multiplication: the exact 128-bit product of the significands, rounded
// once by RoundPack.
#include "numeric/extended_round_pack.h"
#include "numeric/software_internal.h"

namespace numeric {

namespace {

using namespace software;

Extended MultiplyUntrapped(Extended aBits, Extended bBits, Flags& flags) {
  const Unpacked a = Unpack(aBits);
  const Unpacked b = Unpack(bBits);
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

// Every other case, apart so that the common one needs no stack frame.
SUNHEAT_NOINLINE Extended MultiplyGeneral(Extended a, Extended b, uint64_t callerAddress) {
  Flags flags;
  const Extended result = MultiplyUntrapped(a, b, flags);
  return Finish(result, flags, callerAddress);
}

}  // namespace

SUNHEAT_NOINLINE Extended Multiply(Extended a, Extended b) {
  // Two normal operands whose product is normal, the run's every case:
  // the same steps as MultiplyUntrapped and RoundPack, without their
  // special cases (the general path below has them all).
  const int aExponent = a.signExponent & 0x7FFF;
  const int bExponent = b.signExponent & 0x7FFF;
  if (aExponent != 0 && aExponent != kMaxExponent && bExponent != 0 && bExponent != kMaxExponent &&
      (a.significand & b.significand & kIntegerBit) != 0) {
    wide::U128 product = wide::Multiply64(a.significand, b.significand);
    int exponent = aExponent + bExponent - kBias + 1;
    if ((product.hi & kIntegerBit) == 0) {
      product = wide::ShiftLeft(product, 1);
      --exponent;
    }
    if (exponent >= 1 && exponent < kMaxExponent - 1) {
      constexpr uint64_t kHalf = uint64_t{1} << 63;
      uint64_t significand = product.hi;
      if (product.lo > kHalf || (product.lo == kHalf && (significand & 1) != 0)) {
        if (++significand == 0) {
          significand = kIntegerBit;
          ++exponent;
        }
      }
      const auto sign = static_cast<uint16_t>((a.signExponent ^ b.signExponent) & 0x8000);
      return Extended{significand, static_cast<uint16_t>(sign | exponent)};
    }
  }
  return MultiplyGeneral(a, b, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace numeric
