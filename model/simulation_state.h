// The state of the simulation: every simulated quantity, stored as a double
// between steps. Intermediates are computed in 80-bit extended precision and
// rounded to double only when a field is assigned; every later use reads the
// stored double back. That rounding at each store is part of the model: it
// decides the printed digits.
#pragma once

struct SimulationState {
  double errorCovariance;        // filter error variance P
  double processNoise;           // process noise variance Q
  double measurementNoise;       // measurement noise variance R
  double gain;                   // filter gain K
  double transitionCoefficient;  // state transition coefficient A
  double heatInput;              // temperature change from one hour's flux, K
  double netRadiation;           // net radiative flux at the surface, W/m^2
  double observedTemperature;    // measurement of the correct step, K
  double predictedTemperature;   // a-priori temperature, K
  double estimatedTemperature;   // a-posteriori (reported) temperature, K
  double stefanBoltzmann;        // sigma, W m^-2 K^-4
  double latitude;               // site latitude, rad (the exact run: 0.89011792, about 51.0000000849634 degrees)
  double declination;            // solar declination, degrees
  double hourAngle;              // hour angle, rad
  double sinHourAngle;           // sine of the hour angle
  double sinElevation;           // sine of the solar elevation
  double dayNumber;              // simulated time, days
};

struct ModelParameters;

// Assigns the seven non-zero initial values, in the model's order, from the
// parameters (the exact run's when none are given). The other fields must
// already be zero (the state lives in static storage).
void InitialiseState(SimulationState& state);
void InitialiseState(SimulationState& state, const ModelParameters& parameters);
