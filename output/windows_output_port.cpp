// Standard output on Windows: the handle from GetStdHandle, its kind from
// GetFileType, blocks through WriteFile. Error numbers are GetLastError's,
// used as they are: 5 (ERROR_ACCESS_DENIED) reads "File access denied".
#include <windows.h>

#include "output/output_port.h"
#include "output/windows_write.h"

namespace output_port {

namespace {

// The handle the channel opened; the failure report looks it up afresh.
HANDLE channelHandle = INVALID_HANDLE_VALUE;
bool standardOutputClosed = false;

int32_t LastError() { return static_cast<int32_t>(GetLastError()); }

bool RealWriteFile(void* handle, const unsigned char* bytes, uint32_t count, uint32_t* written) {
  DWORD taken = 0;
  const BOOL result = WriteFile(static_cast<HANDLE>(handle), bytes, static_cast<DWORD>(count), &taken, nullptr);
  *written = static_cast<uint32_t>(taken);
  return result != 0;
}
uint32_t RealLastError() { return static_cast<uint32_t>(GetLastError()); }
constexpr WindowsCalls kRealWindowsCalls = {RealWriteFile, RealLastError};

// One WriteFile per block normally; a short one is continued.
int32_t WriteBlock(HANDLE handle, const unsigned char* bytes, int32_t count) {
  return WriteWholeBlock(kRealWindowsCalls, handle, bytes, count);
}

}  // namespace

Probe ProbeStandardOutput() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == INVALID_HANDLE_VALUE) return Probe{Kind::NoHandle, LastError()};
  channelHandle = handle;
  switch (GetFileType(handle)) {
    case FILE_TYPE_UNKNOWN:
      // Not a handle anything can be written to. Windows never reuses a
      // closed standard handle for another open, so closing it is safe.
      CloseHandle(handle);
      channelHandle = INVALID_HANDLE_VALUE;
      return Probe{Kind::Unrecognised, 0};
    case FILE_TYPE_CHAR:
      return Probe{Kind::CharacterDevice, 0};
    default:
      return Probe{Kind::Stream, 0};
  }
}

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  return WriteBlock(channelHandle, bytes, count);
}

bool WriteReport(const unsigned char* bytes, int32_t count) {
  if (standardOutputClosed) return false;
  return WriteBlock(GetStdHandle(STD_OUTPUT_HANDLE), bytes, count) == 0;
}

void WriteStandardError(const unsigned char* bytes, int32_t count) {
  (void)WriteBlock(GetStdHandle(STD_ERROR_HANDLE), bytes, count);
}


int32_t CloseStandardOutput() {
  standardOutputClosed = true;
  if (channelHandle == INVALID_HANDLE_VALUE || CloseHandle(channelHandle)) return 0;
  return LastError();
}

}  // namespace output_port
