// The model's parameters: every quantity of the run that a user could mean
// to change, each at the precision it has in the run (a double where the
// run stores or reads a double, 80-bit extended where it uses an extended
// constant). kExactRun holds the exact table's.
#pragma once

#include <cstdint>

#include "model/model_constants.h"
#include "numeric/extended.h"

struct ModelParameters {
  double latitude;                          // site latitude, rad
  int32_t hours;                            // hourly passes, hours 0..hours-1
  double initialTemperature;                // the first observation, K
  double processNoise;                      // Q
  double measurementNoise;                  // R
  double initialVariance;                   // P at the start
  double transition;                        // transition coefficient A
  double stefanBoltzmann;                   // sigma, W m^-2 K^-4
  numeric::Extended solarIntensity;         // sunlight at the surface, W/m^2
  numeric::Extended heatFactor;             // K per (W/m^2 * hour)
  numeric::Extended yearHours;              // the model year, hours
  numeric::Extended declinationAmplitude;   // degrees
};

// The exact run: the doubles nearest the decimals, the extended constants
// of model_constants.h, 1368 and 23.5 exact.
inline constexpr ModelParameters kExactRun = {
    .latitude = 0.89011792,
    .hours = 26300,
    .initialTemperature = 300.0,
    .processNoise = 0.5,
    .measurementNoise = 0.2,
    .initialVariance = 0.6,
    .transition = 1.0,
    .stefanBoltzmann = 5.6704e-8,
    .solarIntensity = numeric::Widen(1368.0),
    .heatFactor = model_constants::kFluxToKelvin,
    .yearHours = model_constants::kModelYearHours,
    .declinationAmplitude = numeric::Widen(23.5),
};
