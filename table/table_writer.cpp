#include "table/table_writer.h"

#include "output/text_channel.h"
#include "table/row_layout.h"

void WriteHeader() {
  PutPadded(kHeaderLine.text, kHeaderLine.length, 0);
  EndLine();
}

void WriteRow(const TableRow& values) {
  // The row is laid out whole, straight into the channel's line.
  unsigned char* const line = LineSpace();
  if (line == nullptr) {
    // The channel could not open: the row is dropped, and its line end
    // tries again, as it would after the row's bytes.
    EndLine();
    return;
  }
  static_assert(kRowLength + 2 <= kLineSpace);
  LayOutRow(values, reinterpret_cast<char*>(line));
  EndLaidOutLine(kRowLength);
}
