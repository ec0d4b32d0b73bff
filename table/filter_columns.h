// The filter's columns, which a table of a run with measurements may add
// after the six (sunheat-model --filter-columns): each one's column name,
// its name as bindings use it, its meaning and its unit, in their order.
// A value an hour does not have (an unmeasured hour's innovation) is an
// empty field, which a CSV reader takes for a missing value.
#pragma once

#include "table/table_writer.h"

inline constexpr int kFilterFields = 5;

struct FilterColumnFacts {
  const char* name;
  const char* column;
  const char* meaning;
  const char* unit;
};
inline constexpr FilterColumnFacts kFilterColumnFacts[kFilterFields] = {
    {"variance", "variance", "the filter's error variance P after the hour", "K^2"},
    {"gain", "gain", "the filter's gain K; 0 at an hour without a measurement", "1"},
    {"measurement", "measurement", "the hour's measured temperature z", "K"},
    {"innovation", "innovation", "z less the hour's prediction", "K"},
    {"innovation_variance", "innovation variance", "the innovation's variance S, the predicted P plus R", "K^2"},
};

// The header with the filter's columns after the six, and CR LF.
void WriteHeaderWithFilter();

// A row with the filter's values after the six, a NaN as an empty field,
// and CR LF.
void WriteRowWithFilter(const TableRow& row, const double (&filter)[kFilterFields]);
