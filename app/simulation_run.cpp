#include "app/simulation_run.h"

#include "model/energy_balance_filter.h"
#include "model/solar_geometry.h"
#include "numeric/extended.h"
#include "process/check_io.h"
#include "process/failure_frame.h"
#include "report/report_writer.h"
#include "report/text_channel.h"

void RunPass(SimulationState& s, int32_t hour) {
  using numeric::Widen;
  SolarGeometry(s, hour);
  EnergyBalanceFilter(s);
  // Each stored double widened exactly.
  WriteRow(Widen(s.dayNumber), Widen(s.estimatedTemperature), Widen(s.sinElevation),
           Widen(s.declination), Widen(s.sinHourAngle), Widen(s.netRadiation));
}

void RunTable(SimulationState& state, void (*beforePass)(int32_t hour)) {
  WriteHeader();
  CheckIo();
  for (int32_t hour = 0; hour != kRunHours; ++hour) {
    if (beforePass != nullptr) beforePass(hour);
    RunPass(state, hour);
    CheckIo();
  }
}

void RunSimulation(const RunHooks& hooks) {
  // The one state of the run, in static storage: every field starts at 0.
  static SimulationState state;
  InstallFailureHandler();
  numeric::LoadRunEnvironment();
  if (hooks.duringStartUp != nullptr) hooks.duringStartUp();
  MakeFailureObjectsAvailable();
  InitialiseState(state);
  RunTable(state, hooks.beforePass);
  // The last block of the table is written and checked like every line:
  // a failure there is reported, not ended with status 0.
  CloseChannel();
  CheckIo();
  EndProcess(0);
}
