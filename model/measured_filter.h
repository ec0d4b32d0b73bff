// The filter with a record of measured temperatures: every hour predicts
// as the classic run does (the flux, then the prediction from the last
// estimate); an hour with a measurement z corrects with it (the gain, the
// estimate ((z - prediction) x gain) + prediction, the variance
// (1 - gain) x variance, in the classic order and precision); an hour
// without one takes no correction (the estimate is the prediction, the
// variance the predicted one, the gain 0). An empty record is the model's
// free run. The classic run corrects every hour with its own previous
// estimate instead (model/energy_balance_filter.h), and stays as it is.
//
// Of the measured hours it keeps the likelihood of the record:
//   ln L = -1/2 (n ln(2 pi) + sum of (ln S + v^2 / S))
// over the n hours used, v the innovation z - prediction and S its
// variance, the predicted variance plus R; every term in extended
// arithmetic, in hour order.
#pragma once

#include <cstdint>

#include "model/model_hour.h"
#include "numeric/extended.h"

// The record: hours whole, 0 or more, strictly increasing, with finite
// temperatures (K); checked before a run (MeasurementProblem).
struct MeasurementSeries {
  const int32_t* hours;
  const double* temperatures;
  int32_t count;
};

// Why a record's entry is refused: which of its values, and what is
// wrong with it. A record is refused in these words however it is given,
// as arrays (MeasurementProblem) or as text (parameters/measurement_text.h):
// the value as given, quoted, between them ('the hour "4": given twice').
enum class MeasurementFault : uint8_t {
  HourNotANumber,
  HourNotWhole,
  HourBeyondRange,
  HourBelowZero,
  HourGivenTwice,
  HourBeforeTheOneAbove,
  TemperatureNotANumber,
  TemperatureNotFinite,
};
struct MeasurementFaultWords {
  const char* value;    // "the hour"
  const char* problem;  // "given twice"
};
MeasurementFaultWords WordsOf(MeasurementFault fault);

// The first entry of the series that a run does not take, with the reason
// ('measurement 2: the hour "3": given twice'), or -1.
int32_t MeasurementProblem(const MeasurementSeries& series, char* reason, int reasonSize);

// What the filter reports of an hour beyond the state's fields (the gain
// and the variance are the state's).
struct FilterHour {
  bool measured;
  double measurement;         // z, K; NaN without one
  double innovation;          // z - prediction, K; NaN without one
  double innovationVariance;  // S, K^2; NaN without one
};

// A run's pass through the record, and the likelihood so far: the pass
// that RunModelHours makes each hour (model/run_loop.h).
struct MeasuredFilter {
  MeasurementSeries series;
  int32_t next = 0;  // the first measurement not yet reached
  int32_t used = 0;
  numeric::Extended likelihoodTerms = numeric::Widen(0.0);
  FilterHour hour{};
  // ln S of the last measured hour, kept for the next: S settles within
  // a few measurements of a regular record, and its logarithm then costs
  // nothing (the same bits in, the same bits out). S is kept as the bits
  // of the predicted variance and R it was summed from.
  bool haveLog = false;
  uint64_t loggedCovarianceBits = 0;
  uint64_t loggedNoiseBits = 0;
  numeric::Extended logOfVariance = numeric::Widen(0.0);

  void Hour(SimulationState& state, const RunTerms& terms, int32_t hourNumber);
  // ln S for a new S, kept for the hours that follow with the bits it
  // came from.
  [[gnu::noinline, gnu::cold]] void LogVariance(numeric::Extended variance, uint64_t covarianceBits,
                                                uint64_t noiseBits);
};

// ln L of the measurements used so far (0 for none), as a double.
double LogLikelihood(const MeasuredFilter& filter);

// What a summary adds for a run with measurements: each one's name as
// bindings use it, its column, meaning and unit.
struct FilterSummaryFact {
  const char* name;
  const char* column;
  const char* meaning;
  const char* unit;
};
inline constexpr int kFilterSummaryFacts = 2;
inline constexpr FilterSummaryFact kFilterSummaryFactTable[kFilterSummaryFacts] = {
    {"measurements_used", "measurements used", "the measurements before the run's last hour", "1"},
    {"log_likelihood", "log likelihood", "ln L of the measurements used, Gaussian in the innovations", "1"},
};
