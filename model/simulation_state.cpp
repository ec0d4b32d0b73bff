#include "model/simulation_state.h"

void InitialiseState(SimulationState& state) {
  state.observedTemperature = 300.0;
  state.errorCovariance = 0.6;
  state.processNoise = 0.5;
  state.measurementNoise = 0.2;
  state.transitionCoefficient = 1.0;
  state.stefanBoltzmann = 5.6704e-8;
  state.latitude = 0.89011792;
}
