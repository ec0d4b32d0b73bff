#include "command/run_summary.h"

#include <cstring>

#include "model/energy_balance_filter.h"
#include "model/solar_geometry.h"
#include "numeric/extended.h"
#include "output/text_channel.h"
#include "process/check_io.h"
#include "text/real_text.h"

namespace {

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

void WriteSummaryHeader() {
  for (int i = 0; i < kModelParameters; ++i) {
    if (i > 0) PutChar(';');
    PutText(kParameterOptions[i].name);
  }
  for (const char* column : kResultColumns) {
    PutChar(';');
    PutText(column);
  }
  EndLine();
  CheckIo();
}

void RunSummary(const ModelOptions& options, SimulationState& state) {
  using numeric::Extended;
  const ModelParameters& parameters = options.parameters;
  const SiteTerms site = SiteTermsOf(state, parameters);
  const FluxTerms flux = FluxTermsOf(parameters);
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
    SolarGeometry(state, site, hour);
    EnergyBalanceFilter(state, flux);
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

  for (int i = 0; i < kModelParameters; ++i) {
    if (i > 0) PutChar(';');
    PutText(options.texts[i]);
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
