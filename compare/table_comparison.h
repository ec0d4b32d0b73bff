// The exact table, as the run writes it, against another table read as a
// stream: line by line as the run's bytes come, in constant memory. It
// compares the bytes, and where they differ the values, reading each field
// as the double it denotes; and it recognises the usual ways a table goes
// wrong (a prefix, with or without sunheat's own failure report; LF line
// ends; UTF-16; a comma for a point or a semicolon; quoted fields; numbers
// written with other digits; another header; rows after the last one).
//
// The table's shape is the run's: its header is the run's first line, its
// fields are split at the run's separators, and its length in rows and
// bytes is what the run wrote, so a change to the table cannot leave the
// comparison behind.
#pragma once

#include <cstdint>

#include "compare/found_reader.h"
#include "table/table_writer.h"

inline constexpr int kColumns = kRowFields;

// Why the other file cannot be compared at all.
enum class Trouble : uint8_t { None, ReadError, LineTooLong, Binary, Empty, OnlyHeader, NotATable };

struct ColumnFinding {
  int64_t differing;           // fields whose value differs
  int64_t writtenDifferently;  // fields of the same value in other characters
  uint64_t largestUlps;        // between the fields read as doubles
  double largestExpected;      // the pair at that distance
  double largestFound;
  bool notANumber;             // a found field that is no number
  bool signDiffers;            // a value of the other sign
  bool exponentDiffers;        // a value of another decimal exponent
};

struct FieldDifference {
  int32_t line;  // 1-based, the header being line 1
  int column;    // 0..5, or -1 for a row that is not six fields
  char expected[kNumberWidth + 1];
  char found[64];
  uint64_t ulps;
  double expectedValue;
  double foundValue;
  bool comparable;  // both fields are numbers
  bool sameValue;   // the same double, written differently
};

// Called for every field whose characters differ, when all are asked for.
using DifferenceListener = void (*)(const FieldDifference& difference);

inline constexpr int32_t kShownHeader = 100;  // characters of a differing header shown

struct Comparison {
  FoundReader* reader;
  DifferenceListener listener;  // or null
  FoundLine found;              // the other file's current line
  // The run's current line, as its bytes come, and its whole length.
  char expectedLine[kLineCapacity];
  int32_t expectedLength;
  int32_t line;              // lines of the run completed
  int32_t plannedRows;       // the rows the run writes when complete
  int64_t expectedBytes;
  // What the other file showed.
  bool sameBytes;
  bool foundEnded;           // no more lines to compare
  int32_t rowsCompared;
  int64_t lfLines;
  bool lastLineUnended;      // the table's last line without its CR LF
  bool commaDecimal;
  bool commaSeparator;
  bool quoted;               // fields in quotation marks
  bool headerDiffers;
  char foundHeader[kShownHeader + 4];  // cut with "..." where longer
  bool endsEarly;
  bool cutInsideRow;
  char ending[160];          // sunheat's report or last-resort line after the rows, or empty
  bool endingIsLastResort;
  int64_t extraCharacters;
  int64_t extraRows;         // whole rows of six fields after the last one
  int64_t rowsDiffering;     // rows with a field whose value differs
  int64_t fieldsDiffering;   // fields whose value differs
  int64_t fieldsWrittenDifferently;
  ColumnFinding columns[kColumns];
  bool haveFirst;
  FieldDifference first;     // the first field whose value differs
  bool haveFirstWriting;
  FieldDifference firstWriting;  // the first field of the same value written differently
  Trouble trouble;
  int32_t troubleLine;
};

void StartComparison(Comparison& comparison, FoundReader& reader, DifferenceListener listener, int32_t plannedRows);

// The run's bytes, in the order it writes them.
void CompareExpected(Comparison& comparison, const unsigned char* bytes, int32_t count);

// After the run's last byte: what follows in the other file. Or earlier,
// once the other file has ended (or shown it is no table): every row the
// run would still write would only be missing from it.
void FinishComparison(Comparison& comparison);
inline bool NothingLeftToCompare(const Comparison& comparison) {
  return comparison.foundEnded || comparison.trouble != Trouble::None;
}

// The table's length in rows.
inline int32_t ExpectedRows(const Comparison& comparison) { return comparison.plannedRows; }

