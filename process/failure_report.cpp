#include "process/failure_report.h"

#include "process/process_platform.h"
#include "process/text_builder.h"
#include "output/output_port.h"
#include "output/text_channel.h"

namespace {

// Where the report goes is decided once. Standard output first, so that the
// report follows the table; once standard output refuses any of it (a full
// disk, a vanished reader), everything goes to standard error, whole, from
// its first byte: standard output then holds the table's prefix and at most
// the piece of the report it accepted before failing, and standard error
// the complete report.
bool reportToStandardError = false;

// One text, CR LF included, in one write where it goes.
void WriteReportText(const char* text, int32_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (!reportToStandardError && output_port::WriteReport(bytes, length)) return;
  reportToStandardError = true;
  output_port::WriteStandardError(bytes, length);
}

// The text with CR LF after it, into line; returns the length.
template <int32_t kCapacity>
int32_t WithLineEnd(const char (&text)[kCapacity], int32_t length, char (&line)[kCapacity + 2]) {
  for (int32_t i = 0; i < length; ++i) line[i] = text[i];
  line[length] = static_cast<char>(kCrLf[0]);
  line[length + 1] = static_cast<char>(kCrLf[1]);
  return length + 2;
}

// Images are laid out from their first page; an address outside every
// module is shown relative to the program's usual first code page.
constexpr uint64_t kFirstCodePage = 4096;

}  // namespace

void SendReportsToStandardError() { reportToStandardError = true; }

void ModuleFileName(const char* path, char (&out)[kModuleNameMax + 1]) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') name = p + 1;
  }
  TextBuilder text(out, kModuleNameMax + 1);
  text.Append(name);
}

int32_t FailureText(const char* className, const char* fileName, uint64_t offset,
                    const char* message, char (&text)[kFailureTextCapacity]) {
  TextBuilder out(text, kFailureTextCapacity);
  out.Append("Exception ");
  out.Append(className);
  out.Append(" in module ");
  out.Append(fileName);
  out.Append(" at ");
  out.AppendHex(offset, 8);
  out.Append(".\n");
  out.Append(message);
  const int32_t messageLength = TextLength(message);
  if (messageLength > 0 && message[messageLength - 1] != '.') out.Append(".");
  return out.length;
}

void ReportFailure(const FailureObject& object, uint64_t failureAddress) {
  // The module and the offset within it.
  const process_platform::ModuleLookup module = process_platform::FindModule(failureAddress);
  const char* path = module.found ? module.path : process_platform::ProgramPath();
  uint64_t offset = 0;
  if (module.found) {
    offset = failureAddress - module.base;
  } else if (failureAddress != 0) {
    offset = failureAddress - kFirstCodePage;
  }
  // The module's file name.
  char fileName[kModuleNameMax + 1];
  ModuleFileName(path, fileName);
  // The two lines.
  char text[kFailureTextCapacity];
  const int32_t length = FailureText(object.failureClass->name, fileName, offset, object.message, text);
  char line[kFailureTextCapacity + 2];
  const int32_t lineLength = WithLineEnd(text, length, line);
  // Table bytes still buffered first, then the report; results ignored.
  FlushChannel();
  WriteReportText(line, lineLength);
}

int32_t LastResortText(int32_t number, uint64_t address, char (&text)[kLastResortCapacity]) {
  // "Runtime error" then the number ending at character 17 (three places,
  // right-aligned), " at " and the address in at least eight hex digits.
  TextBuilder out(text, kLastResortCapacity);
  out.Append("Runtime error ");
  char digits[12];
  TextBuilder numberText(digits, sizeof digits);
  numberText.AppendDecimal(number);
  for (int32_t pad = 3 - numberText.length; pad > 0; --pad) out.Append(" ");
  out.Append(digits);
  out.Append(" at ");
  out.AppendHex(address, 8);
  return out.length;
}

void LastResortLine(int32_t number, uint64_t address) {
  // The address as the image itself has it, at the base it was linked
  // for: the same on every run, where the loader places a position-
  // independent program at a random base; unchanged where nothing moved
  // it, and for an address in no module.
  const process_platform::ModuleLookup module = process_platform::FindModule(address);
  if (module.found) address = address - module.base + module.imageBase;
  char text[kLastResortCapacity];
  char line[kLastResortCapacity + 2];
  const int32_t lineLength = WithLineEnd(text, LastResortText(number, address, text), line);
  DrainIgnoringFailure();
  WriteReportText(line, lineLength);
}
