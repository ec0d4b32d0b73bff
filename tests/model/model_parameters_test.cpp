// The parameters reach the steps that use them: each set to a value whose
// effect is plain (no declination, a ten-day year, no sunlight, no heating),
// and the passes checked against that effect. With the exact run's
// parameters given explicitly, the steps give what they give without them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "model/energy_balance_filter.h"
#include "model/model_parameters.h"
#include "model/solar_geometry.h"
#include "numeric/extended.h"
#include "tests/test_support.h"

namespace {

// Runs hours 0..hours-1 of the model with the parameters, calling check
// after each pass.
template <typename Check>
void Passes(const ModelParameters& parameters, int32_t hours, Check check) {
  RunEnvironment environment;
  SimulationState s{};
  InitialiseState(s, parameters);
  const SiteTerms site = SiteTermsOf(s, parameters, SineSource::Processor);
  const FluxTerms flux = FluxTermsOf(parameters);
  for (int32_t hour = 0; hour < hours; ++hour) {
    const double observed = s.observedTemperature;
    SolarGeometry(s, site, hour);
    EnergyBalanceFilter(s, flux);
    check(hour, s, observed);
  }
}

TEST(ModelParameters, NoDeclinationAmplitudeKeepsTheSunOnTheEquator) {
  ModelParameters p = kExactRun;
  p.declinationAmplitude = numeric::Widen(0.0);
  Passes(p, 200, [](int32_t hour, const SimulationState& s, double) { EXPECT_EQ(s.declination, 0.0) << hour; });
}

TEST(ModelParameters, TheYearLengthSetsTheDeclinationsPeriod) {
  ModelParameters p = kExactRun;
  p.yearHours = numeric::Widen(240.0);  // ten days: half a year is hour 120
  Passes(p, 241, [](int32_t hour, const SimulationState& s, double) {
    if (hour == 120) {
      EXPECT_NEAR(s.declination, -23.5, 1e-9);
    } else if (hour == 240) {
      EXPECT_NEAR(s.declination, 23.5, 1e-9);
    }
  });
}

TEST(ModelParameters, WithoutSunlightTheSurfaceOnlyCools) {
  ModelParameters p = kExactRun;
  p.solarIntensity = numeric::Widen(0.0);
  Passes(p, 72, [](int32_t hour, const SimulationState& s, double observed) {
    EXPECT_LE(s.netRadiation, 0.0) << hour;
    EXPECT_LE(s.estimatedTemperature, observed) << hour;
  });
}

TEST(ModelParameters, WithoutAHeatFactorThePredictionIsTheLastEstimate) {
  ModelParameters p = kExactRun;
  p.heatFactor = numeric::Widen(0.0);
  Passes(p, 72, [](int32_t hour, const SimulationState& s, double observed) {
    EXPECT_EQ(s.heatInput, 0.0) << hour;
    EXPECT_EQ(s.predictedTemperature, observed) << hour;
  });
}

// With no declination (an equinox every day), the noon sun stands at the
// latitude's complement: sin e = cos(latitude) at hour 12, -cos(latitude)
// at midnight; a plain double model within a few units of the last place.
TEST(ModelParameters, TheLatitudeSetsTheNoonElevation) {
  for (const double latitude : {0.0, 0.5, -0.9, 1.2}) {
    ModelParameters p = kExactRun;
    p.latitude = latitude;
    p.declinationAmplitude = numeric::Widen(0.0);
    Passes(p, 49, [latitude](int32_t hour, const SimulationState& s, double) {
      if (hour % 24 == 12) {
        EXPECT_NEAR(s.sinElevation, std::cos(latitude), 1e-14) << latitude << " hour " << hour;
      } else if (hour % 24 == 0) {
        EXPECT_NEAR(s.sinElevation, -std::cos(latitude), 1e-14) << latitude << " hour " << hour;
      }
    });
  }
}

// Q and R set the filter's steady gain: the prediction's variance M solves
// M = Q + R M / (M + R), so M = (Q + sqrt(Q^2 + 4 Q R)) / 2 and the gain is
// M / (M + R), whatever P it starts from.
TEST(ModelParameters, QAndRSetTheGainsFixedPoint) {
  struct Case {
    double q, r, p;
  };
  for (const Case c : {Case{0.5, 0.2, 0.6}, Case{2.0, 0.3, 0.0}, Case{0.01, 4.0, 10.0}}) {
    ModelParameters p = kExactRun;
    p.processNoise = c.q;
    p.measurementNoise = c.r;
    p.initialVariance = c.p;
    const double m = (c.q + std::sqrt(c.q * c.q + 4 * c.q * c.r)) / 2;
    const double gain = m / (m + c.r);
    Passes(p, 400, [&](int32_t hour, const SimulationState& s, double) {
      if (hour == 399) {
        EXPECT_NEAR(s.gain, gain, 1e-12) << c.q << " " << c.r;
      }
    });
  }
}

TEST(ModelParameters, TheFilterStartsFromTheGivenValues) {
  ModelParameters p = kExactRun;
  p.initialTemperature = 250.0;
  p.initialVariance = 2.0;
  p.processNoise = 1.0;
  p.measurementNoise = 3.0;
  p.transition = 0.5;
  p.stefanBoltzmann = 1e-8;
  p.latitude = -0.5;
  SimulationState s{};
  InitialiseState(s, p);
  EXPECT_EQ(s.observedTemperature, 250.0);
  EXPECT_EQ(s.errorCovariance, 2.0);
  EXPECT_EQ(s.processNoise, 1.0);
  EXPECT_EQ(s.measurementNoise, 3.0);
  EXPECT_EQ(s.transitionCoefficient, 0.5);
  EXPECT_EQ(s.stefanBoltzmann, 1e-8);
  EXPECT_EQ(s.latitude, -0.5);
}

TEST(ModelParameters, TheExactRunsGivenExplicitlyAreTheDefaults) {
  RunEnvironment environment;
  SimulationState a{};
  SimulationState b{};
  InitialiseState(a);
  InitialiseState(b, kExactRun);
  const SiteTerms siteA = SiteTermsOf(a);
  const SiteTerms siteB = SiteTermsOf(b, kExactRun, SineSource::Processor);
  for (int32_t hour = 0; hour < 500; ++hour) {
    SolarGeometry(a, siteA, hour);
    EnergyBalanceFilter(a);
    SolarGeometry(b, siteB, hour);
    EnergyBalanceFilter(b, FluxTermsOf(kExactRun));
    ASSERT_EQ(std::bit_cast<uint64_t>(a.estimatedTemperature), std::bit_cast<uint64_t>(b.estimatedTemperature));
    ASSERT_EQ(std::bit_cast<uint64_t>(a.sinElevation), std::bit_cast<uint64_t>(b.sinElevation));
  }
}

}  // namespace
