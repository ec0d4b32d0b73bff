// The outermost failure handler and the one end sequence of the process.
//
// Between MakeFailureObjectsAvailable and the teardown in EndProcess every
// failure is a failure object: the handler drains the channel, writes the
// two-line report to standard output and ends with status 1. Outside that
// window, and for a failure while a report is being written, only the
// one-line last-resort report is possible, and its number is the status.
#pragma once

#include <cstdint>

#include "process/failure_objects.h"

// Start-up, in this order, before the first line: the fault handler, then
// (once the arithmetic environment is loaded) the failure objects.
void InstallFailureHandler();
void MakeFailureObjectsAvailable();

bool FailureObjectsAvailable();

// The last-resort number of a raised object that cannot be reported.
inline constexpr int32_t kUnreportableObject = 217;

// Every failure ends here. With object non-null, failure objects available
// and no report under way, the object is reported and the status is 1;
// otherwise the last-resort line gives lastResortNumber and address (no line
// for address 0), and that number is the status. Async-signal-safe.
[[noreturn]] void EndWithFailure(const FailureObject* object, int32_t lastResortNumber,
                                 uint64_t address);

// One static object for the failure being raised; no allocation.
FailureObject& FailureStorage();

// Hands an object to the outermost handler; failureAddress is the code
// address the report names.
[[noreturn]] void RaiseFailure(const FailureObject& object, uint64_t failureAddress);

// Entry from the platform's fault handler. Async-signal-safe.
[[noreturn]] void HandleFault(const FaultDetails& details, uint64_t failureAddress);

// The end sequence of every ending: teardown of the failure objects, the
// channel's final write-out, removal of the handler, exit.
[[noreturn]] void EndProcess(int32_t status);
