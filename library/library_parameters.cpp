#include "library/library_parameters.h"

#include <cstdio>
#include <cstring>

#include "library/environment_switch.h"
#include "library/parameter_options.h"
#include "numeric/extended.h"
#include "text/quoted_text.h"

namespace {

numeric::Extended FromBits(sunheat::ExtendedBits bits) {
  return numeric::ExtendedFromBits(bits.signExponent, bits.significand);
}

sunheat::ExtendedBits BitsOf(const numeric::Extended& value) {
  return sunheat::ExtendedBits{numeric::SignExponentOf(value), numeric::SignificandOf(value)};
}

}  // namespace

ModelParameters ModelParametersOf(const sunheat::Parameters& p) {
  return ModelParameters{
      .latitude = p.latitude,
      .hours = p.hours,
      .initialTemperature = p.initialTemperature,
      .processNoise = p.processNoise,
      .measurementNoise = p.measurementNoise,
      .initialVariance = p.initialVariance,
      .transition = p.transition,
      .stefanBoltzmann = p.stefanBoltzmann,
      .solarIntensity = FromBits(p.solarIntensity),
      .heatFactor = FromBits(p.heatFactor),
      .yearHours = FromBits(p.yearHours),
      .declinationAmplitude = FromBits(p.declinationAmplitude),
  };
}

sunheat::Parameters LibraryParametersOf(const ModelParameters& p) {
  sunheat::Parameters library;
  library.latitude = p.latitude;
  library.hours = p.hours;
  library.initialTemperature = p.initialTemperature;
  library.processNoise = p.processNoise;
  library.measurementNoise = p.measurementNoise;
  library.initialVariance = p.initialVariance;
  library.transition = p.transition;
  library.stefanBoltzmann = p.stefanBoltzmann;
  library.solarIntensity = BitsOf(p.solarIntensity);
  library.heatFactor = BitsOf(p.heatFactor);
  library.yearHours = BitsOf(p.yearHours);
  library.declinationAmplitude = BitsOf(p.declinationAmplitude);
  return library;
}

namespace sunheat {

bool SetParameter(Parameters& parameters, const char* name, const char* text, char (&reason)[kReasonCapacity]) {
  static_assert(kReasonCapacity == kParameterReasonCapacity);
  const EnvironmentSwitch environment;
  if (name == nullptr || text == nullptr) {
    std::snprintf(reason, sizeof reason, "SetParameter: the %s is a null pointer", name == nullptr ? "name" : "text");
    return false;
  }
  const int index = ParameterIndex(name);
  if (index < 0 || std::strchr(name, '=') != nullptr) {
    char quoted[kQuotedTextCapacity];
    QuoteText(name, quoted);
    const bool dashes = std::strncmp(name, "--", 2) == 0 && ParameterIndex(name + 2) >= 0;
    std::snprintf(reason, sizeof reason, "%s: no such parameter%s", quoted,
                  dashes ? "; the names are the options' without their dashes" : "");
    return false;
  }
  ModelParameters model = ModelParametersOf(parameters);
  if (!ReadParameter(index, text, model, reason)) return false;
  parameters = LibraryParametersOf(model);
  reason[0] = '\0';
  return true;
}

bool CheckParameters(const Parameters& parameters, char (&reason)[kReasonCapacity]) {
  const EnvironmentSwitch environment;
  return ::CheckParameters(ModelParametersOf(parameters), reason);
}

}  // namespace sunheat
