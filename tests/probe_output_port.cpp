#include "tests/probe_output_port.h"

#include "report/output_port.h"
#include "report/posix_write.h"

namespace probe_port {
namespace {
int failAt = -1;
int32_t failCode = 0;
int attempts = 0;
bool faultInReport = false;
}  // namespace

void FailWrite(int attemptIndex, int32_t code) {
  failAt = attemptIndex;
  failCode = code;
}

void FaultInReport() { faultInReport = true; }
}  // namespace probe_port

namespace output_port {

Probe ProbeStandardOutput() { return ProbeDescriptor(1); }

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  if (probe_port::attempts++ == probe_port::failAt) return probe_port::failCode;
  return WriteFully(kRealPosixCalls, 1, bytes, count);
}

bool WriteReport(const unsigned char* bytes, int32_t count) {
  if (probe_port::faultInReport) {
    probe_port::faultInReport = false;  // once: the last-resort line must get out
    // Through asm so that no sanitizer check stands in front of the store.
    asm volatile("movl $1, (%0)" : : "r"(reinterpret_cast<int*>(0x20)) : "memory");
  }
  return WriteFully(kRealPosixCalls, 1, bytes, count) == 0;
}

void WriteStandardError(const unsigned char* bytes, int32_t count) { (void)WriteFully(kRealPosixCalls, 2, bytes, count); }

}  // namespace output_port
