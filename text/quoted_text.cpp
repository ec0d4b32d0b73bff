/*
 * Builds the quoted form piece by piece in a fixed buffer: one cursor, at, passes through every
 * append, and the text stays terminated after each.
 */
#include "text/quoted_text.h"

#include <cstdio>
#include <cstring>

namespace {

// The bytes kept from each end of a long text: at most four characters
// each when escaped, so the whole stays within the capacity.
constexpr size_t kHead = 20;
// At worst a long text takes 1 + 80 + 3 + 32 characters, plus 35 with a 20-digit count: 151 of the
// 159 usable.
constexpr size_t kTail = 8;

void Append(char (&out)[kQuotedTextCapacity], size_t& at, const char* piece) {
  // A piece that does not fit is cut off silently; one place is kept for the zero.
  for (; *piece != '\0' && at + 1 < kQuotedTextCapacity; ++piece) out[at++] = *piece;
  out[at] = '\0';
}

void AppendEscaped(char (&out)[kQuotedTextCapacity], size_t& at, const char* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Unsigned, so that bytes from 0x80 up print as two hex digits and fit piece.
    const auto c = static_cast<unsigned char>(text[i]);
    char piece[5] = {static_cast<char>(c), '\0'};
    switch (c) {
      case '\n': std::strcpy(piece, "\\n"); break;
      case '\r': std::strcpy(piece, "\\r"); break;
      case '\t': std::strcpy(piece, "\\t"); break;
      case '"': std::strcpy(piece, "\\\""); break;
      case '\\': std::strcpy(piece, "\\\\"); break;
      default:
        if (c < 0x20 || c >= 0x7F) std::snprintf(piece, sizeof piece, "\\x%02x", c);
    }
    Append(out, at, piece);
  }
}

}  // namespace

void QuoteText(const char* text, char (&out)[kQuotedTextCapacity]) {
  const size_t length = std::strlen(text);
  size_t at = 0;
  out[0] = '\0';
  Append(out, at, "\"");
  // Up to 31 characters, "..." would replace three or fewer, so nothing is cut.
  if (length <= kHead + kTail + 3) {
    AppendEscaped(out, at, text, length);
    Append(out, at, "\"");
    return;
  }
  AppendEscaped(out, at, text, kHead);
  Append(out, at, "...");
  AppendEscaped(out, at, text + length - kTail, kTail);
  char count[40];
  std::snprintf(count, sizeof count, "\" (%zu characters)", length);
  Append(out, at, count);
}
