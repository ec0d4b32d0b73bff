#include "parameters/parameter_options.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "numeric/extended.h"
#include "text/decimal_to_binary.h"
#include "text/quoted_text.h"

namespace {

constexpr double kQuarterTurnRadians = 1.5707963267948966;  // the double nearest pi / 2, below it
constexpr double kNone = __builtin_inf();

constexpr ParameterOption LatitudeOption(const char* name, const char* meaning, const char* unit, const char* accepted,
                                         const char* exact, const char* recordAccepted, FieldRange range,
                                         double ModelParameters::*field) {
  return ParameterOption{name,  meaning, unit,    accepted, exact, recordAccepted, FieldKind::Latitude,
                         range, field,   nullptr, nullptr};
}
constexpr ParameterOption WholeOption(const char* name, const char* meaning, const char* unit, const char* accepted,
                                      const char* exact, FieldRange range, int32_t ModelParameters::*field) {
  return ParameterOption{name,  meaning, unit,  accepted, exact, nullptr, FieldKind::Whole,
                         range, nullptr, field, nullptr};
}
constexpr ParameterOption DoubleOption(const char* name, const char* meaning, const char* unit, const char* accepted,
                                       const char* exact, FieldRange range, double ModelParameters::*field) {
  return ParameterOption{name,  meaning, unit,    accepted, exact, nullptr, FieldKind::Double,
                         range, field,   nullptr, nullptr};
}
constexpr ParameterOption ExtendedOption(const char* name, const char* meaning, const char* unit, const char* accepted,
                                         const char* exact, FieldRange range,
                                         numeric::Extended ModelParameters::*field) {
  return ParameterOption{name,  meaning, unit,    accepted, exact, nullptr, FieldKind::Extended,
                         range, nullptr, nullptr, field};
}

constexpr FieldRange kAny{-kNone, kNone, nullptr, nullptr};
constexpr FieldRange kZeroOrMore{0, kNone, "below 0", nullptr};

}  // namespace

// The accepted ranges keep the run's arithmetic meaningful: a year of at
// least an hour keeps the declination's angle (hours * 2 pi / year) far
// below 2^63, where the x87's sine and cosine stop reducing their
// argument; variances of 0 or more and not both noises 0 keep the gain's
// divisor above 0. Values in range may still overflow the run's arithmetic
// (a huge temperature's emission): the run then ends on that fault.
// Defined without its bound: a row more or less than the declared count
// does not compile.
constexpr ParameterOption kParameterOptions[] = {
    LatitudeOption(
        "latitude", "latitude of the site, degrees north (south negative), or radians with the suffix \"rad\"",
        "degrees", "-90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad", "0.89011792rad",
        "-1.5707963267948966 to 1.5707963267948966 (radians, as the record holds it)",
        {-kQuarterTurnRadians, kQuarterTurnRadians, "beyond a pole", "beyond a pole"}, &ModelParameters::latitude),
    WholeOption("hours", "hourly passes, one row each", "hours", "a whole number from 1 to 2147483647", "26300",
                {1, INT32_MAX, "out of range", "out of range"}, &ModelParameters::hours),
    DoubleOption("initial-temperature", "the first observation of the filter, K", "K", "any finite number", "300", kAny,
                 &ModelParameters::initialTemperature),
    DoubleOption("process-noise", "Q, the filter's process noise variance", "K^2",
                 "0 or more, not 0 with --measurement-noise 0", "0.5", kZeroOrMore, &ModelParameters::processNoise),
    DoubleOption("measurement-noise", "R, the filter's measurement noise variance", "K^2",
                 "0 or more, not 0 with --process-noise 0", "0.2", kZeroOrMore, &ModelParameters::measurementNoise),
    DoubleOption("initial-variance", "P, the filter's error variance at the start", "K^2", "0 or more", "0.6",
                 kZeroOrMore, &ModelParameters::initialVariance),
    DoubleOption("transition", "A, the filter's transition coefficient", "1", "any finite number", "1", kAny,
                 &ModelParameters::transition),
    DoubleOption("stefan-boltzmann", "sigma of the surface's emission, W m^-2 K^-4", "W m^-2 K^-4", "0 or more",
                 "5.6704e-8", kZeroOrMore, &ModelParameters::stefanBoltzmann),
    ExtendedOption("solar-intensity", "sunlight at the surface, W/m^2", "W/m^2", "0 or more", "1368", kZeroOrMore,
                   &ModelParameters::solarIntensity),
    ExtendedOption("heat-factor", "temperature change per W/m^2 for an hour, K", "K m^2/W", "any finite number",
                   "0.001", kAny, &ModelParameters::heatFactor),
    ExtendedOption("year-hours", "length of the model year, hours", "hours", "1 or more", "8766.24",
                   {1, kNone, "below 1", nullptr}, &ModelParameters::yearHours),
    ExtendedOption("declination-amplitude", "amplitude of the sun's declination, degrees", "degrees", "-90 to 90",
                   "23.5", {-90, 90, "out of range", "out of range"}, &ModelParameters::declinationAmplitude),
};

