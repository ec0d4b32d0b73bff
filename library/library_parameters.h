// The library's parameter record and the model's: the same values, the
// extended ones as bits in the library's (its header holds no arithmetic
// type) and as numeric::Extended in the model's.
#pragma once

#include "model/model_parameters.h"
#include "sunheat/sunheat.h"

ModelParameters ModelParametersOf(const sunheat::Parameters& parameters);
sunheat::Parameters LibraryParametersOf(const ModelParameters& parameters);
