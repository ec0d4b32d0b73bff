// The pending I/O status: the code of an output failure that the check after
// the current line has not yet seen, 0 for none. It has one owner, this
// file; the channel records codes, the check after each line takes them.
//
// Codes are those of the I/O message table (2, 3, 4, 5, 100, 101, 106), the
// channel's own 103 and 105, or a platform error number. A platform number
// that means what a row of the table means is translated to that row's code
// by the output port; any other is stored tagged (kUntranslatedPlatformError
// + number) so that it is shown as "I/O error <number>" and can never borrow
// the text of a row that means something else: Linux's EIO is 5, which must
// not read "File access denied".
#pragma once

#include <cstdint>

inline constexpr int32_t kIoFileNotFound = 2;
inline constexpr int32_t kIoTooManyOpenFiles = 4;
inline constexpr int32_t kIoAccessDenied = 5;
inline constexpr int32_t kIoDiskFull = 101;
inline constexpr int32_t kIoNotOpen = 103;           // closed when the process ended
inline constexpr int32_t kIoNotOpenForOutput = 105;  // standard output cannot be written

inline constexpr int32_t kUntranslatedPlatformError = 0x20000000;

// The number a code is shown with: a tagged platform number as itself.
constexpr int32_t IoCodeNumber(int32_t code) {
  return code >= kUntranslatedPlatformError ? code - kUntranslatedPlatformError : code;
}

// Records a code; a later one replaces an earlier one.
void SetIoStatus(int32_t code);

// The pending code, left pending.
int32_t PendingIoStatus();

// The pending code, cleared in the same step.
int32_t TakeIoStatus();
