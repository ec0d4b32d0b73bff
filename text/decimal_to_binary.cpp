// How: the text's significant digits make an integer D and a power of ten
// q, value = D * 10^q. With q >= 0 the value is the integer D * 5^q times
// 2^q, exact. With q < 0 it is D / 5^-q times 2^q: D is shifted so that the
// quotient has a few bits more than the format keeps, and the remainder
// only says whether anything is left (sticky). Either way the rounding then
// sees the exact bits it keeps, the next one and whether any below it is
// set, which is all that rounding to nearest, ties to even, needs.
//
// Digits past the 12,000th significant one are replaced by one digit 1
// when any of them is not 0. That keeps every decision: a midpoint between
// two extended values has at most about 11,520 significant digits (the
// smallest denormals' are m * 2^-16446 with a 65-bit m), so none lies
// strictly between the text's value and the cut value with that 1.
//
// Sizes: values beyond 10^4933 are out of range and below 10^-4952 round
// to zero before any arithmetic (degrees: beyond 10^300, and below 10^-324,
// whose radians round to zero), so the integers stay below 2^42000, 1,400
// limbs of 32 bits (text/big_integer.h). One conversion's integers and
// digits are its own, on the stack (about 60 KB in all): a library's
// callers read parameters on several threads at once, and storage of each
// thread's own would be allocated on a thread's first call.
#include "text/decimal_to_binary.h"

#include <bit>
#include <cstring>

#include "text/big_integer.h"

