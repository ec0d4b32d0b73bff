// Conversions out of the extended format: to double as the x87 store rounds,
// and to int64 as FISTP rounds; and the one conversion into it that can
// trap, a signalling NaN widened from a double.
#include <bit>

#include "numeric/software/internal.h"

namespace numeric {

namespace {

using namespace software;

double NarrowUntrapped(Extended value, Flags& flags) {
  const Unpacked v = Unpack(value);
  const uint64_t sign = v.negative ? uint64_t{1} << 63 : 0;
  switch (v.kind) {
    case Kind::Zero: return std::bit_cast<double>(sign);
    case Kind::Infinity: return std::bit_cast<double>(sign | 0x7FF0000000000000u);
    case Kind::NaN: {
      // The top of the significand, made quiet; a signalling NaN is invalid.
      if (IsSignallingNaN(value)) flags.bits |= kFlagInvalid;
      const uint64_t fraction = ((value.significand << 1) >> 12) | (uint64_t{1} << 51);
      return std::bit_cast<double>(sign | 0x7FF0000000000000u | fraction);
    }
    case Kind::Unsupported:
      // The x87 stores its indefinite, as a double.
      flags.bits |= kFlagInvalid;
      return std::bit_cast<double>(uint64_t{0xFFF8000000000000u});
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
  if (RoundsUp(kept, rest)) {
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
  return split.hi + (RoundsUp(split.hi, split.lo) ? 1 : 0);
}

}  // namespace

namespace software {

SUNHEAT_NOINLINE double NarrowGeneral(Extended value) {
  Flags flags;
  const double result = NarrowUntrapped(value, flags);
  if (flags.bits != 0) FinishFlags(flags, SUNHEAT_CALLER_ADDRESS());
  return result;
}

SUNHEAT_NOINLINE int64_t RoundToInt64General(Extended x) {
  const Unpacked v = Unpack(x);
  if (v.kind == Kind::Zero) return 0;
  // FISTP's answer where the result is no int64 (NaN, infinity, an
  // unsupported encoding, 2^63 or more in magnitude): invalid operation, and the "integer indefinite"
  // INT64_MIN when that is masked.
  constexpr uint64_t kIndefiniteInteger = uint64_t{1} << 63;
  bool outOfRange = v.kind != Kind::Finite;
  uint64_t magnitude = 0;
  if (!outOfRange) {
    // Bits of the significand below the units place.
    const int fractionBits = kBias + 63 - v.exponent;
    if (fractionBits > 64) return 0;  // below one half
    if (fractionBits < 0) {
      outOfRange = true;
    } else {
      magnitude = fractionBits == 0 ? v.significand : RoundedIntegerPart(v.significand, fractionBits);
      // -2^63 is the one value of that magnitude an int64 holds.
      outOfRange = magnitude > kIndefiniteInteger - (v.negative ? 0 : 1);
    }
  }
  if (outOfRange) {
    Flags flags;
    flags.bits |= kFlagInvalid;
    FinishFlags(flags, SUNHEAT_CALLER_ADDRESS());
    return static_cast<int64_t>(kIndefiniteInteger);
  }
  // Negated as unsigned: -2^63 too.
  return static_cast<int64_t>(v.negative ? 0 - magnitude : magnitude);
}

SUNHEAT_NOINLINE Extended WidenSignallingNaN(Extended quieted) {
  Flags flags;
  flags.bits |= kFlagInvalid;
  return Finish(quieted, flags, SUNHEAT_CALLER_ADDRESS());
}

}  // namespace software

}  // namespace numeric
