// sunheat-model: the same run as sunheat with the model's parameters given
// as options, the same table on standard output, through the same channel,
// with the same endings and statuses. With no options it writes the exact
// table. Bad options end with one line on standard error and status 2,
// before anything is written.
#include <cstdio>

#include "app/simulation_run.h"
#include "command/model_options.h"
#include "command/run_summary.h"
#include "model/measured_filter.h"
#include "parameters/measurement_record.h"
#include "process/failure_report.h"
#include "process/plain_output.h"

namespace {

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: sunheat-model [--NAME VALUE | --NAME=VALUE]... [--measurements FILE [--filter-columns]]\n"
      "                     [--summary [--no-header] | --print-parameters | --list-parameters]\n"
      "Writes the hourly table of the sunheat model with these parameters to standard output;\n"
      "with none, the exact table that sunheat writes. Each value is a decimal number, rounded\n"
      "once to the precision the parameter has in the run. Exit status: 0 a complete table,\n"
      "1 a failure (the table's prefix and the failure report), 2 a bad option.\n",
      out);
  for (const ParameterOption& option : kParameterOptions) {
    std::fprintf(out, "  --%-22s %s\n  %-24s   accepted: %s; the exact run's: %s\n", option.name, option.meaning, "",
                 option.accepted, option.exactText);
  }
  std::fputs(
      "  --summary                one line of the run for a study instead of the table: the parameters,\n"
      "                           the lowest and highest temperature and their hours, the mean and last\n"
      "                           temperature, the mean net radiation, the highest sine of the elevation\n"
      "  --no-header              the summary line without its header, for a study's further runs\n"
      "  --measurements FILE      a record of measured temperatures for the filter (- for standard input):\n"
      "                           lines of hour;temperature (K) or hour,temperature, a header, # comments;\n"
      "                           an hour with a measurement corrects with it, one without takes none\n"
      "                           (no measurements: the free run); --summary adds the record's likelihood\n"
      "  --filter-columns         with --measurements, the table adds the filter's columns: variance, gain,\n"
      "                           measurement, innovation, innovation variance\n"
      "  --print-parameters       print the parameters as a command line that reads back to them, and stop\n"
      "  --list-parameters        list the parameters' options, one a line: name, meaning, accepted,\n"
      "                           the exact run's value, separated by tabs (for tools), and stop\n"
      "  -h, --help               this text\n"
      "  --version                the version\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  StartPlainOutput();
  static ModelOptions options;
  char message[kOptionMessageCapacity];
  if (!ReadModelOptions("sunheat-model", argc - 1, argv + 1, options, message)) {
    std::fprintf(stderr, "%s\n", message);
    return 2;
  }
  if (options.help) {
    PrintUsage(stdout);
    return EndPlainOutput("sunheat-model");
  }
  if (options.version) {
    std::puts("sunheat-model (sunheat) " SUNHEAT_VERSION);
    return EndPlainOutput("sunheat-model");
  }
  if (options.printParameters) {
    PrintParameterArguments(options.model, stdout);
    return EndPlainOutput("sunheat-model");
  }
  if (options.listParameters) {
    ListParameterOptions(stdout);
    return EndPlainOutput("sunheat-model");
  }
  // The record read whole before anything is written: a bad one ends with
  // its line and reason, and status 2, as a bad option does.
  static MeasurementRecord record;
  if (options.measurements != nullptr && !ReadMeasurementRecord("sunheat-model", options.measurements, record))
    return 2;
  MeasuredFilter filter{record.Series()};
  if (options.summary) {
    static SimulationState state;  // every field starts at 0
    StartRun(RunHooks{}, state, options.model.parameters);
    // A study's standard output is its table: a report there would be
    // read as one of its lines.
    SendReportsToStandardError();
    RunSummary(options, state, !options.noHeader, options.measurements != nullptr ? &filter : nullptr);
    EndRun();
  }
  if (options.measurements != nullptr) {
    static SimulationState state;  // every field starts at 0
    StartRun(RunHooks{}, state, options.model.parameters);
    RunMeasuredTable(state, options.model.parameters, filter, options.filterColumns);
    EndRun();
  }
  RunSimulation(RunHooks{}, options.model.parameters, SineSource::CorrectlyRounded);
}
