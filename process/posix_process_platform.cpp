// Processor faults, module lookup and process end on Linux.
//
// The fault handler runs on its own stack (so a stack overflow can still be
// reported) and does only async-signal-safe work: the module table and the
// stack's bounds are taken at start-up (dl_iterate_phdr,
// pthread_getattr_np), because dladdr takes the loader's lock and may not be
// called from a handler.
//
// Signals that another process sends with kill() are not processor faults:
// they become EExternalException with the signal's number and no code
// address. Interrupt, termination and hang-up keep their default action.
#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>

#include "process/failure_report.h"
#include "process/process_platform.h"

namespace process_platform {

namespace {

FaultHandler faultHandler = nullptr;

constexpr int kPathCapacity = 4096;
constexpr int kMaxModules = 64;

struct Module {
  uint64_t start;  // first byte of the lowest loaded segment (page aligned)
  uint64_t end;    // one past the last byte of the highest
  uint64_t imageStart;  // start as the image was linked (0 for position-independent code)
  char path[kPathCapacity];
};

Module modules[kMaxModules];
int moduleCount = 0;
char programPath[kPathCapacity] = "sunheat";

// An alternate stack for the fault handler; static so that nothing is
// allocated, and large enough for the report's fixed buffers.
alignas(16) unsigned char alternateStack[64 * 1024];

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// A vanished reader (SIGPIPE) and a file-size limit (SIGXFSZ) become write
// errors, EPIPE and EFBIG, reported after the line with status 1.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// The lowest address the main thread's stack may grow to, and the gap the
// kernel keeps free below it (stack_guard_gap, 256 pages by default): a
// fault there is the stack running out.
uint64_t stackLimit = 0;
constexpr uint64_t kStackGuardGap = 256 * 4096;
constexpr uint64_t kPageSize = 4096;

void FindStackLimit() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0) stackLimit = reinterpret_cast<uint64_t>(low);
  pthread_attr_destroy(&attributes);
}

bool IsStackOverflow(uint64_t accessed) {
  return stackLimit != 0 && accessed + kStackGuardGap >= stackLimit && accessed < stackLimit + kPageSize;
}

// At most kPathCapacity - 1 bytes, always ended: a plain loop, which needs
// no library call and no bounds-checked variant of one.
void CopyPath(char* to, const char* from) {
  int i = 0;
  for (; i < kPathCapacity - 1 && from[i] != '\0'; ++i) to[i] = from[i];
  to[i] = '\0';
}

int CollectModule(struct dl_phdr_info* info, size_t, void*) {
  if (moduleCount == kMaxModules) return 1;
  uint64_t low = UINT64_MAX;
  uint64_t high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const uint64_t start = info->dlpi_addr + header.p_vaddr;
    if (start < low) low = start;
    if (start + header.p_memsz > high) high = start + header.p_memsz;
  }
  if (low == UINT64_MAX) return 0;
  Module& module = modules[moduleCount++];
  module.start = low & ~uint64_t{4095};
  module.end = high;
  // A position-independent image is linked at 0 and moved by dlpi_addr.
  module.imageStart = module.start - info->dlpi_addr;
  // The program itself comes with an empty name.
  CopyPath(module.path, (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') ? info->dlpi_name
                                                                                   : programPath);
  return 0;
}

PlatformFault FloatingPointFault(int code) {
  switch (code) {
    case FPE_FLTDIV: return PlatformFault::FloatDivideByZero;
    case FPE_FLTOVF: return PlatformFault::FloatOverflow;
    case FPE_FLTINV: return PlatformFault::FloatInvalidOperation;
    case FPE_FLTUND: return PlatformFault::FloatUnderflow;
    case FPE_FLTRES: return PlatformFault::FloatInexactResult;
    case FPE_FLTSUB: return PlatformFault::ArrayBoundsExceeded;
    case FPE_INTDIV: return PlatformFault::IntegerDivideByZero;
    case FPE_INTOVF: return PlatformFault::IntegerOverflow;
    default: return PlatformFault::Other;
  }
}

// Where the fault happened, and whether it was a write: from the saved
// registers, which differ by processor. A processor not named here, or a
// build configured with SUNHEAT_FAULT_ADDRESS_FALLBACK, reports address 0
// and an access of unknown kind: the report is still made, with less in it.
#if defined(SUNHEAT_FAULT_ADDRESS_FALLBACK)
uint64_t InstructionPointer(const ucontext_t*) { return 0; }
AccessKind AccessOf(const ucontext_t*) { return AccessKind::Unknown; }
#elif defined(__x86_64__) || defined(__i386__)
uint64_t InstructionPointer(const ucontext_t* context) {
#if defined(__x86_64__)
  return static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
#else
  return static_cast<uint32_t>(context->uc_mcontext.gregs[REG_EIP]);
#endif
}

