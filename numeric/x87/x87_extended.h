// The x87 backend of the extended-arithmetic seam: `Extended` is the
// compiler's `long double`, which on this target is the x87 80-bit format,
// so + - * / are single x87 instructions; the rest is a handful of inline
// instructions. Included through numeric/extended.h only.
//
// Why the processor instructions and not <cmath>: sinl/cosl reduce their
// argument exactly, while FSIN/FCOS reduce it with the processor's own 66-bit
// approximation of pi. For arguments near a multiple of pi (the hour angle at
// midnight and noon) the two differ from the seventh significant digit on, and
// the table is defined by the processor's answer.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "numeric/extended_format.h"
#include "numeric/rounded_sine_cosine.h"
#include "numeric/x87/rounded_fast_path.h"

#if !defined(__x86_64__) && !defined(__i386__)
#error "the x87 arithmetic backend needs an x86 processor; configure with -DSUNHEAT_ARITHMETIC=software"
#endif

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "the x87 arithmetic backend needs long double to be the x87 80-bit extended format "
              "(64-bit significand); configure with -DSUNHEAT_ARITHMETIC=software");

namespace numeric {

using Extended = long double;

// Exact: the significand fits the 64-bit significand and scaling by two is
// exact for every normal result. Evaluated by the compiler.
constexpr Extended ExtendedFromParts(uint16_t signExponent, uint64_t significand) {
  Extended value = static_cast<Extended>(significand);
  // A denormal's biased exponent 0 stands for the scale of 1: its value is
  // significand * 2^(1 - bias - 63). Every halving on the way is exact,
  // since each step holds the same bits at a larger scale.
  const int exponent = signExponent & kExtendedExponentMask;
  const int biased = exponent == 0 ? 1 : exponent;
  for (int e = biased - kExtendedBias - (kExtendedSignificandBits - 1); e != 0;) {
    if (e > 0) {
      value *= 2;
      --e;
    } else {
      value /= 2;
      ++e;
    }
  }
  return (signExponent & kExtendedSignBit) ? -value : value;
}

// Any bit pattern, NaN payloads and unnormal encodings included.
inline Extended ExtendedFromBits(uint16_t signExponent, uint64_t significand) {
  Extended value = 0;
  std::memcpy(&value, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, sizeof signExponent);
  return value;
}

constexpr Extended Widen(double value) { return value; }
constexpr Extended FromInteger(int64_t value) { return static_cast<Extended>(value); }
inline double Narrow(Extended value) { return static_cast<double>(value); }

inline uint16_t SignExponentOf(const Extended& value) {
  uint16_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(&value) + 8, sizeof word);
  return word;
}

inline uint64_t SignificandOf(const Extended& value) {
  uint64_t significand;
  std::memcpy(&significand, &value, sizeof significand);
  return significand;
}

// 64-bit significand, round to nearest (ties to even); invalid operation,
// division by zero and overflow trap; denormal operand, underflow and inexact
// are masked. Bit 12 (infinity control) is ignored by every x87 since the 387.
inline constexpr uint16_t kRunControlWord = 0x1332;
// The state after FNINIT: every exception masked.
inline constexpr uint16_t kDefaultControlWord = 0x037F;

inline void LoadControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

inline void LoadRunEnvironment() { LoadControlWord(kRunControlWord); }
inline void LoadDefaultEnvironment() { LoadControlWord(kDefaultControlWord); }

// The same precision and rounding with every exception masked: a caller that
// must not trap (a library run) reads the flags instead. MXCSR too goes to
// its power-on state (every exception masked, round to nearest, neither
// flush-to-zero nor denormals-are-zero): the compiler's double comparisons
// and conversions run on the SSE unit, and a caller's unmasked denormal
// trap or its denormals-are-zero mode (-ffast-math) must reach neither
// their traps nor their answers.
inline constexpr uint16_t kQuietControlWord = kRunControlWord | 0x000D;
inline constexpr uint32_t kQuietMxcsr = 0x1F80;
inline void LoadQuietEnvironment() {
  LoadControlWord(kQuietControlWord);
  asm volatile("ldmxcsr %0" : : "m"(kQuietMxcsr) : "memory");
}

