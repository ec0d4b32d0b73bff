// The sun's position for one hour of the run: a circular orbit whose
// declination swings as a cosine over a model year (8766.24 hours in the
// exact run) with an amplitude (23.5 degrees in the exact run; both are
// parameters), and an hour angle that turns once per 24 hours
// with local solar noon at hour 12. Hour 0 is midnight of the day of the
// northern maximum.
//
// Assigns declination, hourAngle, sinElevation, dayNumber and sinHourAngle.
// Example: hour 12 gives hourAngle exactly 0, sinHourAngle exactly 0 and
// sinElevation 0.887003827302161 (elevation ~62.5 degrees).
#pragma once

#include <cstdint>

#include "model/model_parameters.h"
#include "model/simulation_state.h"
#include "numeric/extended.h"

// Which sine and cosine a run takes. sunheat's table is defined by the
// processor's: the x87's FSIN and FCOS, which for about one argument in a
// hundred are one unit off the correctly rounded value, a unit that never
// reaches a printed digit of that table. Every other run (sunheat-model,
// the library, the comparison, the page) takes the correctly rounded ones,
// so that a table of any parameters is the same from every backend and
// processor. Over the software arithmetic the two are the same.
enum class SineSource : uint8_t { Processor, CorrectlyRounded };

// The site's terms: the sine and cosine of the latitude, the orbit's year
// and declination amplitude, and the run's sine and cosine. The latitude is
// the same in every pass, so a run takes them once, before its first pass,
// and passes them in; the same argument gives the same result, so the
// digits are those of taking them in every pass.
struct SiteTerms {
  numeric::Extended sinLatitude;
  numeric::Extended cosLatitude;
  numeric::Extended yearHours;
  numeric::Extended declinationAmplitude;
  SineSource sines;
};
// sunheat's: the exact run, the processor's sine and cosine.
SiteTerms SiteTermsOf(const SimulationState& state);
// The state's latitude with the parameters' orbit, and the sine and cosine
// given.
SiteTerms SiteTermsOf(const SimulationState& state, const ModelParameters& parameters, SineSource sines);

void SolarGeometry(SimulationState& state, const SiteTerms& site, int32_t hour);

// The two arguments of a pass's sines and cosines that no field stores (the
// others are the latitude and the hour angle), as SolarGeometry computes
// them: the declination's angle in the model year, h * C / year (8766.24
// in the exact run), and the declination in radians from its stored degrees.
numeric::Extended DeclinationAngle(int32_t hour, const numeric::Extended& yearHours = kExactRun.yearHours);
numeric::Extended DeclinationRadians(double declination);
