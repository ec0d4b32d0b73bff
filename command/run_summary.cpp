/*
 * The run loop calls back into a local accumulator where the table run would write a row, so the
 * hours leave only running statistics and text reaches the channel after the loop returns.
 */
#include "command/run_summary.h"

#include "model/measured_filter.h"
#include "model/model_hour.h"
#include "model/run_loop.h"
#include "model/run_statistics.h"
#include "output/text_channel.h"
#include "parameters/summary_line.h"
#include "process/check_io.h"

namespace {

// The first argument is the summary writers' context pointer; PutBytes needs none, so both calls
// below pass nullptr.
void PutPieceToOutput(void*, const char* piece, int32_t length) { PutBytes(piece, length); }

}  // namespace

void RunSummary(const ModelOptions& options, SimulationState& state, bool header, MeasuredFilter* filter) {
  const ModelParameters& parameters = options.model.parameters;
  struct Statistics {
    RunStatistics of = StartStatistics();
    bool AfterTerms(const SimulationState&) { return true; }
    void BeforeHour(int32_t) {}
    bool AfterHour(int32_t hour, const SimulationState& s) {
      AddHour(of, hour, s);
      return true;
    }
  } statistics;
  // A null filter selects the overload without one, so the pointer is dereferenced only here.
  if (filter != nullptr) {
    RunModelHours(state, parameters, SineSource::CorrectlyRounded, statistics, *filter);
  } else {
    RunModelHours(state, parameters, SineSource::CorrectlyRounded, statistics);
  }
  const SummaryValues summary = SummaryOf(statistics.of);

  // Nothing is written before the run is complete: a run that fails
  // leaves no line, and no header, in a study's table.
  if (header) {
    // This flag and the filter pointer given to WriteSummaryLine rest on the same null test, which
    // keeps header and line in step.
    WriteSummaryHeader(filter != nullptr, PutPieceToOutput, nullptr);
    EndLine();
    CheckIo();
  }
  WriteSummaryLine(parameters, options.model.texts, summary, filter, PutPieceToOutput, nullptr);
  EndLine();
  CheckIo();
}
