// The full number-text procedure: any width, any value. The report's own
// rows take the short path of report_text.cpp, which hands the values it
// cannot settle to FullyScaledInteger here; this file does not call it.
#include "report/real_text.h"

#include <cassert>
#include <cstring>

#include "report/digit_characters.h"
#include "report/real_text_parts.h"
#include "report/ten_powers.h"

namespace real_text_parts {

// An infinity has the integer bit alone in the upper half of the
// significand, whatever the lower half holds; anything else with the
// largest exponent is a NaN.
int32_t NonFiniteText(numeric::Extended value, int32_t width, char* text) {
  const bool negative = (numeric::SignExponentOf(value) & 0x8000) != 0;
  const bool infinity = (numeric::SignificandOf(value) >> 32) == 0x80000000u;
  const char* special = infinity ? (negative ? "-Inf" : "+Inf") : "Nan";
  const int32_t specialLength = infinity ? 4 : 3;
  int32_t length = 0;
  while (length < width - specialLength) text[length++] = ' ';
  std::memcpy(text + length, special, static_cast<size_t>(specialLength));
  return length + specialLength;
}

}  // namespace real_text_parts

namespace {

using numeric::Extended;
using namespace real_text_parts;

// 10^17 is an exact double (5^17 < 2^53).
constexpr Extended kTenTo17Extended = numeric::Widen(1e17);
constexpr Extended kZero = numeric::Widen(0.0);
constexpr Extended kOne = numeric::Widen(1.0);
constexpr Extended kSixteen = numeric::Widen(16.0);

// The 18 digits of value (< 10^18) into out[0..17]: two, then sixteen.
void EighteenDigits(uint64_t value, char* out) {
  constexpr uint64_t kTenTo16 = 10000000000000000;
  const uint64_t rest = value % kTenTo16;
  std::memcpy(out, kDigitPairs + 2 * (value / kTenTo16), 2);
  digit_characters::SixteenDigitCharacters(static_cast<uint32_t>(rest / 100000000),
                                           static_cast<uint32_t>(rest % 100000000), out + 2);
}

// firstExponent is the sign-and-exponent word of x, which every caller has
// at hand.
ScaledValue DecimalScaleFrom(Extended x, uint16_t firstExponent) {
  ScaledValue scaled{x, 0};
  // Zero is not scaled.
  if (numeric::Equal(x, kZero)) return scaled;
  // The first scaling step, from the exponent of the value as given.
  int32_t k = DecimalStep(firstExponent);
  while (k != 0) {
    scaled.decimalExponent += k;
    scaled.x = ScaleByPowerOfTen(scaled.x, -k);
    // The next step. k is 0 exactly when e is 0..3, that is when the
    // (non-zero) value lies in [1, 16): a comparison settles the usual case
    // without looking at the exponent bits.
    if (numeric::LessOrEqual(kOne, scaled.x) && numeric::Less(scaled.x, kSixteen)) return scaled;
    if (numeric::Equal(scaled.x, kZero)) return scaled;
    k = DecimalStep(numeric::SignExponentOf(scaled.x));
  }
  return scaled;
}

// round(x * 10^17), x * 10^17 rounded to 64 bits first. x < 16, but the
// largest x below 16 gives exactly 1.6 * 10^18. That is still below 2^63:
// the integer fits an int64 exactly.
int64_t EighteenDigitInteger(Extended x) {
  const int64_t integer = numeric::RoundToInt64(x * kTenTo17Extended);
  assert(integer >= 0 && integer <= static_cast<int64_t>(16 * kTenTo17));
  return integer;
}

}  // namespace

namespace real_text_parts {

ScaledInteger FullyScaledInteger(const Extended& value, bool negative, uint16_t biased) {
  const ScaledValue full = DecimalScaleFrom(negative ? -value : value, biased);  // exact, -0 too
  return {static_cast<uint64_t>(EighteenDigitInteger(full.x)), full.decimalExponent};
}

}  // namespace real_text_parts

Extended ScaleByPowerOfTen(Extended x, int32_t p) {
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

ScaledValue DecimalScale(Extended x) { return DecimalScaleFrom(x, numeric::SignExponentOf(x)); }

void MakeDigitSlots(Extended x, int32_t digitCount, DigitSlots& slots) {
  assert(digitCount >= 2 && digitCount <= 18);
  // The 18-digit integer and the overflow digit.
  int64_t integer = EighteenDigitInteger(x);
  slots.slot[0] = '0';
  if (integer >= static_cast<int64_t>(kTenTo18)) {
    integer -= static_cast<int64_t>(kTenTo18);
    slots.slot[0] = '1';
  }

  // The 18 digits, most significant first.
  EighteenDigits(static_cast<uint64_t>(integer), slots.slot + 1);

  // The decimal rounding, half up at the slot after the last shown one;
  // only that slot decides. With slot 0 in use the shown digits start one
  // slot earlier.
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

int32_t RealText(Extended value, int32_t width, char* text) {
  // The width and the digit count.
  if (width > kRealTextMax) width = kRealTextMax;
  int32_t digitCount = width - 8;
  if (digitCount < 2) digitCount = 2;
  if (digitCount > 18) digitCount = 18;

  const uint16_t signExponent = numeric::SignExponentOf(value);
  const bool negative = (signExponent & 0x8000) != 0;

  // Infinities and NaNs.
  if ((signExponent & kExponentMask) == kExponentMask) return NonFiniteText(value, width, text);

  // The sign, then the magnitude scaled into [1, 16).
  const char sign = negative ? '-' : ' ';
  ScaledValue scaled = DecimalScaleFrom(negative ? -value : value,  // exact, -0 too
                                        signExponent & kExponentMask);

  // The digit slots, and which of them are shown.
  DigitSlots slots;
  MakeDigitSlots(scaled.x, digitCount, slots);
  const char* shown = slots.slot + 1;
  if (slots.slot[0] != '0') {
    shown = slots.slot;
    ++scaled.decimalExponent;
  }

  // The text, left to right.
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
