#include "library/library_parameters.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "library/environment_switch.h"
#include "numeric/extended.h"
#include "parameters/measurement_text.h"
#include "parameters/parameter_options.h"
#include "text/quoted_text.h"

namespace {

numeric::Extended FromBits(sunheat_extended bits) { return numeric::ExtendedFromBits(bits.sign_exponent, bits.significand); }

sunheat_extended BitsOf(const numeric::Extended& value) {
  return sunheat_extended{numeric::SignExponentOf(value), numeric::SignificandOf(value)};
}

// Where each parameter lies in the caller's record, in the options'
// order (parameters/parameter_options.cpp): the first release's fields.
// A parameter added later adds its field at the record's end and its
// place here.
constexpr size_t kRecordPlaces[kModelParameterCount] = {
    offsetof(sunheat_parameters, latitude),
    offsetof(sunheat_parameters, hours),
    offsetof(sunheat_parameters, initial_temperature),
    offsetof(sunheat_parameters, process_noise),
    offsetof(sunheat_parameters, measurement_noise),
    offsetof(sunheat_parameters, initial_variance),
    offsetof(sunheat_parameters, transition),
    offsetof(sunheat_parameters, stefan_boltzmann),
    offsetof(sunheat_parameters, solar_intensity),
    offsetof(sunheat_parameters, heat_factor),
    offsetof(sunheat_parameters, year_hours),
    offsetof(sunheat_parameters, declination_amplitude),
};

// The bytes parameter index takes in a record.
size_t FieldBytes(int index) {
  switch (kParameterOptions[index].kind) {
    case FieldKind::Latitude:
    case FieldKind::Double: return sizeof(double);
    case FieldKind::Whole: return sizeof(int32_t);
    case FieldKind::Extended: return sizeof(sunheat_extended);
  }
  return 0;
}

// Whether a record of the given size holds parameter index whole: a
// caller's record has the fields of the release it was built against.
bool Covers(size_t size, int index) { return kRecordPlaces[index] + FieldBytes(index) <= size; }

sunheat_parameters RecordFrom(const ModelParameters& p) {
  sunheat_parameters record;
  std::memset(&record, 0, sizeof record);  // the padding too: a record compares and hashes by its bytes
  record.size = sizeof record;
  auto* bytes = reinterpret_cast<unsigned char*>(&record);
  for (int index = 0; index < kModelParameterCount; ++index) {
    const ParameterOption& option = kParameterOptions[index];
    unsigned char* field = bytes + kRecordPlaces[index];
    switch (option.kind) {
      case FieldKind::Latitude:
      case FieldKind::Double: std::memcpy(field, &(p.*option.real), sizeof(double)); break;
      case FieldKind::Whole: std::memcpy(field, &(p.*option.whole), sizeof(int32_t)); break;
      case FieldKind::Extended: {
        const sunheat_extended bits = BitsOf(p.*option.extended);
        std::memcpy(field, &bits, sizeof bits);
        break;
      }
    }
  }
  return record;
}

// The first published record, 1.0.0's, frozen: every field up to the
// declination's amplitude. A later one only adds fields after it.
constexpr size_t kFirstRecordSize = offsetof(sunheat_parameters, declination_amplitude) + sizeof(sunheat_extended);

// The fields of a full record that a record of the given size holds, into
// it (its own size field aside): never a byte beyond that size.
void CopyCovered(unsigned char* to, const unsigned char* from, size_t size) {
  for (int index = 0; index < kModelParameterCount; ++index) {
    if (Covers(size, index)) std::memcpy(to + kRecordPlaces[index], from + kRecordPlaces[index], FieldBytes(index));
  }
}

// The updated record's fields into the caller's, those its size covers;
// its size as it was.
void WriteBack(sunheat_parameters* parameters, const sunheat_parameters& updated) {
  CopyCovered(reinterpret_cast<unsigned char*>(parameters), reinterpret_cast<const unsigned char*>(&updated),
              parameters->size);
}

// Whether a record of the given size is refused (with the reason): one
// below the first release's, never set up, or one beyond this library's.
bool SizeRefused(size_t size, char (&reason)[SUNHEAT_REASON_CAPACITY]) {
  if (size < kFirstRecordSize) {
    std::snprintf(reason, sizeof reason,
                  "the parameters' size is %lu, below a record's %lu: set them up with sunheat_parameters_init",
                  static_cast<unsigned long>(size), static_cast<unsigned long>(kFirstRecordSize));
    return true;
  }
  if (size > sizeof(sunheat_parameters)) {
    // A program built against a newer header than this library: the
    // fields this library does not know would be ignored, not honoured.
    std::snprintf(reason, sizeof reason,
                  "the parameters' size is %lu, beyond this library's record of %lu: the program was built against "
                  "a newer sunheat than this library, %s",
                  static_cast<unsigned long>(size), static_cast<unsigned long>(sizeof(sunheat_parameters)),
                  SUNHEAT_VERSION);
    return true;
  }
  return false;
}

// The name as the options have it: underscores for dashes taken, at most
// a name's length; else the empty name, which no option has.
struct OptionName {
  char text[32];
};
OptionName OptionNameOf(const char* name) {
  OptionName option{};
  const size_t length = std::strlen(name);
  if (length >= sizeof option.text) return option;
  for (size_t i = 0; i < length; ++i) option.text[i] = name[i] == '_' ? '-' : name[i];
  return option;
}


// Sets field index of p from a number in the record's units; false with
// the reason where the field cannot hold it (a whole number's field: one
// in its range).
bool SetField(int index, const numeric::Extended& value, double asDouble, ModelParameters& p,
              char (&reason)[SUNHEAT_REASON_CAPACITY]) {
  const ParameterOption& option = kParameterOptions[index];
  switch (option.kind) {
    case FieldKind::Latitude:
    case FieldKind::Double: p.*option.real = asDouble; return true;
    case FieldKind::Extended: p.*option.extended = value; return true;
    case FieldKind::Whole:
      // The comparisons are false for a NaN, which is refused with them.
      if (!(asDouble >= option.range.lowest && asDouble <= option.range.highest) || std::floor(asDouble) != asDouble) {
        std::snprintf(reason, sizeof reason, "--%s %.17g: %s; accepted: %s", option.name, asDouble,
                      std::isfinite(asDouble) && std::floor(asDouble) != asDouble ? "not a whole number"
                                                                                 : "out of range",
                      option.accepted);
        return false;
      }
      p.*option.whole = static_cast<int32_t>(asDouble);
      return true;
  }
  return false;
}

// The long double's value rounded once to the extended format, whatever
// long double is here.
numeric::Extended ExtendedOfLongDouble(long double value) {
  sunheat_extended bits{};
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&value) + 8, sizeof bits.sign_exponent);
#elif LDBL_MANT_DIG == 53
  bits = BitsOf(numeric::Widen(static_cast<double>(value)));
