// The process seam: fault handling, module lookup and the end of the process.
// The platforms are process/posix_process_platform.cpp (signals),
// process/windows_process_platform.cpp (the unhandled-exception filter) and
// process/wasi_process_platform.cpp (no faults to catch). Everything here
// that the fault path calls is async-signal-safe.
#pragma once

#include <cstdint>

#include "process/failure_objects.h"

namespace process_platform {

// Where a fault goes: the failure frame's handler. It does not return.
using FaultHandler = void (*)(const FaultDetails& details, uint64_t failureAddress);

// Failure reports go to standard output, never to a dialog: on Windows the
// program is linked as a console program, and POSIX has no dialog.
//
// Routes processor faults (SIGFPE, SIGSEGV, SIGBUS, SIGILL) to the handler
// on an alternate stack, also while a failure is being handled; ignores
// SIGPIPE and SIGXFSZ (a vanished reader or a file-size limit becomes a
// write error, reported with status 1); records the loaded modules and the
// stack's bounds.
void InstallFaultHandler(FaultHandler handler);

// Ignores SIGPIPE and SIGXFSZ alone, for a command's plain output before
// (or without) a run: a vanished reader fails the write, which the command
// reports, instead of ending the process silently.
void IgnoreWriteSignals();
void RemoveFaultHandler();

struct ModuleLookup {
  bool found;
  const char* path;    // full path of the module
  uint64_t base;       // where its image starts
  uint64_t imageBase;  // where the image asks to start (its link-time address):
                       // base itself unless the loader moved it
};

// The module whose image holds the address.
ModuleLookup FindModule(uint64_t address);

// The full path of the program's own executable.
const char* ProgramPath();

[[noreturn]] void ExitProcess(int32_t status);

}  // namespace process_platform
