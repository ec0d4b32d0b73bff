/*
 * Implements the output port over the real POSIX calls, with failures armed beforehand through
 * probe_port and held in file-level variables. Table, report and standard-error writes each
 * consult their own variable before handing bytes to WriteFully. The state is read at the moment
 * of the write, so a failure must be armed before the write it should hit.
 */
#include "tests/process/probe_output_port.h"

#if !defined(__wasi__)
#include <signal.h>
#endif
#include <unistd.h>

#include <cstdint>

#include "output/output_port.h"
#include "output/posix_write.h"

namespace probe_port {
namespace {
// Attempts count up from 0, so -1 matches none of them and nothing is refused.
int failAt = -1;
int32_t failCode = 0;
int attempts = 0;
ReportMishap mishap = ReportMishap::None;
bool closed = false;
bool faultInStandardError = false;

void AccessViolation() {
#if defined(__x86_64__) || defined(__i386__)
  // Through asm so that no sanitizer check stands in front of the store.
  asm volatile("movl $1, (%0)" : : "r"(reinterpret_cast<int*>(0x20)) : "memory");
#else
  // An address the compiler cannot see, so that it does not warn.
  volatile uintptr_t address = 0x20;
  *reinterpret_cast<volatile int*>(address) = 1;
#endif
}

void SendFaultSignal() {
#if !defined(__wasi__)  // WASI has no signals
  kill(getpid(), SIGSEGV);
#endif
}
}  // namespace

void FailWrite(int attemptIndex, int32_t code) {
  failAt = attemptIndex;
  failCode = code;
}

void InReport(ReportMishap what) { mishap = what; }

void FaultInFirstStandardErrorWrite() { faultInStandardError = true; }
}  // namespace probe_port

namespace output_port {

Probe ProbeStandardOutput() { return ProbeDescriptor(1); }

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  // The count advances on a refused attempt too, so with failAt 3, attempts 0 to 2 are written,
  // attempt 3 writes nothing and attempt 4 is written again. Report writes are not counted.
  if (probe_port::attempts++ == probe_port::failAt) return probe_port::failCode;
  return WriteFully(kRealPosixCalls, 1, bytes, count);
}

bool WriteReport(const unsigned char* bytes, int32_t count) {
  using probe_port::ReportMishap;
  switch (probe_port::mishap) {
    case ReportMishap::None: break;
    case ReportMishap::FaultOnce:
      probe_port::mishap = ReportMishap::None;  // once: the last-resort line must get out
      probe_port::AccessViolation();
      break;
    case ReportMishap::FaultEveryTime: probe_port::AccessViolation(); break;
    case ReportMishap::KillOnce:
      probe_port::mishap = ReportMishap::None;
      probe_port::SendFaultSignal();
      break;
    // A report shorter than 20 bytes goes out whole, yet still counts as refused.
    case ReportMishap::TakeTwentyBytesThenRefuse:
      (void)WriteFully(kRealPosixCalls, 1, bytes, count < 20 ? count : 20);
      return false;
    case ReportMishap::TakeTwentyBytesOnce:
      probe_port::mishap = ReportMishap::None;
      (void)WriteFully(kRealPosixCalls, 1, bytes, count < 20 ? count : 20);
      return false;
    case ReportMishap::FaultThenKillAfterWrite:
      // Advanced before the fault, so a report written while handling it takes the next case.
      probe_port::mishap = ReportMishap::KillAfterWrite;
      probe_port::AccessViolation();
      break;
    case ReportMishap::KillAfterWrite: {
      probe_port::mishap = ReportMishap::None;
      const bool written = WriteFully(kRealPosixCalls, 1, bytes, count) == 0;
      probe_port::SendFaultSignal();
      return written;
    }
  }
  if (probe_port::closed) return false;
  return WriteFully(kRealPosixCalls, 1, bytes, count) == 0;
}

void WriteStandardError(const unsigned char* bytes, int32_t count) {
  if (probe_port::faultInStandardError) {
    // Cleared first, so a write made while handling the fault gets through.
    probe_port::faultInStandardError = false;
    probe_port::AccessViolation();
  }
  (void)WriteFully(kRealPosixCalls, 2, bytes, count);
}

int32_t CloseStandardOutput() {
  // Set whatever close returns, so later reports are refused even after a failed close.
  probe_port::closed = true;
  return close(1) == 0 ? 0 : 5;
}

}  // namespace output_port
