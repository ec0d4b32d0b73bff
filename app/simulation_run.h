// The hourly run: start-up, the header, 26,300 passes (hours 0..26,299), each
// the sun's position, the energy balance and filter, one row and the I/O
// check, then the end sequence. With other parameters, as many passes as
// they ask for, by the same steps.
#pragma once

#include <cstdint>

#include "model/model_hour.h"
#include "model/model_parameters.h"
#include "model/simulation_state.h"

inline constexpr int32_t kRunHours = kExactRun.hours;

// Seams for the fault probe; the program passes none.
struct RunHooks {
  // After the fault handler and the arithmetic environment are in place,
  // before the failure objects exist.
  void (*duringStartUp)();
  // At the start of every pass.
  void (*beforePass)(int32_t hour);
};

// The site's terms, then the header and every pass, each line followed by
// CheckIo. Expects the state initialised (from the same parameters) and the
// run environment loaded. Without parameters, sunheat's: the exact run with
// the processor's sine and cosine.
void RunTable(SimulationState& state, void (*beforePass)(int32_t hour) = nullptr);
void RunTable(SimulationState& state, const ModelParameters& parameters, SineSource sines,
              void (*beforePass)(int32_t hour) = nullptr);

struct MeasuredFilter;

// The table of a run whose filter takes measurements (the filter given,
// its series in place): the same header and rows, the filter's pass each
// hour, and the filter's columns after the six where asked.
void RunMeasuredTable(SimulationState& state, const ModelParameters& parameters, MeasuredFilter& filter,
                      bool filterColumns, void (*beforePass)(int32_t hour) = nullptr);

// Start-up: the failure handler, the run environment, the start-up hook,
// the failure objects, the initial state (from the parameters).
void StartRun(const RunHooks& hooks, SimulationState& state, const ModelParameters& parameters = kExactRun);

// The process: start-up, initial values, the table, its last block written
// and checked, EndProcess(0). sunheat's run, or the parameters' run with
// the sine and cosine given.
[[noreturn]] void RunSimulation(const RunHooks& hooks);
[[noreturn]] void RunSimulation(const RunHooks& hooks, const ModelParameters& parameters, SineSource sines);

// The end of a complete run: the channel's last block written and checked,
// standard output closed and checked, EndProcess(0).
[[noreturn]] void EndRun();
