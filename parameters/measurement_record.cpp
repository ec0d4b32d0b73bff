#include "parameters/measurement_record.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "parameters/measurement_text.h"
#include "text/quoted_text.h"

namespace {

// The rest of the stream, or false with errno's reason. What is left of
// a file, where the stream is one, is room made at once: a record of a
// million lines is 12 MB, which growing by doubling would copy and fault
// in again. (Standard input may be a file read partly by another program
// before: the rest is from where it stands.)
bool ReadAll(FILE* in, std::vector<char>& text) {
  const long start = std::ftell(in);
  if (start >= 0 && std::fseek(in, 0, SEEK_END) == 0) {
    const long end = std::ftell(in);
    if (end > start) text.reserve(static_cast<size_t>(end - start));
    if (std::fseek(in, start, SEEK_SET) != 0) return false;
  }
  char block[4096];  // small: a WebAssembly stack is small
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) text.insert(text.end(), block, block + got);
  return std::ferror(in) == 0;
}

}  // namespace

bool ReadMeasurementRecord(const char* program, const char* path, MeasurementRecord& record) {
  const bool standardInput = std::strcmp(path, "-") == 0;
  const char* shown = standardInput ? "standard input" : path;
  std::vector<char> text;
  FILE* in = standardInput ? stdin : std::fopen(path, "rb");
  bool read = in != nullptr && ReadAll(in, text);
  // Kept before fclose, which may set errno itself; it means something only when the open or a
  // read failed.
  const int error = errno;
  if (in != nullptr && !standardInput) std::fclose(in);
  if (!read) {
    char quoted[kQuotedTextCapacity];
    QuoteText(shown, quoted);
    std::fprintf(stderr, "%s: --measurements %s: %s\n", program, quoted, std::strerror(error));
    return false;
  }
  // An upper bound: "0;291.4\n6;293.15\n" gives 3 for two measurements.
  const int32_t capacity = MeasurementCapacity(text.data(), text.size());
  record.hours.resize(static_cast<size_t>(capacity));
  record.temperatures.resize(static_cast<size_t>(capacity));
  int32_t count = 0, line = 0;
  char reason[kMeasurementReasonCapacity];
  if (!ReadMeasurementText(text.data(), text.size(), record.hours.data(), record.temperatures.data(), capacity, count,
                           line, reason)) {
    std::fprintf(stderr, "%s:%ld: %s\n", shown, static_cast<long>(line), reason);
    return false;
  }
  // Series() takes its length from hours, so unused places left at the end would pass for
  // measurements at hour 0.
  record.hours.resize(static_cast<size_t>(count));
  record.temperatures.resize(static_cast<size_t>(count));
  return true;
}
