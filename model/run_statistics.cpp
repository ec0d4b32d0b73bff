/*
 * Folds a run's hours into extremes and extended sums, then turns the sums into means.
 * StartStatistics comes first, then one AddHour per hour, then SummaryOf, whose divisor is the
 * hour count. DegreesOf stands apart and touches no statistics.
 */
#include "model/run_statistics.h"

namespace {

// The nearest extended value to pi, from its binary expansion
// 3.243F6A8885A308D313198A2E0... (hexadecimal): the 64 bits C90FDAA22168C234
// and a next bit of 1 with more set below, rounded up.
constexpr numeric::Extended kPi = numeric::ExtendedFromParts(0x4000, 0xC90FDAA22168C235);

}  // namespace

// Multiplies before dividing, each step rounded in extended and the quotient once more to double;
// another order could change the last bit.
double DegreesOf(double radians) {
  return numeric::Narrow(numeric::Widen(radians) * numeric::FromInteger(180) / kPi);
}

RunStatistics StartStatistics() {
  RunStatistics statistics{};
  statistics.temperatureSum = numeric::Widen(0.0);
  statistics.radiationSum = numeric::Widen(0.0);
  return statistics;
}

void AddHour(RunStatistics& s, int32_t hour, const SimulationState& state) {
  const double t = state.estimatedTemperature;
  // Hour 0 seeds the extremes, so the initial zeros never compete. The strict comparison keeps the
  // first hour of a tie: 280, 279, 279 gives lowestHour 1.
  if (hour == 0 || t < s.lowest) {
    s.lowest = t;
    s.lowestHour = hour;
  }
  if (hour == 0 || t > s.highest) {
    s.highest = t;
    s.highestHour = hour;
  }
  if (hour == 0 || state.sinElevation > s.highestSine) s.highestSine = state.sinElevation;
  s.temperatureSum = s.temperatureSum + numeric::Widen(t);
  s.radiationSum = s.radiationSum + numeric::Widen(state.netRadiation);
  s.last = t;
  // The count comes from the index, so a skipped hour would still enter the means' divisor.
  s.hours = hour + 1;
}

SummaryValues SummaryOf(const RunStatistics& s) {
  const numeric::Extended count = numeric::FromInteger(s.hours);
  return SummaryValues{.lowestTemperature = s.lowest,
                    .lowestHour = s.lowestHour,
                    .highestTemperature = s.highest,
                    .highestHour = s.highestHour,
                    .meanTemperature = numeric::Narrow(s.temperatureSum / count),
                    .lastTemperature = s.last,
                    .meanNetRadiation = numeric::Narrow(s.radiationSum / count),
                    .highestSinElevation = s.highestSine};
}
