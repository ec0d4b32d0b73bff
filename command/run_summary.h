// sunheat-model's summary of a run, for studies: one line of the
// parameters (as given) and what a person studying a site wants first of
// the temperature, so that the lines of many runs concatenate into one
// table under one header. The run is the table's, pass by pass, without
// the rows' number text and writes.
//
// Columns, ";"-separated: the twelve parameters; the lowest and the highest
// reported temperature and the hour of each (the first such hour); the mean
// temperature; the last hour's temperature; the mean net radiation; the
// highest sine of the elevation. Numbers in the table's 23-character text,
// hours as whole numbers. Example (the exact run):
// 0.89011792rad;26300;300;...;23.5; 2.58...E+0002;8760; ...
#pragma once

#include "command/model_options.h"
#include "model/simulation_state.h"

// The header line, the column names and CR LF, into the channel.
void WriteSummaryHeader();

// Runs the model with the options' parameters on the state (initialised
// from them, the run environment loaded) and writes the summary line.
void RunSummary(const ModelOptions& options, SimulationState& state);
