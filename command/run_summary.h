// sunheat-model's summary of a run, for studies: one line of the
// parameters (as given) and what a person studying a site wants first of
// the temperature, so that the lines of many runs concatenate into one
// table under one header (its fields: parameters/summary_line.h). The run
// is the table's, pass by pass, without the rows' number text and writes.
#pragma once

#include "command/model_options.h"
#include "model/simulation_state.h"

// Runs the model with the options' parameters on the state (initialised
// from them, the run environment loaded), then writes the header (where
// asked) and the summary line, each with CR LF, into the channel, and
// checks them. A run that fails writes neither.
// With a filter (its record in place), the run is the filter's with
// measurements, and the line adds the measurements used and the record's
// log likelihood.
struct MeasuredFilter;
void RunSummary(const ModelOptions& options, SimulationState& state, bool header, MeasuredFilter* filter = nullptr);
