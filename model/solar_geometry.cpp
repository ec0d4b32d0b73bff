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

// The run's sine and cosine, chosen at compile time: each source has a
// pass of its own, so that the processor's instructions stay as they were
// in sunheat's pass.
template <SineSource kSines>
Extended CosineOf(Extended x) {
  if constexpr (kSines == SineSource::Processor) {
    return numeric::Cosine(x);
  } else {
    return numeric::RoundedCosine(x);
  }
}
template <SineSource kSines>
numeric::SineCosine SineAndCosineOf(Extended x) {
  if constexpr (kSines == SineSource::Processor) {
    return numeric::SineAndCosine(x);
  } else {
    return numeric::RoundedSineAndCosine(x);
  }
}

}  // namespace

SiteTerms SiteTermsOf(const SimulationState& state, const ModelParameters& parameters, SineSource sines) {
  const Extended latitude = numeric::Widen(state.latitude);
  const numeric::SineCosine ofLatitude = sines == SineSource::Processor
                                             ? SineAndCosineOf<SineSource::Processor>(latitude)
                                             : SineAndCosineOf<SineSource::CorrectlyRounded>(latitude);
  return SiteTerms{ofLatitude.sine, ofLatitude.cosine, parameters.yearHours, parameters.declinationAmplitude, sines};
}

SiteTerms SiteTermsOf(const SimulationState& state) { return SiteTermsOf(state, kExactRun, SineSource::Processor); }

// Each statement is one 80-bit operation, in the model's order and
// association; a field assignment is the one rounding to double. Reordering,
// fusing or keeping a stored field in extended precision changes the digits.
// The sine and cosine of one argument are taken together, which gives the
// bits each gives alone.
namespace {

// Each source's pass a function of its own, so that neither's registers
// and spills weigh on the other's.
template <SineSource kSines>
[[gnu::noinline]] void SolarGeometryWith(SimulationState& state, const SiteTerms& site, int32_t hour) {
  using numeric::Narrow;
  using numeric::Widen;
  const Extended h = numeric::FromInteger(hour);

  // Declination, degrees.
  state.declination = Narrow(CosineOf<kSines>(DeclinationAngle(hour, site.yearHours)) * site.declinationAmplitude);

  // Hour angle, radians; hour - 12 in integer arithmetic, then exact.
  const Extended fromNoon = numeric::FromInteger(hour - 12);
  state.hourAngle = Narrow((fromNoon * kCircle) / kHoursPerDay);

  // Declination in radians from the stored double, kept in extended.
  const Extended delta = DeclinationRadians(state.declination);

  // sin e = sin(phi) sin(delta) + (cos(phi) cos(delta)) cos(omega).
  const numeric::SineCosine ofDelta = SineAndCosineOf<kSines>(delta);
  const numeric::SineCosine ofHourAngle = SineAndCosineOf<kSines>(Widen(state.hourAngle));
  const Extended a = site.sinLatitude * ofDelta.sine;
  const Extended cosProduct = site.cosLatitude * ofDelta.cosine;
  const Extended b = cosProduct * ofHourAngle.cosine;
  state.sinElevation = Narrow(b + a);

  state.dayNumber = Narrow(h / kHoursPerDay);
  state.sinHourAngle = Narrow(ofHourAngle.sine);
}

}  // namespace

void SolarGeometry(SimulationState& state, const SiteTerms& site, int32_t hour) {
  if (site.sines == SineSource::Processor) {
    SolarGeometryWith<SineSource::Processor>(state, site, hour);
  } else {
    SolarGeometryWith<SineSource::CorrectlyRounded>(state, site, hour);
  }
}
