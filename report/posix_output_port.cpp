// Standard output on POSIX: descriptor 1.
#include "report/output_port.h"
#include "report/posix_write.h"

namespace output_port {

namespace {
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
}  // namespace

Probe ProbeStandardOutput() { return ProbeDescriptor(kStandardOutput); }

// Hands back WriteFully's own result, where 0 is success, so a caller must not test it as a bool.
int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  return WriteFully(kRealPosixCalls, kStandardOutput, bytes, count);
}

// Collapses the same result to true on 0; which nonzero value came back is lost.
bool WriteReport(const unsigned char* bytes, int32_t count) {
  return WriteFully(kRealPosixCalls, kStandardOutput, bytes, count) == 0;
}

// A failed write is dropped silently; callers cannot learn of it.
void WriteStandardError(const unsigned char* bytes, int32_t count) {
  (void)WriteFully(kRealPosixCalls, kStandardError, bytes, count);
}

}  // namespace output_port