#elif LDBL_MANT_DIG == 113
  uint64_t halves[2];
  std::memcpy(halves, &value, sizeof halves);
  bits = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ExtendedFromBinary128(halves[1], halves[0])
                                                  : ExtendedFromBinary128(halves[0], halves[1]);
#elif LDBL_MANT_DIG == 106
  // A pair of doubles: both exact as extended values, their sum rounded once.
  double pair[2];
  std::memcpy(pair, &value, sizeof pair);
  bits = BitsOf(numeric::Widen(pair[0]) + numeric::Widen(pair[1]));
#else
#error "no conversion of this long double to the extended format"
#endif
  return FromBits(bits);
}

// The number setters' common part: the caller's number, still as its
// bytes, converted only inside the library's environment (as an extended
// value, and as the double a double field takes), then checked and set.
template <typename Number>
int SetNumber(sunheat_parameters* parameters, const char* name, const CallerNumber<Number>& number,
              char* reasonBuffer, size_t reasonSize) {
  const EnvironmentSwitch environment;
  const Number given = number.Read();
  numeric::Extended value;
  double asDouble;
  bool exactAsDouble = true;
  if constexpr (std::is_same_v<Number, double>) {
    value = numeric::Widen(given);
    asDouble = given;
  } else {
    value = ExtendedOfLongDouble(given);
    asDouble = static_cast<double>(given);
    // A NaN is no number at all, which the range check says: not "a long
    // double not exactly a double".
    exactAsDouble = std::isnan(given) || static_cast<Number>(asDouble) == given;
  }
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  sunheat_parameters record;
  if (name == nullptr) {
    PutReason(reasonBuffer, reasonSize,
              std::is_same_v<Number, double> ? "sunheat_set_parameter_number: the name is a null pointer"
                                             : "sunheat_set_parameter_long_double: the name is a null pointer");
    return 0;
  }
  if (!RecordOf(parameters, record, reason)) {
    PutReason(reasonBuffer, reasonSize, reason);
    return 0;
  }
  const int index = IndexOf(name, reason);
  if (index < 0) {
    PutReason(reasonBuffer, reasonSize, reason);
    return 0;
  }
  if (kParameterOptions[index].kind != FieldKind::Extended && !exactAsDouble) {
    std::snprintf(reason, sizeof reason, "--%s: a long double not exactly a double; this parameter is a double",
                  kParameterOptions[index].name);
    PutReason(reasonBuffer, reasonSize, reason);
    return 0;
  }
  ModelParameters model = ModelParametersOf(record);
  if (!SetField(index, value, asDouble, model, reason) || !CheckParameter(index, model, reason)) {
    PutReason(reasonBuffer, reasonSize, reason);
    return 0;
  }
  WriteBack(parameters, RecordFrom(model));
  PutReason(reasonBuffer, reasonSize, "");
  return 1;
}

}  // namespace

