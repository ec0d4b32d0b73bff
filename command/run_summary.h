// sunheat-model's summary of a run, for studies: one line of the
// parameters (as given) and what a person studying a site wants first of
// the temperature, so that the lines of many runs concatenate into one
// table under one header. The run is the table's, pass by pass, without
// the rows' number text and writes.
//
// Columns, ";"-separated: the latitude in degrees and in radians, the
// other eleven parameters (the hours as a whole number, the rest as
// given); the lowest and the highest reported temperature and the hour of
// each (the first such hour); the mean temperature; the last hour's
// temperature; the mean net radiation; the highest sine of the elevation.
// Numbers in the table's 23-character text, hours as whole numbers. The
// exact run's line begins
//  5.10000000849634E+0001; 8.90117920000000E-0001;26300;300;0.5;...;23.5; 2.17958444628240E+0002;14240;...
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
