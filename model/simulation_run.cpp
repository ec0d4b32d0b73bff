/*
 * Drives the hourly table over one static state that every pass updates in place.
 */
#include "model/simulation_run.h"

#include "model/energy_balance_filter.h"
#include "model/solar_geometry.h"
#include "process/check_io.h"
#include "process/failure_frame.h"
#include "report/report_writer.h"

// Static storage supplies the zeros that InitialiseState expects in the fields it does not assign.
SimulationState simulationState;

void RunPass(int32_t hour) {
  SimulationState& s = simulationState;
  SolarGeometry(s, hour);
  EnergyBalanceFilter(s);
  // Each stored double widened exactly.
  WriteRow(s.dayNumber, s.estimatedTemperature, s.sinElevation, s.declination, s.sinHourAngle,
           s.netRadiation);
}

void RunTable() {
  WriteHeader();
  CheckIo();
  for (int32_t hour = 0; hour != kRunHours; ++hour) {
    RunPass(hour);
    CheckIo();
  }
}

void RunSimulation() {
  // Start-up comes first because RunTable needs the control word loaded.
  StartProcess();
  InitialiseState(simulationState);
  RunTable();
  EndProcess(0);
}
