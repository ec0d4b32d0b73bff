/*
 * Turns a finished Comparison and its FoundReader into text and an exit status. Trouble goes to
 * the error stream and ends the work at once; an exact match takes one line; anything else gets
 * its likely causes, the first differing value and a table by column. PrintVerdict relies on
 * FinishComparison having run, since that sets endsEarly, the counts of what follows the last row
 * and some of the troubles, and reads the file to its end for the size and the hash.
 */
#include "compare/comparison_summary.h"

#include "compare/field_arithmetic.h"

#include <cinttypes>
#include <string_view>

namespace {

// 3813555 as "3,813,555".
void Grouped(uint64_t value, char (&out)[32]) {
  // A uint64_t has at most 20 digits, and at most 6 commas join them, so both buffers have room.
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%" PRIu64, value);
  int length = 0;
  for (int i = 0; i < n; ++i) {
    // A comma goes where the digits still to come are a multiple of three: of the 7 digits of
    // 3813555, i = 1 leaves 6 and i = 4 leaves 3. Without i > 0, a number of six digits would
    // start with a comma.
    if (i > 0 && (n - i) % 3 == 0) out[length++] = ',';
    out[length++] = digits[i];
  }
  out[length] = '\0';
}
// A negative count prints as 0; cast as it is, it would wrap to a huge number.
void Grouped(int64_t value, char (&out)[32]) { Grouped(static_cast<uint64_t>(value < 0 ? 0 : value), out); }

void PrintColumnName(int column, FILE* out) {
  // CompareRow records column -1 when a row has another number of fields, and that must not index
  // kColumnNames.
  if (column < 0) {
    std::fputs("(the whole row)", out);
  } else {
    const std::string_view name = kColumnNames[column];
    std::fwrite(name.data(), 1, name.size(), out);
  }
}

void PrintDigitsAgreeing(int digits, FILE* out) {
  if (digits == 0) {
    std::fputs("not even the first significant digit agrees", out);
  } else {
    std::fprintf(out, "agrees to %d significant digit%s", digits, digits == 1 ? "" : "s");
  }
}

// Where the first field of a kind is: "line 13 (hour 11), Teplota".
void PrintPlace(const FieldDifference& d, FILE* out) {
  std::fprintf(out, "line %d (hour %d), ", d.line, d.line - 2);
  PrintColumnName(d.column, out);
}

}  // namespace

void PrintDifferenceLine(const FieldDifference& d, FILE* out) {
  char ulps[24] = "-";
  if (d.comparable) std::snprintf(ulps, sizeof ulps, "%" PRIu64, d.ulps);
  std::fprintf(out, "%d\t%d\t", d.line, d.line - 2);
  PrintColumnName(d.column, out);
  std::fprintf(out, "\t%s\t%s\t%s\n", d.expected, d.found, ulps);
}

