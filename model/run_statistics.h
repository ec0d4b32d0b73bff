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
