/*
 * Routes the run's standard output into the comparison set by CompareOutputWith, which must come
 * before the first write because the pointer starts out null.
 */
#include "compare/comparing_output_port.h"

#include <cstdio>

#include "output/output_port.h"

namespace {
Comparison* comparison = nullptr;
}  // namespace

void CompareOutputWith(Comparison& target) { comparison = &target; }

namespace output_port {

// A stream: the run's 128-byte blocks, as into a file.
Probe ProbeStandardOutput() { return Probe{Kind::Stream, 0}; }

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  // Differences stay in the Comparison; the result is 0 whatever it finds.
  CompareExpected(*comparison, bytes, count);
  return 0;
}

bool WriteReport(const unsigned char* bytes, int32_t count) {
  WriteStandardError(bytes, count);
  return true;
}

void WriteStandardError(const unsigned char* bytes, int32_t count) {
  std::fwrite(bytes, 1, static_cast<size_t>(count), stderr);
  std::fflush(stderr);
}

int32_t CloseStandardOutput() { return 0; }

}  // namespace output_port