// Bit 1 of the page-fault error code: the access was a write.
AccessKind AccessOf(const ucontext_t* context) {
  return (context->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? AccessKind::Write : AccessKind::Read;
}
#elif defined(__aarch64__)
uint64_t InstructionPointer(const ucontext_t* context) { return context->uc_mcontext.pc; }

// The kernel saves the exception syndrome in a record of the signal frame's
// reserved area (ESR_MAGIC, arch/arm64/include/uapi/asm/sigcontext.h); bit 6
// of a data abort's syndrome (WnR) says the access was a write.
AccessKind AccessOf(const ucontext_t* context) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(context->uc_mcontext.__reserved);
  size_t offset = 0;
  while (offset + sizeof(_aarch64_ctx) <= sizeof context->uc_mcontext.__reserved) {
    _aarch64_ctx header;
    std::memcpy(&header, bytes + offset, sizeof header);
    if (header.magic == 0 || header.size == 0) break;
    if (header.magic == ESR_MAGIC) {
      esr_context record;
      std::memcpy(&record, bytes + offset, sizeof record);
      return (record.esr & (uint64_t{1} << 6)) != 0 ? AccessKind::Write : AccessKind::Read;
    }
    offset += header.size;
  }
  return AccessKind::Unknown;
}
#else
// The program counter where glibc's ucontext names it; the access kind is
// not read (each of these keeps it in its own fault-status register).
uint64_t InstructionPointer(const ucontext_t* context) {
#if defined(__arm__)
  return static_cast<uint32_t>(context->uc_mcontext.arm_pc);
#elif defined(__riscv)
  return static_cast<uint64_t>(context->uc_mcontext.__gregs[REG_PC]);
#elif defined(__s390x__)
  return static_cast<uint64_t>(context->uc_mcontext.psw.addr);
#elif defined(__powerpc64__)
  return static_cast<uint64_t>(context->uc_mcontext.gp_regs[32]);  // PT_NIP, asm/ptrace.h
#else
  (void)context;
  return 0;
#endif
}
AccessKind AccessOf(const ucontext_t*) { return AccessKind::Unknown; }
#endif

char faultModuleName[kModuleNameMax + 1];

void OnFault(int signal, siginfo_t* info, void* rawContext) {
  const auto* context = static_cast<const ucontext_t*>(rawContext);
  const uint64_t instruction = InstructionPointer(context);
  FaultDetails details{};
  details.otherCode = static_cast<uint32_t>(signal);
  uint64_t failureAddress = instruction;
  // kill(), sigqueue() and tgkill() give a code of 0 or less; their si_addr
  // is the sender's process id, not an address.
  if (info->si_code <= 0) {
    details.fault = PlatformFault::Other;
    faultHandler(details, 0);
    return;  // not reached: the handler ends the process
  }
  switch (signal) {
    case SIGFPE:
      details.fault = FloatingPointFault(info->si_code);
      // The kernel's address of the trapping instruction.
      failureAddress = reinterpret_cast<uint64_t>(info->si_addr);
      break;
    case SIGSEGV:
    case SIGBUS: {
      if (IsStackOverflow(reinterpret_cast<uint64_t>(info->si_addr))) {
        details.fault = PlatformFault::StackOverflow;
        break;
      }
      details.fault = PlatformFault::AccessViolation;
      details.faultAddress = instruction;
      details.accessedAddress = reinterpret_cast<uint64_t>(info->si_addr);
      details.access = AccessOf(context);
      const ModuleLookup module = FindModule(instruction);
      if (module.found) {
        ModuleFileName(module.path, faultModuleName);
        details.moduleName = faultModuleName;
      }
      break;
    }
    case SIGILL:
      details.fault = info->si_code == ILL_PRVOPC ? PlatformFault::PrivilegedInstruction : PlatformFault::Other;
      break;
    default:
      details.fault = PlatformFault::Other;
      break;
  }
  faultHandler(details, failureAddress);
}

}  // namespace

void InstallFaultHandler(FaultHandler handler) {
  faultHandler = handler;
  const ssize_t length = readlink("/proc/self/exe", programPath, kPathCapacity - 1);
  if (length > 0) programPath[length] = '\0';
  moduleCount = 0;
  dl_iterate_phdr(CollectModule, nullptr);
  FindStackLimit();

  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action{};
  action.sa_sigaction = OnFault;
  // SA_NODEFER: a fault inside the handler (while reporting) must reach the
  // handler again, which then ends with the last-resort line; a blocked
  // synchronous fault would kill the process instead.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) sigaction(signal, &action, nullptr);

  IgnoreWriteSignals();
}

void IgnoreWriteSignals() {
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal : kIgnoredSignals) sigaction(signal, &ignore, nullptr);
}

void RemoveFaultHandler() {
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal : kFaultSignals) sigaction(signal, &fallback, nullptr);
}

ModuleLookup FindModule(uint64_t address) {
  for (int i = 0; i < moduleCount; ++i) {
    if (address >= modules[i].start && address < modules[i].end) {
      return ModuleLookup{true, modules[i].path, modules[i].start, modules[i].imageStart};
    }
  }
  return ModuleLookup{false, nullptr, 0, 0};
}

const char* ProgramPath() { return programPath; }

void ExitProcess(int32_t status) { _exit(status); }

}  // namespace process_platform
