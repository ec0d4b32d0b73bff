/*
 * Builds text in a caller's fixed buffer; numbers are split into digits, lowest first, then passed
 * in reverse to the counted Append, which alone enforces the capacity.
 */
#include "process/text_builder.h"

int32_t TextLength(const char* text) {
  int32_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

void TextBuilder::Append(const char* text, int32_t count) {
  // One byte stays free for the zero: capacity 4 takes three characters.
  for (int32_t i = 0; i < count && length + 1 < capacity; ++i) buffer[length++] = text[i];
  if (capacity > 0) buffer[length] = '\0';
}

void TextBuilder::Append(const char* text) { Append(text, TextLength(text)); }

void TextBuilder::AppendDecimal(int64_t value) {
  char digits[21];
  int32_t n = 0;
  // Negate digit by digit so that INT64_MIN needs no special case.
  const bool negative = value < 0;
  do {
    // The remainder has the value's sign: -12 gives -2, then -1.
    const int64_t digit = value % 10;
    digits[n++] = static_cast<char>('0' + (negative ? -digit : digit));
    value /= 10;
  } while (value != 0);
  if (negative) Append("-", 1);
  while (n > 0) Append(&digits[--n], 1);
}

void TextBuilder::AppendHex(uint64_t value, int32_t minDigits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char digits[16];
  int32_t n = 0;
  do {
    digits[n++] = kHex[value & 0xF];
    value >>= 4;
  } while (value != 0);
  // 0x1A2B with minDigits 8 gets four zeros.
  for (int32_t pad = minDigits - n; pad > 0; --pad) Append("0", 1);
  while (n > 0) Append(&digits[--n], 1);
}
