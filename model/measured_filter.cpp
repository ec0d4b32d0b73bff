#include "model/measured_filter.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "model/energy_balance_filter.h"
#include "model/natural_log.h"
#include "model/solar_geometry.h"

namespace {

using numeric::Extended;
using numeric::Narrow;
using numeric::Widen;

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// ln(2 pi), from 2 pi's nearest extended value (pi's, 0xC90FDAA22168C235,
// doubled) by the same logarithm: the same bits everywhere.
Extended LnTwoPi() { return NaturalLog(numeric::ExtendedFromParts(0x4001, 0xC90FDAA22168C235)); }

}  // namespace

MeasurementFaultWords WordsOf(MeasurementFault fault) {
  switch (fault) {
    case MeasurementFault::HourNotANumber: return {"the hour", "not a number"};
    case MeasurementFault::HourNotWhole: return {"the hour", "not a whole number"};
    case MeasurementFault::HourBeyondRange: return {"the hour", "beyond 2147483647"};
    case MeasurementFault::HourBelowZero: return {"the hour", "below 0"};
    case MeasurementFault::HourGivenTwice: return {"the hour", "given twice"};
    case MeasurementFault::HourBeforeTheOneAbove: return {"the hour", "before the hour of the measurement above it"};
    case MeasurementFault::TemperatureNotANumber: return {"the temperature", "not a number"};
    case MeasurementFault::TemperatureNotFinite: return {"the temperature", "not a finite number"};
  }
  return {"the measurement", "refused"};
}

int32_t MeasurementProblem(const MeasurementSeries& series, char* reason, int reasonSize) {
  if (series.count < 0) {
    std::snprintf(reason, static_cast<size_t>(reasonSize), "a count of %ld measurements", static_cast<long>(series.count));
    return 0;
  }
  if (series.count > 0 && (series.hours == nullptr || series.temperatures == nullptr)) {
    std::snprintf(reason, static_cast<size_t>(reasonSize), "%ld measurements, and their %s a null pointer",
                  static_cast<long>(series.count), series.hours == nullptr ? "hours" : "temperatures");
    return 0;
  }
  for (int32_t i = 0; i < series.count; ++i) {
    const int32_t hour = series.hours[i];
    const double temperature = series.temperatures[i];
    MeasurementFault fault;
    if (hour < 0) {
      fault = MeasurementFault::HourBelowZero;
    } else if (i > 0 && hour <= series.hours[i - 1]) {
      fault = hour == series.hours[i - 1] ? MeasurementFault::HourGivenTwice : MeasurementFault::HourBeforeTheOneAbove;
    } else if (!std::isfinite(temperature)) {
      fault = MeasurementFault::TemperatureNotFinite;
    } else {
      continue;
    }
    // The value is written only for the entry refused: a record of millions
    // is checked before every run, and a text for each entry cost as much
    // as a tenth of a run measured at every hour.
    char value[32];
    if (fault == MeasurementFault::TemperatureNotFinite) {
      std::snprintf(value, sizeof value, "%.17g", temperature);
    } else {
      std::snprintf(value, sizeof value, "%ld", static_cast<long>(hour));
    }
    const MeasurementFaultWords words = WordsOf(fault);
    std::snprintf(reason, static_cast<size_t>(reasonSize), "measurement %ld: %s \"%s\": %s", static_cast<long>(i),
                  words.value, value, words.problem);
    return i;
  }
  return -1;
}

void MeasuredFilter::Hour(SimulationState& s, const RunTerms& terms, int32_t hourNumber) {
  SolarGeometry(s, terms.site, hourNumber);
  PredictTemperature(s, terms.flux);
  if (next < series.count && series.hours[next] == hourNumber) {
    const double z = series.temperatures[next++];
    // The classic correction with z for the carried estimate: the same
    // operations, the same stores.
    const double predictedCovariance = s.errorCovariance;
    const Extended variance = Widen(predictedCovariance) + Widen(s.measurementNoise);
    s.gain = Narrow(Widen(predictedCovariance) / variance);
    const Extended innovation = Widen(z) - Widen(s.predictedTemperature);
    s.estimatedTemperature = Narrow(innovation * Widen(s.gain) + Widen(s.predictedTemperature));
    s.errorCovariance = Narrow((Widen(1.0) - Widen(s.gain)) * Widen(predictedCovariance));
    // S is P + R of two doubles, so the same two doubles' bits are the
    // same S: the test reads them as they are, not S through memory. And
    // v^2 / S comes first, so that only the logarithm's rare hour (out of
    // line) spills the unit's registers.
    const Extended weighted = innovation * innovation / variance;
    const uint64_t covarianceBits = std::bit_cast<uint64_t>(predictedCovariance);
    const uint64_t noiseBits = std::bit_cast<uint64_t>(s.measurementNoise);
    if (!(haveLog && covarianceBits == loggedCovarianceBits && noiseBits == loggedNoiseBits)) {
      LogVariance(variance, covarianceBits, noiseBits);
    }
    likelihoodTerms = likelihoodTerms + (logOfVariance + weighted);
    ++used;
    hour = FilterHour{true, z, Narrow(innovation), Narrow(variance)};
  } else {
    s.gain = 0.0;
    s.estimatedTemperature = s.predictedTemperature;
    hour = FilterHour{false, kNoValue, kNoValue, kNoValue};
  }
  s.observedTemperature = s.estimatedTemperature;
}

void MeasuredFilter::LogVariance(Extended variance, uint64_t covarianceBits, uint64_t noiseBits) {
  loggedCovarianceBits = covarianceBits;
  loggedNoiseBits = noiseBits;
  logOfVariance = NaturalLog(variance);
  haveLog = true;
}

double LogLikelihood(const MeasuredFilter& filter) {
  // Without this return, the negation below would turn an empty sum into -0.
  if (filter.used == 0) return 0.0;
  const Extended sum = numeric::FromInteger(filter.used) * LnTwoPi() + filter.likelihoodTerms;
  return Narrow(-(sum / Widen(2.0)));
}
