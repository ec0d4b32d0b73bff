// sunheat-model's command line: the parameters' options (read and checked
// by library/parameter_options.h) and the command's own. The texts are
// kept as given, so that the parameters can be printed as a command line
// that reads back to the same values.
//
// Example: "--latitude 40.7 --hours=8766" sets the latitude to the double
// nearest 40.7 * pi / 180 and the run to hours 0..8,765.
#pragma once

#include <cstdint>
#include <cstdio>

#include "library/parameter_options.h"
#include "model/model_parameters.h"

struct ModelOptions {
  ModelParameters parameters;
  const char* texts[kModelParameterCount];  // as given, or the exact run's
  bool help;
  bool version;
  bool printParameters;
  bool listParameters;  // the parameters' options as a table, for tools
  bool summary;   // one summary line instead of the table
  bool noHeader;  // and without its header
};

// A parameter's reason after the program's name.
inline constexpr int kOptionMessageCapacity = kParameterReasonCapacity + 64;

// Reads the arguments after the program's name. Returns false, with one
// line (no line end) in message naming the option and what it accepts,
// for an argument that is no option of this command, a value it does not
// take, or parameters that together would divide by zero.
// The message begins with the program's name.
bool ReadModelOptions(const char* program, int count, char** arguments, ModelOptions& options, char (&message)[kOptionMessageCapacity]);

// Whether an argument ("--latitude" or "--latitude=40") names one of the
// parameters' options.
bool IsParameterOption(const char* argument);

// The parameters as a command line: "sunheat-model --latitude ... " and a
// line end.
void PrintModelParameters(const ModelOptions& options, FILE* out);

// The parameters' options for a tool that offers them (the page): one line
// each, "name<TAB>meaning<TAB>accepted<TAB>the exact run's text".
void ListModelParameters(FILE* out);