int IndexOf(const char* name, char (&reason)[SUNHEAT_REASON_CAPACITY]) {
  const OptionName option = OptionNameOf(name);
  const int index = ParameterIndex(option.text);
  if (index >= 0 && std::strchr(name, '=') == nullptr) return index;
  char quoted[kQuotedTextCapacity];
  QuoteText(name, quoted);
  if (std::strncmp(name, "--", 2) == 0 && ParameterIndex(OptionNameOf(name + 2).text) >= 0) {
    std::snprintf(reason, sizeof reason, "%s: no such parameter; the names are the options' without their dashes",
                  quoted);
    return -1;
  }
  int length = std::snprintf(reason, sizeof reason, "%s: no such parameter; the parameters are", quoted);
  for (int i = 0; i < kModelParameterCount && length >= 0 && length < static_cast<int>(sizeof reason); ++i) {
    length += std::snprintf(reason + length, sizeof reason - static_cast<size_t>(length), "%s %s", i == 0 ? "" : ",",
                            ParameterFieldName(i));
  }
  return -1;
}

ModelParameters ModelParametersOf(const sunheat_parameters& record) {
  ModelParameters p = kExactRun;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (int index = 0; index < kModelParameterCount; ++index) {
    const ParameterOption& option = kParameterOptions[index];
    const unsigned char* field = bytes + kRecordPlaces[index];
    switch (option.kind) {
      case FieldKind::Latitude:
      case FieldKind::Double: std::memcpy(&(p.*option.real), field, sizeof(double)); break;
      case FieldKind::Whole: std::memcpy(&(p.*option.whole), field, sizeof(int32_t)); break;
      case FieldKind::Extended: {
        sunheat_extended bits;
        std::memcpy(&bits, field, sizeof bits);
        p.*option.extended = FromBits(bits);
        break;
      }
    }
  }
  return p;
}

bool RecordOf(const sunheat_parameters* given, sunheat_parameters& record, char (&reason)[SUNHEAT_REASON_CAPACITY]) {
  if (given == nullptr) {
    std::snprintf(reason, sizeof reason, "the parameters are a null pointer");
    return false;
  }
  if (SizeRefused(given->size, reason)) return false;
  record = RecordFrom(kExactRun);
  CopyCovered(reinterpret_cast<unsigned char*>(&record), reinterpret_cast<const unsigned char*>(given), given->size);
  return true;
}

void PutReason(char* buffer, size_t size, const char* reason) {
  if (buffer == nullptr || size == 0) return;
  std::snprintf(buffer, size, "%s", reason);
}

sunheat_extended ExtendedFromBinary128(uint64_t high, uint64_t low) {
  const auto signExponent = static_cast<uint16_t>(high >> 48);
  const int exponent = signExponent & numeric::kExtendedExponentMask;
  const uint64_t fraction = high & ((uint64_t{1} << 48) - 1);
  if (exponent == numeric::kExtendedExponentMask) {
    // An infinity or a NaN: the same, with the NaN's leading payload bits.
    return sunheat_extended{signExponent, numeric::kExtendedIntegerBit | (fraction << 15) | (low >> 49)};
  }
  // The 113-bit significand (the integer bit implicit but for zeros and
  // subnormals) to 64 bits: its top 64 kept, the 49 below rounded.
  const uint64_t integerBit = exponent != 0 ? numeric::kExtendedIntegerBit : 0;
  uint64_t significand = integerBit | (fraction << 15) | (low >> 49);
  const uint64_t rest = low & ((uint64_t{1} << 49) - 1);
  const uint64_t half = uint64_t{1} << 48;
  uint16_t resultExponent = signExponent;
  if (rest > half || (rest == half && (significand & 1) != 0)) {
    if (++significand == 0) {
      // Carried out: the next power of two (at most the largest exponent's
      // infinity, as the format's own rounding gives).
      significand = numeric::kExtendedIntegerBit;
      ++resultExponent;
      if ((resultExponent & numeric::kExtendedExponentMask) == numeric::kExtendedExponentMask) significand = numeric::kExtendedIntegerBit;
    } else if (exponent == 0 && (significand & numeric::kExtendedIntegerBit) != 0) {
      ++resultExponent;  // a subnormal rounded up to the smallest normal
    }
  }
  return sunheat_extended{resultExponent, significand};
}

