#include "compare/table_comparison.h"

#include "compare/field_arithmetic.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Copies at most capacity - 1 characters and ends them.
void CopyText(char* out, int32_t capacity, const char* text, int32_t length) {
  const int32_t n = length < capacity - 1 ? length : capacity - 1;
  std::memcpy(out, text, static_cast<size_t>(n));
  out[n] = '\0';
}

bool IsRowCharacter(char c) {
  return c == ' ' || c == '-' || c == '+' || c == '.' || c == ',' || c == ';' || c == 'E' || c == 'e' ||
         (c >= '0' && c <= '9');
}

// Where sunheat's own ending starts in a line: its failure report
// ("Exception E..." then the message on the next line) or its last-resort
// line ("Runtime error N at ..."), after at most a piece of a row (the
// block boundary the report follows may cut a row anywhere). -1 if none.
int32_t EndingStart(const FoundLine& line, bool& lastResort) {
  for (int32_t i = 0; i < line.length; ++i) {
    const auto startsWith = [&](const char* word) {
      const auto n = static_cast<int32_t>(std::strlen(word));
      return line.length - i >= n && std::memcmp(line.text + i, word, static_cast<size_t>(n)) == 0;
    };
    if (startsWith("Exception E")) {
      lastResort = false;
      return i;
    }
    if (startsWith("Runtime error ")) {
      lastResort = true;
      return i;
    }
    if (!IsRowCharacter(line.text[i])) return -1;
  }
  return -1;
}

// The fields of a line, split at a separator; a field in quotation marks
// is taken without them. Returns the number of fields, at most capacity
// (one more than that means "more").
struct Fields {
  int32_t start[kColumns + 1];
  int32_t length[kColumns + 1];
  int count;
  bool quoted;
};
Fields SplitFields(const char* text, int32_t length, char separator) {
  Fields f{};
  int32_t start = 0;
  for (int32_t i = 0; i <= length && f.count <= kColumns; ++i) {
    if (i == length || text[i] == separator) {
      int32_t s = start;
      int32_t n = i - start;
      if (n >= 2 && text[s] == '"' && text[s + n - 1] == '"') {
        f.quoted = true;
        ++s;
        n -= 2;
      }
      f.start[f.count] = s;
      f.length[f.count] = n;
      ++f.count;
      start = i + 1;
    }
  }
  return f;
}

void Record(Comparison& c, const FieldDifference& difference) {
  if (difference.sameValue) {
    ++c.fieldsWrittenDifferently;
    if (!c.haveFirstWriting) {
      c.haveFirstWriting = true;
      c.firstWriting = difference;
    }
  } else {
    ++c.fieldsDiffering;
    if (!c.haveFirst) {
      c.haveFirst = true;
      c.first = difference;
    }
  }
  if (c.listener != nullptr) c.listener(difference);
}

void CompareField(Comparison& c, int column, const char* want, int32_t wantLength, const char* got, int32_t gotLength,
                  bool& rowDiffers) {
  FieldDifference d{};
  d.line = c.line;
  d.column = column;
  CopyText(d.expected, sizeof d.expected, want, wantLength);
  CopyText(d.found, sizeof d.found, got, gotLength);
  ColumnFinding& finding = c.columns[column];
  d.comparable = FieldValue(want, wantLength, d.expectedValue) && FieldValue(got, gotLength, d.foundValue);
  if (d.comparable &&
      std::bit_cast<uint64_t>(d.expectedValue) == std::bit_cast<uint64_t>(d.foundValue)) {
    d.sameValue = true;
    ++finding.writtenDifferently;
    Record(c, d);
    return;
  }
  rowDiffers = true;
  ++finding.differing;
  if (d.comparable) {
    d.ulps = UnitsInTheLastPlace(d.expectedValue, d.foundValue);
    if (d.ulps > finding.largestUlps || finding.differing == 1) {
      finding.largestUlps = d.ulps;
      finding.largestExpected = d.expectedValue;
      finding.largestFound = d.foundValue;
    }
    if (std::signbit(d.expectedValue) != std::signbit(d.foundValue)) finding.signDiffers = true;
    if (DecimalExponent(d.expectedValue) != DecimalExponent(d.foundValue)) finding.exponentDiffers = true;
  } else {
    finding.notANumber = true;
  }
  Record(c, d);
}

