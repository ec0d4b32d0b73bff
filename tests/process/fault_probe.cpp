// A test program: sunheat's real run (start-up, channel, failure frame, end)
// with a fault injected through the run's hooks. The mode names the fault:
//   zerodivide, overflow, invalid  an x87 fault at the start of pass 3
//   segv                           a write to address 0x10 at pass 3
//   stack                          unbounded recursion at pass 3
//   ioerror                        Linux: the fourth write to standard
//                                  output is refused with "Disk full" (101).
//                                  Windows: the channel opens on a read-only
//                                  handle, so the platform refuses its first
//                                  write with ERROR_ACCESS_DENIED (5), while
//                                  the report goes to the real standard output
//   io-before-objects              an I/O code checked during start-up, before
//                                  the failure objects exist
//   fault-before-objects           a division by zero there
//   raise-before-objects           a failure object raised there
//   fault-in-report                Linux: a division by zero at pass 3, and an
//                                  access violation while its report is
//                                  being written
//   seam-zerodivide, seam-overflow, seam-invalid
//                                  the same faults through the arithmetic
//                                  seam at pass 3, whichever backend the
//                                  probe is built over
//   seam-widen-snan                a signalling NaN widened through the seam
//                                  at pass 3 (the x87 load's invalid
//                                  operation)
// Windows only:
//   no-standard-output             the standard output handle is NULL, as
//                                  for a process started without one
//   invalid-standard-output        it is INVALID_HANDLE_VALUE
//   no-standard-handles            standard output and standard error are
//                                  both NULL
// Linux only (not Windows, not WASI):
//   kill-during-start-up           SIGSEGV sent to itself with kill() before
//                                  the failure objects exist: no code address
//   kill-in-report                 a division by zero at pass 3, and SIGSEGV
//                                  sent with kill() while its report is
//                                  being written
//   fault-in-every-report-write    a division by zero at pass 3, and an
//                                  access violation in every report write,
//                                  the last-resort line's too
//   partial-report                 the fourth write is refused, and standard
//                                  output takes the first 20 bytes of the
//                                  report and then refuses the rest
//   kill-after-last-resort-line    a division by zero at pass 3, an access
//                                  violation while its report is being
//                                  written, and SIGSEGV sent with kill()
//                                  just after the last-resort line's write
//   fault-in-standard-error        the fourth write is refused, standard
//                                  output takes the first 20 bytes of the
//                                  report and refuses the rest once, and an
//                                  access violation comes in the report's
//                                  write to standard error
#include <bit>
#include <cfloat>
#include <cstring>

#include "app/simulation_run.h"
#include "numeric/extended.h"
#include "process/check_io.h"
#include "process/failure_frame.h"
#include "output/io_status.h"
#if defined(_WIN32)
#include <windows.h>
#else
#if !defined(__wasi__)
#include <signal.h>
#include <unistd.h>
#endif

#include "tests/process/probe_output_port.h"
#endif

