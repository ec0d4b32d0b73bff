#include "command/model_options.h"

#include <cstring>

#include "text/decimal_to_binary.h"

// The accepted ranges keep the run's arithmetic meaningful: a year of at
// least an hour keeps the declination's angle (hours * 2 pi / year) far
// below 2^63, where the x87's sine and cosine stop reducing their
// argument; variances of 0 or more and not both noises 0 keep the gain's
// divisor above 0. Values in range may still overflow the run's arithmetic
// (a huge temperature's emission): the run then ends as sunheat ends on a
// fault.
const ParameterOption kParameterOptions[kModelParameters] = {
    {"latitude", "latitude of the site, degrees north (south negative), or radians with the suffix \"rad\"",
     "-90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad", "0.89011792rad"},
    {"hours", "hourly passes, one row each", "a whole number from 1 to 2,147,483,647", "26300"},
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

const char* programName = "sunheat-model";  // for the messages

constexpr double kHalfTurnRadians = 1.5707963267948966;  // the double nearest pi / 2, below it

// The reason a value is refused, in message; always false.
bool Refuse(char (&message)[512], int index, const char* text, const char* reason) {
  std::snprintf(message, sizeof message, "%s: --%s %s: %s; accepted: %s", programName, kParameterOptions[index].name,
                text, reason, kParameterOptions[index].accepted);
  return false;
}

bool ReadDouble(char (&message)[512], int index, const char* text, double& value) {
  switch (DecimalToDouble(text, value)) {
    case DecimalStatus::Ok: return true;
    case DecimalStatus::NotANumber: return Refuse(message, index, text, "not a decimal number");
    case DecimalStatus::OutOfRange:
    case DecimalStatus::Undecided: break;
  }
  return Refuse(message, index, text, "beyond the range of a double");
}

bool ReadExtended(char (&message)[512], int index, const char* text, numeric::Extended& value) {
  switch (DecimalToExtended(text, value)) {
    case DecimalStatus::Ok: return true;
    case DecimalStatus::NotANumber: return Refuse(message, index, text, "not a decimal number");
    case DecimalStatus::OutOfRange:
    case DecimalStatus::Undecided: break;
  }
  return Refuse(message, index, text, "beyond the range of an 80-bit extended value");
}

bool ReadHours(char (&message)[512], const char* text, int32_t& hours) {
  const int index = static_cast<int>(ModelParameter::Hours);
  const char* p = text[0] == '+' ? text + 1 : text;
  if (*p == '\0') return Refuse(message, index, text, "not a whole number");
  int64_t value = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return Refuse(message, index, text, "not a whole number");
    if (value <= INT32_MAX) value = value * 10 + (*p - '0');
  }
  if (value < 1 || value > INT32_MAX) return Refuse(message, index, text, "out of range");
  hours = static_cast<int32_t>(value);
  return true;
}

bool ReadLatitude(char (&message)[512], const char* text, double& radians) {
  const int index = static_cast<int>(ModelParameter::Latitude);
  const size_t length = std::strlen(text);
  if (length > 3 && std::strcmp(text + length - 3, "rad") == 0) {
    char number[256];
    if (length - 3 >= sizeof number) return Refuse(message, index, text, "too long");
    std::memcpy(number, text, length - 3);
    number[length - 3] = '\0';
    if (!ReadDouble(message, index, number, radians)) return Refuse(message, index, text, "not a decimal number");
    if (radians > kHalfTurnRadians || radians < -kHalfTurnRadians) return Refuse(message, index, text, "beyond a pole");
    return true;
  }
  double degrees = 0;
  if (!ReadDouble(message, index, text, degrees)) return false;
  if (degrees > 90 || degrees < -90) return Refuse(message, index, text, "beyond a pole");
  if (DegreesToRadians(text, radians) != DecimalStatus::Ok) {
    return Refuse(message, index, text, "too close to the midpoint of two doubles in radians; give it in radians");
  }
  return true;
}

bool IsNegative(const numeric::Extended& value) {
  return (numeric::SignExponentOf(value) & numeric::kExtendedSignBit) != 0 && numeric::SignificandOf(value) != 0;
}

