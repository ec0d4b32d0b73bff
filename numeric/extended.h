// The extended-arithmetic seam: the 80-bit type `Extended` and the few
// operations whose exact behaviour decides the printed digits. The model and
// the number text are written against this header alone; which backend
// stands behind it is chosen at configure time (SUNHEAT_ARITHMETIC).
//
// Every backend provides, in namespace numeric, with the same results and
// the same exception flags (a trap, in the run environment):
//   Extended                       sign, 15-bit biased exponent, 64-bit
//                                  significand with explicit integer bit;
//                                  + - * / (each one rounding to nearest-even
//                                  at 64 bits) and unary -
//   Equal, Less, LessOrEqual       with the x87's NaN rules (the built-in
//                                  operators' differ between compilers)
//   ExtendedFromParts(se, sig)     a finite constant from its bits (constexpr)
//   ExtendedFromBits(se, sig)      any bit pattern
//   Widen(double), FromInteger     exact conversions
//   Narrow(Extended)               to double, round to nearest-even
//   Sine, Cosine                   reduced with the x87's 66-bit pi: on the
//                                  x87 its FSIN and FCOS, on the software
//                                  backend correctly rounded
//   SineAndCosine                  both, as a SineCosine, with their bits
//   RoundedSine, RoundedCosine,    correctly rounded on every backend, the
//   RoundedSineAndCosine           same bits everywhere
//   RoundToInt64                   nearest, ties to even (FISTP)
//   SignExponentOf, SignificandOf  the bits
//   LoadRunEnvironment             64-bit precision, nearest, and traps on
//                                  invalid operation, division by zero and
//                                  overflow; called once at start-up
//   ResetArithmetic                clears a trapped state and loads the run
//                                  environment again (the failure path)
//   LoadDefaultEnvironment         the platform's usual state (tests)
//   LoadQuietEnvironment           the run's precision and rounding, every
//                                  exception masked (a run that must not trap),
//                                  and the processor's own unit in its default
//                                  state (no flush-to-zero, no denormals-are-zero)
//   ExceptionFlags, ClearExceptionFlags
//                                  the sticky flags (kFlagInvalid,
//                                  kFlagZeroDivide, kFlagOverflow), per thread
//   SaveEnvironment, RestoreEnvironment
//                                  the caller's environment as it was
#pragma once

#include "numeric/extended_format.h"  // the format's fields, for reading a value's bits

#if defined(SUNHEAT_SOFTWARE_ARITHMETIC)
#include "numeric/software/software_extended.h"
#else
#include "numeric/x87/x87_extended.h"
#endif
