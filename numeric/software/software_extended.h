// The software backend of the extended-arithmetic seam: the x87 80-bit
// format and its operations in portable C++, for targets without an x87 unit
// or whose long double is another format. Included through
// numeric/extended.h only.
//
// Every operation gives the bits the x87 unit gives under the run's control
// word (64-bit significand, round to nearest with ties to even): + - * / are
// correctly rounded, and every rounding makes one decision, RoundsUp
// (numeric/software/extended_record.h). Sine and cosine reduce the argument by the
// multiple of pi/2 nearest to it, with the x87's 66-bit pi, exactly, and
// round the sine or cosine of the rest correctly to 64 bits
// (numeric/software/sine_cosine/); FSIN and FCOS differ from that in the
// last bit for about three arguments in a hundred, which no printed digit
// of the table shows.
//
// Encodings that the x87 refuses as operands (pseudo-infinities,
// pseudo-NaNs, unnormals, pseudo-zeros) are an invalid operation for every
// operation, as there.
//
// Invalid operation, division by zero and overflow call the trap handler
// (numeric/arithmetic_trap.h) in the run environment, as the x87 traps; in
// the default environment they give the x87's masked results (the
// "indefinite" NaN, infinities) and only set their flags.
#pragma once

#include <bit>
#include <cfenv>
#include <cstdint>
#include <type_traits>

#include "numeric/software/extended_record.h"

namespace numeric {

constexpr Extended ExtendedFromParts(uint16_t signExponent, uint64_t significand) {
  return Extended{significand, signExponent};
}
constexpr Extended ExtendedFromBits(uint16_t signExponent, uint64_t significand) {
  return Extended{significand, signExponent};
}
constexpr uint16_t SignExponentOf(const Extended& value) { return value.signExponent; }
constexpr uint64_t SignificandOf(const Extended& value) { return value.significand; }

namespace software {
// Flags invalid operation (a trap in the run environment, at the caller) and
// returns the value: the x87 load of a signalling NaN.
Extended WidenSignallingNaN(Extended quieted);
}  // namespace software

// Exact: every double, subnormals included, is a normal extended value. A
// NaN is made quiet, as the x87 loads it; a signalling one is an invalid
// operation, as there (never for a constant: none is a NaN).
constexpr Extended Widen(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const auto sign = static_cast<uint16_t>((bits >> 48) & software::kSignBit);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  // A normal double, the common case, in one test: the fraction moves up
  // under the explicit integer bit.
  if (static_cast<unsigned>(exponent - 1) < 0x7FE) {
    return Extended{software::kIntegerBit | (bits << 11), static_cast<uint16_t>(sign | (exponent - 1023 + software::kBias))};
  }
  const uint64_t fraction = bits & 0xFFFFFFFFFFFFFu;
  if (exponent == 0x7FF) {
    const auto signAndMax = static_cast<uint16_t>(sign | software::kMaxExponent);
    if (fraction == 0) return Extended{software::kIntegerBit, signAndMax};
    const Extended quiet{software::kIntegerBit | software::kQuietBit | (fraction << 11), signAndMax};
    const bool signalling = (fraction & (uint64_t{1} << 51)) == 0;
    if (signalling && !std::is_constant_evaluated()) return software::WidenSignallingNaN(quiet);
    return quiet;
  }
  // A zero or a subnormal: normalised, with the exponent its leading zeros
  // take off.
  if (fraction == 0) return Extended{0, sign};
  const int shift = std::countl_zero(fraction) - 11;  // to bit 52
  return Extended{fraction << (shift + 11), static_cast<uint16_t>(sign | (software::kBias - 1022 - shift))};
}

// Exact.
constexpr Extended FromInteger(int64_t value) {
  if (value == 0) return Extended{0, 0};
  const uint16_t sign = software::SignWord(value < 0);
  const uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const int shift = std::countl_zero(magnitude);
  return Extended{magnitude << shift, static_cast<uint16_t>(sign | (software::kBias + 63 - shift))};
}

constexpr Extended operator-(Extended value) {
  return Extended{value.significand, static_cast<uint16_t>(value.signExponent ^ software::kSignBit)};
}

// The operations. +, -, *, /, Narrow and RoundToInt64 are inline for
// their common case (numeric/software/fast_operations.h, included at the end of
// this header); every operation reports a trap with a code address in its
// caller, just after the call that found it.
Extended Add(Extended a, Extended b);
Extended Subtract(Extended a, Extended b);
Extended Multiply(Extended a, Extended b);
Extended Divide(Extended a, Extended b);
double Narrow(Extended value);
Extended Sine(Extended x);
Extended Cosine(Extended x);
// Both of one argument, with one reduction: the bits and flags of Sine and
// Cosine.
struct SineCosine {
  Extended sine;
  Extended cosine;
};
SineCosine SineAndCosine(Extended x);
// Correctly rounded, as these already are (the x87 backend's own sine and
// cosine are not).
inline Extended RoundedSine(Extended x) { return Sine(x); }
inline Extended RoundedCosine(Extended x) { return Cosine(x); }
inline SineCosine RoundedSineAndCosine(Extended x) { return SineAndCosine(x); }
// To the nearest integer, ties to even, as FISTP stores it: a NaN, an
// infinity or a result beyond the int64 range is an invalid operation
// (INT64_MIN when masked).
int64_t RoundToInt64(Extended x);

inline Extended operator+(Extended a, Extended b) { return Add(a, b); }
inline Extended operator-(Extended a, Extended b) { return Subtract(a, b); }
inline Extended operator*(Extended a, Extended b) { return Multiply(a, b); }
inline Extended operator/(Extended a, Extended b) { return Divide(a, b); }

// Comparisons as the x87's FUCOMI (Equal) and FCOMI (the others): +0 equals
// -0, and a NaN is unordered, so every comparison with one is false. Equal
// is an invalid operation only for a signalling NaN, the ordered ones for
// any NaN.
bool Equal(Extended a, Extended b);
bool Less(Extended a, Extended b);
bool LessOrEqual(Extended a, Extended b);

// The environment: whether invalid operation, division by zero and overflow
// trap (the run) or give masked results (the default).
void LoadRunEnvironment();
void LoadDefaultEnvironment();
void ResetArithmetic();

// Sticky flags of the masked exceptions, as in the x87 status word: bit 0
// invalid operation, bit 2 division by zero, bit 3 overflow. For tests.
inline constexpr uint16_t kFlagInvalid = 0x01;
inline constexpr uint16_t kFlagZeroDivide = 0x04;
inline constexpr uint16_t kFlagOverflow = 0x08;
uint16_t ExceptionFlags();
void ClearExceptionFlags();

// Run precision and rounding with every exception masked: a caller that
// must not trap (a library run) reads the flags instead. The environment
// and the flags belong to the thread, as a processor's do. The saved
// environment holds the processor's own too (its rounding, traps and
// flags, which a caller's code uses and the emulation's compares of
// doubles may touch), as the x87 backend's holds the x87's and MXCSR.
void LoadQuietEnvironment();
struct SavedEnvironment {
  bool trapsEnabled;
  uint16_t flags;
  std::fenv_t processor;
};
SavedEnvironment SaveEnvironment();
void RestoreEnvironment(const SavedEnvironment& saved);

}  // namespace numeric

#include "numeric/software/fast_operations.h"
