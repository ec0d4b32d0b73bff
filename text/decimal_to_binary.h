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

#include <cstdint>

#include "numeric/extended.h"

enum class DecimalStatus : uint8_t { Ok, NotANumber, OutOfRange, Undecided };

DecimalStatus DecimalToExtended(const char* text, numeric::Extended& value);
DecimalStatus DecimalToDouble(const char* text, double& value);

// An angle in degrees, as text, to the double nearest its radians,
// degrees * pi / 180, rounded once from the exact product. pi is held to
// 1,024 bits, so the result is taken from the two ends of pi's interval:
// Undecided where they round apart, which would need the product within
// 2^-1000 of a midpoint between two doubles. Degrees of 10^301 or more are
// out of range. Example: "51" gives 0.8901179185171081.
DecimalStatus DegreesToRadians(const char* text, double& radians);
