// A test program with sunheat's real start-up, channel and failure frame,
// whose run traps after three rows. The mode names the trap:
//   zerodivide, overflow, invalid  an x87 fault in the fourth pass
//   segv                           a write to address 0x10
//   stack                          unbounded recursion
//   ioerror                        Linux: the fourth write to standard
//                                  output is refused with "Disk full" (101).
//                                  Windows: the channel opens on a read-only
//                                  handle, so the platform refuses its first
//                                  write with ERROR_ACCESS_DENIED (5), while
//                                  the report goes to the real standard output
//   io-before-start                an I/O code checked before start-up
#include <cfloat>
#include <cstring>

#include "model/simulation_run.h"
#include "model/x87.h"
#include "process/check_io.h"
#include "process/failure_frame.h"
#include "report/report_writer.h"
#include "report/text_channel.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "tests/probe_output_port.h"
#endif

namespace {

volatile long double zero = 0.0L;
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

void Trap(const char* mode) {
  volatile long double result = 0;
  if (std::strcmp(mode, "zerodivide") == 0) result = 1.0L / zero;
  if (std::strcmp(mode, "overflow") == 0) result = largest * largest;
  if (std::strcmp(mode, "invalid") == 0) result = zero / zero;
  if (std::strcmp(mode, "segv") == 0) {
    // Through asm so that no sanitizer check stands in front of the store.
    asm volatile("movl $1, (%0)" : : "r"(reinterpret_cast<int*>(0x10)) : "memory");
  }
  if (std::strcmp(mode, "stack") == 0) {
    volatile int depth = 0;
    result = Recurse(&depth, 1 << 30);
  }
  (void)result;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "io-before-start") == 0) {
    SetIoStatus(105);
    CheckIo();
  }
  const bool ioError = std::strcmp(mode, "ioerror") == 0;
#if defined(_WIN32)
  const HANDLE original = GetStdHandle(STD_OUTPUT_HANDLE);
  if (ioError) {
    char self[MAX_PATH + 1];
    self[GetModuleFileNameA(nullptr, self, MAX_PATH)] = '\0';
    SetStdHandle(STD_OUTPUT_HANDLE, CreateFileA(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  }
#else
  if (ioError) probe_port::FailWrite(3, 101);
#endif
  StartProcess();
  InitialiseState(simulationState);
  WriteHeader();  // opens the channel
  CheckIo();
#if defined(_WIN32)
  if (ioError) SetStdHandle(STD_OUTPUT_HANDLE, original);
#endif
  for (int32_t hour = 0; hour < kRunHours; ++hour) {
    if (hour == 3) Trap(mode);
    RunPass(hour);
    CheckIo();
  }
  EndProcess(0);
}
