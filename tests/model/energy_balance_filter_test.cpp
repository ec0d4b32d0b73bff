// One energy-balance and filter step on chosen states, against a reference
// written here in the x87's own long double, one operation per statement
// in the model's order, each stored quantity rounded to double. Over wide
// ranges of the state (a temperature of a few kelvin, noise variances far
// from the run's), where the double roundings between the steps decide the
// last bit: a step that reads an unrounded value where the model reads a
// stored double, or swaps two quantities, gives other bits for some of them.
#include "model/energy_balance_filter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "model/measured_filter.h"
#include "model/model_hour.h"
#include "model/simulation_state.h"
#include "model/solar_geometry.h"
#include "numeric/extended.h"

namespace {

struct Step {
  double netRadiation, heatInput, predictedTemperature, errorCovariance, gain, estimatedTemperature;
};

// The reference: long double is the x87 80-bit format here, and the
// precision control is 64 bits (the run environment's).
Step ReferenceStep(const SimulationState& s) {
  const long double t = s.predictedTemperature;
  long double emission = static_cast<long double>(s.stefanBoltzmann) * t;
  emission = emission * t;
  emission = emission * t;
  emission = emission * t;
  Step r{};
  if (s.sinElevation > 0.0) {
    const long double sunlight = 1368.0L * static_cast<long double>(s.sinElevation);
    r.netRadiation = static_cast<double>(sunlight - emission);
  } else {
    r.netRadiation = static_cast<double>(-emission);
  }
  r.heatInput = static_cast<double>(0.001L * static_cast<long double>(r.netRadiation));
  const long double carried = static_cast<long double>(s.transitionCoefficient) * s.observedTemperature;
  r.predictedTemperature = static_cast<double>(carried + static_cast<long double>(r.heatInput));
  const double covariance = static_cast<double>(static_cast<long double>(s.errorCovariance) + s.processNoise);
  const long double denominator = static_cast<long double>(covariance) + s.measurementNoise;
  r.gain = static_cast<double>(covariance / denominator);
  const long double innovation = static_cast<long double>(s.observedTemperature) - r.predictedTemperature;
  r.estimatedTemperature = static_cast<double>(innovation * r.gain + r.predictedTemperature);
  r.errorCovariance = static_cast<double>((1.0L - r.gain) * covariance);
  return r;
}

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

class EnergyBalanceFilterStep : public ::testing::Test {
 protected:
  void SetUp() override { numeric::LoadRunEnvironment(); }
  void TearDown() override { numeric::LoadDefaultEnvironment(); }
};

TEST_F(EnergyBalanceFilterStep, MatchesTheReferenceBitForBitOverWideRanges) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> temperature(0.5, 8.0);
  std::uniform_real_distribution<double> prediction(0.0, 400.0);
  std::uniform_real_distribution<double> sine(-1.0, 1.0);
  std::uniform_real_distribution<double> variance(0.01, 5.0);
  std::uniform_real_distribution<double> transition(0.5, 1.5);
  int differing = 0;
  for (int i = 0; i < 200000; ++i) {
    SimulationState s{};
    s.observedTemperature = temperature(random);
    s.predictedTemperature = prediction(random);
    s.sinElevation = sine(random);
    s.errorCovariance = variance(random);
    s.processNoise = variance(random);
    s.measurementNoise = variance(random);
    s.transitionCoefficient = transition(random);
    s.stefanBoltzmann = 5.6704e-8;
    const Step want = ReferenceStep(s);
    EnergyBalanceFilter(s);
    const bool same = Bits(s.netRadiation) == Bits(want.netRadiation) && Bits(s.heatInput) == Bits(want.heatInput) &&
                      Bits(s.predictedTemperature) == Bits(want.predictedTemperature) &&
                      Bits(s.errorCovariance) == Bits(want.errorCovariance) && Bits(s.gain) == Bits(want.gain) &&
                      Bits(s.estimatedTemperature) == Bits(want.estimatedTemperature) &&
                      Bits(s.observedTemperature) == Bits(want.estimatedTemperature);
    if (!same && ++differing <= 5) {
      ADD_FAILURE() << "state " << i << ": predicted " << s.predictedTemperature << " want "
                    << want.predictedTemperature << ", estimate " << s.estimatedTemperature << " want "
                    << want.estimatedTemperature;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The hour of a filter with measurements against the same reference's
// steps: the prediction as above, then with a measurement z the classic
// correction with z in place of the carried estimate, without one none
// (the gain 0, the estimate the prediction, the variance the predicted
// one); the innovation and its variance as stored. Over random states,
// hours and measurements, measured or not.
TEST_F(EnergyBalanceFilterStep, TheMeasuredHourMatchesTheReferenceBitForBit) {
  std::mt19937_64 random(20261218);
  std::uniform_real_distribution<double> temperature(200.0, 330.0);
  std::uniform_real_distribution<double> variance(0.01, 5.0);
  std::uniform_real_distribution<double> transition(0.5, 1.5);
  const ModelParameters parameters = kExactRun;
  int differing = 0;
  for (int i = 0; i < 100000; ++i) {
    SimulationState s{};
    InitialiseState(s, parameters);
    s.observedTemperature = temperature(random);
    s.predictedTemperature = temperature(random);
    s.errorCovariance = variance(random);
    s.processNoise = variance(random);
    s.measurementNoise = variance(random);
    s.transitionCoefficient = transition(random);
    const RunTerms terms = RunTermsOf(s, parameters, SineSource::CorrectlyRounded);
    const int32_t hour = static_cast<int32_t>(random() % 26300);
    const bool measured = random() % 2 == 0;
    const double z = temperature(random);
    const int32_t hours[] = {hour};
    const double temperatures[] = {z};
    MeasuredFilter filter{MeasurementSeries{hours, temperatures, measured ? 1 : 0}};
    // The reference from the state after the hour's geometry (not what
    // is checked here).
    SimulationState before = s;
    SolarGeometry(before, terms.site, hour);
    Step want = ReferenceStep(before);
    const long double covariance =
        static_cast<double>(static_cast<long double>(before.errorCovariance) + before.processNoise);
    double innovation = std::nan(""), innovationVariance = std::nan("");
    if (measured) {
      const long double denominator = covariance + before.measurementNoise;
      const long double difference = static_cast<long double>(z) - want.predictedTemperature;
      want.estimatedTemperature = static_cast<double>(difference * want.gain + want.predictedTemperature);
      innovation = static_cast<double>(difference);
      innovationVariance = static_cast<double>(denominator);
    } else {
      want.gain = 0.0;
      want.estimatedTemperature = want.predictedTemperature;
      want.errorCovariance = static_cast<double>(covariance);
    }
    filter.Hour(s, terms, hour);
    const bool same =
        Bits(s.predictedTemperature) == Bits(want.predictedTemperature) &&
        Bits(s.errorCovariance) == Bits(want.errorCovariance) && Bits(s.gain) == Bits(want.gain) &&
        Bits(s.estimatedTemperature) == Bits(want.estimatedTemperature) &&
        Bits(s.observedTemperature) == Bits(want.estimatedTemperature) && filter.hour.measured == measured &&
        (measured ? Bits(filter.hour.innovation) == Bits(innovation) &&
                        Bits(filter.hour.innovationVariance) == Bits(innovationVariance) && filter.hour.measurement == z
                  : std::isnan(filter.hour.innovation) && std::isnan(filter.hour.innovationVariance));
    if (!same && ++differing <= 5) {
      ADD_FAILURE() << "state " << i << (measured ? " measured" : " unmeasured") << ": estimate "
                    << s.estimatedTemperature << " want " << want.estimatedTemperature << ", variance "
                    << s.errorCovariance << " want " << want.errorCovariance;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
