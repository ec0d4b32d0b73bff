// The arithmetic of a table's fields: a field's text as the double it
// denotes, and how far two such doubles lie apart, in units of the last
// place, in decimal exponents and in the significant digits they share.
#pragma once

#include <cstdint>

// A field as the double it denotes, read by the project's own correctly
// rounded reader (text/decimal_to_binary.h) after the blank a positive
// field starts with; false when it is no decimal number. A value beyond
// the doubles is an infinity of its sign, as a reader of the table would
// take it.
bool FieldValue(const char* text, int32_t length, double& value);

// The number of doubles from one to the other (+0 and -0 the same place).
uint64_t UnitsInTheLastPlace(double a, double b);

// The decimal exponent of a double as scientific notation writes it; for
// an infinity, INT_MAX, which no finite double's is.
int DecimalExponent(double value);

// How many leading significant digits two doubles share: the largest n
// (at most 17) for which both round to the same n significant digits; 0
// where not even the first agrees.
int AgreeingDigits(double a, double b);
