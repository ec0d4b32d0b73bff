// Failure objects: a class name and a message, plus the I/O code of an
// EInOutError. They are plain records built in static storage, so that a
// signal handler can make one without allocating.
//
// The classes: EInOutError for an output error; for processor faults
// EInvalidOp, EZeroDivide, EOverflow, EUnderflow (floating point),
// EDivByZero, ERangeError, EIntOverflow (integer), EAccessViolation,
// EPrivilege, EControlC, EStackOverflow and EExternalException.
#pragma once

#include <cstdint>

struct FailureClass {
  const char* name;
};

namespace failure_class {
extern const FailureClass EInOutError, EInvalidOp, EZeroDivide, EOverflow, EUnderflow, EDivByZero,
    ERangeError, EIntOverflow, EAccessViolation, EPrivilege, EControlC, EStackOverflow,
    EExternalException;
}  // namespace failure_class

inline constexpr int32_t kMessageCapacity = 512;

struct FailureObject {
  const FailureClass* failureClass;
  char message[kMessageCapacity];
  int32_t errorCode;  // EInOutError: the I/O code
};

// An EInOutError for an I/O code, with the message of the I/O table.
void MakeInOutError(int32_t code, FailureObject& object);

// Processor faults in the platform-neutral terms of the fault table; each
// platform maps its own codes (signals, exception codes) onto these.
enum class PlatformFault : uint8_t {
  AccessViolation,
  ArrayBoundsExceeded,
  FloatDenormalOperand,
  FloatDivideByZero,
  FloatInexactResult,
  FloatInvalidOperation,
  FloatOverflow,
  FloatStackCheck,
  FloatUnderflow,
  IntegerDivideByZero,
  IntegerOverflow,
  PrivilegedInstruction,
  StackOverflow,
  ControlCExit,
  Other,
};

// Whether a faulting access read or wrote; Unknown where the platform does
// not say.
enum class AccessKind : uint8_t { Read, Write, Unknown };

struct FaultDetails {
  PlatformFault fault;
  uint32_t otherCode;         // Other: the platform's code, shown in hex
  uint64_t faultAddress;      // AccessViolation: the instruction
  uint64_t accessedAddress;   // AccessViolation: the address read or written
  AccessKind access;          // AccessViolation
  const char* moduleName;     // AccessViolation: file name, or null for none
};

// Class and message for a processor fault.
void MapPlatformFault(const FaultDetails& details, FailureObject& object);

// The exit status of the last-resort report for a fault.
int32_t LastResortNumber(PlatformFault fault);