void CompareRow(Comparison& c, const char* expected, int32_t expectedLength, const FoundLine& line) {
  // The separator: ";" with a decimal comma read as a point, or "," alone.
  char row[kLineCapacity];
  std::memcpy(row, line.text, static_cast<size_t>(line.length));
  const int32_t length = line.length;
  const bool semicolon = std::memchr(row, ';', static_cast<size_t>(length)) != nullptr;
  const bool comma = std::memchr(row, ',', static_cast<size_t>(length)) != nullptr;
  char separator = ';';
  if (semicolon && comma) {
    c.commaDecimal = true;
    for (int32_t i = 0; i < length; ++i) {
      if (row[i] == ',') row[i] = '.';
    }
  } else if (comma) {
    c.commaSeparator = true;
    separator = ',';
  }
  const Fields want = SplitFields(expected, expectedLength, ';');
  const Fields got = SplitFields(row, length, separator);
  if (got.quoted) c.quoted = true;
  if (got.count != want.count) {
    ++c.rowsDiffering;
    FieldDifference d{};
    d.line = c.line;
    d.column = -1;
    CopyText(d.expected, sizeof d.expected, expected, want.length[0]);
    CopyText(d.found, sizeof d.found, line.text, line.length);
    Record(c, d);
    return;
  }
  bool rowDiffers = false;
  for (int column = 0; column < want.count; ++column) {
    const char* wantText = expected + want.start[column];
    const char* gotText = row + got.start[column];
    if (got.length[column] == want.length[column] &&
        std::memcmp(wantText, gotText, static_cast<size_t>(want.length[column])) == 0) {
      continue;
    }
    CompareField(c, column, wantText, want.length[column], gotText, got.length[column], rowDiffers);
  }
  if (rowDiffers) ++c.rowsDiffering;
}

// The header, field by field without quotation marks: another header, or
// the same in quotation marks.
void CompareHeader(Comparison& c, const char* expected, int32_t expectedLength, const FoundLine& line) {
  const Fields want = SplitFields(expected, expectedLength, ';');
  const Fields got = SplitFields(line.text, line.length, ';');
  bool same = got.count == want.count;
  for (int i = 0; same && i < want.count; ++i) {
    same = got.length[i] == want.length[i] &&
           std::memcmp(expected + want.start[i], line.text + got.start[i], static_cast<size_t>(want.length[i])) == 0;
  }
  if (same) {
    if (got.quoted) c.quoted = true;
    return;
  }
  c.headerDiffers = true;
  CopyText(c.foundHeader, kShownHeader + 1, line.text, line.length);
  if (line.length > kShownHeader || line.tooLong) std::strcat(c.foundHeader, "...");
}

// The ending after the prefix, quoted: the report's two lines joined by
// " / ", or the last-resort line.
void TakeEnding(Comparison& c, int32_t start, bool lastResort) {
  char text[sizeof c.ending];
  int32_t length = 0;
  const auto append = [&](const char* piece, int32_t n) {
    for (int32_t i = 0; i < n && length < static_cast<int32_t>(sizeof text) - 1; ++i) text[length++] = piece[i];
  };
  append(c.found.text + start, c.found.length - start);
  if (!lastResort && ReadLine(*c.reader, c.found)) {
    append(" / ", 3);
    append(c.found.text, c.found.length);
  }
  text[length] = '\0';
  std::memcpy(c.ending, text, static_cast<size_t>(length) + 1);
  c.endingIsLastResort = lastResort;
}

// A line of nothing but a row's characters, shorter than a row: the piece
// a file cut inside a row ends with.
bool IsPieceOfRow(const FoundLine& line, int32_t rowLength) {
  if (line.end != LineEnd::None || line.length >= rowLength) return false;
  for (int32_t i = 0; i < line.length; ++i) {
    if (!IsRowCharacter(line.text[i]) && line.text[i] != '"') return false;
  }
  return true;
}

