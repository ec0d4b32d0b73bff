// Conversions out of the extended format: to double as the x87 store rounds,
// to an integral value as FRNDINT rounds, and of an integral value to int64.
#include <bit>

#include "numeric/software_internal.h"

namespace numeric {

namespace {

using namespace software;

double NarrowUnrounded(Extended value, Flags& flags) {
  const Unpacked v = Unpack(value);
  const uint64_t sign = v.negative ? uint64_t{1} << 63 : 0;
  switch (v.kind) {
    case Kind::Zero: return std::bit_cast<double>(sign);
    case Kind::Infinity: return std::bit_cast<double>(sign | 0x7FF0000000000000u);
    case Kind::NaN: {
      // The top of the significand, made quiet; a signalling NaN is invalid.
      if ((value.significand & (uint64_t{1} << 62)) == 0) flags.bits |= kFlagInvalid;
      const uint64_t fraction = ((value.significand << 1) >> 12) | (uint64_t{1} << 51);
      return std::bit_cast<double>(sign | 0x7FF0000000000000u | fraction);
    }
    case Kind::Finite: break;
  }
  // The double's exponent, and the number of low significand bits that do
  // not fit its 53 (more for a subnormal double).
  int exponent = v.exponent - kBias + 1023;
  int dropped = 11;
  if (exponent < 1) {
    dropped += 1 - exponent;
    exponent = 0;
  }
  const wide::U128 split = wide::ShiftRightJam(wide::U128{v.significand, 0}, dropped);
  uint64_t kept = split.hi;
  const uint64_t rest = split.lo;
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  if (rest > kHalf || (rest == kHalf && (kept & 1) != 0)) {
    ++kept;
    if (kept == (uint64_t{1} << 53)) {  // carried into the next binade
      kept >>= 1;
      ++exponent;
    } else if (exponent == 0 && kept == (uint64_t{1} << 52)) {
      exponent = 1;  // a subnormal rounded up to the smallest normal
    }
  }
  if (exponent >= 0x7FF) {
    flags.bits |= kFlagOverflow;
    return std::bit_cast<double>(sign | 0x7FF0000000000000u);
  }
  if (exponent == 0) return std::bit_cast<double>(sign | kept);
  return std::bit_cast<double>(sign | (static_cast<uint64_t>(exponent) << 52) | (kept & 0xFFFFFFFFFFFFFu));
}

// significand / 2^fractionBits (1 to 64 bits dropped), rounded to nearest,
// ties to even: what FRNDINT and FISTP do to the units place.
uint64_t RoundedIntegerPart(uint64_t significand, int fractionBits) {
  const wide::U128 split = wide::ShiftRight(wide::U128{significand, 0}, fractionBits);
  constexpr uint64_t kHalf = uint64_t{1} << 63;
  const bool up = split.lo > kHalf || (split.lo == kHalf && (split.hi & 1) != 0);
  return split.hi + (up ? 1 : 0);
}

Extended RoundToIntegerUnrounded(Extended value, Flags& flags) {
  const Unpacked v = Unpack(value);
  if (v.kind == Kind::NaN) return PropagateNaN(value, value, flags);
  if (v.kind != Kind::Finite) return value;
  // Bits of the significand below the units place.
  const int fractionBits = kBias + 63 - v.exponent;
  if (fractionBits <= 0) return value;  // already an integer
  if (fractionBits > 64) return Zero(v.negative);  // below one half
  const uint64_t integer = RoundedIntegerPart(v.significand, fractionBits);
  if (integer == 0) return Zero(v.negative);
  // Normalise the integer again; it has at most 64 bits, and 64 only when
  // rounding carried out of the 63 it had.
  const int shift = std::countl_zero(integer);
  return Extended{integer << shift, static_cast<uint16_t>((v.negative ? 0x8000 : 0) | (kBias + 63 - shift))};
}

}  // namespace

SUNHEAT_NOINLINE double Narrow(Extended value) {
  Flags flags;
  const double result = NarrowUnrounded(value, flags);
  if (flags.bits != 0) FinishFlags(flags, SUNHEAT_CALLER_ADDRESS());
  return result;
}

SUNHEAT_NOINLINE Extended RoundToInteger(Extended x) {
  Flags flags;
  const Extended result = RoundToIntegerUnrounded(x, flags);
  return Finish(result, flags, SUNHEAT_CALLER_ADDRESS());
}

SUNHEAT_NOINLINE int64_t RoundToInt64(Extended x) {
  const Unpacked v = Unpack(x);
  const int fractionBits = kBias + 63 - v.exponent;
  if (v.kind != Kind::Finite || fractionBits <= 0 || fractionBits > 64) {
    // Zero, NaN, infinity, an integer already, or below one half: the two
    // steps as they are, the trap address this call's caller's.
    Flags flags;
    const Extended integral = Finish(RoundToIntegerUnrounded(x, flags), flags, SUNHEAT_CALLER_ADDRESS());
    return ExactIntegerToInt64(integral);
  }
  // As RoundToIntegerUnrounded rounds, without normalising the integer
  // (below 2^63 by the caller's guarantee).
  const uint64_t integer = RoundedIntegerPart(v.significand, fractionBits);
  // Negated as unsigned: a value that rounds to 2^63 gives INT64_MIN, the
  // bits FISTP stores for it (it would also flag invalid; callers stay
  // below).
  return static_cast<int64_t>(v.negative ? 0 - integer : integer);
}

int64_t ExactIntegerToInt64(Extended integral) {
  const Unpacked v = Unpack(integral);
  if (v.kind != Kind::Finite) return 0;
  // The caller guarantees an integral value below 2^63 in magnitude.
  const int shift = kBias + 63 - v.exponent;
  const uint64_t magnitude = shift >= 64 ? 0 : v.significand >> shift;
  return static_cast<int64_t>(v.negative ? 0 - magnitude : magnitude);
}

}  // namespace numeric
