// The output port of sunheat-compare: the run's standard output is not
// written anywhere but handed, block by block, to the comparison. A
// failure report of the run itself goes to standard error.
#pragma once

#include "compare/table_comparison.h"

void CompareOutputWith(Comparison& comparison);
