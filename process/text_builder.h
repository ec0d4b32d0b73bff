// Fixed-buffer text building for the failure path: no allocation, no stdio,
// no locale, so it may run in a signal handler. Text that does not fit is cut;
// the buffer always keeps room for a terminating zero.
#pragma once

#include <cstdint>

// The length of a zero-terminated text; the failure path's one way to
// measure one.
int32_t TextLength(const char* text);

struct TextBuilder {
  char* buffer;
  int32_t capacity;  // including the terminating zero
  int32_t length;

  TextBuilder(char* storage, int32_t size) : buffer(storage), capacity(size), length(0) {
    if (capacity > 0) buffer[0] = '\0';
  }

  void Append(const char* text);
  void Append(const char* text, int32_t count);
  void AppendDecimal(int64_t value);
  // Uppercase hexadecimal, at least minDigits digits with leading zeros.
  void AppendHex(uint64_t value, int32_t minDigits);
};
