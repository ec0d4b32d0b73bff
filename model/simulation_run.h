// The hourly run: header, then 26,300 passes (hours 0..26,299), each the sun's
// position, the energy balance and filter, one row and the I/O check.
#pragma once

#include <cstdint>

#include "model/simulation_state.h"

inline constexpr int32_t kRunHours = 26300;

// The one state of the run, in static storage.
extern SimulationState simulationState;

// One pass: SolarGeometry, EnergyBalanceFilter, WriteRow (no check).
void RunPass(int32_t hour);

// The header and every pass, each line followed by CheckIo. Expects the
// state initialised and the run's control word loaded.
void RunTable();

// The process: start-up, initial values, the table, EndProcess(0).
[[noreturn]] void RunSimulation();
