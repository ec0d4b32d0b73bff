// The outermost failure handler and the one end sequence of the process.
//
// Between MakeFailureObjectsAvailable and the teardown in EndProcess every
// failure is a failure object: the handler drains the channel, writes the
// two-line report and ends with status 1. Outside that window, and for a
// failure while a report is being written, only the one-line last-resort
// report is possible, and its number is the status. A failure inside the
// last-resort path itself ends the process at once with its number, writing
// nothing more.
#pragma once

#include <cstdint>

#include "process/failure_objects.h"

// Start-up, in this order, before the first line: the fault handlers (the
// platform's and the software arithmetic's), then (once the arithmetic
// environment is loaded) the failure objects.
void InstallFailureHandler();
void MakeFailureObjectsAvailable();

// The last-resort number of a raised object that cannot be reported.
inline constexpr int32_t kUnreportableObject = 217;

// Hands an object to the outermost handler; failureAddress is the code
// address the report names. Before the failure objects exist, or while a
// report is under way, the last-resort line with number 217.
[[noreturn]] void RaiseFailure(const FailureObject& object, uint64_t failureAddress);

// An EInOutError for an I/O code, raised at failureAddress. Before the
// failure objects exist nothing is raised: the last-resort line gives the
// code's low eight bits, which are the status.
[[noreturn]] void RaiseInOutError(int32_t code, uint64_t failureAddress);

// The end sequence of every ending: teardown of the failure objects, the
// channel's final write-out, removal of the handler, exit.
[[noreturn]] void EndProcess(int32_t status);
