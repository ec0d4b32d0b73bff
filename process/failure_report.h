// The texts of the failure path.
//
// FailureText: "Exception <class> in module <file> at <offset>.\n<message><.>"
// where the offset has at least eight uppercase hex digits, "\n" is one LF
// byte, and the final "." is added only to a non-empty message that does not
// already end with one. Built in 1,024 bytes including the terminating zero;
// longer text is cut. The report then adds CR LF.
// Example: "Exception EInOutError in module sunheat at 00001A2B.\nDisk full."
//
// LastResortText: "Runtime error NNN at XXXXXXXX": the number right-aligned in
// characters 15..17, the absolute address in at least eight hex digits.
#pragma once

#include <cstdint>

#include "process/failure_objects.h"

inline constexpr int32_t kFailureTextCapacity = 1024;
inline constexpr int32_t kModuleNameMax = 260;

// The part of a path after its last "/" (and "\" or ":", for paths of the
// Windows kind), at most kModuleNameMax characters, into out.
void ModuleFileName(const char* path, char (&out)[kModuleNameMax + 1]);

int32_t FailureText(const char* className, const char* fileName, uint64_t offset,
                    const char* message, char (&text)[kFailureTextCapacity]);

// Finds the module and offset of the address, flushes the channel, writes
// the text and CR LF to standard output in one write. When standard output
// refuses any of it, the whole text goes to standard error instead, and so
// does every later report text (a failure there is ignored).
void ReportFailure(const FailureObject& object, uint64_t failureAddress);

// Every later report text to standard error from its first byte: for a
// command whose standard output is a study's table, where a report would
// be read as a line of it.
void SendReportsToStandardError();

inline constexpr int32_t kLastResortCapacity = 48;
int32_t LastResortText(int32_t number, uint64_t address, char (&text)[kLastResortCapacity]);

// Drains the channel (ignoring a failure), then writes the line and CR LF
// as ReportFailure writes its text: to standard output, or to standard
// error once standard output has refused a report text.
void LastResortLine(int32_t number, uint64_t address);
