#include "compare/comparison_summary.h"

#include <cinttypes>

namespace {

constexpr int64_t kTableBytes = 3813555;

// 3813555 as "3,813,555".
void Grouped(int64_t value, char (&out)[32]) {
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%" PRId64, value);
  int length = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && digits[i - 1] != '-' && (n - i) % 3 == 0) out[length++] = ',';
    out[length++] = digits[i];
  }
  out[length] = '\0';
}

const char* ColumnName(int column) { return column < 0 ? "(the whole row)" : kColumnNames[column]; }

}  // namespace

void PrintDifferenceLine(const FieldDifference& d, FILE* out) {
  char ulps[24] = "-";
  if (d.comparable) std::snprintf(ulps, sizeof ulps, "%" PRIu64, d.ulps);
  std::fprintf(out, "%d\t%d\t%s\t%s\t%s\t%s\n", d.line, d.line - 2, ColumnName(d.column), d.expected, d.found, ulps);
}

int PrintVerdict(const Comparison& c, FoundReader& reader, const char* name, FILE* out, FILE* errors) {
  char size[32];
  Grouped(reader.hash.totalBytes, size);
  switch (c.trouble) {
    case Trouble::None: break;
    case Trouble::ReadError:
      std::fprintf(errors, "sunheat-compare: %s: cannot be read to its end\n", name);
      return 2;
    case Trouble::LineTooLong:
      std::fprintf(errors, "sunheat-compare: %s: line %d is longer than %d characters: not a sunheat table\n", name,
                   c.troubleLine, kLineCapacity);
      return 2;
    case Trouble::Binary:
      std::fprintf(errors, "sunheat-compare: %s: line %d holds bytes that are not text: not a sunheat table\n", name,
                   c.troubleLine);
      return 2;
    case Trouble::NotATable:
      std::fprintf(errors, "sunheat-compare: %s: neither its header nor its first row is a sunheat table's\n", name);
      return 2;
  }
  char hash[65];
  FinishSha256(reader.hash, hash);
  if (c.sameBytes && !c.endsEarly && reader.hash.totalBytes == kTableBytes) {
    std::fprintf(out, "%s: the exact table: %s bytes, SHA-256 %s\n", name, size, hash);
    return 0;
  }
  std::fprintf(out, "%s: differs from the exact table (%s bytes, SHA-256 %s)\n", name, size, hash);
  // How it went wrong, a line each.
  switch (reader.encoding) {
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
      std::fprintf(out, "  UTF-16 text with a byte-order mark (Windows PowerShell 5.1's \">\" writes this); its characters compared\n");
      break;
    case Encoding::Utf8WithMark: std::fprintf(out, "  a UTF-8 byte-order mark before the header\n"); break;
    case Encoding::Bytes: break;
  }
  char count[32];
  if (c.lfLines > 0) {
    Grouped(c.lfLines, count);
    std::fprintf(out, "  LF line ends instead of CR LF (%s lines)\n", count);
  }
  if (c.commaDecimal) std::fprintf(out, "  a comma as the decimal mark\n");
  if (c.commaSeparator) std::fprintf(out, "  a comma as the separator\n");
  if (c.headerDiffers) std::fprintf(out, "  the header differs: \"%s\"\n", c.foundHeader);
  char rows[32];
  Grouped(c.rowsCompared, rows);
  if (c.endsEarly) {
    Grouped(kTableRows, count);
    std::fprintf(out, "  ends early: %s of %s rows%s", rows, count, c.cutInsideRow ? ", then a piece of the next" : "");
    if (c.ending[0] != '\0') std::fprintf(out, ", then sunheat's %s: \"%s\"", c.endingIsLastResort ? "last-resort line" : "failure report", c.ending);
    std::fprintf(out, "\n");
  }
  if (c.extraCharacters > 0) {
    std::fprintf(out, "  %" PRId64 " characters after the last row", c.extraCharacters);
    if (c.ending[0] != '\0') std::fprintf(out, ": \"%s\"", c.ending);
    std::fprintf(out, "\n");
  }
  if (reader.oddByte) std::fprintf(out, "  an odd number of bytes of UTF-16: the last one is left over\n");
  // The values.
  if (c.fieldsDiffering == 0) {
    const bool prefix = c.endsEarly && !c.headerDiffers && c.lfLines == 0 && !c.commaDecimal && !c.commaSeparator &&
                        reader.encoding == Encoding::Bytes;
    if (prefix) {
      std::fprintf(out, "a prefix of the exact table: its %s rows are the table's first\n", rows);
    } else {
      std::fprintf(out, "every value of the %s rows compared is the same\n", rows);
    }
    return 1;
  }
  const FieldDifference& f = c.first;
  std::fprintf(out, "first difference: line %d (hour %d), %s: expected \"%s\", found \"%s\"", f.line, f.line - 2,
               ColumnName(f.column), f.expected, f.found);
  if (f.comparable) std::fprintf(out, ", %" PRIu64 " ulp", f.ulps);
  char differingRows[32];
  char differingFields[32];
  Grouped(c.rowsDiffering, differingRows);
  Grouped(c.fieldsDiffering, differingFields);
  std::fprintf(out, "\nrows that differ: %s of %s compared; fields that differ: %s\n", differingRows, rows,
               differingFields);
  // The largest difference of each column, in units in the last place of
  // the double that each field denotes.
  std::fprintf(out, "%-12s %10s  %-20s %s\n", "column", "fields", "largest difference", "beyond its digits");
  for (int column = 0; column < kColumns; ++column) {
    const ColumnFinding& k = c.columns[column];
    char largest[40] = "-";
    if (k.differing > 0) {
      if (k.notANumber) {
        std::snprintf(largest, sizeof largest, "not a number");
      } else {
        std::snprintf(largest, sizeof largest, "%" PRIu64 " ulp", k.largestUlps);
      }
    }
    char fields[32];
    Grouped(k.differing, fields);
    std::fprintf(out, "%-12s %10s  %-20s %s\n", kColumnNames[column], fields, largest,
                 k.differing == 0 ? "-" : k.beyondDigits ? "yes (sign, exponent or width)" : "no");
  }
  return 1;
}
