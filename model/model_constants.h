// The model's constants that are not exact doubles: the extended values
// nearest to their decimals, written as bits so that no decimal conversion
// by the compiler is involved (model_constants_test derives them from the
// decimals). The rest of the model's constants are exact and written where
// they are used.
#pragma once

#include "numeric/extended.h"

namespace model_constants {

// 6.2831853071796: 2*pi rounded to 13 decimals, about 1.35e-14 above 2*pi,
// the only circle constant of the model. The excess is why the sine of the
// hour angle at midnight is a tiny positive residue, not 0.
inline constexpr numeric::Extended kCircle = numeric::ExtendedFromParts(0x4001, 0xC90FDAA221693C03);

// 8766.24: the model year in hours (365.26 days).
inline constexpr numeric::Extended kModelYearHours = numeric::ExtendedFromParts(0x400C, 0x88F8F5C28F5C28F6);

// 0.001: kelvin per (W/m^2 * hour), the flux-to-temperature factor.
inline constexpr numeric::Extended kFluxToKelvin = numeric::ExtendedFromParts(0x3FF5, 0x83126E978D4FDF3B);

}  // namespace model_constants
