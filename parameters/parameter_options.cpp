#include "parameters/parameter_options.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "numeric/extended.h"
#include "text/decimal_to_binary.h"
#include "text/quoted_text.h"

// The accepted ranges keep the run's arithmetic meaningful: a year of at
// least an hour keeps the declination's angle (hours * 2 pi / year) far
// below 2^63, where the x87's sine and cosine stop reducing their
// argument; variances of 0 or more and not both noises 0 keep the gain's
// divisor above 0. Values in range may still overflow the run's arithmetic
// (a huge temperature's emission): the run then ends on that fault.
const ParameterOption kParameterOptions[kModelParameterCount] = {
    {"latitude", "latitude of the site, degrees north (south negative), or radians with the suffix \"rad\"",
     "-90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad", "0.89011792rad",
     "-1.5707963267948966 to 1.5707963267948966 (radians, as the record holds it)"},
    {"hours", "hourly passes, one row each", "a whole number from 1 to 2147483647", "26300"},
    {"initial-temperature", "the first observation of the filter, K", "any finite number", "300"},
    {"process-noise", "Q, the filter's process noise variance", "0 or more, not 0 with --measurement-noise 0", "0.5"},
    {"measurement-noise", "R, the filter's measurement noise variance", "0 or more, not 0 with --process-noise 0",
     "0.2"},
    {"initial-variance", "P, the filter's error variance at the start", "0 or more", "0.6"},
    {"transition", "A, the filter's transition coefficient", "any finite number", "1"},
    {"stefan-boltzmann", "sigma of the surface's emission, W m^-2 K^-4", "0 or more", "5.6704e-8"},
    {"solar-intensity", "sunlight at the surface, W/m^2", "0 or more", "1368"},
    {"heat-factor", "temperature change per W/m^2 for an hour, K", "any finite number", "0.001"},
    {"year-hours", "length of the model year, hours", "1 or more", "8766.24"},
    {"declination-amplitude", "amplitude of the sun's declination, degrees", "-90 to 90", "23.5"},
};

