// sunheat-model's options: one per parameter of the model, under the names
// the page and the other tools use too, each value read from its decimal
// text and rounded once to the precision the parameter has in the run
// (text/decimal_to_binary.h), each checked against its range. The texts
// are kept as given, so that the parameters can be printed as a command
// line that reads back to the same values.
//
// Example: "--latitude 40.7 --hours=8766" sets the latitude to the double
// nearest 40.7 * pi / 180 and the run to hours 0..8,765.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/model_parameters.h"

enum class ModelParameter : uint8_t {
  Latitude,
  Hours,
  InitialTemperature,
  ProcessNoise,
  MeasurementNoise,
  InitialVariance,
  Transition,
  StefanBoltzmann,
  SolarIntensity,
  HeatFactor,
  YearHours,
  DeclinationAmplitude,
};
inline constexpr int kModelParameters = 12;

// The option's name without its dashes ("process-noise"), its unit and
// what it accepts, for the usage and the messages.
struct ParameterOption {
  const char* name;
  const char* meaning;
  const char* accepted;
  const char* exactText;  // the exact run's value, as the option takes it
};
extern const ParameterOption kParameterOptions[kModelParameters];

struct ModelOptions {
  ModelParameters parameters;
  const char* texts[kModelParameters];  // as given, or the exact run's
  bool help;
  bool version;
  bool printParameters;
  bool summary;   // one summary line instead of the table
  bool noHeader;  // and without its header
};

// Reads the arguments after the program's name. Returns false, with one
// line (no line end) in message naming the option and what it accepts,
// for an argument that is no option of this command, a value it does not
// take, or parameters that together would divide by zero.
// The message begins with the program's name.
bool ReadModelOptions(const char* program, int count, char** arguments, ModelOptions& options, char (&message)[512]);

// Whether an argument ("--latitude" or "--latitude=40") names one of the
// parameters' options.
bool IsParameterOption(const char* argument);

// The parameters as a command line: "sunheat-model --latitude ... " and a
// line end.
void PrintModelParameters(const ModelOptions& options, FILE* out);
