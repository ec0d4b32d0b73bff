/*
 * Parses the text in one pass, line by line: each line is cut into an hour and a temperature, both
 * are converted and checked, and the pair is appended to the caller's arrays. Nothing is allocated
 * here, so the caller sizes the arrays first, from the line count. A refusal returns at once with
 * the reason written and the line number left at the offending line; pairs stored before it stay
 * in the arrays.
 */
#include "parameters/measurement_text.h"

#include <cstdio>
#include <cstring>

#include "model/measured_filter.h"
#include "text/decimal_to_binary.h"
#include "text/quoted_text.h"

namespace {

// A view into the caller's text, not terminated, so it has to be copied before a function that
// expects a C string can take it.
struct Span {
  const char* begin;
  size_t length;
};

// Length is tested before each character is read, so an empty or all-blank span ends with length 0
// and nothing outside it is touched.
Span Trimmed(const char* begin, size_t length) {
  while (length > 0 && (*begin == ' ' || *begin == '\t')) ++begin, --length;
  while (length > 0 && (begin[length - 1] == ' ' || begin[length - 1] == '\t')) --length;
  return Span{begin, length};
}

// A field as a terminated text, quoted for a reason; false where it is
// longer than a number could be.
bool FieldText(Span field, char (&text)[512]) {
  // Equality is refused too, since the terminator needs a place: 511 characters is the longest
  // field. On false, text is left unwritten.
  if (field.length >= sizeof text) return false;
  std::memcpy(text, field.begin, field.length);
  text[field.length] = '\0';
  return true;
}

// Always false, so that a caller can return its result directly.
bool Refuse(char (&reason)[kMeasurementReasonCapacity], MeasurementFault fault, const char* field) {
  char quoted[kQuotedTextCapacity];
  QuoteText(field, quoted);
  const MeasurementFaultWords words = WordsOf(fault);
  std::snprintf(reason, sizeof reason, "%s %s: %s", words.value, quoted, words.problem);
  return false;
}

}  // namespace

int32_t MeasurementCapacity(const char* text, size_t length) {
  // Starts at 1 for a last line without a line end: "0;291.4\n6;293.15" has one '\n' and gives 2.
  // Header, comment and blank lines count too, so the result may exceed the measurements.
  int32_t lines = 1;
  for (size_t i = 0; i < length; ++i) lines += text[i] == '\n' ? 1 : 0;
  return lines;
}

bool ReadMeasurementText(const char* text, size_t length, int32_t* hours, double* temperatures, int32_t capacity,
                         int32_t& count, int32_t& line, char (&reason)[kMeasurementReasonCapacity]) {
  count = 0;
  line = 0;
  reason[0] = '\0';
  bool headerPossible = true;
  size_t at = 0;
  while (at < length) {
    ++line;
    const char* start = text + at;
    const void* end = std::memchr(start, '\n', length - at);
    size_t lineLength = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - start) : length - at;
    // Advances by the full line before the CR is cut off below; the other way round, the next line
    // would start one character early.
    at += lineLength + (end != nullptr ? 1 : 0);
    if (lineLength > 0 && start[lineLength - 1] == '\r') --lineLength;
    // The fields are later read as terminated texts, where a NUL would hide whatever follows it.
    // Comment lines are checked as well.
    if (std::memchr(start, '\0', lineLength) != nullptr) {
      std::snprintf(reason, sizeof reason, "a NUL character");
      return false;
    }
    const Span content = Trimmed(start, lineLength);
    if (content.length == 0 || content.begin[0] == '#') continue;
    // The semicolon is looked for first, so "6;293,15" splits after the 6 and the comma left in
    // the rest earns the decimal hint below.
    const char* separator = static_cast<const char*>(std::memchr(content.begin, ';', content.length));
    if (separator == nullptr) separator = static_cast<const char*>(std::memchr(content.begin, ',', content.length));
    char hourText[512], temperatureText[512];
    const Span hourField =
        separator != nullptr ? Trimmed(content.begin, static_cast<size_t>(separator - content.begin)) : content;
    const bool fieldsFit = FieldText(hourField, hourText);
    int64_t hour = 0;
    // An overlong field counts as no number, so a long header is still skipped; on a later line it
    // is refused below.
    const DecimalStatus hourStatus = fieldsFit ? DecimalToWhole(hourText, hour) : DecimalStatus::NotANumber;
    if (headerPossible && hourStatus == DecimalStatus::NotANumber) {
      headerPossible = false;  // the header: its first field is no number
      continue;
    }
    headerPossible = false;
    const Span rest = separator != nullptr
                          ? Trimmed(separator + 1, content.length - static_cast<size_t>(separator + 1 - content.begin))
                          : Span{nullptr, 0};
    // The null test must come first: without a separator, rest has a null begin.
    if (separator == nullptr || std::memchr(rest.begin, ';', rest.length) != nullptr ||
        std::memchr(rest.begin, ',', rest.length) != nullptr) {
      const bool decimalComma =
          separator != nullptr && *separator == ';' && std::memchr(rest.begin, ',', rest.length) != nullptr;
      std::snprintf(reason, sizeof reason, "not two fields, an hour and a temperature, separated by \";\" or \",\"%s",
                    decimalComma ? " (a decimal takes a point, not a comma)" : "");
      return false;
    }
    // Must precede the switch, whose refusals quote hourText, which is filled only if the field
    // fitted.
    if (!fieldsFit || !FieldText(rest, temperatureText)) {
      std::snprintf(reason, sizeof reason, "a field longer than any number");
      return false;
    }
    switch (hourStatus) {
      case DecimalStatus::Ok: break;
      case DecimalStatus::NotWhole: return Refuse(reason, MeasurementFault::HourNotWhole, hourText);
      case DecimalStatus::OutOfRange: return Refuse(reason, MeasurementFault::HourBeyondRange, hourText);
      case DecimalStatus::NotANumber:
      case DecimalStatus::Undecided: return Refuse(reason, MeasurementFault::HourNotANumber, hourText);
    }
    if (hour < 0) return Refuse(reason, MeasurementFault::HourBelowZero, hourText);
    if (hour > INT32_MAX) return Refuse(reason, MeasurementFault::HourBeyondRange, hourText);
    // Compares with the last hour stored, which is enough to keep all of them strictly increasing:
    // after 6, another 6 is given twice and 4 is before the one above.
    if (count > 0 && hour <= hours[count - 1]) {
      return Refuse(reason,
                    hour == hours[count - 1] ? MeasurementFault::HourGivenTwice : MeasurementFault::HourBeforeTheOneAbove,
                    hourText);
    }
    double temperature = 0;
    switch (DecimalToDouble(temperatureText, temperature)) {
      case DecimalStatus::Ok: break;
      case DecimalStatus::OutOfRange: return Refuse(reason, MeasurementFault::TemperatureNotFinite, temperatureText);
      case DecimalStatus::NotANumber:
      case DecimalStatus::Undecided:
      case DecimalStatus::NotWhole: return Refuse(reason, MeasurementFault::TemperatureNotANumber, temperatureText);
    }
    // Not reached with MeasurementCapacity's room, since each line stores at most one pair.
    if (count >= capacity) {
      std::snprintf(reason, sizeof reason, "more measurements than the %ld there is room for",
                    static_cast<long>(capacity));
      return false;
    }
    hours[count] = static_cast<int32_t>(hour);
    temperatures[count] = temperature;
    ++count;
  }
  line = 0;
  return true;
}
