// A text a user gave, quoted for a one-line message: in double quotes, a
// quote or backslash escaped, every control character and every byte
// outside printable ASCII as an escape (\n, \r, \t, \xHH), so that a
// message stays one line, a blank shows, and nothing in it reaches a
// terminal as a command. A long text is shortened in the middle, with its
// length, so that what follows it (the reason) always fits.
//
// Example: "1\n2" quotes as "1\n2" (four characters between the quotes);
// a text of 600 digits, 1234567890 over and over, as
// "12345678901234567890...34567890" (600 characters).
#pragma once

#include <cstddef>

// Room for any quoted text, with its terminating zero.
inline constexpr size_t kQuotedTextCapacity = 160;

// Writes the quoted text, with a terminating zero, into out.
void QuoteText(const char* text, char (&out)[kQuotedTextCapacity]);
