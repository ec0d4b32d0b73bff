// The run's loop, written once for every caller: the terms every hour
// shares, then hours 0 to parameters.hours - 1, each the model's pass and
// then what the caller does with the hour. The table writes its row, the
// summary adds the hour to its statistics, the library checks the flags
// and hands the row over or fills the columns, the benchmark keeps the
// values.
//
// The caller's part is a plain record with three members, inlined here:
//   bool AfterTerms(const SimulationState&)   false ends the run before any
//                                             hour (the library: a fault in
//                                             the site's terms)
//   void BeforeHour(int32_t hour)             before the hour's pass (the
//                                             fault probe's seam)
//   bool AfterHour(int32_t hour, const SimulationState&)
//                                             false ends the run after it
// Example: the summary's
//   struct { RunStatistics& s; bool AfterTerms(const SimulationState&) { return true; }
//            void BeforeHour(int32_t) {}
//            bool AfterHour(int32_t h, const SimulationState& st) { AddHour(s, h, st); return true; } }
#pragma once

#include <cstdint>

#include "model/model_hour.h"
#include "model/model_parameters.h"
#include "model/simulation_state.h"

// The classic run's pass: ModelHour, the filter correcting each hour
// with its carried estimate. A filter with measurements is the other pass
// (MeasuredFilter, model/measured_filter.h), whose Hour has this form.
struct CarriedEstimate {
  void Hour(SimulationState& state, const RunTerms& terms, int32_t hour) { ModelHour(state, terms, hour); }
};

// Expects the state initialised from the same parameters and the
// arithmetic environment in place. Returns the hours whose passes were
// made (0 when AfterTerms ended the run).
template <typename Caller, typename Pass = CarriedEstimate>
[[gnu::always_inline]] inline int32_t RunModelHours(SimulationState& state, const ModelParameters& parameters,
                                                    SineSource sines, Caller& caller, Pass&& pass = Pass{}) {
  const RunTerms terms = RunTermsOf(state, parameters, sines);
  if (!caller.AfterTerms(state)) return 0;
  for (int32_t hour = 0; hour != parameters.hours; ++hour) {
    caller.BeforeHour(hour);
    pass.Hour(state, terms, hour);
    if (!caller.AfterHour(hour, state)) return hour + 1;
  }
  return parameters.hours;
}
