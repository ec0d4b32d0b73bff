#include "report/real_text.h"

#include <cassert>
#include <cstring>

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
inline void ExponentText(int32_t exponent, char* out) {
  out[0] = exponent < 0 ? '-' : '+';
  if (exponent < 0) exponent = -exponent;
  assert(exponent < 10000);
  FourDigits(static_cast<uint32_t>(exponent), out + 1);
}

// Eight digits of value (< 10^8) into out[0..7].
inline void EightDigits(uint32_t value, char* out) {
  FourDigits(value / 10000, out);
  FourDigits(value % 10000, out + 4);
}

// The 18 digits of value (< 10^18) into out[0..17]: two, eight and eight
// digits, the groups independent of each other.
inline void EighteenDigits(uint64_t value, char* out) {
  const uint64_t high = value / 100000000;  // < 10^10
  const auto low = static_cast<uint32_t>(value % 100000000);
  const auto top = static_cast<uint32_t>(high / 100000000);  // < 100
  const auto middle = static_cast<uint32_t>(high % 100000000);
  std::memcpy(out, kDigitPairs + 2 * top, 2);
  EightDigits(middle, out + 2);
  EightDigits(low, out + 10);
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
  if (x == kZero) return scaled;
  // The first scaling step, from the exponent of the value as given.
  int32_t k = DecimalStep(firstExponent);
  while (k != 0) {
    scaled.decimalExponent += k;
    scaled.x = ScaleByPowerOfTenImpl(scaled.x, -k);
    // The next step. k is 0 exactly when e is 0..3, that is when the
    // (non-zero) value lies in [1, 16): a comparison settles the usual case
    // without looking at the exponent bits.
    if (scaled.x >= kOne && scaled.x < kSixteen) return scaled;
    if (scaled.x == kZero) return scaled;
    k = DecimalStep(numeric::SignExponentOf(scaled.x));
  }
  return scaled;
}

constexpr int64_t kTenTo18Int = 1000000000000000000;
static_assert(kTenTo18Int == 1e18);

// Step 1 of the digits: round(x * 10^17), x * 10^17 rounded to 64 bits
// first. x < 16, but the largest x below 16 gives exactly 1.6 * 10^18.
// That is still below 2^63: the integer fits an int64 exactly.
[[gnu::always_inline]] inline int64_t EighteenDigitInteger(Extended x) {
  const int64_t integer = numeric::RoundToInt64(x * kTenTo17);
  assert(integer >= 0 && integer <= 16 * (kTenTo18Int / 10));
  return integer;
}

[[gnu::always_inline]] inline void MakeDigitSlotsImpl(Extended x, int32_t digitCount, DigitSlots& slots) {
  assert(digitCount >= 2 && digitCount <= 18);
  // Step 1: the 18-digit integer.
  int64_t integer = EighteenDigitInteger(x);

  // Step 2: the overflow digit.
  slots.slot[0] = '0';
  if (integer >= kTenTo18Int) {
    integer -= kTenTo18Int;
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

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int32_t p) { return ScaleByPowerOfTenImpl(x, p); }

ScaledValue DecimalScale(Extended x) { return DecimalScaleImpl(x, numeric::SignExponentOf(x)); }

void MakeDigitSlots(Extended x, int32_t digitCount, DigitSlots& slots) {
  MakeDigitSlotsImpl(x, digitCount, slots);
}

int32_t RealText(Extended value, int32_t width, char* text) {
  // Step 1: the width and the digit count.
  if (width > kRealTextMax) width = kRealTextMax;
  int32_t digitCount = width - 8;
  if (digitCount < 2) digitCount = 2;
  if (digitCount > 18) digitCount = 18;

  const uint16_t signExponent = numeric::SignExponentOf(value);
  const bool negative = (signExponent & 0x8000) != 0;

  // Step 2: infinities and NaNs. An infinity has the integer bit alone in the
  // upper half of the significand, whatever the lower half holds.
  if ((signExponent & kExponentMask) == kExponentMask) {
    const bool infinity = (numeric::SignificandOf(value) >> 32) == 0x80000000u;
    const char* special = infinity ? (negative ? "-Inf" : "+Inf") : "Nan";
    const int32_t specialLength = infinity ? 4 : 3;
    int32_t length = 0;
    while (length < width - specialLength) text[length++] = ' ';
    std::memcpy(text + length, special, static_cast<size_t>(specialLength));
    return length + specialLength;
  }

  // Steps 3 to 5: the sign, the magnitude, the decimal scaling.
  const char sign = negative ? '-' : ' ';
  ScaledValue scaled = DecimalScaleImpl(negative ? -value : value,  // exact, -0 too
                                        signExponent & kExponentMask);

  // The report's width: steps 7 and 8 for fifteen digits with integers
  // instead of digit characters. The shown digits are slots 1..15 of the
  // 18-digit integer y, or slot 0 ("1") and slots 1..14 when y >= 10^18;
  // the next slot alone decides the rounding, half up; a carry out of
  // fifteen digits is the carry into slot 0.
  if (digitCount == 15 && width == 23) {
    const auto y = static_cast<uint64_t>(EighteenDigitInteger(scaled.x));
    uint64_t shown;
    uint64_t decider;
    if (y >= static_cast<uint64_t>(kTenTo18Int)) {
      const uint64_t rest = y - static_cast<uint64_t>(kTenTo18Int);
      shown = 100000000000000u + rest / 10000;  // "1" and slots 1..14
      decider = rest / 1000 % 10;               // slot 15
      ++scaled.decimalExponent;
    } else {
      shown = y / 1000;          // slots 1..15
      decider = y / 100 % 10;    // slot 16
    }
    if (decider >= 5) ++shown;
    if (shown == 1000000000000000u) {  // the carry reached slot 0
      shown = 100000000000000u;
      ++scaled.decimalExponent;
    }
    const auto head = static_cast<uint32_t>(shown / 100000000);  // 7 digits
    const auto tail = static_cast<uint32_t>(shown % 100000000);  // 8 digits
    text[0] = sign;
    text[1] = static_cast<char>('0' + head / 1000000);
    text[2] = '.';
    const uint32_t six = head % 1000000;
    std::memcpy(text + 3, kDigitPairs + 2 * (six / 10000), 2);
    std::memcpy(text + 5, kDigitPairs + 2 * (six / 100 % 100), 2);
    std::memcpy(text + 7, kDigitPairs + 2 * (six % 100), 2);
    EightDigits(tail, text + 9);
    text[17] = 'E';
    ExponentText(scaled.decimalExponent, text + 18);
    return 23;
  }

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