extern "C" {

int sunheat_version_number(void) noexcept { return SUNHEAT_VERSION_NUMBER; }
const char* sunheat_version(void) noexcept { return SUNHEAT_VERSION; }

// The entry of the first release, whose callers know its record alone:
// that record, its bytes and no more, whatever this library's record is.
void sunheat_parameters_init(sunheat_parameters* parameters) noexcept {
  if (parameters == nullptr) return;
  sunheat_parameters record = RecordFrom(kExactRun);
  record.size = kFirstRecordSize;
  std::memcpy(parameters, &record, kFirstRecordSize);
}

int sunheat_parameters_init_sized(sunheat_parameters* parameters, size_t size, char* reasonBuffer,
                                  size_t reasonSize) noexcept {
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  if (parameters == nullptr) {
    PutReason(reasonBuffer, reasonSize, "sunheat_parameters_init_sized: the parameters are a null pointer");
    return 0;
  }
  if (SizeRefused(size, reason)) {
    // A record too small to hold a size is left alone; a larger one gets
    // size 0, which every entry refuses, rather than a size it lacks.
    if (size >= sizeof parameters->size) parameters->size = 0;
    PutReason(reasonBuffer, reasonSize, reason);
    return 0;
  }
  const sunheat_parameters record = RecordFrom(kExactRun);
  std::memset(parameters, 0, size);
  CopyCovered(reinterpret_cast<unsigned char*>(parameters), reinterpret_cast<const unsigned char*>(&record), size);
  parameters->size = static_cast<uint32_t>(size);
  PutReason(reasonBuffer, reasonSize, "");
  return 1;
}

int sunheat_set_parameter(sunheat_parameters* parameters, const char* name, const char* text, char* reasonBuffer,
                          size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  sunheat_parameters record;
  if (name == nullptr || text == nullptr) {
    std::snprintf(reason, sizeof reason, "sunheat_set_parameter: the %s is a null pointer",
                  name == nullptr ? "name" : "text");
  } else if (RecordOf(parameters, record, reason)) {
    const int index = IndexOf(name, reason);
    ModelParameters model = ModelParametersOf(record);
    if (index >= 0 && ReadParameter(index, text, model, reason)) {
      WriteBack(parameters, RecordFrom(model));
      PutReason(reasonBuffer, reasonSize, "");
      return 1;
    }
  }
  PutReason(reasonBuffer, reasonSize, reason);
  return 0;
}

int sunheat_set_parameter_number(sunheat_parameters* parameters, const char* name, double value, char* reason,
                                 size_t reasonSize) noexcept {
  return SetNumber(parameters, name, CallerNumber<double>(value), reason, reasonSize);
}

int sunheat_set_parameter_long_double(sunheat_parameters* parameters, const char* name, long double value,
                                      char* reason, size_t reasonSize) noexcept {
  return SetNumber(parameters, name, CallerNumber<long double>(value), reason, reasonSize);
}

int sunheat_parameter_count(void) noexcept { return kModelParameterCount; }

int sunheat_describe_parameter(int index, sunheat_parameter_info* info) noexcept {
  if (info == nullptr || index < 0 || index >= kModelParameterCount) return 0;
  const ParameterOption& option = kParameterOptions[index];
  *info = sunheat_parameter_info{option.name, option.meaning, option.accepted, option.exactText};
  return 1;
}

int sunheat_describe_parameter_value(int index, sunheat_value_info* info) noexcept {
  if (info == nullptr || index < 0 || index >= kModelParameterCount) return 0;
  const ParameterOption& option = kParameterOptions[index];
  *info = sunheat_value_info{ParameterFieldName(index), option.name, option.meaning, option.unit};
  return 1;
}

int sunheat_measurement_capacity(const char* text, size_t length) noexcept {
  return text == nullptr ? 0 : MeasurementCapacity(text, length);
}

int sunheat_read_measurements(const char* text, size_t length, int32_t* hours, double* temperatures, int32_t capacity,
                              int32_t* count, int32_t* line, char* reasonBuffer, size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  if (text == nullptr || count == nullptr || line == nullptr ||
      (capacity > 0 && (hours == nullptr || temperatures == nullptr))) {
    PutReason(reasonBuffer, reasonSize, "sunheat_read_measurements: a null pointer");
    return 0;
  }
  char reason[kMeasurementReasonCapacity];
  int32_t read = 0, at = 0;
  const bool taken = ReadMeasurementText(text, length, hours, temperatures, capacity, read, at, reason);
  *count = taken ? read : 0;
  *line = at;
  PutReason(reasonBuffer, reasonSize, taken ? "" : reason);
  return taken ? 1 : 0;
}

int sunheat_check_parameters(const sunheat_parameters* parameters, char* reasonBuffer, size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  sunheat_parameters record;
  const bool taken = RecordOf(parameters, record, reason) && CheckParameters(ModelParametersOf(record), reason);
  PutReason(reasonBuffer, reasonSize, reason);
  return taken ? 1 : 0;
}

}  // extern "C"
