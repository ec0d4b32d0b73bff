#include "model/solar_geometry.h"

#include "model/model_constants.h"
#include "numeric/extended.h"

namespace {

using model_constants::kCircle;
using model_constants::kModelYearHours;
using numeric::Extended;

constexpr Extended kDeclinationAmplitude = numeric::Widen(23.5);
constexpr Extended kHoursPerDay = numeric::Widen(24.0);
constexpr Extended kDegreesPerTurn = numeric::Widen(360.0);

}  // namespace

Extended DeclinationAngle(int32_t hour) {
  const Extended x = numeric::FromInteger(hour) * kCircle;
  return x / kModelYearHours;
}

Extended DeclinationRadians(double declination) {
  return (numeric::Widen(declination) * kCircle) / kDegreesPerTurn;
}

SiteTerms SiteTermsOf(const SimulationState& state) {
  const Extended latitude = numeric::Widen(state.latitude);
  return SiteTerms{numeric::Sine(latitude), numeric::Cosine(latitude)};
}

// Each statement is one 80-bit operation, in the model's order and
// association; a field assignment is the one rounding to double. Reordering,
// fusing or keeping a stored field in extended precision changes the digits.
void SolarGeometry(SimulationState& state, const SiteTerms& site, int32_t hour) {
  using numeric::Cosine;
  using numeric::Narrow;
  using numeric::Sine;
  using numeric::Widen;
  const Extended h = numeric::FromInteger(hour);

  // Declination, degrees.
  state.declination = Narrow(Cosine(DeclinationAngle(hour)) * kDeclinationAmplitude);

  // Hour angle, radians; hour - 12 in integer arithmetic, then exact.
  const Extended fromNoon = numeric::FromInteger(hour - 12);
  state.hourAngle = Narrow((fromNoon * kCircle) / kHoursPerDay);

  // Declination in radians from the stored double, kept in extended.
  const Extended delta = DeclinationRadians(state.declination);

  // sin e = sin(phi) sin(delta) + (cos(phi) cos(delta)) cos(omega).
  const Extended a = site.sinLatitude * Sine(delta);
  const Extended cosProduct = site.cosLatitude * Cosine(delta);
  const Extended b = cosProduct * Cosine(Widen(state.hourAngle));
  state.sinElevation = Narrow(b + a);

  state.dayNumber = Narrow(h / kHoursPerDay);
  state.sinHourAngle = Narrow(Sine(Widen(state.hourAngle)));
}
