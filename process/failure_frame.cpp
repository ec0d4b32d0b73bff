#include "process/failure_frame.h"

#include <atomic>

#include "numeric/arithmetic_trap.h"
#include "numeric/extended.h"
#include "process/failure_report.h"
#include "process/process_platform.h"
#include "output/text_channel.h"

namespace {

bool objectsAvailable = false;

// How far an ending has come. A fault handler may run in the middle of any
// ending (a fault in the report, or a signal sent by another process), so
// the stage is a lock-free atomic: read and written whole even then, and
// never kept in a register, so that the handler sees the value the
// interrupted code stored. (sig_atomic_t would serve as well, but WASI has
// no <signal.h>.)
enum EndingStage : int {
  kNoEnding = 0,
  kEnding = 1,            // a report or the end sequence is under way
  kLastResortUnderway = 2,  // the last-resort line is being written
};
std::atomic<int> endingStage{kNoEnding};
// The number of the last-resort line under way: the status of the process
// whatever interrupts that line.
std::atomic<int> lastResortUnderway{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");

FailureObject raisedObject;
// Faults get storage of their own: a fault while a raised object is being
// reported must not overwrite the text being written.
FailureObject faultObject;

// The last-resort line, then the end. Its line is always written, with
// address 0 for a failure that has no code address (a signal sent by
// another process): a status other than 0 and 1 always comes with a line.
// Inside a failed ending nothing more may run, not even the final write; a
// failure inside this very path ends the process at once, with the number
// of the line that was being written (a fault signal sent by another
// process would otherwise turn 216's line into status 255).
[[noreturn]] void EndWithLastResort(int32_t number, uint64_t address) {
  const int stage = endingStage;
  if (stage == kLastResortUnderway) process_platform::ExitProcess(lastResortUnderway);
  lastResortUnderway = number;
  endingStage = kLastResortUnderway;
  LastResortLine(number, address);
  if (stage != kNoEnding) process_platform::ExitProcess(number);
  EndProcess(number);
}

// Reports the object when failure objects are available and no ending is
// under way; otherwise the last-resort line with lastResortNumber.
[[noreturn]] void EndWithFailure(const FailureObject& object, int32_t lastResortNumber, uint64_t address) {
  if (endingStage != kNoEnding || !objectsAvailable) EndWithLastResort(lastResortNumber, address);
  endingStage = kEnding;
  // A trapped arithmetic state must not trap again while reporting.
  numeric::ResetArithmetic();
  ReportFailure(object, address);
  EndProcess(1);
}

// Every fault comes here: the platform's (signals, the exception filter)
// and the software arithmetic's traps, each through the handler it was
// given at start-up. Async-signal-safe.
[[noreturn]] void HandleFault(const FaultDetails& details, uint64_t failureAddress) {
  MapPlatformFault(details, faultObject);
  EndWithFailure(faultObject, LastResortNumber(details.fault), failureAddress);
}

// A trap of the software arithmetic: the same failure as the x87's.
[[noreturn]] void OnArithmeticTrap(numeric::ArithmeticTrap trap, uint64_t address) {
  FaultDetails details{};
  switch (trap) {
    case numeric::ArithmeticTrap::InvalidOperation: details.fault = PlatformFault::FloatInvalidOperation; break;
    case numeric::ArithmeticTrap::DivisionByZero: details.fault = PlatformFault::FloatDivideByZero; break;
    case numeric::ArithmeticTrap::Overflow: details.fault = PlatformFault::FloatOverflow; break;
  }
  HandleFault(details, address);
}

}  // namespace

void InstallFailureHandler() {
  process_platform::InstallFaultHandler(HandleFault);
  numeric::SetTrapHandler(OnArithmeticTrap);
}

void MakeFailureObjectsAvailable() { objectsAvailable = true; }


// No debugger filter is consulted first: POSIX has none, and on Windows this
// runs inside the unhandled-exception filter, after the system has already
// made that choice.
void RaiseFailure(const FailureObject& object, uint64_t failureAddress) {
  EndWithFailure(object, kUnreportableObject, failureAddress);
}

void RaiseInOutError(int32_t code, uint64_t failureAddress) {
  if (!objectsAvailable) EndWithLastResort(code & 0xFF, failureAddress);
  MakeInOutError(code, raisedObject);
  RaiseFailure(raisedObject, failureAddress);
}

void EndProcess(int32_t status) {
  // From here on only the last-resort line is possible.
  objectsAvailable = false;
  // The run's own end has written and checked the last block already, and
  // a report has flushed the channel before it: this write-out finds
  // nothing, and a failure of it changes nothing.
  CloseChannel();
  process_platform::RemoveFaultHandler();
  process_platform::ExitProcess(status);
}
