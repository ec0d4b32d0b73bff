#include "command/run_summary.h"

#include <cstring>

#include "model/measured_filter.h"
#include "model/model_hour.h"
#include "model/run_loop.h"
#include "model/run_statistics.h"
#include "numeric/extended.h"
#include "output/text_channel.h"
#include "process/check_io.h"
#include "text/real_text.h"

namespace {

void PutText(const char* text) { PutBytes(text, static_cast<int32_t>(std::strlen(text))); }

void PutNumber(double value) {
  char text[kRealTextMax + 1];
  const int32_t length = RealText(numeric::Widen(value), kFieldWidth, text);
  PutBytes(text, length);
}

void PutWhole(int32_t value) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) PutChar(static_cast<unsigned char>(digits[--n]));
}

}  // namespace

// The parameters' columns: the latitude twice, in degrees and in
// radians, both as numbers, whether it was given in degrees or in radians.
void WriteSummaryHeader(bool measured) {
  for (int i = 0; i < kModelParameterCount; ++i) {
    if (i > 0) PutChar(';');
    PutText(kParameterOptions[i].name);
    if (kParameterOptions[i].kind == FieldKind::Latitude) PutText(";latitude rad");
  }
  // The results' columns: every summary fact but the first, the latitude,
  // which leads the parameters' columns.
  for (int i = 1; i < kSummaryFactCount; ++i) {
    PutChar(';');
    PutText(kSummaryFactTable[i].column);
  }
  for (int i = 0; measured && i < kFilterSummaryFacts; ++i) {
    PutChar(';');
    PutText(kFilterSummaryFactTable[i].column);
  }
  EndLine();
  CheckIo();
}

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
  if (filter != nullptr) {
    RunModelHours(state, parameters, SineSource::CorrectlyRounded, statistics, *filter);
  } else {
    RunModelHours(state, parameters, SineSource::CorrectlyRounded, statistics);
  }
  const SummaryValues summary = SummaryOf(statistics.of);

  // Nothing is written before the run is complete: a run that fails
  // leaves no line, and no header, in a study's table.
  if (header) WriteSummaryHeader(filter != nullptr);
  // The latitude in degrees from its radians, in extended arithmetic, the
  // same on every backend; the hours as the whole number; the others as
  // given, each a decimal number.
  PutNumber(DegreesOf(parameters.latitude));
  PutChar(';');
  PutNumber(parameters.latitude);
  for (int i = 1; i < kModelParameterCount; ++i) {
    PutChar(';');
    if (kParameterOptions[i].kind == FieldKind::Whole) {
      PutWhole(parameters.*kParameterOptions[i].whole);
    } else {
      PutText(options.model.texts[i]);
    }
  }
  PutChar(';');
  PutNumber(summary.lowestTemperature);
  PutChar(';');
  PutWhole(summary.lowestHour);
  PutChar(';');
  PutNumber(summary.highestTemperature);
  PutChar(';');
  PutWhole(summary.highestHour);
  PutChar(';');
  PutNumber(summary.meanTemperature);
  PutChar(';');
  PutNumber(summary.lastTemperature);
  PutChar(';');
  PutNumber(summary.meanNetRadiation);
  PutChar(';');
  PutNumber(summary.highestSinElevation);
  if (filter != nullptr) {
    PutChar(';');
    PutWhole(filter->used);
    PutChar(';');
    PutNumber(LogLikelihood(*filter));
  }
  EndLine();
  CheckIo();
}
