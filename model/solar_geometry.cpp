#include "model/solar_geometry.h"

#include "model/model_constants.h"
#include "numeric/extended.h"

namespace {

using model_constants::kCircle;
using numeric::Extended;

constexpr Extended kHoursPerDay = numeric::Widen(24.0);
constexpr Extended kDegreesPerTurn = numeric::Widen(360.0);

}  // namespace

Extended DeclinationAngle(int32_t hour, const Extended& yearHours) {
  const Extended x = numeric::FromInteger(hour) * kCircle;
  return x / yearHours;
}

Extended DeclinationRadians(double declination) {
  return (numeric::Widen(declination) * kCircle) / kDegreesPerTurn;
}

namespace {

// The run's sine and cosine. The choice is the same in every pass, so the
// branch costs nothing next to either.
Extended CosineOf(SineSource sines, Extended x) {
  return sines == SineSource::Processor ? numeric::Cosine(x) : numeric::RoundedCosine(x);
}
numeric::SineCosine SineAndCosineOf(SineSource sines, Extended x) {
  return sines == SineSource::Processor ? numeric::SineAndCosine(x) : numeric::RoundedSineAndCosine(x);
}

}  // namespace

SiteTerms SiteTermsOf(const SimulationState& state, const ModelParameters& parameters, SineSource sines) {
  const numeric::SineCosine latitude = SineAndCosineOf(sines, numeric::Widen(state.latitude));
  return SiteTerms{latitude.sine, latitude.cosine, parameters.yearHours, parameters.declinationAmplitude, sines};
}

SiteTerms SiteTermsOf(const SimulationState& state) { return SiteTermsOf(state, kExactRun, SineSource::Processor); }

// Each statement is one 80-bit operation, in the model's order and
// association; a field assignment is the one rounding to double. Reordering,
// fusing or keeping a stored field in extended precision changes the digits.
// The sine and cosine of one argument are taken together, which gives the
// bits each gives alone.
void SolarGeometry(SimulationState& state, const SiteTerms& site, int32_t hour) {
  using numeric::Narrow;
  using numeric::Widen;
  const Extended h = numeric::FromInteger(hour);

  // Declination, degrees.
  state.declination = Narrow(CosineOf(site.sines, DeclinationAngle(hour, site.yearHours)) * site.declinationAmplitude);

  // Hour angle, radians; hour - 12 in integer arithmetic, then exact.
  const Extended fromNoon = numeric::FromInteger(hour - 12);
  state.hourAngle = Narrow((fromNoon * kCircle) / kHoursPerDay);

  // Declination in radians from the stored double, kept in extended.
  const Extended delta = DeclinationRadians(state.declination);

  // sin e = sin(phi) sin(delta) + (cos(phi) cos(delta)) cos(omega).
  const numeric::SineCosine ofDelta = SineAndCosineOf(site.sines, delta);
  const numeric::SineCosine ofHourAngle = SineAndCosineOf(site.sines, Widen(state.hourAngle));
  const Extended a = site.sinLatitude * ofDelta.sine;
  const Extended cosProduct = site.cosLatitude * ofDelta.cosine;
  const Extended b = cosProduct * ofHourAngle.cosine;
  state.sinElevation = Narrow(b + a);

  state.dayNumber = Narrow(h / kHoursPerDay);
  state.sinHourAngle = Narrow(ofHourAngle.sine);
}
