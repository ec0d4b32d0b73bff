// A fake standard output for in-process tests: records every write attempt
// and can refuse chosen attempts with a chosen code.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "output/output_port.h"

namespace fake_port {

struct Attempt {
  std::string bytes;
  int32_t result;  // 0, or the code the fake answered with
};

struct State {
  output_port::Kind kind = output_port::Kind::Stream;
  int32_t noHandleCode = 0;
  int probes = 0;
  std::vector<Attempt> attempts;
  std::map<size_t, int32_t> failAt;  // attempt index -> code
  void (*duringWrite)() = nullptr;   // runs inside every write attempt
  std::string standardError;
  bool closed = false;     // CloseStandardOutput was called
  int32_t closeCode = 0;   // what it answers
  // For a test of a whole process (a death test, whose memory is lost):
  // report bytes are also copied to this descriptor, after "stdout:" or
  // "stderr:" for where they went.
  int echoReportTo = -1;
};

extern State state;

// Fresh fake of the given kind, and a fresh channel and ioStatus.
void Reset(output_port::Kind kind = output_port::Kind::Stream);

// The bytes that reached the fake (failed attempts excluded).
std::string Delivered();

// Sizes of the attempts, in order.
std::vector<size_t> AttemptSizes();

}  // namespace fake_port
