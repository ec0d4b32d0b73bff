// The process seam under WASI: a WebAssembly program has no signals, no
// processor faults it could catch (a trap ends the instance), no modules
// and no code addresses. The software arithmetic's traps still reach the
// failure frame through their own handler, as on every target; a failure
// report names the program (its first argument, as the runtime gives it)
// as its module, at offset 0.
#include <stdlib.h>
#include <wasi/api.h>

#include "process/process_platform.h"

namespace process_platform {

namespace {

constexpr size_t kPathCapacity = 4096;
char programPath[kPathCapacity] = "sunheat.wasm";

// The first argument, when the runtime gives one that fits.
void ReadProgramPath() {
  __wasi_size_t count = 0;
  __wasi_size_t bytes = 0;
  if (__wasi_args_sizes_get(&count, &bytes) != 0 || count == 0 || bytes > kPathCapacity) return;
  static uint8_t* pointers[64];
  static uint8_t text[kPathCapacity];
  if (count > 64 || __wasi_args_get(pointers, text) != 0) return;
  size_t i = 0;
  for (; pointers[0][i] != 0 && i + 1 < kPathCapacity; ++i) programPath[i] = static_cast<char>(pointers[0][i]);
  programPath[i] = '\0';
}

}  // namespace

void InstallFaultHandler(FaultHandler) { ReadProgramPath(); }

void IgnoreWriteSignals() {}

void RemoveFaultHandler() {}

ModuleLookup FindModule(uint64_t) { return ModuleLookup{false, nullptr, 0, 0}; }

const char* ProgramPath() { return programPath; }

void ExitProcess(int32_t status) { _Exit(status); }

}  // namespace process_platform
