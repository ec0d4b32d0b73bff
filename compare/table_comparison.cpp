#include "compare/table_comparison.h"

#include <bit>
#include <cstdlib>
#include <cstring>

const char* const kColumnNames[kColumns] = {"Den", "Teplota", "sin elevace", "dec sun", "sinus omega", "zareni SV"};

namespace {

constexpr char kHeader[] = "Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV";
constexpr int32_t kFieldWidth = 23;

// The line of the other file being compared: one, owned here.
FoundLine found;

// Copies at most capacity - 1 characters and ends them.
void CopyText(char* out, int32_t capacity, const char* text, int32_t length) {
  const int32_t n = length < capacity - 1 ? length : capacity - 1;
  std::memcpy(out, text, static_cast<size_t>(n));
  out[n] = '\0';
}

// Where sunheat's own ending starts in a line: its failure report
// ("Exception E..." then the message on the next line) or its last-resort
// line ("Runtime error N at ..."), after at most a piece of a row (the
// block boundary the report follows may cut a row anywhere). -1 if none.
int32_t EndingStart(const FoundLine& line, bool& lastResort) {
  for (int32_t i = 0; i < line.length; ++i) {
    const char c = line.text[i];
    const bool rowCharacter = c == ' ' || c == '-' || c == '+' || c == '.' || c == ';' || c == 'E' ||
                              (c >= '0' && c <= '9');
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
    if (!rowCharacter) return -1;
  }
  return -1;
}

// A field as the double it denotes; false when it is no number.
bool FieldValue(const char* text, int32_t length, double& value) {
  char copy[64];
  if (length <= 0 || length >= static_cast<int32_t>(sizeof copy)) return false;
  std::memcpy(copy, text, static_cast<size_t>(length));
  copy[length] = '\0';
  char* end = nullptr;
  value = std::strtod(copy, &end);
  return end == copy + length;
}

// Doubles in the order of their values as integers: the distance between
// two of them is the number of doubles from one to the other (+0 and -0
// are the same place).
uint64_t UnitsInTheLastPlace(double a, double b) {
  constexpr uint64_t kSign = uint64_t{1} << 63;
  // Negative values below kSign, the largest magnitude lowest; positive
  // ones from kSign up.
  const auto key = [](double d) {
    const auto bits = std::bit_cast<uint64_t>(d);
    return (bits & kSign) != 0 ? kSign - (bits & ~kSign) : kSign + bits;
  };
  const uint64_t ka = key(a);
  const uint64_t kb = key(b);
  return ka > kb ? ka - kb : kb - ka;
}

// What the digits do not carry: the width, the sign and the exponent.
bool DiffersBeyondDigits(const char* expected, const char* text, int32_t length) {
  if (length != kFieldWidth) return true;
  if (expected[0] != text[0]) return true;
  return std::memcmp(expected + kFieldWidth - 6, text + kFieldWidth - 6, 6) != 0;
}

void Record(Comparison& c, const FieldDifference& difference) {
  ++c.fieldsDiffering;
  if (!c.haveFirst) {
    c.haveFirst = true;
    c.first = difference;
  }
  if (c.listener != nullptr) c.listener(difference);
}

void CompareRow(Comparison& c, const char* expected, const FoundLine& line) {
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
  // The fields.
  int32_t starts[kColumns + 1];
  int32_t lengths[kColumns + 1];
  int fields = 0;
  starts[0] = 0;
  for (int32_t i = 0; i <= length && fields <= kColumns; ++i) {
    if (i == length || row[i] == separator) {
      lengths[fields] = i - starts[fields];
      ++fields;
      if (fields <= kColumns) starts[fields] = i + 1;
    }
  }
  if (fields != kColumns) {
    ++c.rowsDiffering;
    FieldDifference d{};
    d.line = c.line;
    d.column = -1;
    CopyText(d.expected, sizeof d.expected, expected, kFieldWidth);
    CopyText(d.found, sizeof d.found, line.text, line.length);
    Record(c, d);
    return;
  }
  bool rowDiffers = false;
  for (int column = 0; column < kColumns; ++column) {
    const char* want = expected + column * (kFieldWidth + 1);
    const char* got = row + starts[column];
    const int32_t gotLength = lengths[column];
    if (gotLength == kFieldWidth && std::memcmp(want, got, kFieldWidth) == 0) continue;
    rowDiffers = true;
    FieldDifference d{};
    d.line = c.line;
    d.column = column;
    CopyText(d.expected, sizeof d.expected, want, kFieldWidth);
    CopyText(d.found, sizeof d.found, got, gotLength);
    ColumnFinding& finding = c.columns[column];
    ++finding.differing;
    double wantValue = 0;
    double gotValue = 0;
    d.comparable = FieldValue(want, kFieldWidth, wantValue) && FieldValue(got, gotLength, gotValue);
    if (d.comparable) {
      d.ulps = UnitsInTheLastPlace(wantValue, gotValue);
      if (d.ulps > finding.largestUlps) finding.largestUlps = d.ulps;
    } else {
      finding.notANumber = true;
    }
    if (DiffersBeyondDigits(want, got, gotLength)) finding.beyondDigits = true;
    Record(c, d);
  }
  if (rowDiffers) ++c.rowsDiffering;
}

// The ending after the prefix, quoted: the report's two lines joined by
// " / ", or the last-resort line.
void TakeEnding(Comparison& c, int32_t start, bool lastResort) {
  char text[sizeof c.ending];
  int32_t length = 0;
  const auto append = [&](const char* piece, int32_t n) {
    for (int32_t i = 0; i < n && length < static_cast<int32_t>(sizeof text) - 1; ++i) text[length++] = piece[i];
  };
  append(found.text + start, found.length - start);
  if (!lastResort && ReadLine(*c.reader, found)) {
    append(" / ", 3);
    append(found.text, found.length);
  }
  text[length] = '\0';
  std::memcpy(c.ending, text, static_cast<size_t>(length) + 1);
  c.endingIsLastResort = lastResort;
}

void CompareLine(Comparison& c, const char* expected, int32_t length) {
  ++c.line;
  if (c.foundEnded || c.trouble != Trouble::None) return;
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
    if (found.length != length || std::memcmp(found.text, kHeader, sizeof kHeader - 1) != 0) {
      c.headerDiffers = true;
      CopyText(c.foundHeader, sizeof c.foundHeader, found.text, found.length);
    }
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
  if (found.end == LineEnd::None && found.length < length) {
    // The file's last bytes: a piece of a row.
    c.foundEnded = true;
    c.cutInsideRow = true;
    return;
  }
  const int64_t before = c.rowsDiffering;
  CompareRow(c, expected, found);
  ++c.rowsCompared;
  // A first row that is not six fields under a header that is not the
  // table's: this is no table at all.
  if (c.line == 2 && c.headerDiffers && c.rowsDiffering > before && c.first.column == -1) {
    c.trouble = Trouble::NotATable;
    c.troubleLine = 1;
  }
}

}  // namespace

void StartComparison(Comparison& comparison, FoundReader& reader, DifferenceListener listener) {
  comparison = Comparison{};
  comparison.reader = &reader;
  comparison.listener = listener;
  comparison.sameBytes = true;
}

void CompareExpected(Comparison& comparison, const unsigned char* bytes, int32_t count) {
  Comparison& c = comparison;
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
  if (c.rowsCompared < kTableRows) c.endsEarly = true;
  if (!c.foundEnded) {
    // Characters after the last row: all that the reader hands out from
    // here, a report's second line included.
    const int64_t before = c.reader->characters;
    if (ReadLine(*c.reader, found)) {
      c.sameBytes = false;
      bool lastResort = false;
      if (EndingStart(found, lastResort) == 0) TakeEnding(c, 0, lastResort);
      SkipRest(*c.reader);
      c.extraCharacters = c.reader->characters - before;
    }
  } else {
    SkipRest(*c.reader);  // for the size and the hash
  }
  if (c.reader->readError) c.trouble = Trouble::ReadError;
  if (c.reader->oddByte) c.sameBytes = false;
}
