// The filter with measurements: with a measurement every hour equal to
// the previous estimate it is the classic run, bit for bit (the classic
// correction is that measurement); without measurements it is the free
// run (the estimate the prediction, the variance growing by Q an hour);
// its likelihood is the Gaussian one of its innovations, worked out here
// from the reported values; a record a run cannot take is refused at its
// first bad entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/measured_filter.h"
#include "model/model_parameters.h"
#include "model/run_loop.h"
#include "model/simulation_state.h"
#include "tests/test_support.h"

namespace {

// The tests run the model through RunModelHours with an observer that copies the state after each
// hour, then compare the copies with another run or with arithmetic redone here. Classic runs
// without a filter and WithMeasurements passes one; both build their state and environment alike,
// so a difference comes from the filter. The observers append once an hour from hour 0, which
// makes a vector's index the hour. The last test runs no model and calls MeasurementProblem
// directly.
struct Kept {
  std::vector<SimulationState> states;
  bool AfterTerms(const SimulationState&) { return true; }
  void BeforeHour(int32_t) {}
  bool AfterHour(int32_t, const SimulationState& s) {
    states.push_back(s);
    return true;
  }
};

ModelParameters Hours(int32_t hours) {
  ModelParameters p = kExactRun;
  p.hours = hours;
  return p;
}

std::vector<SimulationState> Classic(const ModelParameters& p) {
  // Named so that it lives until the function returns; an unnamed temporary would be destroyed
  // before the run began.
  RunEnvironment environment;
  SimulationState s{};
  InitialiseState(s, p);
  Kept kept;
  RunModelHours(s, p, SineSource::CorrectlyRounded, kept);
  return kept.states;
}

// states[h] and hours[h] describe the same hour; the likelihood and the count belong to the whole
// run.
struct Measured {
  std::vector<SimulationState> states;
  std::vector<FilterHour> hours;
  double logLikelihood;
  int32_t used;
};

// The two vectors are parallel and the count comes from hours alone, so temperatures must be at
// least as long. The series holds pointers into them, so they must outlive the run; braced lists
// in a call last until it returns.
Measured WithMeasurements(const ModelParameters& p, const std::vector<int32_t>& hours,
                          const std::vector<double>& temperatures) {
  RunEnvironment environment;
  SimulationState s{};
  InitialiseState(s, p);
  MeasuredFilter filter{MeasurementSeries{hours.data(), temperatures.data(), static_cast<int32_t>(hours.size())}};
  struct Both {
    // A reference, so that AfterHour reads the very filter given to RunModelHours; a copy would
    // not show what the run changes.
    MeasuredFilter& filter;
    Measured out;
    bool AfterTerms(const SimulationState&) { return true; }
    void BeforeHour(int32_t) {}
    bool AfterHour(int32_t, const SimulationState& state) {
      out.states.push_back(state);
      out.hours.push_back(filter.hour);
      return true;
    }
  } both{filter, {}};
  RunModelHours(s, p, SineSource::CorrectlyRounded, both, filter);
  both.out.logLikelihood = LogLikelihood(filter);
  both.out.used = filter.used;
  return both.out;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and also able to match a NaN with itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(MeasuredFilter, MeasuringThePreviousEstimateEveryHourIsTheClassicRun) {
  const ModelParameters p = Hours(3000);
  const std::vector<SimulationState> classic = Classic(p);
  std::vector<int32_t> hours;
  std::vector<double> temperatures;
  // Hour 0 has no earlier estimate, so its measurement is the starting temperature.
  double previous = p.initialTemperature;
  for (int32_t hour = 0; hour < p.hours; ++hour) {
    hours.push_back(hour);
    temperatures.push_back(previous);
    // Moved on only after the push, so hour 1 is given classic[0]'s estimate, hour 2 classic[1]'s.
    previous = classic[static_cast<size_t>(hour)].estimatedTemperature;
  }
  const Measured measured = WithMeasurements(p, hours, temperatures);
  // Checked first, and fatally, because the loop indexes both vectors up to classic's size.
  ASSERT_EQ(measured.states.size(), classic.size());
  for (size_t h = 0; h < classic.size(); ++h) {
    ASSERT_TRUE(SameBits(measured.states[h].estimatedTemperature, classic[h].estimatedTemperature)) << h;
    ASSERT_TRUE(SameBits(measured.states[h].errorCovariance, classic[h].errorCovariance)) << h;
    ASSERT_TRUE(SameBits(measured.states[h].gain, classic[h].gain)) << h;
    ASSERT_TRUE(SameBits(measured.states[h].netRadiation, classic[h].netRadiation)) << h;
  }
  EXPECT_EQ(measured.used, p.hours);
}

TEST(MeasuredFilter, NoMeasurementsIsTheFreeRun) {
  const ModelParameters p = Hours(500);
  const Measured free = WithMeasurements(p, {}, {});
  // Carried from hour to hour: initialVariance + h * processNoise would round differently and
  // could fail the comparison of bits.
  double variance = p.initialVariance;
  for (size_t h = 0; h < free.states.size(); ++h) {
    const SimulationState& s = free.states[h];
    ASSERT_TRUE(SameBits(s.estimatedTemperature, s.predictedTemperature)) << h;
    ASSERT_EQ(s.gain, 0.0) << h;
    variance = variance + p.processNoise;  // one double addition an hour, as the prediction's
    ASSERT_TRUE(SameBits(s.errorCovariance, variance)) << h;
    ASSERT_FALSE(free.hours[h].measured);
    // A zero would not do as the mark of no measurement, since a measurement equal to the
    // prediction has innovation 0.
    ASSERT_TRUE(std::isnan(free.hours[h].innovation));
  }
  EXPECT_EQ(free.used, 0);
  EXPECT_EQ(free.logLikelihood, 0.0);
  // The free run heats by the whole heat input an hour: at noon of day 1
  // above the classic run's, which keeps a quarter of it.
  EXPECT_GT(free.states[12].estimatedTemperature, Classic(p)[12].estimatedTemperature);
  // Measurements at or past the run's last hour are not reached.
  const Measured beyond = WithMeasurements(p, {500, 600}, {290.0, 291.0});
  EXPECT_EQ(beyond.used, 0);
  EXPECT_TRUE(SameBits(beyond.states.back().estimatedTemperature, free.states.back().estimatedTemperature));
  const Measured last = WithMeasurements(p, {499, 500}, {290.0, 291.0});
  // A run of 500 hours ends with hour 499, so the first entry counts and the one at 500 does not.
  EXPECT_EQ(last.used, 1);
}

TEST(MeasuredFilter, TheLikelihoodIsTheInnovationsGaussianOne) {
  const ModelParameters p = Hours(2000);
  std::vector<int32_t> hours;
  std::vector<double> temperatures;
  // Hours 3, 10, 17 up to 1998 make 286 measurements, with six unmeasured hours between
  // neighbours, so both branches below are taken.
  for (int32_t hour = 3; hour < 2000; hour += 7) {
    hours.push_back(hour);
    temperatures.push_back(280.0 + 10.0 * std::sin(hour * 0.26) + (hour % 5) * 0.3);
  }
  const Measured measured = WithMeasurements(p, hours, temperatures);
  long double sum = 0;
  // Index of the next measurement expected; one pass suffices because the hours ascend.
  size_t next = 0;
  for (size_t h = 0; h < measured.hours.size(); ++h) {
    const FilterHour& f = measured.hours[h];
    if (next < hours.size() && static_cast<size_t>(hours[next]) == h) {
      ASSERT_TRUE(f.measured) << h;
      ASSERT_EQ(f.measurement, temperatures[next]);
      // v = z - prediction, S = P- + R (P- the variance before the correction).
      const double predictedVariance = h == 0 ? p.initialVariance + p.processNoise
                                              : measured.states[h - 1].errorCovariance + p.processNoise;
      EXPECT_NEAR(f.innovation, temperatures[next] - measured.states[h].predictedTemperature, 1e-12);
      EXPECT_NEAR(f.innovationVariance, predictedVariance + p.measurementNoise, 1e-15);
      // Adds ln(2 pi S) + v^2 / S, leaving the factor -1/2 to the end: v = 1 and S = 1 add about
      // 2.838, a log-likelihood of -1.419.
      sum += std::log(2 * M_PIl * f.innovationVariance) +
             static_cast<long double>(f.innovation) * f.innovation / f.innovationVariance;
      ++next;
    } else {
      ASSERT_FALSE(f.measured) << h;
    }
  }
  EXPECT_EQ(measured.used, static_cast<int32_t>(hours.size()));
  // The tolerance grows with the sum, as the rounding of a long accumulation does.
  EXPECT_NEAR(measured.logLikelihood, static_cast<double>(-sum / 2), std::fabs(static_cast<double>(sum)) * 1e-13);
}

TEST(MeasuredFilter, ARecordARunCannotTakeIsRefusedAtItsFirstBadEntry) {
  struct Case {
    std::vector<int32_t> hours;
    std::vector<double> temperatures;
    // The index expected back, or -1 for a record that is accepted.
    int32_t at;
    const char* reason;
  };
  const double inf = HUGE_VAL;
  const Case cases[] = {
      {{0, 1, 5}, {1, 2, 3}, -1, ""},
      {{}, {}, -1, ""},
      {{-1}, {1}, 0, "measurement 0: the hour \"-1\": below 0"},
      {{0, 3, 3}, {1, 2, 3}, 2, "measurement 2: the hour \"3\": given twice"},
      {{0, 3, 2}, {1, 2, 3}, 2, "measurement 2: the hour \"2\": before the hour of the measurement above it"},
      {{0, 1}, {1, std::nan("")}, 1, "measurement 1: the temperature \"nan\": not a finite number"},
      {{7}, {-inf}, 0, "measurement 0: the temperature \"-inf\": not a finite number"},
      {{2147483647}, {1e308}, -1, ""},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so no text carries over from a refusal to an accepted record, whose
    // reason must be "".
    char reason[256] = "";
    const MeasurementSeries series{c.hours.data(), c.temperatures.data(), static_cast<int32_t>(c.hours.size())};
    EXPECT_EQ(MeasurementProblem(series, reason, sizeof reason), c.at);
    EXPECT_STREQ(reason, c.reason);
  }
  char reason[256] = "";
  // The count is reported ahead of the null pointers, and the 0 returned here points at no entry.
  EXPECT_EQ(MeasurementProblem(MeasurementSeries{nullptr, nullptr, -1}, reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "a count of -1 measurements");
  EXPECT_EQ(MeasurementProblem(MeasurementSeries{nullptr, nullptr, 2}, reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "2 measurements, and their hours a null pointer");
  // Null pointers are accepted with a count of 0, which matters because an empty vector's data()
  // may be null.
  EXPECT_EQ(MeasurementProblem(MeasurementSeries{nullptr, nullptr, 0}, reason, sizeof reason), -1);
}

}  // namespace
