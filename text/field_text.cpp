// The table field's short path: RealText at the field width of 23, fifteen
// significant digits, for the values of a row (the contract is in the
// header).
//
// How: a finite value whose decimal step k (from its binary exponent) is
// -31..31 and non-zero exponent is scaled by the one small table factor
// 10^|k| and multiplied by 10^17, as the full procedure's first scaling
// step does, and rounded to an integer y. y itself then tells whether the
// full procedure would have stopped after that step, without comparing
// extended values: x < 1 makes x * 10^17 <= 10^17 and x >= 16 makes it
// >= 1.6 * 10^18 (both rounded monotonically), so 10^17 < y < 1.6 * 10^18
// means the scaled x is in [1, 16), and y is the full procedure's integer.
// After one small factor x < 20 in any case (2^(e+1) / 10^k is at most
// 19.81 for these k), so y fits an int64.
//
// Hand-over: zero, subnormals (biased exponent 0), values needing a factor
// from the larger tables (|k| >= 32) and values whose y falls outside that
// range take the full procedure's scaling (FullyScaledInteger). Infinities
// and NaNs get their texts directly. On the run's 157,800 values the short
// path settles all but 2,241 (1.4 %; callgrind counts the calls).
//
// Example: 300.0 has k = 2; 300 / 100 * 10^17 gives y = 3 * 10^17, and the
// text is " 3.00000000000000E+0002".
#include <cstring>

#include "text/digit_characters.h"
#include "text/real_text_parts.h"
#include "text/field_text.h"
#include "text/ten_powers.h"

namespace {

using numeric::Extended;
using namespace real_text_parts;

constexpr Extended kTenTo17Extended = numeric::Widen(1e17);

// The first half of a field's text: the value reduced to its sign, its
// 18-digit integer y and the decimal exponent of the scaling, or marked
// non-finite.
struct FieldInteger {
  uint64_t y;
  int32_t decimalExponent;
  bool negative;
  bool finite;
};

FieldInteger FieldScale(const Extended& value) {
  const uint16_t signExponent = numeric::SignExponentOf(value);
  const uint16_t biased = signExponent & kExponentMask;
  FieldInteger r{0, 0, (signExponent & numeric::kExtendedSignBit) != 0, biased != kExponentMask};
  if (!r.finite) return r;

  r.decimalExponent = DecimalStep(biased);
  if (biased != 0 && r.decimalExponent > -32 && r.decimalExponent < 32) {
    // The signed value goes through the same operations as its magnitude
    // would: rounding to nearest is symmetric, so every result is the
    // magnitude's result with the value's sign, and y is negated back.
    int64_t signedY;
    if (r.decimalExponent > 0) {
      signedY = numeric::RoundToInt64(value / ten_powers::smallTenPowers[r.decimalExponent] * kTenTo17Extended);
    } else if (r.decimalExponent < 0) {
      signedY = numeric::RoundToInt64(value * ten_powers::smallTenPowers[-r.decimalExponent] * kTenTo17Extended);
    } else {
      signedY = numeric::RoundToInt64(value * kTenTo17Extended);
    }
    r.y = static_cast<uint64_t>(r.negative ? -signedY : signedY);
    if (r.y > kTenTo17 && r.y < 16 * kTenTo17) return r;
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
void FieldDigits(const FieldInteger& r, char* text) {
  int32_t decimalExponent = r.decimalExponent;
  uint64_t shown;
  if (r.y >= kTenTo18) {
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

void FieldText(const Extended& value, char* text) {
  const FieldInteger r = FieldScale(value);
  if (r.finite) {
    FieldDigits(r, text);
  } else {
    NonFiniteText(value, kFieldWidth, text);
  }
}

void FieldTexts(const Extended* const (&values)[kFieldTextsAtOnce], char* texts, int32_t stride) {
  FieldInteger integers[kFieldTextsAtOnce];
  // Unrolled, each value's work in straight code: 2.1 million fewer
  // instructions a run (callgrind, 80 a row), and without it the row's six
  // scalings are not interleaved.
#pragma GCC unroll 6
  for (int32_t i = 0; i < kFieldTextsAtOnce; ++i) integers[i] = FieldScale(*values[i]);
#pragma GCC unroll 6
  for (int32_t i = 0; i < kFieldTextsAtOnce; ++i) {
    if (integers[i].finite) {
      FieldDigits(integers[i], texts + i * stride);
    } else {
      NonFiniteText(*values[i], kFieldWidth, texts + i * stride);
    }
  }
}