namespace {

const char* mode = "";

bool Is(const char* name) { return std::strcmp(mode, name) == 0; }

volatile long double zero = 0.0L;
volatile double zeroDouble = 0.0;
volatile double largeDouble = 1e308;
volatile double sinkDouble = 0.0;
volatile long double largest = LDBL_MAX;

// Recurses until the stack runs out; the depth limit only keeps the
// compiler from calling it infinite.
__attribute__((noinline)) int Recurse(volatile int* depth, int limit) {
  volatile char frame[256];
  frame[0] = static_cast<char>(*depth);
  *depth = *depth + 1;
  if (*depth == limit) return frame[0];
  return Recurse(depth, limit) + frame[0];
}

void DuringStartUp() {
  if (Is("io-before-objects")) {
    SetIoStatus(105);
    CheckIo();
  }
  if (Is("fault-before-objects")) {
    volatile long double result = 1.0L / zero;
    (void)result;
  }
  if (Is("raise-before-objects")) {
    static FailureObject object;
    MakeInOutError(101, object);
    RaiseFailure(object, reinterpret_cast<uint64_t>(&DuringStartUp));
  }
#if !defined(_WIN32) && !defined(__wasi__)  // WASI has no signals
  if (Is("kill-during-start-up")) kill(getpid(), SIGSEGV);
#endif
}

#if defined(_WIN32)
HANDLE originalStandardOutput = nullptr;
#endif

void BeforePass(int32_t hour) {
#if defined(_WIN32)
  // The header went to the channel's read-only handle (buffered, not yet
  // written); the report will find the real standard output again.
  if (hour == 0 && originalStandardOutput != nullptr) SetStdHandle(STD_OUTPUT_HANDLE, originalStandardOutput);
#endif
  if (hour != 3) return;
  volatile long double result = 0;
  if (Is("zerodivide") || Is("fault-in-report") || Is("kill-in-report") || Is("fault-in-every-report-write") ||
      Is("kill-after-last-resort-line")) {
    result = 1.0L / zero;
  }
  if (Is("overflow")) result = largest * largest;
  if (Is("invalid")) result = zero / zero;
  if (Is("segv")) {
#if defined(__x86_64__) || defined(__i386__)
    // Through asm so that no sanitizer check stands in front of the store.
    asm volatile("movl $1, (%0)" : : "r"(reinterpret_cast<int*>(0x10)) : "memory");
#else
    // An address the compiler cannot see, so that it does not warn.
    volatile uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
#endif
  }
  if (Is("seam-zerodivide")) sinkDouble = numeric::Narrow(numeric::Widen(1.0) / numeric::Widen(zeroDouble));
  if (Is("seam-invalid")) sinkDouble = numeric::Narrow(numeric::Widen(zeroDouble) / numeric::Widen(zeroDouble));
  if (Is("seam-widen-snan")) {
    // Times a value the compiler cannot see: it would drop a product by 1.
    volatile double signalling = std::bit_cast<double>(uint64_t{0x7FF4000000000000});
    sinkDouble = numeric::Narrow(numeric::Widen(signalling) * numeric::Widen(largeDouble));
  }
  if (Is("seam-overflow")) {
    // 1e308 squared six times passes the extended range (about 1e4932).
    numeric::Extended x = numeric::Widen(largeDouble);
    for (int i = 0; i < 6; ++i) x = x * x;
    sinkDouble = numeric::Narrow(x);
  }
  if (Is("stack")) {
    volatile int depth = 0;
    result = Recurse(&depth, 1 << 30);
  }
  (void)result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
#if defined(_WIN32)
  if (Is("ioerror")) {
    // The channel opens on a read-only handle; the report looks standard
    // output up afresh and finds the real one again.
    originalStandardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    char self[MAX_PATH + 1];
    self[GetModuleFileNameA(nullptr, self, MAX_PATH)] = '\0';
    SetStdHandle(STD_OUTPUT_HANDLE, CreateFileA(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  }
  if (Is("no-standard-output") || Is("no-standard-handles")) SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  if (Is("invalid-standard-output")) SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
  if (Is("no-standard-handles")) SetStdHandle(STD_ERROR_HANDLE, nullptr);
#else
  if (Is("ioerror")) probe_port::FailWrite(3, 101);
  if (Is("fault-in-report")) probe_port::InReport(probe_port::ReportMishap::FaultOnce);
  if (Is("kill-in-report")) probe_port::InReport(probe_port::ReportMishap::KillOnce);
  if (Is("fault-in-every-report-write")) probe_port::InReport(probe_port::ReportMishap::FaultEveryTime);
  if (Is("kill-after-last-resort-line")) probe_port::InReport(probe_port::ReportMishap::FaultThenKillAfterWrite);
  if (Is("fault-in-standard-error")) {
    probe_port::FailWrite(3, 101);
    probe_port::InReport(probe_port::ReportMishap::TakeTwentyBytesOnce);
    probe_port::FaultInFirstStandardErrorWrite();
  }
  if (Is("partial-report")) {
    probe_port::FailWrite(3, 101);
    probe_port::InReport(probe_port::ReportMishap::TakeTwentyBytesThenRefuse);
  }
#endif
  RunSimulation(RunHooks{DuringStartUp, BeforePass});
}
