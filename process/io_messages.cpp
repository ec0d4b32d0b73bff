/*
 * Finds an I/O code's message by a linear search of a constant table, with a numbered text when no
 * row matches.
 */
#include "process/io_messages.h"

#include "process/text_builder.h"
#include "output/io_status.h"

namespace {

struct IoMessageRow {
  int32_t code;
  const char* message;
};

constexpr IoMessageRow kIoMessages[] = {
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
};

}  // namespace

void IoMessage(int32_t code, char* out, int32_t capacity) {
  TextBuilder text(out, capacity);
  // Compared with the tag still on: untagged first, platform error 5 would match "File access
  // denied".
  for (const IoMessageRow& row : kIoMessages) {
    if (row.code == code) {
      text.Append(row.message);
      return;
    }
  }
  text.Append("I/O error ");
  text.AppendDecimal(IoCodeNumber(code));
}
