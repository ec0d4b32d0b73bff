// Helpers shared by the in-process tests.
#pragma once

#include "numeric/extended.h"
#include "output/io_status.h"
#include "output/text_channel.h"

// The channel and the I/O status as at process start.
inline void ResetOutputForTest() {
  standardOutput = TextChannel{};
  (void)TakeIoStatus();
}

// The run's arithmetic environment for the life of the object; the
// platform's usual one again afterwards.
class RunEnvironment {
 public:
  RunEnvironment() { numeric::LoadRunEnvironment(); }
  ~RunEnvironment() { numeric::LoadDefaultEnvironment(); }
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;
};
