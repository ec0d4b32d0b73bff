// RealText: one 80-bit extended value to its scientific text.
//
// The contract:
//  - Text: [blanks] sign d "." ddd... "E" sign dddd, where the sign is "-"
//    for a set sign bit (negative zero too) and a blank otherwise, with
//    digitCount = clamp(width - 8, 2, 18) significant digits and a four-digit
//    exponent. Width is capped at 255; the text has max(width, digitCount + 8)
//    characters, so exactly 23 for the table's field width of 23.
//  - Digits: the magnitude is scaled by table powers of ten into [1, 16), the
//    scaled value times 10^17 is rounded to an integer (ties to even) whose 18
//    digits are then rounded half up at the last shown digit (not for 18
//    digits). The result is the value correctly rounded to digitCount digits
//    except for values whose digits after the 15th begin with 499 while the
//    18-digit integer already rounded them to 5 followed by zeros; those are
//    rounded up (967.6345725151225 gives " 9.67634572515123E+0002").
//  - Infinities give "+Inf"/"-Inf", NaNs "Nan", right-aligned in width.
//  - Every step is one extended operation (numeric/extended.h) rounded to
//    nearest at 64 bits, in the environment the run sets at start-up.
//
// Example: RealText(Widen(300.0), 23) is " 3.00000000000000E+0002".
#pragma once

#include <cstdint>

#include "numeric/extended.h"

inline constexpr int32_t kRealTextMax = 255;
// The width of every number in the table.
inline constexpr int32_t kFieldWidth = 23;

// Writes the text into `text` (room for kRealTextMax characters, no
// terminating zero) and returns its length. The full procedure, for every
// width; the table takes the short path of text/field_text.h, which
// gives the same 23 characters.
int32_t RealText(numeric::Extended value, int32_t width, char* text);

// The digits of RealText, exposed for tests; the decimal scaling is in
// text/real_text_parts.h.

// Slot 0 is the overflow digit ("0" or "1"); slots 1..18 hold the 18 digits
// of round(x * 10^17), rounded half up at the last shown digit when
// digitCount < 18. Requires x zero or in [1, 16), digitCount in [2, 18].
struct DigitSlots {
  char slot[19];
};
void MakeDigitSlots(numeric::Extended x, int32_t digitCount, DigitSlots& slots);
