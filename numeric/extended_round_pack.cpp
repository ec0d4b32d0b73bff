// The software backend's common ground: the environment and its flags, and
// the x87's rules for NaN operands. (RoundPack, the one place where a result
// is rounded, is inline in software_internal.h.)
#include "numeric/software_internal.h"

namespace numeric {

namespace {

bool trapsEnabled = false;
uint16_t stickyFlags = 0;

}  // namespace

void LoadRunEnvironment() { trapsEnabled = true; }
void LoadDefaultEnvironment() { trapsEnabled = false; }
void ResetArithmetic() {
  stickyFlags = 0;
  trapsEnabled = true;
}
uint16_t ExceptionFlags() { return stickyFlags; }
void ClearExceptionFlags() { stickyFlags = 0; }

namespace software {

Extended PropagateNaN(Extended a, Extended b, Flags& flags) {
  constexpr uint64_t kQuietBit = uint64_t{1} << 62;
  const bool aNaN = Unpack(a).kind == Kind::NaN;
  const bool bNaN = Unpack(b).kind == Kind::NaN;
  const bool aSignalling = aNaN && (a.significand & kQuietBit) == 0;
  const bool bSignalling = bNaN && (b.significand & kQuietBit) == 0;
  if (aSignalling || bSignalling) flags.bits |= kFlagInvalid;
  // One NaN: that one. A quiet and a signalling NaN: the quiet one. Two of
  // a kind: the larger significand, on a tie the positive one (the x87's
  // rules for NaN operands).
  Extended chosen = aNaN ? a : b;
  if (aNaN && bNaN) {
    if (aSignalling != bSignalling) {
      chosen = aSignalling ? b : a;
    } else if (b.significand > a.significand ||
               (b.significand == a.significand && (a.signExponent & 0x8000) != 0)) {
      chosen = b;
    }
  }
  chosen.significand |= kQuietBit | kIntegerBit;
  return chosen;
}

void FinishFlags(Flags flags, uint64_t callerAddress) {
  if (flags.bits == 0) return;
  stickyFlags = static_cast<uint16_t>(stickyFlags | flags.bits);
  const TrapHandler handler = CurrentTrapHandler();
  if (!trapsEnabled || handler == nullptr) return;
  // The x87 reports invalid operation before division by zero before
  // overflow when one operation raises more than one.
  if (flags.bits & kFlagInvalid) handler(ArithmeticTrap::InvalidOperation, callerAddress);
  if (flags.bits & kFlagZeroDivide) handler(ArithmeticTrap::DivisionByZero, callerAddress);
  if (flags.bits & kFlagOverflow) handler(ArithmeticTrap::Overflow, callerAddress);
}

}  // namespace software
}  // namespace numeric
