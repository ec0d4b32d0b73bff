/*
 * Writes the table's header and rows with the filter's five values appended, each preceded by its
 * own separator.
 */
#include "table/filter_columns.h"

#include <cstring>

#include "output/text_channel.h"
#include "table/row_layout.h"
#include "text/real_text.h"

void WriteHeaderWithFilter() {
  PutBytes(kHeaderLine.text, kHeaderLine.length);
  for (const FilterColumnFacts& facts : kFilterColumnFacts) {
    PutChar(';');
    PutBytes(facts.column, static_cast<int32_t>(std::strlen(facts.column)));
  }
  EndLine();
}

void WriteRowWithFilter(const TableRow& row, const double (&filter)[kFilterFields]) {
  char text[kRowLength];
  LayOutRow(row, text);
  PutBytes(text, kRowLength);
  for (const double value : filter) {
    PutChar(';');
    // The separator is already out, so a NaN, which is unequal to itself, leaves an empty field
    // and later columns keep their place.
    if (value != value) continue;  // no value this hour
    char field[kRealTextMax + 1];
    PutBytes(field, RealText(numeric::Widen(value), kFieldWidth, field));
  }
  EndLine();
}
