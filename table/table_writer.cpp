#include "table/table_writer.h"

#include <string_view>

#include "text/real_text.h"
#include "text/field_text.h"
#include "output/text_channel.h"

void WriteHeader() {
  for (int i = 0; i < kRowFields; ++i) {
    if (i > 0) PutChar(';');
    const std::string_view name = kColumnNames[i];
    PutPadded(name.data(), static_cast<int32_t>(name.size()), 0);
  }
  EndLine();
}

void WriteRow(const TableRow& values) {
  // At a width of 23 every text, an infinity's or a NaN's too, is exactly
  // 23 characters, so no field needs padding: the row is laid out whole,
  // straight into the channel, which gives the same bytes and the same
  // writes as field by field. The values are read where the caller put
  // them, not copied.
  unsigned char* const line = LineSpace();
  if (line == nullptr) {
    // The channel could not open: the row is dropped, and its line end
    // tries again, as it would after the row's bytes.
    EndLine();
    return;
  }
  char* const row = reinterpret_cast<char*>(line);
  static_assert(kRowLength + 2 <= kLineSpace);
  constexpr int kStride = kNumberWidth + 1;
  const numeric::Extended* const fields[kRowFields] = {&values.dayNumber,   &values.estimatedTemperature,
                                                       &values.sinElevation, &values.declination,
                                                       &values.sinHourAngle, &values.netRadiation};
  static_assert(kRowFields == kFieldTextsAtOnce);
  FieldTexts(fields, row, kStride);
  for (int i = 1; i < kRowFields; ++i) row[i * kStride - 1] = ';';
  EndLaidOutLine(kRowLength);
}