// The sticky exception flags of the status word (bit 0 invalid operation,
// bit 2 division by zero, bit 3 overflow, and the others).
inline constexpr uint16_t kFlagInvalid = 0x01;
inline constexpr uint16_t kFlagZeroDivide = 0x04;
inline constexpr uint16_t kFlagOverflow = 0x08;
inline uint16_t ExceptionFlags() {
  uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return static_cast<uint16_t>(status & 0x3F);
}
inline void ClearExceptionFlags() { asm volatile("fnclex" : : : "memory"); }

// The caller's whole floating-point environment: the x87's control and
// status words and tags (FNSTENV, which masks every exception as it saves),
// and the SSE unit's MXCSR, which the model does not use but a caller's
// code does.
struct SavedEnvironment {
  unsigned char x87[28];
  uint32_t mxcsr;
};
inline SavedEnvironment SaveEnvironment() {
  SavedEnvironment saved;
  asm volatile("fnstenv %0" : "=m"(saved.x87) : : "memory");
  asm volatile("fldenv %0" : : "m"(saved.x87) : "memory");  // FNSTENV masked the exceptions: undone
  asm volatile("stmxcsr %0" : "=m"(saved.mxcsr) : : "memory");
  return saved;
}
inline void RestoreEnvironment(const SavedEnvironment& saved) {
  asm volatile("fldenv %0" : : "m"(saved.x87) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(saved.mxcsr) : "memory");
}

// FNINIT clears pending exceptions and the register stack, so that a trapped
// state cannot trap again while the failure is reported.
inline void ResetArithmetic() {
  asm volatile("fninit" : : : "memory");
  LoadRunEnvironment();
}

// Status word bit C2: the argument of FSIN/FCOS was out of range (|x| >= 2^63)
// and left unreduced. The model never comes near that; the answer is then 0.
inline constexpr uint16_t kStatusC2 = 0x0400;

// FSIN and FCOS reduce an argument below 2^63 themselves and leave C2
// clear; reading the status word waits for them to finish, so it is read
// only for the arguments that can set C2 (|x| >= 2^63, infinities and NaNs,
// which the quiet comparison sends there).
inline bool InReducibleRange(Extended x) { return __builtin_isless(__builtin_fabsl(x), 0x1p63L); }

enum class Trigonometric : uint8_t { Sine, Cosine };

template <Trigonometric kFunction>
inline Extended SineOrCosine(Extended x) {
  constexpr bool kSine = kFunction == Trigonometric::Sine;
  if (__builtin_expect(InReducibleRange(x), 1)) {
    if constexpr (kSine) {
      asm("fsin" : "+t"(x));
    } else {
      asm("fcos" : "+t"(x));
    }
    return x;
  }
  uint16_t status;
  if constexpr (kSine) {
    asm("fsin\n\tfnstsw %1" : "+t"(x), "=a"(status));
  } else {
    asm("fcos\n\tfnstsw %1" : "+t"(x), "=a"(status));
  }
  return (status & kStatusC2) ? 0.0L : x;
}

inline Extended Sine(Extended x) { return SineOrCosine<Trigonometric::Sine>(x); }
inline Extended Cosine(Extended x) { return SineOrCosine<Trigonometric::Cosine>(x); }

// Both of one argument. FSINCOS would reduce it once, but nothing promises
// that its results are FSIN's and FCOS's to the bit: the two instructions
// are.
struct SineCosine {
  Extended sine;
  Extended cosine;
};
inline SineCosine SineAndCosine(Extended x) { return SineCosine{Sine(x), Cosine(x)}; }

