/*
 * Gives each I/O code its text: fixed messages are chosen by the code as stored, so a tagged
 * platform number falls to the default case, where its tag is taken off.
 */
#include "process/io_codes.h"

#include "process/text_format.h"

int32_t IoCodeNumber(int32_t code) {
  // 0x20000005 gives 5; 0x20000000 itself comes back unchanged.
  if (code > kUntranslatedPlatformError) return code - kUntranslatedPlatformError;
  return code;
}

void IoMessage(int32_t code, char* out, int32_t capacity) {
  TextBuilder text(out, capacity);
  switch (code) {
    case 2: text.Append("File not found"); return;
    case 3: text.Append("Invalid filename"); return;
    case 4: text.Append("Too many open files"); return;
    case 5: text.Append("File access denied"); return;
    case 100: text.Append("Read beyond end of file"); return;
    case 101: text.Append("Disk full"); return;
    case 106: text.Append("Invalid numeric input"); return;
    default:
      text.Append("I/O error ");
      text.AppendDecimal(IoCodeNumber(code));
      return;
  }
}
