// The natural logarithm of a positive finite extended value, made of the
// four basic operations alone, in a fixed order: the same bits on every
// backend and build, as the model's other arithmetic is (the likelihood of
// a measurement series needs it). Within 2^-62 of the true value, relative
// (tests/model/natural_log_test.cpp holds it to MPFR).
//
// x = m * 2^e with m in [sqrt(1/2), sqrt(2)); ln x = e ln 2 + ln m, and
// ln m = 2 atanh(u), u = (m - 1) / (m + 1), |u| <= 0.1716: the series
// 2 (u + u^3/3 + ... + u^25/25), whose next term is below 2^-70 of the sum
// (one term fewer misses the bound near sqrt(2)).
#pragma once

#include "numeric/extended.h"

// For x positive, finite and normal (every double is normal as an
// extended value); anything else gives a NaN.
numeric::Extended NaturalLog(const numeric::Extended& x);