namespace {

constexpr int32_t kMaxDigits = 12000;
using namespace big_integer;

// The format a text is rounded to: its significand's bits (the integer bit
// counted) and its exponents, unbiased, of the largest and the smallest
// normal values; the decimal exponents beyond which a value surely
// overflows or surely rounds to zero.
struct Format {
  int32_t precision;
  int32_t minExponent;
  int32_t maxExponent;
  int32_t overflowDecimal;   // a leading digit at 10^this or above: out of range
  int32_t underflowDecimal;  // a leading digit at 10^this or below: zero
};
constexpr Format kExtendedFormat = {64, -16382, 16383, 4933, -4952};
constexpr Format kDoubleFormat = {53, -1022, 1023, 309, -325};

// The rounded value: the sign, the significand (the integer bit in place
// for a normal value; a denormal's below it) and the unbiased exponent of a
// normal value (ignored for a denormal or zero).
struct Rounded {
  bool negative;
  uint64_t significand;
  int32_t exponent;
  bool normal;
};

struct Decimal {
  bool negative;
  int32_t count;     // significant digits held, without leading zeros
  int64_t exponent;  // value = digits * 10^exponent
};

// One conversion's scratch: its integers, and the text's significant
// digits (values 0 to 9, not characters).
struct Scratch {
  Big digitsValue;
  Big scale;
  Big work;
  char heldDigits[kMaxDigits + 1];
};

// The syntax of the text [text, end); false where it is not a number.
bool Parse(const char* text, const char* end, Decimal& d, char* heldDigits) {
  d = Decimal{};
  const char* p = text;
  if (*p == '+' || *p == '-') d.negative = *p++ == '-';
  bool anyDigit = false;
  bool afterPoint = false;
  bool dropped = false;  // a non-zero digit past the held ones
  int64_t scale10 = 0;
  for (; p != end; ++p) {
    if (*p == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (*p < '0' || *p > '9') break;
    anyDigit = true;
    const int digit = *p - '0';
    if (d.count == 0 && digit == 0) {
      if (afterPoint) --scale10;  // a leading zero after the point
      continue;
    }
    if (d.count < kMaxDigits) {
      heldDigits[d.count++] = static_cast<char>(digit);
      if (afterPoint) --scale10;
    } else {
      if (!afterPoint) ++scale10;
      if (digit != 0) dropped = true;
    }
  }
  if (!anyDigit) return false;
  int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9') return false;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (p != end) return false;
  if (dropped) {
    heldDigits[d.count++] = 1;
    --scale10;
  }
  d.exponent = scale10 + exponent;
  return true;
}

// The held digits as an integer, nine at a time, into digitsValue.
void DigitsToInteger(const Decimal& d, const char* heldDigits, Big& digitsValue) {
  digitsValue.size = 0;
  for (int32_t i = 0; i < d.count;) {
    uint32_t chunk = 0;
    uint32_t factor = 1;
    for (int32_t k = 0; k < 9 && i < d.count; ++k, ++i) {
      chunk = chunk * 10 + static_cast<uint32_t>(heldDigits[i]);
      factor *= 10;
    }
    MultiplyAdd(digitsValue, factor, chunk);
  }
}

// value = x * 2^e, with sticky for bits below x's last, rounded to the
// format.
DecimalStatus Round(const Big& x, int64_t e, bool sticky, bool negative, const Format& f, Rounded& out) {
  out = Rounded{negative, 0, 0, false};
  const int64_t leading = BitLength(x) - 1 + e;
  const int64_t lowest = f.minExponent - (f.precision - 1);
  const int64_t lsb = leading - (f.precision - 1) > lowest ? leading - (f.precision - 1) : lowest;
  const int64_t shift = lsb - e;
  uint64_t significand = 0;
  bool carried = false;
  // The kept bits are at most the format's precision, so a machine word.
  if (shift <= 0) {
    significand = BitsFrom(x, 0, BitLength(x)) << -shift;
  } else {
    significand = BitsFrom(x, static_cast<int32_t>(shift), static_cast<int32_t>(BitLength(x) - shift));
    const bool half = Bit(x, static_cast<int32_t>(shift - 1));
    const bool below = sticky || AnyBitBelow(x, static_cast<int32_t>(shift - 1));
    if (half && (below || (significand & 1) != 0)) {
      ++significand;
      // All ones and up: 2^precision, which wraps to 0 at 64 bits.
      carried = f.precision == 64 ? significand == 0 : significand == uint64_t{1} << f.precision;
    }
  }
  int64_t lsbExponent = lsb;
  const uint64_t top = uint64_t{1} << (f.precision - 1);
  if (carried) {
    // Rounded up past the largest significand: one place higher.
    significand = top;
    ++lsbExponent;
  }
  out.significand = significand;
  if (significand >= top) {
    out.normal = true;
    out.exponent = static_cast<int32_t>(lsbExponent + f.precision - 1);
    if (out.exponent > f.maxExponent) return DecimalStatus::OutOfRange;
  }
  return DecimalStatus::Ok;
}

// value = numerator / denominator * 2^e, rounded: a quotient of precision
// + 3 bits or more, and the remainder as sticky.
DecimalStatus RoundQuotient(const Big& numerator, const Big& denominator, int64_t e, bool negative, const Format& f,
                            Big& work, Rounded& out) {
  const int32_t shift = BitLength(denominator) + f.precision + 3 - BitLength(numerator);
  const bool dropped = Shift(numerator, shift, work);
  // Long division from the top, one bit at a time, over the quotient's bits
  // only: the remainder starts as the numerator's top bits.
  const int32_t numeratorBits = BitLength(work);
  const int32_t divisorBits = BitLength(denominator);
  Big remainder;
  Shift(work, -(numeratorBits - divisorBits), remainder);
  Big quotient;
  quotient.size = 0;
  for (int32_t i = numeratorBits - divisorBits - 1;; --i) {
    const bool fits = Compare(remainder, denominator) >= 0;
    if (fits) Subtract(remainder, denominator);
    DoubleAddBit(quotient, fits);
    if (i < 0) break;
    DoubleAddBit(remainder, Bit(work, i));
  }
  const bool sticky = dropped || remainder.size != 0;
  return Round(quotient, e - shift, sticky, negative, f, out);
}

// The short decimals a record of measurements is made of ("291.37"):
// digits below 10^19 over 10^k with k from 1 to 27, so that D and 5^k
// (below 2^63) are machine integers, to a format of 62 bits or fewer.
// value = D / 5^k * 2^-k: the quotient's bits are divided out in 64-bit
// steps, as many as the rounding needs (precision + 2), with the
// remainder as sticky; the same rounding then, so the same bits as the
// general path, which forms the same quotient with large integers at
// fifty times the cost.
constexpr int32_t kShortDigits = 19;
constexpr int32_t kShortScale = 27;

bool IsShort(const Decimal& d, const Format& f) {
  return d.count <= kShortDigits && d.exponent < 0 && d.exponent >= -kShortScale && f.precision + 2 <= 64;
}

DecimalStatus RoundShort(const Decimal& d, const char* heldDigits, const Format& f, Rounded& out) {
  uint64_t digits = 0;
  for (int32_t i = 0; i < d.count; ++i) digits = digits * 10 + static_cast<uint64_t>(heldDigits[i]);
  uint64_t divisor = 1;
  for (int64_t k = d.exponent; k < 0; ++k) divisor *= 5;
  uint64_t quotient = digits / divisor;
  uint64_t remainder = digits % divisor;
  int64_t e = d.exponent;
  const int32_t room = std::countl_zero(divisor);  // remainder << room stays below 2^64
  // Each step adds its bits below the quotient's; a quotient of 0 takes
  // up the leading zeros of the next bits, so the count is the quotient's.
  for (int32_t wanted; (wanted = f.precision + 2 - (64 - std::countl_zero(quotient))) > 0;) {
    const int32_t step = wanted < room ? wanted : room;
    const uint64_t widened = remainder << step;
    quotient = (quotient << step) | (widened / divisor);
    remainder = widened % divisor;
    e -= step;
  }
  Big x;
  x.limb[0] = static_cast<uint32_t>(quotient);
  x.limb[1] = static_cast<uint32_t>(quotient >> 32);
  x.size = 2;
  Trim(x);
  return Round(x, e, remainder != 0, d.negative, f, out);
}

DecimalStatus Convert(const char* text, const char* end, const Format& f, Rounded& out) {
  Scratch s;
  Decimal d;
  if (!Parse(text, end, d, s.heldDigits)) return DecimalStatus::NotANumber;
  out = Rounded{d.negative, 0, 0, false};
  if (d.count == 0) return DecimalStatus::Ok;  // a zero of the text's sign
  const int64_t leading = d.exponent + d.count - 1;
  if (leading >= f.overflowDecimal) return DecimalStatus::OutOfRange;
  if (leading <= f.underflowDecimal) return DecimalStatus::Ok;
  if (IsShort(d, f)) return RoundShort(d, s.heldDigits, f, out);
  DigitsToInteger(d, s.heldDigits, s.digitsValue);
  if (d.exponent >= 0) {
    PowerOfFive(static_cast<int32_t>(d.exponent), s.scale);
    Multiply(s.digitsValue, s.scale, s.work);
    return Round(s.work, d.exponent, false, d.negative, f, out);
  }
  // value = digits / 5^-q * 2^q.
  PowerOfFive(static_cast<int32_t>(-d.exponent), s.scale);
  return RoundQuotient(s.digitsValue, s.scale, d.exponent, d.negative, f, s.work, out);
}

}  // namespace

DecimalStatus DecimalToExtended(const char* text, numeric::Extended& value) {
  Rounded r;
  const DecimalStatus status = Convert(text, text + std::strlen(text), kExtendedFormat, r);
  if (status != DecimalStatus::Ok) return status;
  const uint16_t sign = r.negative ? numeric::kExtendedSignBit : 0;
  const int32_t biased = r.normal ? r.exponent + numeric::kExtendedBias : 0;
  value = numeric::ExtendedFromBits(static_cast<uint16_t>(sign | biased), r.significand);
  return DecimalStatus::Ok;
}

namespace {

double DoubleOf(const Rounded& r) {
  constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
  const uint64_t biased = r.normal ? static_cast<uint64_t>(r.exponent + 1023) : 0;
  return std::bit_cast<double>((r.negative ? uint64_t{1} << 63 : 0) | (biased << 52) | (r.significand & kFraction));
}

// floor(pi * 2^1022), 1,024 bits, least significant limb first: printed by
// MPFR (mpfr_const_pi at 1,200 bits rounded down, times 2^1022, floor); the
// tests hold the radians of thousands of angles against MPFR's own pi.
// pi lies in [P, P + 1) * 2^-1022.
constexpr uint32_t kPiLimbs[32] = {
    0x1c55d39a, 0x98da4836, 0xa163bf05, 0xc2007cb8, 0xece45b3d, 0x49286651, 0x7c4b1fe6, 0xae9f2411,
    0x5a899fa5, 0xee386bfb, 0xf406b7ed, 0x0bff5cb6, 0xa637ed6b, 0xf44c42e9, 0x625e7ec6, 0xe485b576,
    0x6d51c245, 0x4fe1356d, 0xf25f1437, 0x302b0a6d, 0xcd3a431b, 0xef9519b3, 0x8e3404dd, 0x514a0879,
    0x3b139b22, 0x020bbea6, 0x8a67cc74, 0x29024e08, 0x80dc1cd1, 0xc4c6628b, 0x2168c234, 0xc90fdaa2,
};
constexpr int32_t kPiScale = 1022;

// degrees * pi / 180 with pi as lower + piPlus (0 or 1) units.
DecimalStatus RadiansWith(const Decimal& d, uint32_t piPlus, Scratch& s, Rounded& out) {
  Big pi;
  pi.size = 32;
  for (int32_t i = 0; i < 32; ++i) pi.limb[i] = kPiLimbs[i];
  MultiplyAdd(pi, 1, piPlus);
  Big numerator;
  Big denominator;
  Multiply(s.digitsValue, pi, numerator);
  if (d.exponent >= 0) {
    PowerOfFive(static_cast<int32_t>(d.exponent), s.scale);
    Big scaled;
    Multiply(numerator, s.scale, scaled);
    numerator = scaled;
    denominator.size = 1;
    denominator.limb[0] = 180;
  } else {
    PowerOfFive(static_cast<int32_t>(-d.exponent), s.scale);
    denominator = s.scale;
    MultiplyAdd(denominator, 180, 0);
  }
  return RoundQuotient(numerator, denominator, d.exponent - kPiScale, d.negative, kDoubleFormat, s.work, out);
}

}  // namespace

DecimalStatus DecimalToDouble(const char* text, double& value) {
  return DecimalToDouble(text, std::strlen(text), value);
}

DecimalStatus DecimalToDouble(const char* text, size_t length, double& value) {
  Rounded r;
  const DecimalStatus status = Convert(text, text + length, kDoubleFormat, r);
  if (status != DecimalStatus::Ok) return status;
  value = DoubleOf(r);
  return DecimalStatus::Ok;
}

DecimalStatus DegreesToRadians(const char* text, double& radians) {
  Scratch s;
  Decimal d;
  if (!Parse(text, text + std::strlen(text), d, s.heldDigits)) return DecimalStatus::NotANumber;
  const int64_t leading = d.exponent + d.count - 1;
  // Below 10^-324 degrees the radians, less than 2^-1079, are nearer 0
  // than the smallest denormal's half: a zero of the text's sign, found
  // before any arithmetic, which for such an exponent would not fit the
  // integers.
  if (d.count == 0 || leading < -324) {
    radians = d.negative ? -0.0 : 0.0;
    return DecimalStatus::Ok;
  }
  // Degrees of this size are far beyond any latitude; the caller refuses
  // them, and the integers stay small.
  if (leading > 300) return DecimalStatus::OutOfRange;
  DigitsToInteger(d, s.heldDigits, s.digitsValue);
  Rounded low;
  Rounded high;
  const DecimalStatus status = RadiansWith(d, 0, s, low);
  if (status != DecimalStatus::Ok) return status;
  if (RadiansWith(d, 1, s, high) != DecimalStatus::Ok || DoubleOf(low) != DoubleOf(high)) {
    return DecimalStatus::Undecided;
  }
  radians = DoubleOf(low);
  return DecimalStatus::Ok;
}

DecimalStatus CompareMagnitude(const char* text, uint32_t bound, int& order) {
  char heldDigits[kMaxDigits + 1];
  Decimal d;
  if (!Parse(text, text + std::strlen(text), d, heldDigits)) return DecimalStatus::NotANumber;
  // The bound's digits, most significant first, as the text's are held.
  char boundDigits[10];
  int32_t boundCount = 0;
  for (uint32_t rest = bound; rest != 0; rest /= 10) boundDigits[boundCount++] = static_cast<char>(rest % 10);
  for (int32_t i = 0; i < boundCount / 2; ++i) {
    const char t = boundDigits[i];
    boundDigits[i] = boundDigits[boundCount - 1 - i];
    boundDigits[boundCount - 1 - i] = t;
  }
  // Zero against zero, or a zero against a positive bound.
  if (d.count == 0 || boundCount == 0) {
    order = d.count == 0 ? (boundCount == 0 ? 0 : -1) : 1;
    return DecimalStatus::Ok;
  }
  // The place of each one's leading digit, then the digits from there down.
  const int64_t leading = d.exponent + d.count - 1;
  const int64_t boundLeading = boundCount - 1;
  if (leading != boundLeading) {
    order = leading < boundLeading ? -1 : 1;
    return DecimalStatus::Ok;
  }
  const int32_t longer = d.count > boundCount ? d.count : boundCount;
  for (int32_t i = 0; i < longer; ++i) {
    const char a = i < d.count ? heldDigits[i] : 0;
    const char b = i < boundCount ? boundDigits[i] : 0;
    if (a != b) {
      order = a < b ? -1 : 1;
      return DecimalStatus::Ok;
    }
  }
  order = 0;
  return DecimalStatus::Ok;
}

DecimalStatus DecimalToWhole(const char* text, int64_t& value) {
  char heldDigits[kMaxDigits + 1];
  Decimal d;
  if (!Parse(text, text + std::strlen(text), d, heldDigits)) return DecimalStatus::NotANumber;
  value = 0;
  if (d.count == 0) return DecimalStatus::Ok;
  // The digits after the point, if any, are held ones (a dropped digit is
  // held as a 1): each must be 0.
  const int64_t whole = d.count + (d.exponent < 0 ? d.exponent : 0);
  for (int64_t i = whole < 0 ? 0 : whole; i < d.count; ++i) {
    if (heldDigits[i] != 0) return DecimalStatus::NotWhole;
  }
  if (d.exponent + d.count > 18) return DecimalStatus::OutOfRange;  // 10^18 or more
  int64_t magnitude = 0;
  for (int64_t i = 0; i < whole; ++i) magnitude = magnitude * 10 + heldDigits[i];
  for (int64_t e = d.exponent; e > 0; --e) magnitude *= 10;
  value = d.negative ? -magnitude : magnitude;
  return DecimalStatus::Ok;
}
