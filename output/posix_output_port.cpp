// Standard output on POSIX: descriptor 1.
#include <errno.h>
#include <unistd.h>

#include "output/output_port.h"
#include "output/posix_write.h"

namespace output_port {

namespace {
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
bool standardOutputClosed = false;
}  // namespace

Probe ProbeStandardOutput() { return ProbeDescriptor(kStandardOutput); }

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  return WriteFully(kRealPosixCalls, kStandardOutput, bytes, count);
}

bool WriteReport(const unsigned char* bytes, int32_t count) {
  if (standardOutputClosed) return false;
  return WriteFully(kRealPosixCalls, kStandardOutput, bytes, count) == 0;
}

void WriteStandardError(const unsigned char* bytes, int32_t count) {
  (void)WriteFully(kRealPosixCalls, kStandardError, bytes, count);
}


// Not retried on EINTR: Linux releases the descriptor whatever close()
// answers, and a second close() could close a descriptor opened since.
int32_t CloseStandardOutput() {
  standardOutputClosed = true;
  if (close(kStandardOutput) == 0) return 0;
  return TranslateErrno(errno);
}

}  // namespace output_port