int PrintVerdict(const Comparison& c, FoundReader& reader, const VerdictLabels& labels, FILE* out, FILE* errors) {
  const char* name = labels.fileName;
  const char* table = labels.otherParameters ? "the table of these parameters" : "the exact table";
  char size[32];
  // Raw bytes as read, so a byte-order mark and both bytes of a UTF-16 unit count. FinishSha256
  // leaves totalBytes alone, and the test for an exact match below can still use it.
  Grouped(reader.hash.totalBytes, size);
  char count[32];
  Grouped(int64_t{ExpectedRows(c)}, count);
  // Each trouble returns before the hash is finished: after some of them the file was not read to
  // its end, and a hash would cover only a part of it.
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
    case Trouble::Empty:
      std::fprintf(errors, "sunheat-compare: %s: is empty: no table (%s has %s rows)\n", name, table, count);
      return 2;
    case Trouble::OnlyHeader:
      std::fprintf(errors, "sunheat-compare: %s: holds the header and no row: no table (%s has %s rows)\n", name,
                   table, count);
      return 2;
    case Trouble::NotATable:
      std::fprintf(errors, "sunheat-compare: %s: neither its header nor its first row is a sunheat table's\n", name);
      return 2;
  }
  char hash[65];
  // This pads and compresses in the reader's own hash, which is why the reader is not const and
  // why a second call of PrintVerdict with it would print another hash.
  FinishSha256(reader.hash, hash);
  // sameBytes speaks for the lines that were read, endsEarly for rows that never came; the byte
  // counts must match as well.
  if (c.sameBytes && !c.endsEarly && static_cast<int64_t>(reader.hash.totalBytes) == c.expectedBytes) {
    std::fprintf(out, "%s: %s: %s bytes, SHA-256 %s\n", name, table, size, hash);
    return 0;
  }
  std::fprintf(out, "%s: differs from %s (the file: %s bytes, SHA-256 %s)\n", name, table, size, hash);
  // How it went wrong, a line each, with what to do about it where the
  // cause is known.
  switch (reader.encoding) {
    // A file with a mark gets here even if all its text matches, because FinishComparison clears
    // sameBytes for it.
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
      std::fprintf(out,
                   "  UTF-16 text with a byte-order mark (%s); its characters compared\n"
                   "    Windows PowerShell 5.1's \">\" writes this; in PowerShell run: cmd /c \"sunheat.exe > sunheat.csv\"\n"
                   "    (README-Windows.txt tells more)\n",
                   reader.encoding == Encoding::Utf16LittleEndian ? "little-endian" : "big-endian");
      break;
    case Encoding::Utf8WithMark:
      std::fprintf(out, "  a UTF-8 byte-order mark before the header\n"
                        "    an editor or a spreadsheet saved the file; make it again with \"sunheat > FILE\"\n");
      break;
    case Encoding::Bytes: break;
  }
  // The header counts as a line here; lines after the last expected row do not.
  if (c.lfLines > 0) {
    char lines[32];
    Grouped(c.lfLines, lines);
    std::fprintf(out, "  LF line ends instead of CR LF (%s lines)\n"
                      "    a tool converted the line ends (git, an editor, a copy as text); make the file again\n"
                      "    with \"sunheat > FILE\", or compare ignoring them: every value below is still compared\n",
                 lines);
  }
  if (c.lastLineUnended) std::fprintf(out, "  the last line has no CR LF\n");
  // CompareRow sets this for a row that holds both ";" and ","; a row with commas alone sets
  // commaSeparator instead.
  if (c.commaDecimal) {
    std::fprintf(out, "  a comma as the decimal mark\n"
                      "    a spreadsheet saved the file in a locale whose decimal mark is a comma\n");
  }
  if (c.commaSeparator) std::fprintf(out, "  a comma as the separator\n");
  if (c.quoted) std::fprintf(out, "  fields in quotation marks (\"...\"); the values inside them compared\n");
  if (c.headerDiffers) std::fprintf(out, "  the header differs: \"%s\"\n", c.foundHeader);
  char rows[32];
  Grouped(int64_t{c.rowsCompared}, rows);
  if (c.endsEarly) {
    std::fprintf(out, "  ends early: %s of %s rows%s", rows, count, c.cutInsideRow ? ", then a piece of the next" : "");
    // The ending is empty unless sunheat's own report or last-resort line was found in the file.
    if (c.ending[0] != '\0') {
      std::fprintf(out, ", then sunheat's %s: \"%s\"\n    the run ended early; its %s says why",
                   c.endingIsLastResort ? "last-resort line" : "failure report", c.ending,
                   c.endingIsLastResort ? "last-resort line" : "report");
    } else {
      std::fprintf(out, "\n    the file was cut short, or the run was stopped; its exit status says which");
      // A whole table of a shorter run: the options it was made with.
      if (!labels.otherParameters && !c.cutInsideRow) {
        std::fprintf(out, "\n    or it is the table of another run: compare with its options, as --hours %d", c.rowsCompared);
      }
    }
    std::fprintf(out, "\n");
  }
  // These are characters, line ends included, not bytes: in UTF-16 each stands for two bytes. The
  // rows counted below are part of them.
  if (c.extraCharacters > 0) {
    char characters[32];
    Grouped(c.extraCharacters, characters);
    std::fprintf(out, "  %s characters after the last row", characters);
    if (c.extraRows > 0) {
      char extra[32];
      Grouped(c.extraRows, extra);
      std::fprintf(out, " (%s more row%s)", extra, c.extraRows == 1 ? "" : "s");
    }
    if (c.ending[0] != '\0') std::fprintf(out, ": \"%s\"", c.ending);
    std::fprintf(out, "\n");
  }
  if (reader.oddByte) std::fprintf(out, "  an odd number of bytes of UTF-16: the last one is left over\n");
  // Fields of the same value in other characters: the numbers were read
  // and written again by another program.
  if (c.fieldsWrittenDifferently > 0) {
    // The doubles of such a pair are equal bit for bit, so Record keeps them out of
    // fieldsDiffering and in firstWriting, apart from the first real difference.
    char fields[32];
    Grouped(c.fieldsWrittenDifferently, fields);
    const FieldDifference& w = c.firstWriting;
    std::fprintf(out, "  %s fields hold the same value written differently (first: ", fields);
    PrintPlace(w, out);
    std::fprintf(out, ", expected \"%s\", found \"%s\")\n"
                      "    a program read the numbers and wrote them again; make the file again with \"sunheat > FILE\"\n",
                 w.expected, w.found);
  }
  // The values.
  if (c.fieldsDiffering == 0) {
    // The rows count as a prefix only if their form matches too, so each sign of a conversion
    // rules it out. lastLineUnended is not among them: a file cut just before a CR LF still holds
    // a prefix.
    const bool prefix = c.endsEarly && !c.headerDiffers && c.lfLines == 0 && !c.commaDecimal && !c.commaSeparator &&
                        !c.quoted && c.fieldsWrittenDifferently == 0 && reader.encoding == Encoding::Bytes;
    if (prefix) {
      std::fprintf(out, "a prefix of %s: its %s rows are the table's first\n", table, rows);
    } else if (c.fieldsWrittenDifferently > 0) {
      std::fprintf(out, "every value of the %s rows compared is the same; only how they are written differs\n", rows);
    } else {
      std::fprintf(out, "every value of the %s rows compared is the same\n", rows);
    }
    // Equal values still give 1, since the bytes were not the same.
    return 1;
  }
  // Record fills c.first when it counts the first differing field, so it is set whenever
  // fieldsDiffering is above 0.
  const FieldDifference& f = c.first;
  std::fputs("first difference: ", out);
  PrintPlace(f, out);
  std::fprintf(out, ": expected \"%s\", found \"%s\"", f.expected, f.found);
  // +0 against -0 arrives here as a difference, because their bits differ, and prints 0 ulp and 17
  // digits.
  if (f.comparable) {
    char ulps[32];
    Grouped(f.ulps, ulps);
    std::fprintf(out, ", %s ulp, ", ulps);
    PrintDigitsAgreeing(AgreeingDigits(f.expectedValue, f.foundValue), out);
  }
  char differingRows[32];
  char differingFields[32];
  // A row with another number of fields adds one to fieldsDiffering but nothing to a column, so
  // the column counts below can add up to less than this total.
  Grouped(c.rowsDiffering, differingRows);
  Grouped(c.fieldsDiffering, differingFields);
  std::fprintf(out, "\nrows that differ: %s of %s compared; fields whose value differs: %s\n", differingRows, rows,
               differingFields);
  // The largest difference of each column, in units in the last place of
  // the double that each field denotes, and in the digits that still agree.
  std::fprintf(out, "%-12s %10s  %-30s %s\n", "column", "fields", "largest difference", "sign or exponent");
  for (int column = 0; column < kColumns; ++column) {
    const ColumnFinding& k = c.columns[column];
    char largest[64] = "-";
    if (k.differing > 0) {
      // One field that is no number decides the cell, whatever distances the column's other fields
      // gave.
      if (k.notANumber) {
        std::snprintf(largest, sizeof largest, "not a number");
      } else {
        char ulps[32];
        Grouped(k.largestUlps, ulps);
        // The digits belong to the pair with the most ulps, which need not be the pair with the
        // fewest digits in common.
        std::snprintf(largest, sizeof largest, "%s ulp, %d digits agree", ulps,
                      AgreeingDigits(k.largestExpected, k.largestFound));
      }
    }
    // Both flags together must be tested before either alone. They gather over the whole column,
    // so the sign and the exponent may have differed in different rows.
    const char* beyond = k.differing == 0                       ? "-"
                         : k.signDiffers && k.exponentDiffers ? "sign and exponent differ"
                         : k.signDiffers                      ? "sign differs"
                         : k.exponentDiffers                  ? "exponent differs"
                                                              : "same";
    char fields[32];
    Grouped(k.differing, fields);
    char label[32];
    const std::string_view columnName = kColumnNames[column];
    // The view is copied with its length as the precision, as it need not end in a zero, while the
    // padded %-12s below needs a terminated string.
    std::snprintf(label, sizeof label, "%.*s", static_cast<int>(columnName.size()), columnName.data());
    std::fprintf(out, "%-12s %10s  %-30s %s\n", label, fields, largest, beyond);
  }
  return 1;
}
