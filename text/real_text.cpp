// The full number-text procedure: any width, any value. The table's own
// fields take the short path of field_text.cpp; both scale with the
// shared pieces of real_text_parts.cpp.
#include "text/real_text.h"

#include <cassert>
#include <cstring>

#include "text/digit_characters.h"
#include "text/real_text_parts.h"

namespace {

using numeric::Extended;
using namespace real_text_parts;

// The 18 digits of value (< 10^18) into out[0..17]: two, then sixteen.
void EighteenDigits(uint64_t value, char* out) {
  constexpr uint64_t kTenTo16 = 10000000000000000;
  const uint64_t rest = value % kTenTo16;
  std::memcpy(out, kDigitPairs + 2 * (value / kTenTo16), 2);
  digit_characters::SixteenDigitCharacters(static_cast<uint32_t>(rest / 100000000),
                                           static_cast<uint32_t>(rest % 100000000), out + 2);
}

}  // namespace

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
  const bool negative = (signExponent & numeric::kExtendedSignBit) != 0;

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
