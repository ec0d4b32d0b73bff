// What sunheat-compare says: the verdict, and for a table that differs a
// summary a person can read. Returns the exit status, as cmp and diff
// give theirs: 0 the same, 1 different, 2 trouble.
#pragma once

#include <cstdio>

#include "compare/found_reader.h"
#include "compare/table_comparison.h"

// What the verdict calls the file, and whether the table is the exact one
// or that of other parameters.
struct VerdictLabels {
  const char* fileName;
  bool otherParameters;
};

int PrintVerdict(const Comparison& comparison, FoundReader& reader, const VerdictLabels& labels, FILE* out,
                 FILE* errors);

// One differing field as a tab-separated line: line, hour, column,
// expected, found, units in the last place ("-" where not numbers).
void PrintDifferenceLine(const FieldDifference& difference, FILE* out);
