// sunheat-model --summary's header and line, as text in pieces to a
// writer of the caller's: the program writes them to its output, the
// library into a caller's buffer, so that a study made through either has
// the same bytes.
//
// The line's fields, ";"-separated: the latitude in degrees and in
// radians (numbers, however it was given), the other parameters (the
// hours as a whole number, the rest as given); then the run's summary
// (model/run_statistics.h: temperatures and the like in the table's
// 23-character number text, hours as whole numbers); with a record of
// measurements, the measurements used and the log likelihood. The exact
// run's line begins
//  5.10000000849634E+0001; 8.90117920000000E-0001;26300;300;0.5;...;23.5; 2.17958444628240E+0002;14240;...
// Neither ends its line: the caller's line end follows.
#pragma once

#include <cstdint>

#include "model/model_parameters.h"
#include "model/run_statistics.h"
#include "parameters/parameter_options.h"

struct MeasuredFilter;

// Takes each piece of the text in order; the pieces are not terminated.
using PutPiece = void (*)(void* context, const char* piece, int32_t length);

// The columns' names; with the record's two where measured.
void WriteSummaryHeader(bool measured, PutPiece put, void* context);

// texts: each parameter's option text as given (the hours' and the
// latitude's are not used). filter: the run's filter, or null for a run
// without a record.
void WriteSummaryLine(const ModelParameters& parameters, const char* const (&texts)[kModelParameterCount],
                      const SummaryValues& summary, const MeasuredFilter* filter, PutPiece put, void* context);
