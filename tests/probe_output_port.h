// Standard output for the fault probe: the real POSIX port, except that one
// chosen write can be refused with a chosen code.
#pragma once

#include <cstdint>

namespace probe_port {
void FailWrite(int attemptIndex, int32_t code);
}
