// The library's parameter record and the model's: the same values, the
// extended ones as bits in the library's (its header holds no arithmetic
// type) and as numeric::Extended in the model's; and the caller's reason
// buffer, filled to fit.
#pragma once

#include <cstddef>

#include "model/model_parameters.h"
#include "sunheat/sunheat.h"

ModelParameters ModelParametersOf(const sunheat_parameters& parameters);

// The caller's record as this library's: the fields its size covers, the
// exact run's values for the fields after them. False, with the reason,
// for a record smaller than the first published one (one never set up)
// or larger than this library's (from a newer header).
bool RecordOf(const sunheat_parameters* given, sunheat_parameters& record, char (&reason)[SUNHEAT_REASON_CAPACITY]);

// The parameter a caller names ("heat_factor" or "heat-factor"), or -1
// with the reason, which lists the names.
int IndexOf(const char* name, char (&reason)[SUNHEAT_REASON_CAPACITY]);

// reason into the caller's (buffer, size), cut to fit and terminated;
// nothing for a null buffer or size 0.
void PutReason(char* buffer, size_t size, const char* reason);

// The extended value nearest to a binary128 value, from its bits (high
// and low 64-bit halves), rounded once to nearest, ties to even.
sunheat_extended ExtendedFromBinary128(uint64_t high, uint64_t low);
