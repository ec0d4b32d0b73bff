// What the library's numbers and records mean, from the layers that own
// each fact: the endings and faults here, the columns from the table's
// layout, the summary's fields from the run's statistics.
#include <iterator>

#include "model/measured_filter.h"
#include "model/run_statistics.h"
#include "sunheat/sunheat.h"
#include "table/filter_columns.h"
#include "table/row_layout.h"
#include "table/table_writer.h"

namespace {

// Answers a caller's questions about codes, columns and summary fields by bounded lookups in
// constant tables. A count function gives the bound its describe function checks, so a caller
// walks indexes from 0 to count - 1. The lookups run no model and keep no state, so they may come
// in any order, before or after a run.
constexpr const char* kEndingNames[] = {"complete", "stopped", "invalid parameters", "arithmetic fault"};
// Indexed by fault code, in the same order as kFaultMessages in the run's code: Faulted joins the
// two entries at one index into a single reason, so a change of order must be made in both.
constexpr const char* kFaultNames[] = {"", "EInvalidOp", "EZeroDivide", "EOverflow"};

}  // namespace

extern "C" {

const char* sunheat_ending_name(int ending) noexcept {
  return ending >= 0 && ending < static_cast<int>(std::size(kEndingNames)) ? kEndingNames[ending] : nullptr;
}

// A code outside the table gives null: 3 gives "EOverflow", 4 and -1 give null.
const char* sunheat_fault_name(int fault) noexcept {
  return fault >= 0 && fault < static_cast<int>(std::size(kFaultNames)) ? kFaultNames[fault] : nullptr;
}

// Also the exact size of the row buffer in sunheat_run_with, which leaves no room for a terminator
// after the text.
int sunheat_row_text_length(void) noexcept { return kRowLength; }

int sunheat_column_count(void) noexcept { return kRowFields; }

int sunheat_describe_column(int index, sunheat_value_info* info) noexcept {
  if (info == nullptr || index < 0 || index >= kRowFields) return 0;
  // The facts and the column's name come from two tables read at one index, so both must keep the
  // same column order.
  const ColumnFacts& facts = kColumnFacts[index];
  *info = sunheat_value_info{facts.name, kColumnNames[index].data(), facts.meaning, facts.unit};
  return 1;
}

int sunheat_summary_field_count(void) noexcept { return kSummaryFactCount; }

int sunheat_describe_summary_field(int index, sunheat_value_info* info) noexcept {
  if (info == nullptr || index < 0 || index >= kSummaryFactCount) return 0;
  const SummaryFact& fact = kSummaryFactTable[index];
  *info = sunheat_value_info{fact.name, fact.column, fact.meaning, fact.unit};
  return 1;
}

int sunheat_filter_column_count(void) noexcept { return kFilterFields; }

int sunheat_describe_filter_column(int index, sunheat_value_info* info) noexcept {
  if (info == nullptr || index < 0 || index >= kFilterFields) return 0;
  const FilterColumnFacts& facts = kFilterColumnFacts[index];
  *info = sunheat_value_info{facts.name, facts.column, facts.meaning, facts.unit};
  return 1;
}

int sunheat_filter_summary_field_count(void) noexcept { return kFilterSummaryFacts; }

int sunheat_describe_filter_summary_field(int index, sunheat_value_info* info) noexcept {
  // A refused call returns 0 before info is written, so its old contents stay.
  if (info == nullptr || index < 0 || index >= kFilterSummaryFacts) return 0;
  const FilterSummaryFact& fact = kFilterSummaryFactTable[index];
  *info = sunheat_value_info{fact.name, fact.column, fact.meaning, fact.unit};
  return 1;
}

}  // extern "C"
