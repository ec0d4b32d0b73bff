// The table field's short path: RealText(value, kFieldWidth, text), the same 23
// characters, by a path that usually needs one scaling step and no extended
// comparison; the values it cannot settle are handed to the full
// procedure's scaling (how is at the head of field_text.cpp).
//
// Precondition: none; any value, finite or not.
// Postcondition: the 23 characters RealText(value, 23) gives, byte for
// byte, at text (no terminating zero).
// Example: 300.0 gives " 3.00000000000000E+0002".
#pragma once

#include <cstdint>

#include "numeric/extended.h"
#include "text/real_text.h"

// The value is taken by reference: an 80-bit copy is two x87 moves per call.
void FieldText(const numeric::Extended& value, char* text);

// The field texts of a row's six values, text i at texts + i * stride,
// each as FieldText gives it. Every value is scaled before any digits are
// written, so that the extended arithmetic of one value overlaps the integer
// work of the others.
inline constexpr int32_t kFieldTextsAtOnce = 6;
void FieldTexts(const numeric::Extended* const (&values)[kFieldTextsAtOnce], char* texts, int32_t stride);
