// Standard output on POSIX: descriptor 1.
#include "report/output_port.h"
#include "report/posix_write.h"

namespace output_port {

namespace {
constexpr int kStandardOutput = 1;
}  // namespace

Probe ProbeStandardOutput() { return ProbeDescriptor(kStandardOutput); }

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  return WriteFully(kRealPosixCalls, kStandardOutput, bytes, count);
}

void WriteReport(const unsigned char* bytes, int32_t count) {
  (void)WriteFully(kRealPosixCalls, kStandardOutput, bytes, count);
}

}  // namespace output_port
