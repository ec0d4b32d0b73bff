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
#include "numeric/extended.h"

// The parameters, in the record's order: the table's rows (its definition
// holds it to this count).
inline constexpr int kModelParameterCount = 12;

// How a parameter is held and read: the latitude (a double in radians,
// read in degrees or radians), a whole number (the hours), a double, or an
// 80-bit extended value.
enum class FieldKind : uint8_t { Latitude, Whole, Double, Extended };

// The range a finite value must lie in, in the record's units, and the
// words for a value below it and above it. Infinite bounds for none.
struct FieldRange {
  double lowest;
  double highest;
  const char* below;
  const char* above;
};

// One parameter, the one place that says everything of it: the option's
// name without its dashes ("process-noise"), its meaning with its unit
// and the unit alone,
// what it accepts, the exact run's value as the option takes it, how it is
// held and its range, and which field of ModelParameters holds it (the
// member that its kind names).
struct ParameterOption {
  const char* name;
  const char* meaning;
  const char* unit;  // as the option reads it ("1" for a pure number)
  const char* accepted;
  const char* exactText;
  // What a record's field accepts, where its units are not the option's
  // (the latitude, in radians); else null.
  const char* recordAccepted;
  FieldKind kind;
  FieldRange range;
  double ModelParameters::*real;              // Latitude and Double
  int32_t ModelParameters::*whole;            // Whole
  numeric::Extended ModelParameters::*extended;  // Extended
};
extern const ParameterOption kParameterOptions[kModelParameterCount];

// The parameter's name as a field and a keyword have it, its dashes
// underscores ("process_noise"); null outside 0..kModelParameterCount - 1.
const char* ParameterFieldName(int index);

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
