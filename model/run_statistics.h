// What a summary reports of a run, gathered hour by hour: the lowest and
// the highest temperature and the first hour of each, the mean and the
// last temperature, the mean net radiation and the highest sine of the
// elevation. sunheat-model --summary writes them; the library hands them
// over. The sums are extended values, one rounding per addition in hour
// order, so that every backend gives the same means.
#pragma once

#include <cstdint>

#include "model/simulation_state.h"
#include "numeric/extended.h"

struct RunStatistics {
  int32_t hours;  // hours added
  double lowest;
  int32_t lowestHour;
  double highest;
  int32_t highestHour;
  double highestSine;
  double last;
  numeric::Extended temperatureSum;
  numeric::Extended radiationSum;
};

RunStatistics StartStatistics();

// Adds hour `hour`'s state, the hours in order from 0.
void AddHour(RunStatistics& statistics, int32_t hour, const SimulationState& state);

// What a summary reports, in the order of the library's summary record:
// each one's name as bindings use it, its column in sunheat-model
// --summary's header, its meaning and its unit.
struct SummaryFact {
  const char* name;
  const char* column;
  const char* meaning;
  const char* unit;
};
inline constexpr int kSummaryFactCount = 9;
inline constexpr SummaryFact kSummaryFactTable[kSummaryFactCount] = {
    {"latitude_degrees", "latitude", "latitude of the site", "degrees"},
    {"lowest_temperature", "lowest temperature", "the lowest temperature of the run", "K"},
    {"lowest_hour", "hour of lowest", "the first hour of the lowest temperature", "hours"},
    {"highest_temperature", "highest temperature", "the highest temperature of the run", "K"},
    {"highest_hour", "hour of highest", "the first hour of the highest temperature", "hours"},
    {"mean_temperature", "mean temperature", "the mean temperature over the run's hours", "K"},
    {"last_temperature", "last temperature", "the temperature of the run's last hour", "K"},
    {"mean_net_radiation", "mean net radiation", "the mean net radiation over the run's hours", "W/m^2"},
    {"highest_sin_elevation", "highest sin elevace", "the highest sine of the sun's elevation", "1"},
};

struct SummaryValues {
  double lowestTemperature;
  int32_t lowestHour;
  double highestTemperature;
  int32_t highestHour;
  double meanTemperature;
  double lastTemperature;
  double meanNetRadiation;
  double highestSinElevation;
};

// The summary of the hours added (at least one).
SummaryValues SummaryOf(const RunStatistics& statistics);

// A latitude's radians in degrees, as a summary reports it: in extended
// arithmetic, the same on every backend.
double DegreesOf(double radians);
