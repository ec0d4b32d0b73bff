#include "tests/probe_output_port.h"

#include "report/output_port.h"
#include "report/posix_write.h"

namespace probe_port {
namespace {
int failAt = -1;
int32_t failCode = 0;
int attempts = 0;
}  // namespace

void FailWrite(int attemptIndex, int32_t code) {
  failAt = attemptIndex;
  failCode = code;
}
}  // namespace probe_port

namespace output_port {

Probe ProbeStandardOutput() { return ProbeDescriptor(1); }

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  if (probe_port::attempts++ == probe_port::failAt) return probe_port::failCode;
  return WriteFully(kRealPosixCalls, 1, bytes, count);
}

void WriteReport(const unsigned char* bytes, int32_t count) { (void)WriteFully(kRealPosixCalls, 1, bytes, count); }

}  // namespace output_port
