// The texts of the failure path: I/O messages, the fault table, the report's
// two lines and the last-resort line.
#include <gtest/gtest.h>

#include <string>

#include "process/failure_objects.h"
#include "process/failure_report.h"
#include "process/io_messages.h"
#include "output/io_status.h"

namespace {

// Returns a std::string, so the text is copied out before the local buffer goes away. The copy
// stops at the first zero byte, so IoMessage has to terminate what it writes.
std::string Io(int32_t code) {
  char message[kMessageCapacity];
  IoMessage(code, message, kMessageCapacity);
  return message;
}

TEST(IoMessages, TableRowsAndOtherCodes) {
  struct Row {
    int32_t code;
    const char* message;
  };
  // Codes with a text of their own come first. The others fall back to their number, negative ones
  // included. A code built on kUntranslatedPlatformError has that base taken off before it is
  // shown, so base + 5 reads "I/O error 5" while a plain 5 reads "File access denied".
  const Row rows[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {105, "I/O error 105"},
      {103, "I/O error 103"},
      {1, "I/O error 1"},
      {-7, "I/O error -7"},
      {kUntranslatedPlatformError + 28, "I/O error 28"},
      {kUntranslatedPlatformError + 5, "I/O error 5"},
      // A platform number of 0 (a write that failed without an errno) is
      // still shown as itself.
      {kUntranslatedPlatformError, "I/O error 0"},
  };
  for (const Row& row : rows) EXPECT_EQ(Io(row.code), row.message) << row.code;
}

TEST(IoMessages, CutToTheBuffer) {
  char message[8];
  IoMessage(101, message, sizeof message);
  // "Disk full" has nine characters. Eight bytes hold seven of them and the terminator, so the cut
  // falls inside the second word.
  EXPECT_STREQ(message, "Disk fu");
}

TEST(InOutError, CarriesItsCodeAndMessage) {
  FailureObject object;
  MakeInOutError(101, object);
  EXPECT_STREQ(object.failureClass->name, "EInOutError");
  EXPECT_EQ(object.errorCode, 101);
  EXPECT_STREQ(object.message, "Disk full");
}

TEST(FaultTable, ClassMessageAndLastResortNumber) {
  struct Row {
    PlatformFault fault;
    const char* className;
    const char* message;
    int32_t number;
  };
  // Several faults share a row's answers: the inexact, invalid and stack-check faults all give
  // EInvalidOp and 207, and a denormal operand counts as underflow. The number alone does not
  // identify the class: integer and floating point division by zero both give 200.
  const Row rows[] = {
      {PlatformFault::ArrayBoundsExceeded, "ERangeError", "Range check error", 201},
      {PlatformFault::FloatDenormalOperand, "EUnderflow", "Floating point underflow", 206},
      {PlatformFault::FloatDivideByZero, "EZeroDivide", "Floating point division by zero", 200},
      {PlatformFault::FloatInexactResult, "EInvalidOp", "Invalid floating point operation", 207},
      {PlatformFault::FloatInvalidOperation, "EInvalidOp", "Invalid floating point operation", 207},
      {PlatformFault::FloatOverflow, "EOverflow", "Floating point overflow", 205},
      {PlatformFault::FloatStackCheck, "EInvalidOp", "Invalid floating point operation", 207},
      {PlatformFault::FloatUnderflow, "EUnderflow", "Floating point underflow", 206},
      {PlatformFault::IntegerDivideByZero, "EDivByZero", "Division by zero", 200},
      {PlatformFault::IntegerOverflow, "EIntOverflow", "Integer overflow", 215},
      {PlatformFault::PrivilegedInstruction, "EPrivilege", "Privileged instruction", 218},
      {PlatformFault::StackOverflow, "EStackOverflow", "Stack overflow", 202},
      {PlatformFault::ControlCExit, "EControlC", "Control-C hit", 217},
  };
  for (const Row& row : rows) {
    FaultDetails details{};
    details.fault = row.fault;
    // A new object for each row, so a text left by the row before cannot satisfy the checks.
    FailureObject object;
    MapPlatformFault(details, object);
    EXPECT_STREQ(object.failureClass->name, row.className);
    EXPECT_STREQ(object.message, row.message);
    EXPECT_EQ(LastResortNumber(row.fault), row.number) << row.className;
  }
}

// One object is mapped again and again here, so each call must replace the whole message. The
// longer text with a module name comes first, and any remains of it would show in the shorter
// ones.
TEST(FaultTable, AccessViolationAndOtherMessages) {
  FaultDetails details{};
  details.fault = PlatformFault::AccessViolation;
  details.faultAddress = 0x401A2B;
  details.accessedAddress = 0x10;
  details.access = AccessKind::Write;
  details.moduleName = "sunheat";
  FailureObject object;
  MapPlatformFault(details, object);
  EXPECT_STREQ(object.failureClass->name, "EAccessViolation");
  EXPECT_STREQ(object.message, "Access violation at address 00401A2B in module 'sunheat'. Write of address 00000010");
  // Without a module name the whole "in module '...'" part is left out, quotes included.
  details.moduleName = nullptr;
  details.access = AccessKind::Read;
  details.faultAddress = 0x7FFF12345678;  // 64-bit addresses keep every digit
  MapPlatformFault(details, object);
  EXPECT_STREQ(object.message, "Access violation at address 7FFF12345678. Read of address 00000010");
  // A processor whose signal frame does not tell reads from writes.
  details.access = AccessKind::Unknown;
  MapPlatformFault(details, object);
  EXPECT_STREQ(object.message, "Access violation at address 7FFF12345678. Read or write of address 00000010");
  EXPECT_EQ(LastResortNumber(PlatformFault::AccessViolation), 216);

  // Clears the addresses and the access kind of the earlier cases; the external exception's text
  // is built from otherCode alone.
  details = FaultDetails{};
  details.fault = PlatformFault::Other;
  details.otherCode = 0xC0000FAB;
  MapPlatformFault(details, object);
  EXPECT_STREQ(object.failureClass->name, "EExternalException");
  EXPECT_STREQ(object.message, "External exception C0000FAB");
  EXPECT_EQ(LastResortNumber(PlatformFault::Other), 255);
}

std::string Report(const char* className, const char* message, uint64_t offset = 0x1A2B) {
  char text[kFailureTextCapacity];
  const int32_t length = FailureText(className, "sunheat", offset, message, text);
  // The returned length must leave out the terminator and agree with where the text really ends.
  EXPECT_EQ(static_cast<size_t>(length), std::string(text).size());
  return std::string(text, static_cast<size_t>(length));
}

TEST(FailureText, TwoLinesWithAFinalPeriodOnlyWhereMissing) {
  EXPECT_EQ(Report("EInOutError", "Disk full"), "Exception EInOutError in module sunheat at 00001A2B.\nDisk full.");
  EXPECT_EQ(Report("EZeroDivide", "Floating point division by zero", 0),
            "Exception EZeroDivide in module sunheat at 00000000.\nFloating point division by zero.");
  EXPECT_EQ(Report("Exception", "Already ends."), "Exception Exception in module sunheat at 00001A2B.\nAlready ends.");
  // An empty message gets no period: the text ends with the line break after the address.
  EXPECT_EQ(Report("Exception", ""), "Exception Exception in module sunheat at 00001A2B.\n");
  // A message that is only a period counts as already ended, and this offset fills all eight
  // digits without padding.
  EXPECT_EQ(Report("Exception", ".", 0xFFFFFFFF), "Exception Exception in module sunheat at FFFFFFFF.\n.");
}

TEST(FailureText, CutAtTheBufferSize) {
  const std::string longMessage(2000, 'm');
  const std::string text = Report("EInOutError", longMessage.c_str());
  // The head takes 53 characters, which leaves 970 for the message. The cut also loses the final
  // period that a shorter message would have been given.
  EXPECT_EQ(text.size(), 1023u);
  const std::string head = "Exception EInOutError in module sunheat at 00001A2B.\n";
  EXPECT_EQ(text, head + std::string(1023 - head.size(), 'm'));
}

TEST(ModuleFileName, PartAfterTheLastSeparator) {
  // One byte beyond the longest name, for the terminator.
  char name[kModuleNameMax + 1];
  ModuleFileName("/usr/local/bin/sunheat", name);
  EXPECT_STREQ(name, "sunheat");
  // A backslash separates as well as a slash, whichever platform the test runs on.
  ModuleFileName("C:\\tools\\sunheat.exe", name);
  EXPECT_STREQ(name, "sunheat.exe");
  ModuleFileName("plain", name);
  EXPECT_STREQ(name, "plain");
  const std::string longName(400, 'n');
  ModuleFileName(("/x/" + longName).c_str(), name);
  // A name of 400 characters is cut to 260 rather than refused or written past the buffer.
  EXPECT_EQ(std::string(name), std::string(260, 'n'));
}

TEST(LastResortText, NumberEndsAtCharacter17AndAddressHasEightDigits) {
  struct Case {
    int32_t number;
    uint64_t address;
    const char* text;
  };
  // "Runtime error " takes 14 characters and the number is right-justified in the next three, so 1
  // gets two blanks before it and 207 none. With " at " and eight digits that makes 29 every time.
  const Case cases[] = {
      {1, 0x1234, "Runtime error   1 at 00001234"},
      {42, 0xABCDEF, "Runtime error  42 at 00ABCDEF"},
      {207, 0x12345678, "Runtime error 207 at 12345678"},
      {217, 0, "Runtime error 217 at 00000000"},
  };
  for (const Case& c : cases) {
    char text[kLastResortCapacity];
    const int32_t length = LastResortText(c.number, c.address, text);
    // Built from the returned length, so this check does not depend on a terminator after the
    // text.
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.text);
    EXPECT_EQ(length, 29);
  }
}

}  // namespace
