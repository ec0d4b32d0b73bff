// Standard output for the fault probe: the real POSIX port, except that one
// chosen write of the channel can be refused with a chosen code, and the
// report's writes can meet a mishap.
#pragma once

#include <cstdint>

namespace probe_port {

void FailWrite(int attemptIndex, int32_t code);

enum class ReportMishap : uint8_t {
  None,
  FaultOnce,                  // an access violation in the first report write
  FaultEveryTime,             // one in every report write
  KillOnce,                   // SIGSEGV sent with kill() in the first one
  TakeTwentyBytesThenRefuse,  // standard output takes 20 bytes, then fails
  TakeTwentyBytesOnce,        // the same for the first report write only
  FaultThenKillAfterWrite,    // an access violation in the first report
                              // write; the second is written, then SIGSEGV
                              // is sent with kill()
  KillAfterWrite,             // the next report write is written, then
                              // SIGSEGV is sent with kill()
};
void InReport(ReportMishap mishap);

// An access violation in the first write to standard error.
void FaultInFirstStandardErrorWrite();

}  // namespace probe_port
