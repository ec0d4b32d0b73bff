// The x87's rules for NaN operands: which NaN an operation returns, and when
// a NaN operand is an invalid operation.
#include "numeric/software/internal.h"

namespace numeric::software {

Extended PropagateNaN(Extended a, Extended b, Flags& flags) {
  const bool aNaN = Unpack(a).kind == Kind::NaN;
  const bool bNaN = Unpack(b).kind == Kind::NaN;
  const bool aSignalling = aNaN && IsSignallingNaN(a);
  const bool bSignalling = bNaN && IsSignallingNaN(b);
  if (aSignalling || bSignalling) flags.bits |= kFlagInvalid;
  // One NaN: that one. A quiet and a signalling NaN: the quiet one. Two of
  // a kind: the larger significand, on a tie the positive one.
  Extended chosen = aNaN ? a : b;
  if (aNaN && bNaN) {
    if (aSignalling != bSignalling) {
      chosen = aSignalling ? b : a;
    } else if (b.significand > a.significand ||
               (b.significand == a.significand && IsNegative(a))) {
      chosen = b;
    }
  }
  chosen.significand |= kQuietBit | kIntegerBit;
  return chosen;
}

}  // namespace numeric::software
