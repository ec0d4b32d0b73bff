#include "table/table_writer.h"

#include <string_view>

#include "output/text_channel.h"
#include "table/row_layout.h"

void WriteHeader() {
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) PutChar(';');
    const std::string_view name = kColumnNames[i];
    PutPadded(name.data(), static_cast<int32_t>(name.size()), 0);
  }
  EndLine();
}

void WriteRow(const TableRow& values) {
  // The row is laid out whole, straight into the channel, which gives the
  // same bytes and the same writes as field by field.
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
