/*
 * Copies the parameters into the state and leaves the other ten fields as they are, so a reused
 * state must be zeroed first.
 */
#include "model/simulation_state.h"

#include "model/model_parameters.h"

void InitialiseState(SimulationState& state, const ModelParameters& p) {
  // The starting temperature enters as an observation, not as an estimate.
  state.observedTemperature = p.initialTemperature;
  state.errorCovariance = p.initialVariance;
  state.processNoise = p.processNoise;
  state.measurementNoise = p.measurementNoise;
  state.transitionCoefficient = p.transition;
  state.stefanBoltzmann = p.stefanBoltzmann;
  state.latitude = p.latitude;
}

void InitialiseState(SimulationState& state) { InitialiseState(state, kExactRun); }
