// The x87 seam: the few processor operations whose exact behaviour decides
// the printed digits, and nothing else. Everything above this header is plain
// C++ on `long double`, which on this target is the x87 80-bit format.
//
// Why the processor instructions and not <cmath>: sinl/cosl reduce their
// argument exactly, while FSIN/FCOS reduce it with the processor's own 66-bit
// approximation of pi. For arguments near a multiple of pi (the hour angle at
// midnight and noon) the two differ from the seventh significant digit on, and
// the table is defined by the processor's answer.
#pragma once

#include <cfloat>
#include <cstdint>

#if !defined(__x86_64__) && !defined(__i386__)
#error "sunheat needs an x86 processor with an x87 unit: its digits come from 80-bit x87 arithmetic"
#endif

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "sunheat needs long double to be the x87 80-bit extended format "
              "(64-bit significand); this compiler or target gives another format");

namespace x87 {

// 64-bit significand, round to nearest (ties to even); invalid operation,
// division by zero and overflow trap; denormal operand, underflow and inexact
// are masked. Bit 12 (infinity control) is ignored by every x87 since the 387.
inline constexpr uint16_t kRunControlWord = 0x1332;

inline void LoadControlWord(uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word) : "memory");
}

inline uint16_t StoreControlWord() {
  uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

// Clears pending exceptions and the register stack; used before the failure
// report so that a trapped state cannot trap again while reporting.
inline void Reset() { asm volatile("fninit" : : : "memory"); }

// Status word bit C2: the argument of FSIN/FCOS was out of range (|x| >= 2^63)
// and left unreduced. The model never comes near that; the answer is then 0.
inline constexpr uint16_t kStatusC2 = 0x0400;

inline long double Sine(long double x) {
  uint16_t status;
  asm("fsin\n\tfnstsw %1" : "+t"(x), "=a"(status));
  return (status & kStatusC2) ? 0.0L : x;
}

inline long double Cosine(long double x) {
  uint16_t status;
  asm("fcos\n\tfnstsw %1" : "+t"(x), "=a"(status));
  return (status & kStatusC2) ? 0.0L : x;
}

// FRNDINT: to an integer under the current rounding mode (nearest, ties to
// even, under kRunControlWord).
inline long double RoundToInteger(long double x) {
  asm("frndint" : "+t"(x));
  return x;
}

// FISTP of a value that is already an integer and below 2^63 in magnitude,
// so the conversion is exact whatever the rounding mode (and, unlike a C++
// cast, it does not switch the control word to truncation and back).
inline int64_t ExactIntegerToInt64(long double integral) {
  int64_t result;
  asm("fistpll %0" : "=m"(result) : "t"(integral) : "st");
  return result;
}

}  // namespace x87
