// The end of a command's plain text on standard output (its usage, its
// version, a listing): flushed and closed, so that a full disk or a closed
// descriptor is noticed; a failure is reported on standard error, one line
// naming the program, and the status is then 1, as for a table's failed
// write. Example: "sunheat-model: standard output: No space left on device".
#pragma once

// Called first: a reader that has gone then fails a write, reported as
// any other failed write, instead of ending the process by a signal.
void StartPlainOutput();

// 0 when every byte was written, else 1 after the report.
int EndPlainOutput(const char* program);
