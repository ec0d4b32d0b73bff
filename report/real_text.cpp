#include "report/real_text.h"

#include <cassert>
#include <cstring>

#include "report/digit_characters.h"
#include "report/ten_powers.h"

namespace {

using numeric::Extended;

constexpr uint16_t kExponentMask = 0x7FFF;
constexpr int kExponentBias = 16383;

// 10^17 and 10^18 are exact doubles (5^18 < 2^53).
constexpr Extended kTenTo17 = numeric::Widen(1e17);
constexpr Extended kZero = numeric::Widen(0.0);
constexpr Extended kOne = numeric::Widen(1.0);
constexpr Extended kSixteen = numeric::Widen(16.0);

// Two decimal digits per entry, "00" .. "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Four digits of value (< 10^4), leading zeros included, into out[0..3].
inline void FourDigits(uint32_t value, char* out) {
  std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// The exponent part after the "E": its sign and four digits, into out[0..4].
// Below 100, the usual case, the first two digits are "00".
inline void ExponentText(int32_t exponent, char* out) {
  out[0] = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<uint32_t>(exponent < 0 ? -exponent : exponent);
  assert(magnitude < 10000);
  if (magnitude < 100) {
    std::memcpy(out + 1, "00", 2);
    std::memcpy(out + 3, kDigitPairs + 2 * magnitude, 2);
  } else {
    FourDigits(magnitude, out + 1);
  }
}

// The 18 digits of value (< 10^18) into out[0..17]: two, then sixteen.
inline void EighteenDigits(uint64_t value, char* out) {
  constexpr uint64_t kTenTo16 = 10000000000000000;
  const uint64_t rest = value % kTenTo16;
  std::memcpy(out, kDigitPairs + 2 * (value / kTenTo16), 2);
  digit_characters::SixteenDigitCharacters(static_cast<uint32_t>(rest / 100000000),
                                           static_cast<uint32_t>(rest % 100000000), out + 2);
}

[[gnu::always_inline]] inline Extended ScaleByPowerOfTenImpl(Extended x, int32_t p) {
  if (p == 0) return x;
  const int32_t q = p < 0 ? -p : p;
  assert(q < 5120);
  const Extended small = ten_powers::smallTenPowers[q % 32];
  const int32_t mediumIndex = (q / 32) % 16;
  const int32_t largeIndex = q / 512;
  // Applied in the order small, medium, large; each one rounded operation.
  // A small factor of exactly 1 (q mod 32 = 0) is applied too: it is exact.
  if (p > 0) {
    x = x * small;
    if (q >= 32 && mediumIndex != 0) x = x * ten_powers::mediumTenPowers[mediumIndex];
    if (q >= 512) x = x * ten_powers::largeTenPowers[largeIndex];
  } else {
    x = x / small;
    if (q >= 32 && mediumIndex != 0) x = x / ten_powers::mediumTenPowers[mediumIndex];
    if (q >= 512) x = x / ten_powers::largeTenPowers[largeIndex];
  }
  return x;
}

// k = floor(e * 19728 / 65536) for 2^e <= x < 2^(e+1). 19728/65536 is just
// below log10(2), so 10^k never exceeds x by more than the scaling errors.
// The shift is an arithmetic one: a floor for negative e too (e = -1 gives
// k = -1).
inline int32_t DecimalStep(uint16_t signExponent) {
  const int32_t e = static_cast<int32_t>(signExponent & kExponentMask) - kExponentBias;
  return (e * 19728) >> 16;
}

// firstExponent is the sign-and-exponent word of x, which the caller has at
// hand: reading it from x would cost a store of the 80-bit register.
[[gnu::always_inline]] inline ScaledValue DecimalScaleImpl(Extended x, uint16_t firstExponent) {
  ScaledValue scaled{x, 0};
  // Zero is not scaled.
  if (numeric::Equal(x, kZero)) return scaled;
  // The first scaling step, from the exponent of the value as given.
  int32_t k = DecimalStep(firstExponent);
  while (k != 0) {
    scaled.decimalExponent += k;
    scaled.x = ScaleByPowerOfTenImpl(scaled.x, -k);
    // The next step. k is 0 exactly when e is 0..3, that is when the
    // (non-zero) value lies in [1, 16): a comparison settles the usual case
    // without looking at the exponent bits.
    if (numeric::LessOrEqual(kOne, scaled.x) && numeric::Less(scaled.x, kSixteen)) return scaled;
    if (numeric::Equal(scaled.x, kZero)) return scaled;
    k = DecimalStep(numeric::SignExponentOf(scaled.x));
  }
  return scaled;
}

constexpr uint64_t kTenTo14 = 100000000000000;
constexpr uint64_t kTenTo17Int = 100000000000000000;
constexpr uint64_t kTenTo18Int = 10 * kTenTo17Int;
static_assert(kTenTo18Int == 1e18);

// Step 1 of the digits: round(x * 10^17), x * 10^17 rounded to 64 bits
// first. x < 16, but the largest x below 16 gives exactly 1.6 * 10^18.
// That is still below 2^63: the integer fits an int64 exactly.
[[gnu::always_inline]] inline int64_t EighteenDigitInteger(Extended x) {
  const int64_t integer = numeric::RoundToInt64(x * kTenTo17);
  assert(integer >= 0 && integer <= static_cast<int64_t>(16 * kTenTo17Int));
  return integer;
}

[[gnu::always_inline]] inline void MakeDigitSlotsImpl(Extended x, int32_t digitCount, DigitSlots& slots) {
  assert(digitCount >= 2 && digitCount <= 18);
  // Step 1: the 18-digit integer.
  int64_t integer = EighteenDigitInteger(x);

  // Step 2: the overflow digit.
  slots.slot[0] = '0';
  if (integer >= static_cast<int64_t>(kTenTo18Int)) {
    integer -= static_cast<int64_t>(kTenTo18Int);
    slots.slot[0] = '1';
  }

  // Step 3: the 18 digits, most significant first.
  EighteenDigits(static_cast<uint64_t>(integer), slots.slot + 1);

  // Step 4: the decimal rounding, half up at the slot after the last shown
  // one; only that slot
  // decides. With slot 0 in use the shown digits start one slot earlier.
  if (digitCount < 18) {
    const int32_t r = slots.slot[0] == '1' ? digitCount - 1 : digitCount;
    if (slots.slot[r + 1] >= '5') {
      int32_t i = r;
      while (slots.slot[i] == '9') {
        slots.slot[i] = '0';
        --i;  // slot 0 is at most '1', so the carry stops there
      }
      ++slots.slot[i];
    }
  }
}

// "+Inf", "-Inf" or "Nan", right-aligned in width. An infinity has the
// integer bit alone in the upper half of the significand, whatever the lower
// half holds.
int32_t NonFiniteText(Extended value, int32_t width, char* text) {
  const bool negative = (numeric::SignExponentOf(value) & 0x8000) != 0;
  const bool infinity = (numeric::SignificandOf(value) >> 32) == 0x80000000u;
  const char* special = infinity ? (negative ? "-Inf" : "+Inf") : "Nan";
  const int32_t specialLength = infinity ? 4 : 3;
  int32_t length = 0;
  while (length < width - specialLength) text[length++] = ' ';
  std::memcpy(text + length, special, static_cast<size_t>(specialLength));
  return length + specialLength;
}

// The whole scaling loop and its 18-digit integer, for the values the
// report's short path leaves aside. Not inlined, and not cloned: GCC's clone
// would take the value by copy, and the short path would then copy it out of
// the caller's memory for every value. (Clang makes no such clone and does
// not know the attribute.)
#if defined(__clang__)
#define SUNHEAT_NOT_CLONED
#else
#define SUNHEAT_NOT_CLONED [[gnu::noclone]]
#endif
struct ScaledInteger {
  uint64_t y;
  int32_t decimalExponent;
};
[[gnu::noinline]] SUNHEAT_NOT_CLONED ScaledInteger FullyScaledInteger(const Extended& value, bool negative, uint16_t biased) {
  const ScaledValue full = DecimalScaleImpl(negative ? -value : value, biased);  // exact, -0 too
  return {static_cast<uint64_t>(EighteenDigitInteger(full.x)), full.decimalExponent};
}


// The first half of a report text: the value reduced to its sign, its
// 18-digit integer y and the decimal exponent of the scaling, or marked
// non-finite.
struct ReportInteger {
  uint64_t y;
  int32_t decimalExponent;
  bool negative;
  bool finite;
};

[[gnu::always_inline]] inline ReportInteger ReportScale(const Extended& value) {
  const uint16_t signExponent = numeric::SignExponentOf(value);
  const uint16_t biased = signExponent & kExponentMask;
  ReportInteger r{0, 0, (signExponent & 0x8000) != 0, biased != kExponentMask};
  if (!r.finite) return r;

  // Usually one small table factor brings the value into [1, 16): then the
  // scaling stops after that step and y is taken from it, which is what the
  // full procedure does with it. y itself tells whether that happened,
  // without comparing extended values: x < 1 makes x * 10^17 <= 10^17 and
  // x >= 16 makes it >= 1.6 * 10^18 (both rounded monotonically), so
  // 10^17 < y < 1.6 * 10^18 means x is in [1, 16). After one small factor
  // x < 20 in any case (2^(e+1) / 10^k is at most 19.81 for these k), so y
  // fits an int64. Zero, subnormals (biased 0), values needing a factor from
  // the larger tables and values that left [1, 16) take the full procedure.
  r.decimalExponent = DecimalStep(biased);
  if (biased != 0 && r.decimalExponent > -32 && r.decimalExponent < 32) {
    // The signed value goes through the same operations as its magnitude
    // would: rounding to nearest is symmetric, so every result is the
    // magnitude's result with the value's sign, and y is negated back.
    // Each branch is written out whole so that x stays in a register.
    int64_t signedY;
    if (r.decimalExponent > 0) {
      signedY = numeric::RoundToInt64(value / ten_powers::smallTenPowers[r.decimalExponent] * kTenTo17);
    } else if (r.decimalExponent < 0) {
      signedY = numeric::RoundToInt64(value * ten_powers::smallTenPowers[-r.decimalExponent] * kTenTo17);
    } else {
      signedY = numeric::RoundToInt64(value * kTenTo17);
    }
    r.y = static_cast<uint64_t>(r.negative ? -signedY : signedY);
    if (r.y - (kTenTo17Int + 1) < 15 * kTenTo17Int - 1) return r;  // 10^17 < y < 1.6 * 10^18
  }
  const ScaledInteger full = FullyScaledInteger(value, r.negative, biased);
  r.y = full.y;
  r.decimalExponent = full.decimalExponent;
  return r;
}

// The second half: fifteen digits of y, rounded half up at the next slot
// alone. They are slots 1..15, or slot 0 ("1") and slots 1..14 when
// y >= 10^18; adding half a unit of the last shown slot and dropping the
// slots after it is that rounding. A carry out of fifteen digits is the
// carry into slot 0.
[[gnu::always_inline]] inline void ReportDigits(const ReportInteger& r, char* text) {
  int32_t decimalExponent = r.decimalExponent;
  uint64_t shown;
  if (r.y >= kTenTo18Int) {
    shown = (r.y + 5000) / 10000;  // 10^14 + slots 1..14
    ++decimalExponent;
  } else {
    shown = (r.y + 500) / 1000;    // slots 1..15
  }
  if (shown == 10 * kTenTo14) {    // the carry reached slot 0
    shown = kTenTo14;
    ++decimalExponent;
  }

  // " d.dddddddddddddd": the sixteen digits of shown (< 10^15) begin with
  // "0d"; d and the point are written over them, d taken from the integer
  // rather than read back from the characters just stored.
  const auto head = static_cast<uint32_t>(shown / 100000000);  // < 10^7
  digit_characters::SixteenDigitCharacters(head, static_cast<uint32_t>(shown % 100000000), text + 1);
  text[1] = static_cast<char>('0' + head / 1000000);
  text[2] = '.';
  text[0] = r.negative ? '-' : ' ';
  text[17] = 'E';
  ExponentText(decimalExponent, text + 18);
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int32_t p) { return ScaleByPowerOfTenImpl(x, p); }

ScaledValue DecimalScale(Extended x) { return DecimalScaleImpl(x, numeric::SignExponentOf(x)); }

void MakeDigitSlots(Extended x, int32_t digitCount, DigitSlots& slots) {
  MakeDigitSlotsImpl(x, digitCount, slots);
}

void ReportText(const Extended& value, char* text) {
  const ReportInteger r = ReportScale(value);
  if (r.finite) {
    ReportDigits(r, text);
  } else {
    NonFiniteText(value, kReportWidth, text);
  }
}

void ReportTexts(const Extended* const (&values)[kReportTextsAtOnce], char* texts, int32_t stride) {
  ReportInteger integers[kReportTextsAtOnce];
#pragma GCC unroll 6
  for (int32_t i = 0; i < kReportTextsAtOnce; ++i) integers[i] = ReportScale(*values[i]);
#pragma GCC unroll 6
  for (int32_t i = 0; i < kReportTextsAtOnce; ++i) {
    if (integers[i].finite) {
      ReportDigits(integers[i], texts + i * stride);
    } else {
      NonFiniteText(*values[i], kReportWidth, texts + i * stride);
    }
  }
}

int32_t RealText(Extended value, int32_t width, char* text) {
  // The report's width, fifteen digits and no blanks, has its short path.
  if (width == kReportWidth) {
    ReportText(value, text);
    return kReportWidth;
  }
  // Step 1: the width and the digit count.
  if (width > kRealTextMax) width = kRealTextMax;
  int32_t digitCount = width - 8;
  if (digitCount < 2) digitCount = 2;
  if (digitCount > 18) digitCount = 18;

  const uint16_t signExponent = numeric::SignExponentOf(value);
  const bool negative = (signExponent & 0x8000) != 0;

  // Step 2: infinities and NaNs.
  if ((signExponent & kExponentMask) == kExponentMask) return NonFiniteText(value, width, text);

  // Steps 3 to 5: the sign, the magnitude, the decimal scaling.
  const char sign = negative ? '-' : ' ';
  ScaledValue scaled = DecimalScaleImpl(negative ? -value : value,  // exact, -0 too
                                        signExponent & kExponentMask);

  // Steps 7 and 8: the digit slots, and which of them are shown.
  DigitSlots slots;
  MakeDigitSlotsImpl(scaled.x, digitCount, slots);
  const char* shown = slots.slot + 1;
  if (slots.slot[0] != '0') {
    shown = slots.slot;
    ++scaled.decimalExponent;
  }

  // Step 9: the text, left to right.
  int32_t length = 0;
  for (int32_t blanks = width - digitCount - 8; blanks > 0; --blanks) text[length++] = ' ';
  text[length++] = sign;
  text[length++] = shown[0];
  text[length++] = '.';
  std::memcpy(text + length, shown + 1, static_cast<size_t>(digitCount - 1));
  length += digitCount - 1;
  text[length++] = 'E';
  ExponentText(scaled.decimalExponent, text + length);
  return length + 5;
}