namespace {

using numeric::Extended;

constexpr double kQuarterTurnRadians = 1.5707963267948966;  // the double nearest pi / 2, below it

// The reason a value is refused, in reason; always false. The value is
// quoted (text/quoted_text.h), so that the message is one line and the
// reason always fits; a record's value has no text, and its reason speaks
// of the record's units.
bool Refuse(char (&reason)[kParameterReasonCapacity], int index, const char* text, const char* why) {
  const ParameterOption& option = kParameterOptions[index];
  if (text == nullptr) {
    std::snprintf(reason, sizeof reason, "--%s: %s; accepted: %s", option.name, why,
                  option.recordAccepted != nullptr ? option.recordAccepted : option.accepted);
    return false;
  }
  char quoted[kQuotedTextCapacity];
  QuoteText(text, quoted);
  std::snprintf(reason, sizeof reason, "--%s %s: %s; accepted: %s", option.name, quoted, text[0] == '\0' ? "empty" : why,
                option.accepted);
  return false;
}

// Why a text is no number: with a comma in it, the likely cause.
const char* NotANumber(const char* text) {
  return std::strchr(text, ',') != nullptr ? "not a decimal number (the decimal mark is a point)"
                                           : "not a decimal number";
}

// Finite, and encoded as the x87 computes with it: the explicit integer
// bit set exactly when the exponent is not 0 (the other encodings are
// invalid operands or pseudo-denormals, which no decimal reads to).
bool IsFiniteExtended(const Extended& value) {
  const uint16_t exponent = numeric::SignExponentOf(value) & numeric::kExtendedExponentMask;
  const bool integerBit = (numeric::SignificandOf(value) & numeric::kExtendedIntegerBit) != 0;
  return exponent != numeric::kExtendedExponentMask && integerBit == (exponent != 0);
}

bool IsNegative(const Extended& value) {
  return (numeric::SignExponentOf(value) & numeric::kExtendedSignBit) != 0 && numeric::SignificandOf(value) != 0;
}

// What is wrong with a finite value of parameter index, or null. The
// comparisons are of finite values, which raise no exception.
const char* RangeProblem(int index, const ModelParameters& p) {
  switch (static_cast<ModelParameter>(index)) {
    case ModelParameter::Latitude:
      return p.latitude > kQuarterTurnRadians || p.latitude < -kQuarterTurnRadians ? "beyond a pole" : nullptr;
    case ModelParameter::Hours: return p.hours < 1 ? "out of range" : nullptr;
    case ModelParameter::InitialTemperature:
    case ModelParameter::Transition:
    case ModelParameter::HeatFactor: return nullptr;
    case ModelParameter::ProcessNoise: return p.processNoise < 0 ? "below 0" : nullptr;
    case ModelParameter::MeasurementNoise: return p.measurementNoise < 0 ? "below 0" : nullptr;
    case ModelParameter::InitialVariance: return p.initialVariance < 0 ? "below 0" : nullptr;
    case ModelParameter::StefanBoltzmann: return p.stefanBoltzmann < 0 ? "below 0" : nullptr;
    case ModelParameter::SolarIntensity: return IsNegative(p.solarIntensity) ? "below 0" : nullptr;
    case ModelParameter::YearHours:
      return numeric::Less(p.yearHours, numeric::Widen(1.0)) ? "below 1" : nullptr;
    case ModelParameter::DeclinationAmplitude:
      return numeric::Less(numeric::Widen(90.0), p.declinationAmplitude) ||
                     numeric::Less(p.declinationAmplitude, numeric::Widen(-90.0))
                 ? "out of range"
                 : nullptr;
  }
  return nullptr;
}

bool ReadDouble(char (&reason)[kParameterReasonCapacity], int index, const char* text, double& value) {
  switch (DecimalToDouble(text, value)) {
    case DecimalStatus::Ok: return true;
    case DecimalStatus::NotANumber: return Refuse(reason, index, text, NotANumber(text));
    case DecimalStatus::OutOfRange:
    case DecimalStatus::Undecided:
    case DecimalStatus::NotWhole: break;
  }
  return Refuse(reason, index, text, "beyond the range of a double");
}

bool ReadExtended(char (&reason)[kParameterReasonCapacity], int index, const char* text, Extended& value) {
  switch (DecimalToExtended(text, value)) {
    case DecimalStatus::Ok: return true;
    case DecimalStatus::NotANumber: return Refuse(reason, index, text, NotANumber(text));
    case DecimalStatus::OutOfRange:
    case DecimalStatus::Undecided:
    case DecimalStatus::NotWhole: break;
  }
  return Refuse(reason, index, text, "beyond the range of an 80-bit extended value");
}

// Any form of number the other options take ("26300", "2.63e4"), as long
// as it is whole; the range is checked here, on the exact value, since a
// value beyond a 32-bit integer has no field to hold it.
bool ReadHours(char (&reason)[kParameterReasonCapacity], const char* text, int32_t& hours) {
  const int index = static_cast<int>(ModelParameter::Hours);
  int64_t value = 0;
  switch (DecimalToWhole(text, value)) {
    case DecimalStatus::Ok: break;
    case DecimalStatus::NotWhole: return Refuse(reason, index, text, "not a whole number");
    case DecimalStatus::OutOfRange: return Refuse(reason, index, text, "out of range");
    case DecimalStatus::NotANumber:
    case DecimalStatus::Undecided: return Refuse(reason, index, text, NotANumber(text));
  }
  if (value < 1 || value > INT32_MAX) return Refuse(reason, index, text, "out of range");
  hours = static_cast<int32_t>(value);
  return true;
}

// Degrees, or radians with the suffix "rad". Degrees are checked against
// the poles as given, exactly, before any rounding: 90.000000000000001 is
// beyond a pole though its radians round to the pole's. Radians are
// checked by the range check, on the double they round to.
bool ReadLatitude(char (&reason)[kParameterReasonCapacity], const char* text, double& radians) {
  const int index = static_cast<int>(ModelParameter::Latitude);
  const size_t length = std::strlen(text);
  if (length > 3 && std::strcmp(text + length - 3, "rad") == 0) {
    switch (DecimalToDouble(text, length - 3, radians)) {
      case DecimalStatus::Ok: return true;
      case DecimalStatus::OutOfRange: return Refuse(reason, index, text, "beyond a pole");
      case DecimalStatus::NotANumber:
      case DecimalStatus::Undecided:
      case DecimalStatus::NotWhole: break;
    }
    return Refuse(reason, index, text, NotANumber(text));
  }
  int order = 0;
  if (CompareMagnitude(text, 90, order) != DecimalStatus::Ok) return Refuse(reason, index, text, NotANumber(text));
  if (order > 0) return Refuse(reason, index, text, "beyond a pole");
  if (DegreesToRadians(text, radians) != DecimalStatus::Ok) {
    return Refuse(reason, index, text, "too close to the midpoint of two doubles in radians; give it in radians");
  }
  return true;
}

// Reads the text into its field of p, without the range check.
bool ReadField(char (&reason)[kParameterReasonCapacity], int index, const char* text, ModelParameters& p) {
  switch (static_cast<ModelParameter>(index)) {
    case ModelParameter::Latitude: return ReadLatitude(reason, text, p.latitude);
    case ModelParameter::Hours: return ReadHours(reason, text, p.hours);
    case ModelParameter::InitialTemperature: return ReadDouble(reason, index, text, p.initialTemperature);
    case ModelParameter::ProcessNoise: return ReadDouble(reason, index, text, p.processNoise);
    case ModelParameter::MeasurementNoise: return ReadDouble(reason, index, text, p.measurementNoise);
    case ModelParameter::InitialVariance: return ReadDouble(reason, index, text, p.initialVariance);
    case ModelParameter::Transition: return ReadDouble(reason, index, text, p.transition);
    case ModelParameter::StefanBoltzmann: return ReadDouble(reason, index, text, p.stefanBoltzmann);
    case ModelParameter::SolarIntensity: return ReadExtended(reason, index, text, p.solarIntensity);
    case ModelParameter::HeatFactor: return ReadExtended(reason, index, text, p.heatFactor);
    case ModelParameter::YearHours: return ReadExtended(reason, index, text, p.yearHours);
    case ModelParameter::DeclinationAmplitude: return ReadExtended(reason, index, text, p.declinationAmplitude);
  }
  return false;
}

bool IsFiniteField(int index, const ModelParameters& p) {
  switch (static_cast<ModelParameter>(index)) {
    case ModelParameter::Latitude: return std::isfinite(p.latitude);
    case ModelParameter::Hours: return true;
    case ModelParameter::InitialTemperature: return std::isfinite(p.initialTemperature);
    case ModelParameter::ProcessNoise: return std::isfinite(p.processNoise);
    case ModelParameter::MeasurementNoise: return std::isfinite(p.measurementNoise);
    case ModelParameter::InitialVariance: return std::isfinite(p.initialVariance);
    case ModelParameter::Transition: return std::isfinite(p.transition);
    case ModelParameter::StefanBoltzmann: return std::isfinite(p.stefanBoltzmann);
    case ModelParameter::SolarIntensity: return IsFiniteExtended(p.solarIntensity);
    case ModelParameter::HeatFactor: return IsFiniteExtended(p.heatFactor);
    case ModelParameter::YearHours: return IsFiniteExtended(p.yearHours);
    case ModelParameter::DeclinationAmplitude: return IsFiniteExtended(p.declinationAmplitude);
  }
  return false;
}

}  // namespace

