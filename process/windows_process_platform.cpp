// Processor faults, module lookup and process end on Windows.
//
// Faults arrive through the unhandled-exception filter, which Windows calls
// when no frame has handled a structured exception; the filter maps the
// exception code with the fault table and never returns.
#include <windows.h>

#include "process/failure_report.h"
#include "process/process_platform.h"

namespace process_platform {

namespace {

FaultHandler faultHandler = nullptr;

char programPath[MAX_PATH + 1] = "sunheat.exe";
char modulePath[MAX_PATH + 1];
char faultModuleName[kModuleNameMax + 1];

PlatformFault FaultFor(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return PlatformFault::AccessViolation;
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return PlatformFault::ArrayBoundsExceeded;
    case EXCEPTION_FLT_DENORMAL_OPERAND: return PlatformFault::FloatDenormalOperand;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return PlatformFault::FloatDivideByZero;
    case EXCEPTION_FLT_INEXACT_RESULT: return PlatformFault::FloatInexactResult;
    case EXCEPTION_FLT_INVALID_OPERATION: return PlatformFault::FloatInvalidOperation;
    case EXCEPTION_FLT_OVERFLOW: return PlatformFault::FloatOverflow;
    case EXCEPTION_FLT_STACK_CHECK: return PlatformFault::FloatStackCheck;
    case EXCEPTION_FLT_UNDERFLOW: return PlatformFault::FloatUnderflow;
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return PlatformFault::IntegerDivideByZero;
    case EXCEPTION_INT_OVERFLOW: return PlatformFault::IntegerOverflow;
    case EXCEPTION_PRIV_INSTRUCTION: return PlatformFault::PrivilegedInstruction;
    case EXCEPTION_STACK_OVERFLOW: return PlatformFault::StackOverflow;
    case STATUS_CONTROL_C_EXIT: return PlatformFault::ControlCExit;
    default: return PlatformFault::Other;
  }
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  const auto faultAddress = reinterpret_cast<uint64_t>(record->ExceptionAddress);
  FaultDetails details{};
  details.fault = FaultFor(record->ExceptionCode);
  details.otherCode = record->ExceptionCode;
  if (details.fault == PlatformFault::AccessViolation && record->NumberParameters >= 2) {
    // Parameter 0: 0 read, 1 write, 8 execute; parameter 1: the address.
    details.access = record->ExceptionInformation[0] != 0 ? AccessKind::Write : AccessKind::Read;
    details.accessedAddress = static_cast<uint64_t>(record->ExceptionInformation[1]);
    details.faultAddress = faultAddress;
    const ModuleLookup module = FindModule(faultAddress);
    if (module.found) {
      ModuleFileName(module.path, faultModuleName);
      details.moduleName = faultModuleName;
    }
  }
  faultHandler(details, faultAddress);
  return EXCEPTION_EXECUTE_HANDLER;  // not reached: the handler ends the process
}

}  // namespace

void InstallFaultHandler(FaultHandler handler) {
  faultHandler = handler;
  const DWORD length = GetModuleFileNameA(nullptr, programPath, MAX_PATH);
  programPath[length] = '\0';
  SetUnhandledExceptionFilter(OnUnhandledException);
}

// A write to a vanished reader fails with an error on Windows: no signal.
void IgnoreWriteSignals() {}

void RemoveFaultHandler() { SetUnhandledExceptionFilter(nullptr); }

ModuleLookup FindModule(uint64_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (address == 0 ||
      VirtualQuery(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), &region, sizeof region) == 0 ||
      region.State != MEM_COMMIT) {
    return ModuleLookup{false, nullptr, 0, 0};
  }
  const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), modulePath, MAX_PATH);
  if (length == 0) return ModuleLookup{false, nullptr, 0, 0};
  modulePath[length] = '\0';
  // The image's preferred base, from its own mapped headers: where the
  // loader put it when address space layout randomisation did not move it.
  const auto* image = static_cast<const unsigned char*>(region.AllocationBase);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return ModuleLookup{true, modulePath, reinterpret_cast<uint64_t>(region.AllocationBase),
                      static_cast<uint64_t>(nt->OptionalHeader.ImageBase)};
}

const char* ProgramPath() { return programPath; }

void ExitProcess(int32_t status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace process_platform
