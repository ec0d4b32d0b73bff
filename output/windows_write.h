// The Windows write loop of standard output, over a replaceable WriteFile so
// that tests can script it on any platform. WriteFile may report success
// having taken fewer bytes than it was given (a pipe, some devices): the
// rest is written by further calls, so a short write never leaves a hole.
#pragma once

#include <cstdint>

struct WindowsCalls {
  // WriteFile's shape: success, and the count taken in *written.
  bool (*writeFile)(void* handle, const unsigned char* bytes, uint32_t count, uint32_t* written);
  uint32_t (*lastError)();
};

// ERROR_WRITE_FAULT: what a write that succeeds and takes nothing counts
// as, since retrying it could loop for ever ("I/O error 29").
inline constexpr int32_t kWindowsWriteFault = 29;

// Writes all count bytes: one WriteFile in the normal case. Returns 0, or
// the error number of the failure (GetLastError's, used as it is).
inline int32_t WriteWholeBlock(const WindowsCalls& calls, void* handle, const unsigned char* bytes, int32_t count) {
  while (count > 0) {
    uint32_t written = 0;
    if (!calls.writeFile(handle, bytes, static_cast<uint32_t>(count), &written)) {
      return static_cast<int32_t>(calls.lastError());
    }
    if (written == 0) return kWindowsWriteFault;
    if (written > static_cast<uint32_t>(count)) written = static_cast<uint32_t>(count);
    bytes += written;
    count -= static_cast<int32_t>(written);
  }
  return 0;
}
