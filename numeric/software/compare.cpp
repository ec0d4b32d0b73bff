// Comparisons: by sign, then exponent, then significand, with +0 equal to
// -0 and a NaN unordered. A NaN operand is an invalid operation as FUCOMI
// (Equal: a signalling one only) and FCOMI (the others: any) make it; an
// unsupported encoding is unordered and invalid for both.
#include "numeric/software/internal.h"

namespace numeric {

namespace {

using namespace software;

enum class Order : uint8_t { Less, Equal, Greater, Unordered };

Order Compare(Extended aBits, Extended bBits) {
  const Unpacked a = Unpack(aBits);
  const Unpacked b = Unpack(bBits);
  if (EitherUnsupported(a, b) || a.kind == Kind::NaN || b.kind == Kind::NaN) return Order::Unordered;
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) return Order::Equal;
  if (a.negative != b.negative) return a.negative ? Order::Less : Order::Greater;
  // Same sign: compare magnitudes, zeros and infinities included.
  auto rank = [](const Unpacked& v) {
    struct Rank {
      int kind;  // zero 0, finite 1, infinity 2
      int exponent;
      uint64_t significand;
    };
    return Rank{v.kind == Kind::Zero ? 0 : v.kind == Kind::Finite ? 1 : 2, v.exponent, v.significand};
  };
  const auto ra = rank(a);
  const auto rb = rank(b);
  int magnitude = 0;
  if (ra.kind != rb.kind) {
    magnitude = ra.kind < rb.kind ? -1 : 1;
  } else if (ra.kind == 1 && ra.exponent != rb.exponent) {
    magnitude = ra.exponent < rb.exponent ? -1 : 1;
  } else if (ra.kind == 1 && ra.significand != rb.significand) {
    magnitude = ra.significand < rb.significand ? -1 : 1;
  }
  if (magnitude == 0) return Order::Equal;
  if (a.negative) magnitude = -magnitude;
  return magnitude < 0 ? Order::Less : Order::Greater;
}

// An unordered comparison's flags: invalid for an unsupported encoding or
// a signalling NaN, and for a quiet NaN too when the comparison is an
// ordered one.
void FlagUnordered(Extended aBits, Extended bBits, bool ordered, uint64_t callerAddress) {
  const Unpacked a = Unpack(aBits);
  const Unpacked b = Unpack(bBits);
  const bool signalling = (a.kind == Kind::NaN && IsSignallingNaN(aBits)) ||
                          (b.kind == Kind::NaN && IsSignallingNaN(bBits));
  if (!ordered && !signalling && !EitherUnsupported(a, b)) return;
  Flags flags;
  flags.bits |= kFlagInvalid;
  FinishFlags(flags, callerAddress);
}

}  // namespace

SUNHEAT_NOINLINE bool Equal(Extended a, Extended b) {
  const Order order = Compare(a, b);
  if (order == Order::Unordered) FlagUnordered(a, b, false, SUNHEAT_CALLER_ADDRESS());
  return order == Order::Equal;
}

SUNHEAT_NOINLINE bool Less(Extended a, Extended b) {
  const Order order = Compare(a, b);
  if (order == Order::Unordered) FlagUnordered(a, b, true, SUNHEAT_CALLER_ADDRESS());
  return order == Order::Less;
}

SUNHEAT_NOINLINE bool LessOrEqual(Extended a, Extended b) {
  const Order order = Compare(a, b);
  if (order == Order::Unordered) FlagUnordered(a, b, true, SUNHEAT_CALLER_ADDRESS());
  return order == Order::Less || order == Order::Equal;
}

}  // namespace numeric
