// Standard output for the fault probe: the real POSIX port, except that one
// chosen write of the channel can be refused with a chosen code, and the
// report's first write can be made to fault.
#pragma once

#include <cstdint>

namespace probe_port {
void FailWrite(int attemptIndex, int32_t code);
void FaultInReport();
}  // namespace probe_port
