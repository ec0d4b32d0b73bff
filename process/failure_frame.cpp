#include "process/failure_frame.h"

#include "model/x87.h"
#include "process/failure_report.h"
#include "process/process_platform.h"
#include "report/text_channel.h"

namespace {

bool objectsAvailable = false;
// Set while the outermost handler runs: a fault inside it can only end the
// process through the last-resort line.
volatile bool handling = false;

struct LastResort {
  bool pending;
  int32_t number;
  uint64_t address;
};
LastResort lastResort = {false, 0, 0};

FailureObject failureStorage;

// Reports the failure and ends the process. No debugger filter is consulted
// first: POSIX has none, and on Windows this runs inside the unhandled-
// exception filter, after the system has already made that choice.
[[noreturn]] void ReportAndEnd(const FailureObject& object, uint64_t failureAddress) {
  handling = true;
  // A trapped x87 state must not trap again while reporting.
  x87::Reset();
  x87::LoadControlWord(x87::kRunControlWord);
  ReportFailure(object, failureAddress);
  EndProcess(1);
}

}  // namespace

void StartProcess() {
  process_platform::MarkConsoleProcess();
  process_platform::InstallFaultHandler();
  x87::LoadControlWord(x87::kRunControlWord);
  objectsAvailable = true;
}

bool FailureObjectsAvailable() { return objectsAvailable; }

FailureObject& FailureStorage() { return failureStorage; }

void SetLastResort(int32_t number, uint64_t address) { lastResort = LastResort{true, number, address}; }

void RaiseFailure(const FailureObject& object, uint64_t failureAddress) {
  if (!objectsAvailable || handling) {
    SetLastResort(217, failureAddress);
    EndProcess(217);
  }
  ReportAndEnd(object, failureAddress);
}

void HandleFault(const FaultDetails& details, uint64_t failureAddress) {
  if (!objectsAvailable || handling) {
    // Only the last-resort line is possible here. Without the channel or
    // failure objects (a fault inside the handler itself), write it and go.
    if (handling) {
      LastResortLine(LastResortNumber(details.fault), failureAddress);
      process_platform::ExitProcess(LastResortNumber(details.fault));
    }
    SetLastResort(LastResortNumber(details.fault), failureAddress);
    EndProcess(LastResortNumber(details.fault));
  }
  FailureObject& object = FailureStorage();
  MapPlatformFault(details, object);
  ReportAndEnd(object, failureAddress);
}

void EndProcess(int32_t status) {
  // Step 1: a pending last-resort line; its number is the status even when
  // the line itself is not written (address 0).
  if (lastResort.pending) {
    if (lastResort.address != 0) LastResortLine(lastResort.number, lastResort.address);
    status = lastResort.number;
    lastResort.pending = false;
  }
  // Step 2: from here on only the last-resort line is possible.
  objectsAvailable = false;
  // Step 3: the final write-out; its failure is recorded and never reported.
  CloseChannel();
  // Steps 4 and 5.
  process_platform::RemoveFaultHandler();
  process_platform::ExitProcess(status);
}
