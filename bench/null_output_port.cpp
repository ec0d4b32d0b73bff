// A standard output that discards every byte without a system call, so the
// benchmarks time the model, the number text and the layout alone.
#include "output/output_port.h"

namespace output_port {

Probe ProbeStandardOutput() { return Probe{Kind::Stream, 0}; }

int32_t WriteStandardOutput(const unsigned char*, int32_t) { return 0; }

bool WriteReport(const unsigned char*, int32_t) { return true; }

void WriteStandardError(const unsigned char*, int32_t) {}

int32_t CloseStandardOutput() { return 0; }

}  // namespace output_port
