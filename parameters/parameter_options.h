// The model's parameters as options: one per parameter, under the names
// sunheat-model, the tools, the page and the library use, each value read
// from its decimal text and rounded once to the precision the parameter
// has in the run (text/decimal_to_binary.h), and each checked against its
// range. The one place that says what a parameter accepts: sunheat-model
// and the library's SetParameter read text here, and the library's
// CheckParameters checks a whole record here.
//
// Example: ReadParameter(Latitude, "40.7", ...) sets the latitude to the
// double nearest 40.7 * pi / 180.
#pragma once

#include <cstdint>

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
inline constexpr int kModelParameterCount = 12;

// The option's name without its dashes ("process-noise"), its unit and
// what it accepts, for the usage and the messages.
struct ParameterOption {
  const char* name;
  const char* meaning;
  const char* accepted;
  const char* exactText;  // the exact run's value, as the option takes it
  // What a record's field accepts, where its units are not the option's
  // (the latitude, in radians); else null.
  const char* recordAccepted = nullptr;
};
extern const ParameterOption kParameterOptions[kModelParameterCount];

inline constexpr int kParameterReasonCapacity = 512;

// The parameter named (without dashes, and without any "=value" after the
// name: "latitude" or "latitude=40"), or -1.
int ParameterIndex(const char* name);

// Reads text as parameter index's value into parameters. Returns false,
// leaving parameters as they were, with one line (no line end) in reason:
// "--NAME TEXT: why; accepted: range".
bool ReadParameter(int index, const char* text, ModelParameters& parameters,
                   char (&reason)[kParameterReasonCapacity]);

// Whether field index of a record is finite and in its option's range;
// otherwise false with the reason in the record's units ("--NAME: why;
// accepted: range").
bool CheckParameter(int index, const ModelParameters& parameters, char (&reason)[kParameterReasonCapacity]);

// Whether a whole record is one the run takes: every value finite and in
// its option's range, the noises not both 0. Otherwise false with the
// reason ("--NAME: why; accepted: range").
bool CheckParameters(const ModelParameters& parameters, char (&reason)[kParameterReasonCapacity]);
