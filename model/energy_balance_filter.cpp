#include "model/energy_balance_filter.h"

namespace {

constexpr long double kSolarIntensity = 1368.0L;  // W/m^2, exact
// Kelvin per (W/m^2 * hour): the extended value nearest 0.001, not the double.
constexpr long double kFluxToKelvin = 0.001L;

}  // namespace

// One 80-bit operation per step, in the model's order; each field
// assignment rounds to double and every later read uses that double.
void EnergyBalanceFilter(SimulationState& s) {
  // Emission at the previous prediction: sigma times T four times in
  // succession, never a precomputed T^4.
  const long double t = s.predictedTemperature;
  long double emission = static_cast<long double>(s.stefanBoltzmann) * t;
  emission = emission * t;
  emission = emission * t;
  emission = emission * t;

  // Strictly above the horizon; zero and NaN take the night branch. At night
  // the result is -E, so an emission of +0 gives -0 (hour 0).
  if (s.sinElevation > 0.0) {
    const long double sunlight = kSolarIntensity * static_cast<long double>(s.sinElevation);
    s.netRadiation = static_cast<double>(sunlight - emission);
  } else {
    s.netRadiation = static_cast<double>(-emission);
  }

  s.heatInput = static_cast<double>(kFluxToKelvin * static_cast<long double>(s.netRadiation));

  // Predict.
  s.predictedTemperature = static_cast<double>(
      static_cast<long double>(s.transitionCoefficient) * static_cast<long double>(s.observedTemperature) +
      static_cast<long double>(s.heatInput));
  s.errorCovariance = static_cast<double>(static_cast<long double>(s.errorCovariance) +
                                          static_cast<long double>(s.processNoise));

  // Gain: the denominator stays in extended and is never stored.
  const long double denominator = static_cast<long double>(s.errorCovariance) +
                                  static_cast<long double>(s.measurementNoise);
  s.gain = static_cast<double>(static_cast<long double>(s.errorCovariance) / denominator);

  // Correct.
  const long double innovation = static_cast<long double>(s.observedTemperature) -
                                 static_cast<long double>(s.predictedTemperature);
  s.estimatedTemperature = static_cast<double>(innovation * static_cast<long double>(s.gain) +
                                               static_cast<long double>(s.predictedTemperature));
  s.errorCovariance = static_cast<double>((1.0L - static_cast<long double>(s.gain)) *
                                          static_cast<long double>(s.errorCovariance));

  // The next correction's measurement is this estimate.
  s.observedTemperature = s.estimatedTemperature;
}
