// One hour of the model, in one place: the run's loop (model/run_loop.h),
// through which sunheat's table, sunheat-model's summary, the library's
// runs and the benchmark run their hours, takes each hour's pass from
// ModelHour, with the terms RunTermsOf works out once a run; and what a
// row reports of the state, in the table's column order.
#pragma once

#include <cstdint>

#include "model/energy_balance_filter.h"
#include "model/model_parameters.h"
#include "model/simulation_state.h"
#include "model/solar_geometry.h"

// What every hour of one run shares: the site's terms (the latitude's
// sine and cosine), then the flux's, in that order.
struct RunTerms {
  SiteTerms site;
  FluxTerms flux;
};
inline RunTerms RunTermsOf(const SimulationState& state, const ModelParameters& parameters, SineSource sines) {
  return RunTerms{SiteTermsOf(state, parameters, sines), FluxTermsOf(parameters)};
}

// Hour `hour` of the run: the sun's geometry, then the filter.
inline void ModelHour(SimulationState& state, const RunTerms& terms, int32_t hour) {
  SolarGeometry(state, terms.site, hour);
  EnergyBalanceFilter(state, terms.flux);
}

// The six values a row reports, each the double the state stores, in the
// table's column order: the day, the temperature, the sine of the sun's
// elevation, its declination, the sine of the hour angle and the net
// radiation.
inline constexpr int kReportedValues = 6;
struct ReportedValues {
  double of[kReportedValues];
};
inline ReportedValues ReportedValuesOf(const SimulationState& s) {
  return ReportedValues{{s.dayNumber, s.estimatedTemperature, s.sinElevation, s.declination, s.sinHourAngle,
                         s.netRadiation}};
}
