// The parameters' options on a command line ("--latitude 40.7",
// "--hours=8766"), for sunheat-model and sunheat-compare: each value read
// and checked by its option (parameters/parameter_options.h), and its text
// kept as given, so that the parameters print as a command line that reads
// back to the same values.
#pragma once

#include <cstdio>

#include "model/model_parameters.h"
#include "parameters/parameter_options.h"

struct ParameterArguments {
  ModelParameters parameters;
  const char* texts[kModelParameterCount];  // as given, or the exact run's
};

// The exact run's parameters and texts.
ParameterArguments ExactRunArguments();

// A reason after the program's name.
inline constexpr int kArgumentMessageCapacity = kParameterReasonCapacity + 64;

// Whether an argument ("--latitude" or "--latitude=40") names one of the
// parameters' options.
bool IsParameterOption(const char* argument);

// Reads the parameter option at arguments[at], and its value after it for
// "--name value", into read, and moves at to the last argument taken.
// False, with "PROGRAM: reason" in message, for a missing value or one the
// option refuses; read is then as it was.
bool ReadParameterArgument(const char* program, int count, char** arguments, int& at, ParameterArguments& read,
                           char (&message)[kArgumentMessageCapacity]);

// What no single value shows: the noises both 0. False with the message.
bool CheckParameterArguments(const char* program, const ParameterArguments& read,
                             char (&message)[kArgumentMessageCapacity]);

// The parameters as a command line: "sunheat-model --latitude ... " and a
// line end.
void PrintParameterArguments(const ParameterArguments& read, FILE* out);

// The parameters' options for a tool that offers them (the page, the
// plot): one line each, "name<TAB>meaning<TAB>accepted<TAB>the exact
// run's text".
void ListParameterOptions(FILE* out);
