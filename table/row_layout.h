// A row's text: its kRowLength characters, six fields and five separators
// (no line end), as the table writes it. Inline, for the table's writer on
// the run's hot path and for the library, which keeps the text itself and
// has no channel.
#pragma once

#include "table/table_writer.h"
#include "text/field_text.h"

inline void LayOutRow(const TableRow& values, char* row) {
  // At a width of 23 every text, an infinity's or a NaN's too, is exactly
  // 23 characters, so no field needs padding. The values are read where
  // the caller put them, not copied.
  constexpr int kStride = kNumberWidth + 1;
  const numeric::Extended* const fields[kRowFields] = {&values.dayNumber,   &values.estimatedTemperature,
                                                       &values.sinElevation, &values.declination,
                                                       &values.sinHourAngle, &values.netRadiation};
  static_assert(kRowFields == kFieldTextsAtOnce);
  FieldTexts(fields, row, kStride);
  for (int i = 1; i < kRowFields; ++i) row[i * kStride - 1] = ';';
}
