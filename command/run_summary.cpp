#include "command/run_summary.h"

#include <cstring>

#include "model/model_hour.h"
#include "numeric/extended.h"
#include "output/text_channel.h"
#include "process/check_io.h"
#include "text/real_text.h"

namespace {

// The nearest extended value to pi, from its binary expansion
// 3.243F6A8885A308D313198A2E0... (hexadecimal): the 64 bits C90FDAA22168C234
// and a next bit of 1 with more set below, rounded up.
constexpr numeric::Extended kPi = numeric::ExtendedFromParts(0x4000, 0xC90FDAA22168C235);

constexpr const char* kResultColumns[] = {
    "lowest temperature", "hour of lowest", "highest temperature", "hour of highest", "mean temperature", "last temperature",
    "mean net radiation", "highest sin elevace",
};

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
void WriteSummaryHeader() {
  for (int i = 0; i < kModelParameterCount; ++i) {
    if (i > 0) PutChar(';');
    PutText(kParameterOptions[i].name);
    if (i == static_cast<int>(ModelParameter::Latitude)) PutText(";latitude rad");
  }
  for (const char* column : kResultColumns) {
    PutChar(';');
    PutText(column);
  }
  EndLine();
  CheckIo();
}

void RunSummary(const ModelOptions& options, SimulationState& state, bool header) {
  using numeric::Extended;
  const ModelParameters& parameters = options.model.parameters;
  const RunTerms terms = RunTermsOf(state, parameters, SineSource::CorrectlyRounded);
  double lowest = 0;
  double highest = 0;
  double highestSine = 0;
  int32_t lowestHour = 0;
  int32_t highestHour = 0;
  // The sums in extended, one rounding per addition in hour order, so that
  // every backend gives the same mean.
  Extended temperatureSum = numeric::Widen(0.0);
  Extended radiationSum = numeric::Widen(0.0);
  for (int32_t hour = 0; hour != parameters.hours; ++hour) {
    ModelHour(state, terms, hour);
    const double t = state.estimatedTemperature;
    if (hour == 0 || t < lowest) {
      lowest = t;
      lowestHour = hour;
    }
    if (hour == 0 || t > highest) {
      highest = t;
      highestHour = hour;
    }
    if (hour == 0 || state.sinElevation > highestSine) highestSine = state.sinElevation;
    temperatureSum = temperatureSum + numeric::Widen(t);
    radiationSum = radiationSum + numeric::Widen(state.netRadiation);
  }
  const Extended count = numeric::FromInteger(parameters.hours);
  const double meanTemperature = numeric::Narrow(temperatureSum / count);
  const double meanRadiation = numeric::Narrow(radiationSum / count);

  // Nothing is written before the run is complete: a run that fails
  // leaves no line, and no header, in a study's table.
  if (header) WriteSummaryHeader();
  // The latitude in degrees from its radians, in extended arithmetic, the
  // same on every backend; the hours as the whole number; the others as
  // given, each a decimal number.
  const Extended degrees = numeric::Widen(parameters.latitude) * numeric::FromInteger(180) / kPi;
  PutNumber(numeric::Narrow(degrees));
  PutChar(';');
  PutNumber(parameters.latitude);
  for (int i = 1; i < kModelParameterCount; ++i) {
    PutChar(';');
    if (i == static_cast<int>(ModelParameter::Hours)) {
      PutWhole(parameters.hours);
    } else {
      PutText(options.model.texts[i]);
    }
  }
  PutChar(';');
  PutNumber(lowest);
  PutChar(';');
  PutWhole(lowestHour);
  PutChar(';');
  PutNumber(highest);
  PutChar(';');
  PutWhole(highestHour);
  PutChar(';');
  PutNumber(meanTemperature);
  PutChar(';');
  PutNumber(state.estimatedTemperature);
  PutChar(';');
  PutNumber(meanRadiation);
  PutChar(';');
  PutNumber(highestSine);
  EndLine();
  CheckIo();
}
