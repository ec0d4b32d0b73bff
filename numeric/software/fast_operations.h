// The software backend's common case, inline in every caller: +, -, *, /
// of two normal operands whose result is normal, the narrowing of a normal
// value whose double is normal, and the rounding to an integer of a value
// from 1 to 2^62, which is every operation of the run.
// Each is the general operation's steps and its rounding (RoundsUp, as
// everywhere) without the special cases; anything else goes to the
// general operation (add.cpp, multiply.cpp, divide.cpp, convert.cpp), whose trap reports the address just
// after its call, inside this caller, as the x87 reports the caller's
// faulting instruction: so these are always inlined, unoptimised builds
// included. The differential tests check both ways against the x87.
// Included at the end of numeric/software/software_extended.h.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/caller_address.h"
#include "numeric/software/extended_record.h"
#include "numeric/software/wide_integer.h"

namespace numeric {

namespace software {

// The general operations, for every case the common one leaves.
Extended AddGeneral(Extended a, Extended b, bool flipB);
Extended MultiplyGeneral(Extended a, Extended b);
Extended DivideGeneral(Extended a, Extended b);
double NarrowGeneral(Extended value);
int64_t RoundToInt64General(Extended x);

namespace common_case {

inline bool Normal(int exponent, uint64_t significand) {
  return exponent != 0 && exponent != kMaxExponent && (significand & kIntegerBit) != 0;
}

// significand (with the bits below it in extra) rounded to nearest, ties to
// even, into a normal result; false when the exponent leaves the normal
// range, before or after rounding.
inline bool Pack(bool negative, int exponent, uint64_t significand, uint64_t extra, Extended& out) {
  if (exponent < 1 || exponent >= kMaxExponent - 1) return false;
  if (RoundsUp(significand, extra)) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  out = Extended{significand, SignExponent(negative, exponent)};
  return true;
}

inline bool Multiply(Extended a, Extended b, Extended& out) {
  const int aExponent = ExponentOf(a);
  const int bExponent = ExponentOf(b);
  if (!Normal(aExponent, a.significand) || !Normal(bExponent, b.significand)) return false;
  // Both significands in [2^63, 2^64): the product in [2^126, 2^128).
  wide::U128 product = wide::Multiply64(a.significand, b.significand);
  int exponent = aExponent + bExponent - kBias + 1;
  if ((product.hi & kIntegerBit) == 0) {
    product = wide::ShiftLeft(product, 1);
    --exponent;
  }
  return Pack(IsNegative(a) != IsNegative(b), exponent, product.hi, product.lo, out);
}

inline bool Add(Extended a, Extended b, bool flipB, Extended& out) {
  const int aExponent = ExponentOf(a);
  const int bExponent = ExponentOf(b);
  if (!Normal(aExponent, a.significand) || !Normal(bExponent, b.significand)) return false;
  const bool aNegative = IsNegative(a);
  const bool bNegative = IsNegative(b) != flipB;
  // The larger magnitude first; the smaller aligned to it in 128 bits,
  // which hold it exactly up to 64 places down; further, its lost bits are
  // kept as a sticky bit.
  const bool swap = bExponent > aExponent || (bExponent == aExponent && b.significand > a.significand);
  const wide::U128 large{swap ? b.significand : a.significand, 0};
  const wide::U128 smaller{swap ? a.significand : b.significand, 0};
  const int distance = swap ? bExponent - aExponent : aExponent - bExponent;
  const wide::U128 small =
      distance <= 64 ? wide::ShiftRight(smaller, distance) : wide::ShiftRightJam(smaller, distance);
  int exponent = swap ? bExponent : aExponent;
  wide::U128 result;
  if (aNegative == bNegative) {
    result = wide::Add(large, small);
    if (result < large) {  // carried into bit 128
      result = wide::ShiftRightJam(result, 1);
      result.hi |= kIntegerBit;
      ++exponent;
    }
  } else {
    result = wide::Subtract(large, small);
    if (wide::IsZero(result)) return false;  // +0, the general path's case
    const int shift = wide::LeadingZeros(result);
    result = wide::ShiftLeft(result, shift);
    exponent -= shift;
  }
  return Pack(swap ? bNegative : aNegative, exponent, result.hi, result.lo, out);
}

inline bool Divide(Extended a, Extended b, Extended& out) {
  const int aExponent = ExponentOf(a);
  const int bExponent = ExponentOf(b);
  if (!Normal(aExponent, a.significand) || !Normal(bExponent, b.significand)) return false;
  // The dividend halved when needed so that the 64-bit quotient is
  // normalised. The bits after it matter only for the rounding, as above
  // or below one half (twice the remainder against the divisor) and as
  // zero or not; extra stands for them with those answers, without a
  // second division. Exactly one half cannot occur: 2 * dividend = (2q + 1)
  // * divisor would need 2^64 or more to divide the divisor, as the
  // dividend is a multiple of 2^63 and 2q + 1 is odd.
  int exponent = aExponent - bExponent + kBias - 1;
  wide::U128 dividend{a.significand, 0};
  if (a.significand >= b.significand) {
    dividend = wide::ShiftRight(dividend, 1);
    ++exponent;
  }
  if (exponent < 1 || exponent >= kMaxExponent - 1) return false;
  const wide::Division64 quotient = wide::Divide(dividend, b.significand);
  const uint64_t remainder = quotient.remainder;
  const uint64_t toDivisor = b.significand - remainder;  // 2 r against b, without overflow
  const uint64_t extra = remainder == 0 ? 0 : remainder < toDivisor ? 1 : kHalf + 1;
  return Pack(IsNegative(a) != IsNegative(b), exponent, quotient.quotient, extra, out);
}

inline bool Narrow(Extended value, double& out) {
  const int exponent = ExponentOf(value) - kBias + 1023;
  if (exponent < 1 || exponent >= 0x7FE || (value.significand & kIntegerBit) == 0) return false;
  uint64_t kept = value.significand >> 11;
  const uint64_t rest = value.significand << 53;
  if (RoundsUp(kept, rest)) ++kept;  // 2^53 carries into the exponent field
  const uint64_t sign = static_cast<uint64_t>(SignWord(IsNegative(value))) << 48;
  out = std::bit_cast<double>(sign | ((static_cast<uint64_t>(exponent) << 52) + (kept - (uint64_t{1} << 52))));
  return true;
}

// 1 <= |x| < 2^62: two to 63 bits below the units place, and a rounded
// magnitude below 2^62.
inline bool RoundToInt64(Extended x, int64_t& out) {
  const int fractionBits = kBias + 63 - ExponentOf(x);
  if (fractionBits < 2 || fractionBits > 63 || (x.significand & kIntegerBit) == 0) return false;
  uint64_t kept = x.significand >> fractionBits;
  const uint64_t rest = x.significand << (64 - fractionBits);
  if (RoundsUp(kept, rest)) ++kept;
  out = static_cast<int64_t>(IsNegative(x) ? 0 - kept : kept);
  return true;
}

}  // namespace common_case
}  // namespace software

SUNHEAT_ALWAYS_INLINE Extended Add(Extended a, Extended b) {
  Extended sum;
  return software::common_case::Add(a, b, false, sum) ? sum : software::AddGeneral(a, b, false);
}
SUNHEAT_ALWAYS_INLINE Extended Subtract(Extended a, Extended b) {
  Extended difference;
  return software::common_case::Add(a, b, true, difference) ? difference : software::AddGeneral(a, b, true);
}
SUNHEAT_ALWAYS_INLINE Extended Multiply(Extended a, Extended b) {
  Extended product;
  return software::common_case::Multiply(a, b, product) ? product : software::MultiplyGeneral(a, b);
}
SUNHEAT_ALWAYS_INLINE Extended Divide(Extended a, Extended b) {
  Extended quotient;
  return software::common_case::Divide(a, b, quotient) ? quotient : software::DivideGeneral(a, b);
}
SUNHEAT_ALWAYS_INLINE double Narrow(Extended value) {
  double narrowed;
  return software::common_case::Narrow(value, narrowed) ? narrowed : software::NarrowGeneral(value);
}

SUNHEAT_ALWAYS_INLINE int64_t RoundToInt64(Extended x) {
  int64_t rounded;
  return software::common_case::RoundToInt64(x, rounded) ? rounded : software::RoundToInt64General(x);
}

}  // namespace numeric
