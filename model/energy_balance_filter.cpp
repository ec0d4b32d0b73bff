#include "model/energy_balance_filter.h"

#include "model/model_constants.h"
#include "numeric/extended.h"

namespace {

using numeric::Extended;

constexpr Extended kOne = numeric::Widen(1.0);

// One 80-bit operation per step, in the model's order; each field
// assignment rounds to double and every later read uses that double.
// Inlined into both of its callers: the classic run's hour pays no call.
[[gnu::always_inline]] inline void Predict(SimulationState& s, const FluxTerms& flux) {
  using numeric::Narrow;
  using numeric::Widen;

  // Emission at the previous prediction: sigma times T four times in
  // succession, never a precomputed T^4.
  const Extended t = Widen(s.predictedTemperature);
  Extended emission = Widen(s.stefanBoltzmann) * t;
  emission = emission * t;
  emission = emission * t;
  emission = emission * t;

  // Strictly above the horizon; zero and NaN take the night branch. At night
  // the result is -E, so an emission of +0 gives -0 (hour 0).
  if (s.sinElevation > 0.0) {
    const Extended sunlight = flux.solarIntensity * Widen(s.sinElevation);
    s.netRadiation = Narrow(sunlight - emission);
  } else {
    s.netRadiation = Narrow(-emission);
  }

  s.heatInput = Narrow(flux.heatFactor * Widen(s.netRadiation));

  // Predict.
  s.predictedTemperature =
      Narrow(Widen(s.transitionCoefficient) * Widen(s.observedTemperature) + Widen(s.heatInput));
  s.errorCovariance = Narrow(Widen(s.errorCovariance) + Widen(s.processNoise));
}

}  // namespace

void PredictTemperature(SimulationState& s, const FluxTerms& flux) { Predict(s, flux); }

void EnergyBalanceFilter(SimulationState& s, const FluxTerms& flux) {
  using numeric::Narrow;
  using numeric::Widen;

  Predict(s, flux);

  // Gain: the denominator stays in extended and is never stored.
  const Extended denominator = Widen(s.errorCovariance) + Widen(s.measurementNoise);
  s.gain = Narrow(Widen(s.errorCovariance) / denominator);

  // Correct.
  const Extended innovation = Widen(s.observedTemperature) - Widen(s.predictedTemperature);
  s.estimatedTemperature = Narrow(innovation * Widen(s.gain) + Widen(s.predictedTemperature));
  s.errorCovariance = Narrow((kOne - Widen(s.gain)) * Widen(s.errorCovariance));

  // The next correction's measurement is this estimate.
  s.observedTemperature = s.estimatedTemperature;
}