// Correctly rounded, from the same 66-bit pi's reduction: the fast path in
// the x87's own arithmetic (x87/rounded_fast_path.h) where it can prove its
// rounding, else the software backend's code on the argument's bits. Both
// give the one correctly rounded value, so which of them settles a result
// does not show. An argument neither takes (an infinity, a NaN,
// |x| >= 2^63) gets the instructions' answer, and their trap.
inline rounded_sine_cosine::Bits ToRoundedBits(Extended x) { return {SignExponentOf(x), SignificandOf(x)}; }
inline Extended FromRoundedBits(rounded_sine_cosine::Bits x) { return ExtendedFromBits(x.signExponent, x.significand); }
// Beyond the fast path: the instructions' answer (and trap) outside its
// range, else the software code's bits.
[[gnu::noinline, gnu::cold]] inline Extended RoundedSineBeyondFastPath(Extended x) {
  if (!InReducibleRange(x)) return Sine(x);
  return FromRoundedBits(rounded_sine_cosine::Sine(ToRoundedBits(x)));
}
[[gnu::noinline, gnu::cold]] inline Extended RoundedCosineBeyondFastPath(Extended x) {
  if (!InReducibleRange(x)) return Cosine(x);
  return FromRoundedBits(rounded_sine_cosine::Cosine(ToRoundedBits(x)));
}
[[gnu::always_inline]] inline Extended RoundedSine(Extended x) {
  Extended sine;
  if (__builtin_expect(x87::RoundedFastSine(x, sine), 1)) return sine;
  return RoundedSineBeyondFastPath(x);
}
[[gnu::always_inline]] inline Extended RoundedCosine(Extended x) {
  Extended cosine;
  if (__builtin_expect(x87::RoundedFastCosine(x, cosine), 1)) return cosine;
  return RoundedCosineBeyondFastPath(x);
}

// What the fast path left: the software code's bits for the results it did
// not settle, or the instructions' answer (and trap) beyond its range.
[[gnu::noinline, gnu::cold]] inline SineCosine RoundedSineAndCosineBeyondFastPath(Extended x, unsigned settled,
                                                                                  SineCosine result) {
  if (!InReducibleRange(x)) return SineAndCosine(x);
  if (!(settled & x87::kSineSettled)) result.sine = FromRoundedBits(rounded_sine_cosine::Sine(ToRoundedBits(x)));
  if (!(settled & x87::kCosineSettled)) {
    result.cosine = FromRoundedBits(rounded_sine_cosine::Cosine(ToRoundedBits(x)));
  }
  return result;
}
[[gnu::always_inline]] inline SineCosine RoundedSineAndCosine(Extended x) {
  SineCosine result{};
  const unsigned settled = x87::RoundedFastPath(x, result.sine, result.cosine);
  if (__builtin_expect(settled == (x87::kSineSettled | x87::kCosineSettled), 1)) return result;
  return RoundedSineAndCosineBeyondFastPath(x, settled, result);
}

// To the nearest integer, ties to even (the run's rounding), as FISTP
// stores it; unlike a C++ cast it does not switch the control word to
// truncation and back. A NaN, an infinity or a result beyond the int64
// range is an invalid operation.
inline int64_t RoundToInt64(Extended x) {
  int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(x) : "st");
  return result;
}

// Comparisons with the instructions' own NaN rules, whatever the compiler
// would choose for the operators (g++ uses FCOMI for <, clang FUCOMI): Equal
// is FUCOMI, an invalid operation only for a signalling NaN; Less and
// LessOrEqual are FCOMI, an invalid operation for any NaN. An unordered
// result sets ZF, PF and CF, and every comparison is then false.
//
// Less and LessOrEqual compare b with a, so that one flag condition says
// it all ("above": CF and ZF clear; "above or equal": CF clear), and Equal
// sets its two bytes inside the instruction's own asm: clang 14 reads a
// second flag output after instructions of its own that change the flags,
// and took every comparison for unordered.
inline bool Equal(Extended a, Extended b) {
  bool zero, ordered;
  asm("fucomi %%st(1), %%st\n\tsetz %b0\n\tsetnp %b1" : "=q"(zero), "=q"(ordered) : "t"(a), "u"(b) : "cc");
  return zero && ordered;
}
inline bool Less(Extended a, Extended b) {
  bool above;
  asm("fcomi %%st(1), %%st" : "=@cca"(above) : "t"(b), "u"(a));
  return above;
}
inline bool LessOrEqual(Extended a, Extended b) {
  bool aboveOrEqual;
  asm("fcomi %%st(1), %%st" : "=@ccae"(aboveOrEqual) : "t"(b), "u"(a));
  return aboveOrEqual;
}

}  // namespace numeric
