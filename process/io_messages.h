// The message of an EInOutError, by its I/O code (output/io_status.h):
// "File not found", "Disk full" and the other rows of the table, and
// "I/O error N" for every other code, a tagged platform number shown as
// itself. Example: 101 gives "Disk full", 105 gives "I/O error 105".
#pragma once

#include <cstdint>

// The message for a code, into out (zero-terminated, cut to capacity).
// Async-signal-safe.
void IoMessage(int32_t code, char* out, int32_t capacity);
