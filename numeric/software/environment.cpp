// The software backend's environment: whether invalid operation, division
// by zero and overflow trap (the run) or give their masked results (the
// default), the sticky flags they leave, and the trap dispatch at the end
// of every operation.
#include "numeric/software/environment.h"

#include <cfenv>

#include "numeric/arithmetic_trap.h"
#include "numeric/per_thread.h"
#include "numeric/software/software_extended.h"

namespace numeric {

namespace {

SUNHEAT_PER_THREAD bool trapsEnabled = false;
SUNHEAT_PER_THREAD uint16_t stickyFlags = 0;

}  // namespace

void LoadRunEnvironment() { trapsEnabled = true; }
// The processor's own unit too: the emulation compares doubles and makes
// double estimates, which a caller's unmasked inexact or denormal trap, or
// its denormals-are-zero mode, would otherwise reach.
void LoadQuietEnvironment() {
  trapsEnabled = false;
  std::fesetenv(FE_DFL_ENV);
}
SavedEnvironment SaveEnvironment() {
  SavedEnvironment saved{trapsEnabled, stickyFlags, {}};
  std::fegetenv(&saved.processor);
  return saved;
}
void RestoreEnvironment(const SavedEnvironment& saved) {
  trapsEnabled = saved.trapsEnabled;
  stickyFlags = saved.flags;
  std::fesetenv(&saved.processor);
}
void LoadDefaultEnvironment() { trapsEnabled = false; }
void ResetArithmetic() {
  stickyFlags = 0;
  trapsEnabled = true;
}
uint16_t ExceptionFlags() { return stickyFlags; }
void ClearExceptionFlags() { stickyFlags = 0; }

namespace software {

void FinishFlags(Flags flags, uint64_t callerAddress) {
  if (flags.bits == 0) return;
  stickyFlags = static_cast<uint16_t>(stickyFlags | flags.bits);
  const TrapHandler handler = InstalledTrapHandler();
  if (!trapsEnabled || handler == nullptr) return;
  // The x87 reports invalid operation before division by zero before
  // overflow when one operation raises more than one.
  if (flags.bits & kFlagInvalid) handler(ArithmeticTrap::InvalidOperation, callerAddress);
  if (flags.bits & kFlagZeroDivide) handler(ArithmeticTrap::DivisionByZero, callerAddress);
  if (flags.bits & kFlagOverflow) handler(ArithmeticTrap::Overflow, callerAddress);
}

}  // namespace software
}  // namespace numeric
