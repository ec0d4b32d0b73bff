#include "app/simulation_run.h"

#include "model/model_hour.h"
#include "numeric/extended.h"
#include "process/check_io.h"
#include "output/text_channel.h"
#include "process/failure_frame.h"
#include "table/table_writer.h"

void RunPass(SimulationState& s, const RunTerms& terms, int32_t hour) {
  ModelHour(s, terms, hour);
  WriteRow(WidenedRow(ReportedValuesOf(s).of));
}

void RunTable(SimulationState& state, const ModelParameters& parameters, SineSource sines,
              void (*beforePass)(int32_t hour)) {
  const RunTerms terms = RunTermsOf(state, parameters, sines);
  WriteHeader();
  CheckIo();
  for (int32_t hour = 0; hour != parameters.hours; ++hour) {
    if (beforePass != nullptr) beforePass(hour);
    RunPass(state, terms, hour);
    CheckIo();
  }
}

void RunTable(SimulationState& state, void (*beforePass)(int32_t hour)) {
  RunTable(state, kExactRun, SineSource::Processor, beforePass);
}

void StartRun(const RunHooks& hooks, SimulationState& state, const ModelParameters& parameters) {
  InstallFailureHandler();
  numeric::LoadRunEnvironment();
  if (hooks.duringStartUp != nullptr) hooks.duringStartUp();
  MakeFailureObjectsAvailable();
  InitialiseState(state, parameters);
}

void RunSimulation(const RunHooks& hooks, const ModelParameters& parameters, SineSource sines) {
  // The one state of the run, in static storage: every field starts at 0.
  static SimulationState state;
  StartRun(hooks, state, parameters);
  RunTable(state, parameters, sines, hooks.beforePass);
  EndRun();
}

void RunSimulation(const RunHooks& hooks) { RunSimulation(hooks, kExactRun, SineSource::Processor); }

void EndRun() {
  // The last block of the table is written and checked like every line: a
  // failure there is reported, not ended with status 0. Then standard
  // output is closed and checked too, since some file systems (NFS, FUSE)
  // report a failed write only at close; that report goes to standard
  // error, standard output being gone.
  CloseChannel();
  CheckIo();
  CloseStandardOutput();
  CheckIo();
  EndProcess(0);
}
