// The surface temperature for one hour: the net radiative flux (the solar
// intensity, 1368 W/m^2 in the exact run, times the sine of the elevation
// while the sun is up, minus the Stefan-Boltzmann emission at the previous
// prediction), scaled to a temperature change, carried by a
// one-dimensional Kalman filter whose measurement is the previous estimate.
//
// Reads sinElevation of this hour and predictedTemperature of the previous
// one. Example: hour 12 gives netRadiation 750.172507256593 and
// estimatedTemperature 300.263410329703.
#pragma once

#include "model/model_parameters.h"
#include "model/simulation_state.h"
#include "numeric/extended.h"

// The flux's two extended constants: the sunlight at the surface and the
// flux-to-temperature factor (the exact run's when none are given).
struct FluxTerms {
  numeric::Extended solarIntensity;
  numeric::Extended heatFactor;
};
inline constexpr FluxTerms FluxTermsOf(const ModelParameters& parameters) {
  return FluxTerms{parameters.solarIntensity, parameters.heatFactor};
}

void EnergyBalanceFilter(SimulationState& state, const FluxTerms& flux = FluxTermsOf(kExactRun));

// Its first four steps alone, the flux and the prediction: netRadiation,
// heatInput, predictedTemperature and the predicted errorCovariance. A
// filter with measurements (model/measured_filter.h) corrects after them
// in its own way.
void PredictTemperature(SimulationState& state, const FluxTerms& flux);