namespace {

// The options' names with underscores for dashes, made from the table when
// compiled: constant data, the same names in one place.
struct FieldNames {
  char text[kModelParameterCount][32];
};
constexpr FieldNames MakeFieldNames() {
  FieldNames names{};
  for (int i = 0; i < kModelParameterCount; ++i) {
    const char* name = kParameterOptions[i].name;
    for (int c = 0; name[c] != '\0'; ++c) names.text[i][c] = name[c] == '-' ? '_' : name[c];
  }
  return names;
}
constexpr FieldNames kFieldNames = MakeFieldNames();

}  // namespace

const char* ParameterFieldName(int index) {
  return index >= 0 && index < kModelParameterCount ? kFieldNames.text[index] : nullptr;
}

namespace {

using numeric::Extended;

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

// What is wrong with a finite value of parameter index, or null: below or
// above its range. The comparisons are of finite values, which raise no
// exception.
const char* RangeProblem(int index, const ModelParameters& p) {
  const ParameterOption& option = kParameterOptions[index];
  const FieldRange& range = option.range;
  bool below = false;
  bool above = false;
  switch (option.kind) {
    case FieldKind::Latitude:
    case FieldKind::Double:
      below = p.*option.real < range.lowest;
      above = p.*option.real > range.highest;
      break;
    case FieldKind::Whole:
      below = p.*option.whole < range.lowest;
      above = p.*option.whole > range.highest;
      break;
    case FieldKind::Extended:
      // Infinite bounds are never passed: an unbounded side is no test.
      below = range.lowest != -kNone && numeric::Less(p.*option.extended, numeric::Widen(range.lowest));
      above = range.highest != kNone && numeric::Less(numeric::Widen(range.highest), p.*option.extended);
      break;
  }
  return below ? range.below : above ? range.above : nullptr;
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
bool ReadWhole(char (&reason)[kParameterReasonCapacity], int index, const char* text, int32_t& whole) {
  const FieldRange& range = kParameterOptions[index].range;
  int64_t value = 0;
  switch (DecimalToWhole(text, value)) {
    case DecimalStatus::Ok: break;
    case DecimalStatus::NotWhole: return Refuse(reason, index, text, "not a whole number");
    case DecimalStatus::OutOfRange: return Refuse(reason, index, text, "out of range");
    case DecimalStatus::NotANumber:
    case DecimalStatus::Undecided: return Refuse(reason, index, text, NotANumber(text));
  }
  if (value < range.lowest) return Refuse(reason, index, text, range.below);
  if (value > range.highest) return Refuse(reason, index, text, range.above);
  whole = static_cast<int32_t>(value);
  return true;
}

// Degrees, or radians with the suffix "rad". Degrees are checked against
// the poles as given, exactly, before any rounding: 90.000000000000001 is
// beyond a pole though its radians round to the pole's. Radians are
// checked by the range check, on the double they round to.
bool ReadLatitude(char (&reason)[kParameterReasonCapacity], int index, const char* text, double& radians) {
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
  const ParameterOption& option = kParameterOptions[index];
  switch (option.kind) {
    case FieldKind::Latitude: return ReadLatitude(reason, index, text, p.*option.real);
    case FieldKind::Whole: return ReadWhole(reason, index, text, p.*option.whole);
    case FieldKind::Double: return ReadDouble(reason, index, text, p.*option.real);
    case FieldKind::Extended: return ReadExtended(reason, index, text, p.*option.extended);
  }
  return false;
}

bool IsFiniteField(int index, const ModelParameters& p) {
  const ParameterOption& option = kParameterOptions[index];
  switch (option.kind) {
    case FieldKind::Latitude:
    case FieldKind::Double: return std::isfinite(p.*option.real);
    case FieldKind::Whole: return true;
    case FieldKind::Extended: return IsFiniteExtended(p.*option.extended);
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
