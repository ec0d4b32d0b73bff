// I/O codes as ioStatus holds them, and their messages.
//
// Codes 2, 3, 4, 5, 100, 101 and 106 have messages of their own; 103 and 105
// are the channel's. A platform error number is translated to one of these
// where it means the same thing. Any other platform number is stored tagged
// (kUntranslatedPlatformError + number) so that it is shown as
// "I/O error <number>" and can never borrow the text of a row that means
// something else: Linux's EIO is 5, which must not read "File access denied".
#pragma once

#include <cstdint>

inline constexpr int32_t kUntranslatedPlatformError = 0x20000000;

// The number shown for a code: the platform's own number for a tagged code.
int32_t IoCodeNumber(int32_t code);

// The message for a code, into out (NUL-terminated, cut to capacity).
// Async-signal-safe.
void IoMessage(int32_t code, char* out, int32_t capacity);
