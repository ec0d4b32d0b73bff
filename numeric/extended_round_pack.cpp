// The software backend's common ground: unpacking, the environment and its
// flags, and RoundPack, the one place where a result is rounded.
#include "numeric/software_internal.h"

namespace numeric {

TrapHandler CurrentTrapHandler();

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

Unpacked Unpack(Extended value) {
  const bool negative = (value.signExponent & 0x8000) != 0;
  const int exponent = value.signExponent & 0x7FFF;
  uint64_t significand = value.significand;
  if (exponent == kMaxExponent) {
    // Only the integer bit: an infinity. Anything else is a NaN (pseudo
    // encodings too, which the x87 refuses as invalid operands).
    const Kind kind = significand == kIntegerBit ? Kind::Infinity : Kind::NaN;
    return Unpacked{kind, negative, exponent, significand};
  }
  if (significand == 0) return Unpacked{Kind::Zero, negative, 0, 0};
  // A denormal (or pseudo-denormal) has the exponent of 1 and no implied
  // shift; normalise it, the exponent going to 0 and below.
  int normalised = exponent == 0 ? 1 : exponent;
  const int shift = wide::LeadingZeros64(significand);
  significand <<= shift;
  normalised -= shift;
  return Unpacked{Kind::Finite, negative, normalised, significand};
}

Extended Infinity(bool negative) { return Extended{kIntegerBit, static_cast<uint16_t>(negative ? 0xFFFF : 0x7FFF)}; }

Extended Zero(bool negative) { return Extended{0, static_cast<uint16_t>(negative ? 0x8000 : 0)}; }

Extended PropagateNaN(Extended a, Extended b, Flags& flags) {
  constexpr uint64_t kQuietBit = uint64_t{1} << 62;
  const bool aNaN = Unpack(a).kind == Kind::NaN;
  const bool bNaN = Unpack(b).kind == Kind::NaN;
  if ((aNaN && (a.significand & kQuietBit) == 0) || (bNaN && (b.significand & kQuietBit) == 0)) {
    flags.bits |= kFlagInvalid;
  }
  Extended chosen = aNaN ? a : b;
  if (aNaN && bNaN) {
    const uint64_t aMagnitude = a.significand | kQuietBit;
    const uint64_t bMagnitude = b.significand | kQuietBit;
    // The larger significand; on a tie, the positive one.
    if (bMagnitude > aMagnitude || (bMagnitude == aMagnitude && (a.signExponent & 0x8000) != 0)) chosen = b;
  }
  chosen.significand |= kQuietBit | kIntegerBit;
  return chosen;
}

Extended RoundPack(bool negative, int exponent, uint64_t significand, uint64_t extra, Flags& flags) {
  const auto sign = static_cast<uint16_t>(negative ? 0x8000 : 0);
  if (significand == 0 && extra == 0) return Zero(negative);
  if (exponent < 1) {
    // Tiny: the result is a denormal, rounded at the position a denormal's
    // last bit has. Underflow is masked, so nothing is flagged that matters.
    const wide::U128 shifted = wide::ShiftRightJam(wide::U128{significand, extra}, 1 - exponent);
    significand = shifted.hi;
    extra = shifted.lo;
    exponent = 0;
  }
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  const bool roundUp = extra > kHalf || (extra == kHalf && (significand & 1) != 0);
  if (roundUp) {
    ++significand;
    if (significand == 0) {
      // Carried out of 64 bits: 2^64 is 2^63 with the next exponent.
      significand = kIntegerBit;
      ++exponent;
    } else if (exponent == 0 && (significand & kIntegerBit) != 0) {
      exponent = 1;  // a denormal rounded up to the smallest normal
    }
  }
  if (exponent >= kMaxExponent) {
    flags.bits |= kFlagOverflow;
    return Infinity(negative);
  }
  return Extended{significand, static_cast<uint16_t>(sign | exponent)};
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

Extended Finish(Extended result, Flags flags, uint64_t callerAddress) {
  FinishFlags(flags, callerAddress);
  return result;
}

}  // namespace software
}  // namespace numeric
