// The exact table, as the run writes it, against another table read as a
// stream: line by line as the run's bytes come, in constant memory. It
// compares the bytes, and where they differ the values, reading each field
// as the double it denotes; and it recognises the usual ways a table goes
// wrong (a prefix, with or without sunheat's own failure report; LF line
// ends; UTF-16; a comma for a point or a semicolon; another header; bytes
// after the last row).
#pragma once

#include <cstdint>

#include "compare/found_reader.h"

inline constexpr int kColumns = 6;
inline constexpr int32_t kTableRows = 26300;

// Why the other file cannot be compared at all.
enum class Trouble : uint8_t { None, ReadError, LineTooLong, Binary, NotATable };

struct ColumnFinding {
  int64_t differing;
  uint64_t largestUlps;   // between the fields read as doubles
  bool notANumber;        // a found field that is no number
  bool beyondDigits;      // a sign, an exponent or a width that differs
};

struct FieldDifference {
  int32_t line;  // 1-based, the header being line 1
  int column;    // 0..5, or -1 for a row that is not six fields
  char expected[24];
  char found[64];
  uint64_t ulps;
  bool comparable;  // both fields are numbers
};

// Called for every differing field when all of them are asked for.
using DifferenceListener = void (*)(const FieldDifference& difference);

struct Comparison {
  FoundReader* reader;
  DifferenceListener listener;  // or null
  // The run's current line, as its bytes come.
  char expectedLine[160];
  int32_t expectedLength;
  int32_t line;              // lines of the run completed
  // What the other file showed.
  bool sameBytes;
  bool foundEnded;           // no more lines to compare
  int32_t rowsCompared;
  int64_t lfLines;
  bool commaDecimal;
  bool commaSeparator;
  bool headerDiffers;
  char foundHeader[64];
  bool endsEarly;
  bool cutInsideRow;
  char ending[160];          // sunheat's report or last-resort line after the rows, or empty
  bool endingIsLastResort;
  int64_t extraCharacters;
  int64_t rowsDiffering;
  int64_t fieldsDiffering;
  ColumnFinding columns[kColumns];
  bool haveFirst;
  FieldDifference first;
  Trouble trouble;
  int32_t troubleLine;
};

void StartComparison(Comparison& comparison, FoundReader& reader, DifferenceListener listener);

// The run's bytes, in the order it writes them.
void CompareExpected(Comparison& comparison, const unsigned char* bytes, int32_t count);

// After the run's last byte: what follows in the other file.
void FinishComparison(Comparison& comparison);

// The column names of the header, for the summary.
extern const char* const kColumnNames[kColumns];