void CompareLine(Comparison& c, const char* expected, int32_t length) {
  ++c.line;
  if (c.foundEnded || c.trouble != Trouble::None) return;
  FoundLine& found = c.found;
  if (!ReadLine(*c.reader, found)) {
    c.foundEnded = true;
    c.sameBytes = false;
    if (c.reader->readError) {
      c.trouble = Trouble::ReadError;
      c.troubleLine = c.line;
    }
    return;
  }
  if (found.tooLong || found.binary) {
    c.trouble = found.tooLong ? Trouble::LineTooLong : Trouble::Binary;
    c.troubleLine = c.line;
    return;
  }
  if (found.end != LineEnd::CrLf || found.length != length ||
      std::memcmp(found.text, expected, static_cast<size_t>(length)) != 0) {
    c.sameBytes = false;
  }
  if (c.line == 1) {
    if (found.end == LineEnd::Lf) ++c.lfLines;
    CompareHeader(c, expected, length, found);
    return;
  }
  bool lastResort = false;
  const int32_t ending = EndingStart(found, lastResort);
  if (ending >= 0) {
    c.foundEnded = true;
    c.cutInsideRow = ending > 0;
    TakeEnding(c, ending, lastResort);
    return;
  }
  if (found.end == LineEnd::Lf) ++c.lfLines;
  if (IsPieceOfRow(found, length)) {
    // The file's last bytes: a piece of a row.
    c.foundEnded = true;
    c.cutInsideRow = true;
    return;
  }
  if (found.end == LineEnd::None) c.lastLineUnended = true;
  const int64_t before = c.rowsDiffering;
  CompareRow(c, expected, length, found);
  ++c.rowsCompared;
  // A first row that is not a row under a header that is not the table's:
  // this is no table at all.
  if (c.line == 2 && c.headerDiffers && c.rowsDiffering > before && (c.first.column == -1 || !c.first.comparable)) {
    c.trouble = Trouble::NotATable;
    c.troubleLine = 1;
  }
}

// The lines after the last row: sunheat's ending, or more rows, or other
// characters; all counted.
void TakeRest(Comparison& c) {
  const int64_t before = c.reader->characters;
  while (ReadLine(*c.reader, c.found)) {
    c.sameBytes = false;
    bool lastResort = false;
    if (c.ending[0] == '\0' && EndingStart(c.found, lastResort) == 0) {
      TakeEnding(c, 0, lastResort);
      continue;
    }
    bool row = !c.found.binary && !c.found.tooLong;
    for (int32_t i = 0; row && i < c.found.length; ++i) row = IsRowCharacter(c.found.text[i]) || c.found.text[i] == '"';
    if (row && SplitFields(c.found.text, c.found.length, ';').count == kColumns) ++c.extraRows;
  }
  c.extraCharacters = c.reader->characters - before;
}

}  // namespace

void StartComparison(Comparison& comparison, FoundReader& reader, DifferenceListener listener, int32_t plannedRows) {
  comparison = Comparison{};
  comparison.plannedRows = plannedRows;
  comparison.reader = &reader;
  comparison.listener = listener;
  comparison.sameBytes = true;
}

void CompareExpected(Comparison& comparison, const unsigned char* bytes, int32_t count) {
  Comparison& c = comparison;
  c.expectedBytes += count;
  for (int32_t i = 0; i < count; ++i) {
    if (c.expectedLength < static_cast<int32_t>(sizeof c.expectedLine)) c.expectedLine[c.expectedLength++] = static_cast<char>(bytes[i]);
    if (bytes[i] == '\n') {
      CompareLine(c, c.expectedLine, c.expectedLength - 2);  // without the CR LF
      c.expectedLength = 0;
    }
  }
}

void FinishComparison(Comparison& comparison) {
  Comparison& c = comparison;
  if (c.trouble != Trouble::None) return;
  if (c.reader->encoding != Encoding::Bytes) c.sameBytes = false;
  if (c.rowsCompared < ExpectedRows(c)) c.endsEarly = true;
  if (!c.foundEnded) {
    TakeRest(c);
  } else {
    SkipRest(*c.reader);  // for the size and the hash
  }
  if (c.reader->readError) {
    c.trouble = Trouble::ReadError;
    return;
  }
  if (c.reader->oddByte) c.sameBytes = false;
  // No row, no piece of one and no report after the header: no table here.
  if (c.rowsCompared == 0 && !c.cutInsideRow && c.ending[0] == '\0') {
    c.trouble = c.reader->characters == 0 ? Trouble::Empty
                : !c.headerDiffers            ? Trouble::OnlyHeader
                                              : Trouble::NotATable;
    c.troubleLine = 1;
  }
}