int ParameterIndex(const char* name) {
  const char* equals = std::strchr(name, '=');
  const size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
  for (int k = 0; k < kModelParameterCount; ++k) {
    if (std::strlen(kParameterOptions[k].name) == nameLength &&
        std::strncmp(kParameterOptions[k].name, name, nameLength) == 0) {
      return k;
    }
  }
  return -1;
}

bool ReadParameter(int index, const char* text, ModelParameters& parameters,
                   char (&reason)[kParameterReasonCapacity]) {
  ModelParameters read = parameters;
  if (!ReadField(reason, index, text, read)) return false;
  if (const char* problem = RangeProblem(index, read)) return Refuse(reason, index, text, problem);
  parameters = read;
  return true;
}

bool CheckParameter(int index, const ModelParameters& parameters, char (&reason)[kParameterReasonCapacity]) {
  if (!IsFiniteField(index, parameters)) return Refuse(reason, index, nullptr, "not a finite number");
  if (const char* problem = RangeProblem(index, parameters)) return Refuse(reason, index, nullptr, problem);
  return true;
}

bool CheckParameters(const ModelParameters& parameters, char (&reason)[kParameterReasonCapacity]) {
  for (int index = 0; index < kModelParameterCount; ++index) {
    if (!CheckParameter(index, parameters, reason)) return false;
  }
  if (parameters.processNoise == 0 && parameters.measurementNoise == 0) {
    std::snprintf(reason, sizeof reason,
                  "--process-noise and --measurement-noise: both 0 make the gain's divisor 0; "
                  "accepted: one of them above 0");
    return false;
  }
  reason[0] = '\0';
  return true;
}
