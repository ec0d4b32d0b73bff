// sunheat-model's command line: the parameters' options
// (parameters/parameter_arguments.h) and the command's own.
//
// Example: "--latitude 40.7 --hours=8766" sets the latitude to the double
// nearest 40.7 * pi / 180 and the run to hours 0..8,765.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/model_parameters.h"
#include "parameters/parameter_arguments.h"

struct ModelOptions {
  ParameterArguments model;  // the parameters and their texts
  bool help;
  bool version;
  bool printParameters;
  bool listParameters;  // the parameters' options as a table, for tools
  bool summary;   // one summary line instead of the table
  bool noHeader;  // and without its header
  // A record of measurements for the filter (a file, or "-" for standard
  // input), or null for the classic run; and whether the table adds the
  // filter's columns.
  const char* measurements;
  bool filterColumns;
};

inline constexpr int kOptionMessageCapacity = kArgumentMessageCapacity;

// Reads the arguments after the program's name. Returns false, with one
// line (no line end) in message naming the option and what it accepts,
// for an argument that is no option of this command, a value it does not
// take, or parameters that together would divide by zero.
// The message begins with the program's name.
bool ReadModelOptions(const char* program, int count, char** arguments, ModelOptions& options, char (&message)[kOptionMessageCapacity]);

