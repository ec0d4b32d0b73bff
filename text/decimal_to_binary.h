// A decimal number's text to the nearest 80-bit extended value or double,
// rounded once, to nearest with ties to even, on every platform alike: the
// conversion is integer arithmetic on the decimal's digits, not the C
// library's nor the floating-point unit's, so both arithmetic backends and
// every processor give the same bits.
//
// Accepted: an optional sign, digits with an optional point (at least one
// digit), an optional exponent ("e" or "E", an optional sign, digits); the
// whole text, nothing after it. Not accepted: blanks, "inf", "nan",
// hexadecimal. A value beyond the format's largest finite one is out of
// range; one below its smallest denormal rounds to a zero (of its sign) or
// to that denormal, as rounding says.
//
// Example: "0.001" to extended gives 0x3FF5:83126E978D4FDF3B, the factor
// of the exact run; "8766.24" gives 0x400C:88F8F5C28F5C28F6.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numeric/extended.h"

enum class DecimalStatus : uint8_t { Ok, NotANumber, OutOfRange, Undecided, NotWhole };

DecimalStatus DecimalToExtended(const char* text, numeric::Extended& value);
DecimalStatus DecimalToDouble(const char* text, double& value);
// The same for the text's first `length` characters (no terminating zero
// needed): a number followed by a unit's suffix.
DecimalStatus DecimalToDouble(const char* text, size_t length, double& value);

// An angle in degrees, as text, to the double nearest its radians,
// degrees * pi / 180, rounded once from the exact product. pi is held to
// 1,024 bits, so the result is taken from the two ends of pi's interval:
// Undecided where they round apart, which would need the product within
// 2^-1000 of a midpoint between two doubles. Degrees of 10^301 or more are
// out of range; below 10^-324 they give a zero of their sign. Example:
// "51" gives 0.8901179185171081.
DecimalStatus DegreesToRadians(const char* text, double& radians);

// The text's exact value, without its sign, against a whole bound: order
// -1, 0 or 1 as it is below, equal to or above it. No rounding takes part,
// so "90.000000000000000001" is above 90. Example: "-90.0" against 90
// gives 0.
DecimalStatus CompareMagnitude(const char* text, uint32_t bound, int& order);

// The text's value as a whole number, in any form the grammar above takes
// ("26300", "2.63e4", "26300.0"): NotWhole where it has a fraction,
// OutOfRange from 10^18 in magnitude.
DecimalStatus DecimalToWhole(const char* text, int64_t& value);
