// The outermost failure handler and the one end sequence of the process.
//
// Between StartProcess and the teardown step of EndProcess every failure is
// a failure object: the handler drains the channel, writes the two-line
// report to standard output and ends with status 1. Outside that window only
// the one-line last-resort report is possible, and its number is the status.
#pragma once

#include <cstdint>

#include "process/failure_objects.h"

// Start-up: console mark, fault handler, the run's x87 control word, failure
// objects available.
void StartProcess();

bool FailureObjectsAvailable();

// One static object for the failure being raised; no allocation.
FailureObject& FailureStorage();

// Hands an object to the outermost handler; failureAddress is the code
// address the report names. Does not return.
[[noreturn]] void RaiseFailure(const FailureObject& object, uint64_t failureAddress);

// Entry from the platform's fault handler. Async-signal-safe.
[[noreturn]] void HandleFault(const FaultDetails& details, uint64_t failureAddress);

// Sets the last-resort report that EndProcess writes first; its number
// becomes the exit status.
void SetLastResort(int32_t number, uint64_t address);

// The end sequence of every ending: pending last-resort line, teardown of
// the failure objects, final write-out of the channel, removal of the
// handler, exit.
[[noreturn]] void EndProcess(int32_t status);