bool SetParameter(char (&message)[512], int index, const char* text, ModelParameters& p) {
  double value = 0;
  switch (static_cast<ModelParameter>(index)) {
    case ModelParameter::Latitude: return ReadLatitude(message, text, p.latitude);
    case ModelParameter::Hours: return ReadHours(message, text, p.hours);
    case ModelParameter::InitialTemperature: return ReadDouble(message, index, text, p.initialTemperature);
    case ModelParameter::Transition: return ReadDouble(message, index, text, p.transition);
    case ModelParameter::ProcessNoise:
    case ModelParameter::MeasurementNoise:
    case ModelParameter::InitialVariance:
    case ModelParameter::StefanBoltzmann: {
      if (!ReadDouble(message, index, text, value)) return false;
      if (value < 0) return Refuse(message, index, text, "below 0");
      double& field = index == static_cast<int>(ModelParameter::ProcessNoise)       ? p.processNoise
                      : index == static_cast<int>(ModelParameter::MeasurementNoise) ? p.measurementNoise
                      : index == static_cast<int>(ModelParameter::InitialVariance)  ? p.initialVariance
                                                                                    : p.stefanBoltzmann;
      field = value;
      return true;
    }
    case ModelParameter::SolarIntensity:
      if (!ReadExtended(message, index, text, p.solarIntensity)) return false;
      if (IsNegative(p.solarIntensity)) return Refuse(message, index, text, "below 0");
      return true;
    case ModelParameter::HeatFactor: return ReadExtended(message, index, text, p.heatFactor);
    case ModelParameter::YearHours:
      if (!ReadExtended(message, index, text, p.yearHours)) return false;
      // The text's double is on the same side of 1 as its extended value.
      if (!ReadDouble(message, index, text, value) || value < 1) return Refuse(message, index, text, "below 1");
      return true;
    case ModelParameter::DeclinationAmplitude:
      if (!ReadExtended(message, index, text, p.declinationAmplitude)) return false;
      if (!ReadDouble(message, index, text, value) || value > 90 || value < -90) {
        return Refuse(message, index, text, "out of range");
      }
      return true;
  }
  return false;
}

}  // namespace

// The option's index, or -1.
int ParameterIndex(const char* argument) {
  if (std::strncmp(argument, "--", 2) != 0) return -1;
  const char* name = argument + 2;
  const char* equals = std::strchr(name, '=');
  const size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
  for (int k = 0; k < kModelParameters; ++k) {
    if (std::strlen(kParameterOptions[k].name) == nameLength &&
        std::strncmp(kParameterOptions[k].name, name, nameLength) == 0) {
      return k;
    }
  }
  return -1;
}

bool IsParameterOption(const char* argument) { return ParameterIndex(argument) >= 0; }

bool ReadModelOptions(const char* program, int count, char** arguments, ModelOptions& options, char (&message)[512]) {
  programName = program;
  options = ModelOptions{};
  options.parameters = kExactRun;
  for (int i = 0; i < kModelParameters; ++i) options.texts[i] = kParameterOptions[i].exactText;
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      options.help = true;
      continue;
    }
    if (std::strcmp(argument, "--version") == 0) {
      options.version = true;
      continue;
    }
    if (std::strcmp(argument, "--print-parameters") == 0) {
      options.printParameters = true;
      continue;
    }
    if (std::strcmp(argument, "--summary") == 0) {
      options.summary = true;
      continue;
    }
    if (std::strcmp(argument, "--no-header") == 0) {
      options.noHeader = true;
      continue;
    }
    if (std::strncmp(argument, "--", 2) != 0) {
      std::snprintf(message, sizeof message, "%s: %s: not an option; it reads no file (see %s --help)", program,
                    argument, program);
      return false;
    }
    // --name=value or --name value.
    const int index = ParameterIndex(argument);
    const char* equals = std::strchr(argument, '=');
    if (index < 0) {
      std::snprintf(message, sizeof message, "%s: unknown option %s (see %s --help)", program, argument, program);
      return false;
    }
    const char* text = equals != nullptr ? equals + 1 : nullptr;
    if (text == nullptr) {
      if (i + 1 == count) {
        std::snprintf(message, sizeof message, "%s: --%s needs a value; accepted: %s", program,
                      kParameterOptions[index].name, kParameterOptions[index].accepted);
        return false;
      }
      text = arguments[++i];
    }
    if (!SetParameter(message, index, text, options.parameters)) return false;
    options.texts[index] = text;
  }
  if (options.parameters.processNoise == 0 && options.parameters.measurementNoise == 0) {
    std::snprintf(message, sizeof message,
                  "%s: --process-noise %s and --measurement-noise %s: both 0 make the gain's divisor 0; "
                  "accepted: one of them above 0",
                  program, options.texts[static_cast<int>(ModelParameter::ProcessNoise)],
                  options.texts[static_cast<int>(ModelParameter::MeasurementNoise)]);
    return false;
  }
  return true;
}

void PrintModelParameters(const ModelOptions& options, FILE* out) {
  std::fputs("sunheat-model", out);
  for (int i = 0; i < kModelParameters; ++i) std::fprintf(out, " --%s %s", kParameterOptions[i].name, options.texts[i]);
  std::fputs("\n", out);
}
