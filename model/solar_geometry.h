// The sun's position for one hour of the run: a circular orbit whose
// declination swings as a cosine over a model year of 8766.24 hours with an
// amplitude of 23.5 degrees, and an hour angle that turns once per 24 hours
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

// The site's terms: the sine and cosine of the latitude, and the orbit's
// year and declination amplitude. The latitude is the same in every pass,
// so a run takes them once, before its first pass, and passes them in; the
// same argument gives the same result, so the digits are those of taking
// them in every pass.
struct SiteTerms {
  numeric::Extended sinLatitude;
  numeric::Extended cosLatitude;
  numeric::Extended yearHours;
  numeric::Extended declinationAmplitude;
};
// The state's latitude, with the exact run's orbit or the parameters'.
SiteTerms SiteTermsOf(const SimulationState& state);
SiteTerms SiteTermsOf(const SimulationState& state, const ModelParameters& parameters);

void SolarGeometry(SimulationState& state, const SiteTerms& site, int32_t hour);

// The two arguments of a pass's sines and cosines that no field stores (the
// others are the latitude and the hour angle), as SolarGeometry computes
// them: the declination's angle in the model year, h * C / year (8766.24
// in the exact run), and the declination in radians from its stored degrees.
numeric::Extended DeclinationAngle(int32_t hour, const numeric::Extended& yearHours = kExactRun.yearHours);
numeric::Extended DeclinationRadians(double declination);
