// The seam's environment for a run that must not trap: in the quiet
// environment an overflow, a division by zero and an invalid operation give
// their masked results and leave their flags, the flags are each thread's
// own, and SaveEnvironment/RestoreEnvironment leave the caller's x87 control
// and status words and MXCSR as they were (read here by the instructions
// themselves, apart from the seam). Over each backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "numeric/arithmetic_trap.h"
#include "numeric/extended.h"

namespace {

using numeric::Extended;

#if (defined(__x86_64__) || defined(__i386__)) && !defined(SUNHEAT_SOFTWARE_ARITHMETIC)
struct Machine {
  uint16_t control;
  uint16_t status;
  uint32_t mxcsr;
  bool operator==(const Machine&) const = default;
};
Machine ReadMachine() {
  Machine m{};
  asm volatile("fnstcw %0" : "=m"(m.control));
  asm volatile("fnstsw %0" : "=m"(m.status));
  asm volatile("stmxcsr %0" : "=m"(m.mxcsr));
  m.status &= 0x3F;  // the flags, not the stack top or condition codes
  return m;
}
#endif

// A result kept from being moved past the reading of the flags.
Extended Settled(Extended value) {
  asm volatile("" : : "m"(value) : "memory");
  return value;
}

uint16_t RaisedBy(Extended (*operation)()) {
  numeric::ClearExceptionFlags();
  Settled(operation());
  return static_cast<uint16_t>(numeric::ExceptionFlags() &
                               (numeric::kFlagInvalid | numeric::kFlagZeroDivide | numeric::kFlagOverflow));
}

const Extended kHuge = numeric::ExtendedFromParts(0x7FFE, 0xFFFFFFFFFFFFFFFF);
const Extended kOne = numeric::Widen(1.0);
const Extended kZero = numeric::Widen(0.0);

TEST(QuietEnvironment, FaultsGiveFlagsNotTraps) {
  const numeric::SavedEnvironment saved = numeric::SaveEnvironment();
  numeric::LoadQuietEnvironment();
  EXPECT_EQ(RaisedBy([] { return kHuge * kHuge; }), numeric::kFlagOverflow);
  EXPECT_EQ(RaisedBy([] { return kOne / kZero; }), numeric::kFlagZeroDivide);
  EXPECT_EQ(RaisedBy([] { return kZero / kZero; }), numeric::kFlagInvalid);
  EXPECT_EQ(RaisedBy([] { return kOne + kOne; }), 0);
  numeric::RestoreEnvironment(saved);
}

// Over the x87 backend the environment is the processor's; the software
// backend's is its own flags (below), and a caller's hardware state is not
// the seam's to keep there.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(SUNHEAT_SOFTWARE_ARITHMETIC)
TEST(QuietEnvironment, TheCallersEnvironmentComesBack) {
  // An unusual caller: rounding up in both units, a flag already raised.
  uint16_t control = 0x0B7F;
  asm volatile("fldcw %0" : : "m"(control));
  uint32_t mxcsr = 0x5F80;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
  volatile long double big = 1e4000L;
  volatile long double product = big * big;  // overflow, masked: a flag left
  (void)product;
  const Machine before = ReadMachine();
  ASSERT_NE(before.status & 0x08, 0);
  const numeric::SavedEnvironment saved = numeric::SaveEnvironment();
  numeric::LoadQuietEnvironment();
  numeric::ClearExceptionFlags();
  Settled(kOne / kZero);
  // What a run may do to the SSE unit (its comparisons of doubles set
  // flags there): changed, to be restored.
  uint32_t changed = 0x1FBF;
  asm volatile("ldmxcsr %0" : : "m"(changed));
  numeric::RestoreEnvironment(saved);
  EXPECT_EQ(ReadMachine(), before);
  asm volatile("fninit");
  mxcsr = 0x1F80;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}
#endif

TEST(QuietEnvironment, TheCallersFlagsComeBack) {
  numeric::LoadQuietEnvironment();
  numeric::ClearExceptionFlags();
  Settled(kOne / kZero);
  const numeric::SavedEnvironment saved = numeric::SaveEnvironment();
  numeric::ClearExceptionFlags();
  Settled(kHuge * kHuge);
  numeric::RestoreEnvironment(saved);
  EXPECT_EQ(numeric::ExceptionFlags() & (numeric::kFlagZeroDivide | numeric::kFlagOverflow), numeric::kFlagZeroDivide);
  numeric::ClearExceptionFlags();
  numeric::LoadDefaultEnvironment();
}

#if defined(SUNHEAT_SOFTWARE_ARITHMETIC)
// The software backend traps by calling the handler: never in the quiet
// environment, and again once the caller's run environment is back. (This
// handler returns, which the program's never does, so that it can count.)
TEST(QuietEnvironment, TheSoftwareTrapHandlerOnlyOutsideIt) {
  static int calls = 0;
  numeric::SetTrapHandler([](numeric::ArithmeticTrap, uint64_t) { ++calls; });
  numeric::LoadRunEnvironment();
  const numeric::SavedEnvironment saved = numeric::SaveEnvironment();
  numeric::LoadQuietEnvironment();
  Settled(kOne / kZero);
  Settled(kHuge * kHuge);
  EXPECT_EQ(calls, 0);
  numeric::RestoreEnvironment(saved);
  Settled(kOne / kZero);
  EXPECT_EQ(calls, 1);
  numeric::SetTrapHandler(nullptr);
  numeric::ClearExceptionFlags();
  numeric::LoadDefaultEnvironment();
}
#endif

TEST(QuietEnvironment, FlagsAreEachThreadsOwn) {
  uint16_t other = 0xFFFF;
  numeric::LoadQuietEnvironment();
  numeric::ClearExceptionFlags();
  std::thread overflowing([&] {
    numeric::LoadQuietEnvironment();
    numeric::ClearExceptionFlags();
    Settled(kHuge * kHuge);
    other = static_cast<uint16_t>(numeric::ExceptionFlags() & numeric::kFlagOverflow);
  });
  overflowing.join();
  EXPECT_EQ(other, numeric::kFlagOverflow);
  EXPECT_EQ(numeric::ExceptionFlags() & numeric::kFlagOverflow, 0);
  numeric::LoadDefaultEnvironment();
}

}  // namespace
