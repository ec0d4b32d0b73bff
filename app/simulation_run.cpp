#include "app/simulation_run.h"

#include "model/model_hour.h"
#include "model/run_loop.h"
#include "numeric/extended.h"
#include "output/text_channel.h"
#include "process/check_io.h"
#include "process/failure_frame.h"
#include "table/table_writer.h"

namespace {

// The table's part of the run: the header once the terms are made, then
// each hour's row, every line followed by the I/O check.
struct TableRows {
  void (*beforePass)(int32_t hour);
  bool AfterTerms(const SimulationState&) {
    WriteHeader();
    CheckIo();
    return true;
  }
  void BeforeHour(int32_t hour) {
    if (beforePass != nullptr) beforePass(hour);
  }
  bool AfterHour(int32_t, const SimulationState& s) {
    WriteRow(WidenedRow(ReportedValuesOf(s).of));
    CheckIo();
    return true;
  }
};

}  // namespace

void RunTable(SimulationState& state, const ModelParameters& parameters, SineSource sines,
              void (*beforePass)(int32_t hour)) {
  TableRows rows{beforePass};
  RunModelHours(state, parameters, sines, rows);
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
