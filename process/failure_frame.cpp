#include "process/failure_frame.h"

#include "numeric/arithmetic_trap.h"
#include "numeric/extended.h"
#include "process/failure_report.h"
#include "process/process_platform.h"
#include "report/text_channel.h"

namespace {

bool objectsAvailable = false;
// Set once an ending has begun: a fault after that (inside the report, say)
// can only end the process through the last-resort line.
volatile bool handling = false;

FailureObject raisedObject;
// Faults get storage of their own: a fault while a raised object is being
// reported must not overwrite the text being written.
FailureObject faultObject;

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
  process_platform::InstallFaultHandler();
  numeric::SetTrapHandler(OnArithmeticTrap);
}

void MakeFailureObjectsAvailable() { objectsAvailable = true; }

bool FailureObjectsAvailable() { return objectsAvailable; }

FailureObject& FailureStorage() { return raisedObject; }

// No debugger filter is consulted first: POSIX has none, and on Windows this
// runs inside the unhandled-exception filter, after the system has already
// made that choice.
void EndWithFailure(const FailureObject* object, int32_t lastResortNumber, uint64_t address) {
  const bool nested = handling;
  handling = true;
  if (object != nullptr && objectsAvailable && !nested) {
    // A trapped arithmetic state must not trap again while reporting.
    numeric::ResetArithmetic();
    ReportFailure(*object, address);
    EndProcess(1);
  }
  if (address != 0) LastResortLine(lastResortNumber, address);
  // Inside a failed ending nothing more may run: not even the final write.
  if (nested) process_platform::ExitProcess(lastResortNumber);
  EndProcess(lastResortNumber);
}

void RaiseFailure(const FailureObject& object, uint64_t failureAddress) {
  EndWithFailure(&object, kUnreportableObject, failureAddress);
}

void HandleFault(const FaultDetails& details, uint64_t failureAddress) {
  MapPlatformFault(details, faultObject);
  EndWithFailure(&faultObject, LastResortNumber(details.fault), failureAddress);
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
