/*
 * Turns an I/O code or a platform fault into a failure object: a class, an error code and a
 * finished message, written into storage the caller owns. I/O codes take their message from
 * IoMessage; faults are looked up in one table, which gives the class, the fixed text and the
 * number for the last-resort line. HandleFault fills the object and asks for that number on every
 * fault, before it is known which of the two will be used. This code therefore also runs inside a
 * signal handler and has to stay async-signal-safe.
 */
#include "process/failure_objects.h"

#include "process/io_messages.h"
#include "process/text_builder.h"

namespace failure_class {
// Failure objects point at these constants and hold no copy, so they must live as long as the
// process.
const FailureClass EInOutError = {"EInOutError"};
const FailureClass EInvalidOp = {"EInvalidOp"};
const FailureClass EZeroDivide = {"EZeroDivide"};
const FailureClass EOverflow = {"EOverflow"};
const FailureClass EUnderflow = {"EUnderflow"};
const FailureClass EDivByZero = {"EDivByZero"};
const FailureClass ERangeError = {"ERangeError"};
const FailureClass EIntOverflow = {"EIntOverflow"};
const FailureClass EAccessViolation = {"EAccessViolation"};
const FailureClass EPrivilege = {"EPrivilege"};
const FailureClass EControlC = {"EControlC"};
const FailureClass EStackOverflow = {"EStackOverflow"};
const FailureClass EExternalException = {"EExternalException"};
}  // namespace failure_class

void MakeInOutError(int32_t code, FailureObject& object) {
  object.failureClass = &failure_class::EInOutError;
  // The code is kept whole here; only the last-resort path in RaiseInOutError cuts it to its low
  // eight bits.
  object.errorCode = code;
  IoMessage(code, object.message, kMessageCapacity);
}

namespace {

struct FaultRow {
  PlatformFault fault;
  const FailureClass* failureClass;
  // Null where the text depends on the fault's details; MapPlatformFault must then build it and
  // never append this pointer.
  const char* message;
  // Also the exit status when the last-resort line ends the process. Numbers are not unique: both
  // divisions by zero give 200, though their classes differ.
  int32_t lastResortNumber;
};

// The fault table; AccessViolation's message and Other's are built below.
const FaultRow kFaultTable[] = {
    {PlatformFault::AccessViolation, &failure_class::EAccessViolation, nullptr, 216},
    {PlatformFault::ArrayBoundsExceeded, &failure_class::ERangeError, "Range check error", 201},
    {PlatformFault::FloatDenormalOperand, &failure_class::EUnderflow, "Floating point underflow", 206},
    {PlatformFault::FloatDivideByZero, &failure_class::EZeroDivide, "Floating point division by zero", 200},
    {PlatformFault::FloatInexactResult, &failure_class::EInvalidOp, "Invalid floating point operation", 207},
    {PlatformFault::FloatInvalidOperation, &failure_class::EInvalidOp, "Invalid floating point operation", 207},
    {PlatformFault::FloatOverflow, &failure_class::EOverflow, "Floating point overflow", 205},
    {PlatformFault::FloatStackCheck, &failure_class::EInvalidOp, "Invalid floating point operation", 207},
    {PlatformFault::FloatUnderflow, &failure_class::EUnderflow, "Floating point underflow", 206},
    {PlatformFault::IntegerDivideByZero, &failure_class::EDivByZero, "Division by zero", 200},
    {PlatformFault::IntegerOverflow, &failure_class::EIntOverflow, "Integer overflow", 215},
    {PlatformFault::PrivilegedInstruction, &failure_class::EPrivilege, "Privileged instruction", 218},
    {PlatformFault::StackOverflow, &failure_class::EStackOverflow, "Stack overflow", 202},
    {PlatformFault::ControlCExit, &failure_class::EControlC, "Control-C hit", 217},
    {PlatformFault::Other, &failure_class::EExternalException, nullptr, 255},
};

const FaultRow& RowFor(PlatformFault fault) {
  for (const FaultRow& row : kFaultTable) {
    if (row.fault == fault) return row;
  }
  // A fault without a row is treated as the last one, so Other must stay at the end of the table.
  return kFaultTable[sizeof kFaultTable / sizeof kFaultTable[0] - 1];
}

// At least eight digits; a 64-bit address keeps all of its digits.
constexpr int32_t kAddressDigits = 8;

}  // namespace

void MapPlatformFault(const FaultDetails& details, FailureObject& object) {
  const FaultRow& row = RowFor(details.fault);
  object.failureClass = row.failureClass;
  // Only I/O failures carry a code; the storage is the caller's, so the field is set explicitly.
  object.errorCode = 0;
  TextBuilder text(object.message, kMessageCapacity);
  if (details.fault == PlatformFault::AccessViolation) {
    text.Append("Access violation at address ");
    text.AppendHex(details.faultAddress, kAddressDigits);
    // Without a module name the phrase is left out and the sentence still closes with the full
    // stop below.
    if (details.moduleName != nullptr) {
      text.Append(" in module '");
      text.Append(details.moduleName);
      text.Append("'");
    }
    text.Append(". ");
    switch (details.access) {
      case AccessKind::Read: text.Append("Read"); break;
      case AccessKind::Write: text.Append("Write"); break;
      case AccessKind::Unknown: text.Append("Read or write"); break;
    }
    text.Append(" of address ");
    text.AppendHex(details.accessedAddress, kAddressDigits);
  } else if (details.fault == PlatformFault::Other) {
    text.Append("External exception ");
    // A minimum of one digit: a code of 5 is not padded to eight as addresses are.
    text.AppendHex(details.otherCode, 1);
  } else {
    text.Append(row.message);
  }
}

int32_t LastResortNumber(PlatformFault fault) { return RowFor(fault).lastResortNumber; }
