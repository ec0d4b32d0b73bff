// The output seam: the only things the channel and the failure report ask of
// the platform. The ports are output/posix_output_port.cpp and
// output/windows_output_port.cpp; tests link a fake that records every
// write instead.
#pragma once

#include <cstdint>

namespace output_port {

enum class Kind : uint8_t {
  NoHandle,         // there is no standard output; errorCode says why
  Unrecognised,     // open, but nothing the channel can write to (code 105)
  CharacterDevice,  // a terminal or similar: drained at every line end
  Stream,           // a file, pipe or socket: drained when full and at the end
};

struct Probe {
  Kind kind;
  int32_t errorCode;  // for NoHandle: an I/O code (output/io_status.h)
};

// Looks at standard output. Called by every open attempt of the channel.
Probe ProbeStandardOutput();

// Writes count > 0 bytes to the standard output found by the last probe, all
// of them unless the platform refuses. Returns 0, or the I/O code of the
// failure. The channel's only way out.
int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count);

// Writes count > 0 bytes to standard output as it is now (looked up afresh);
// false when the platform refused them. The failure report's way out: it
// must not depend on the channel's state.
bool WriteReport(const unsigned char* bytes, int32_t count);

// Writes count > 0 bytes to standard error, ignoring any failure: where the
// failure report goes when standard output refuses it.
void WriteStandardError(const unsigned char* bytes, int32_t count);

// Closes standard output at the end of a complete run. Returns 0, or the
// I/O code of a failure: some file systems (NFS, FUSE) report a failed
// write only here. Afterwards WriteReport refuses everything, so a report
// goes to standard error.
int32_t CloseStandardOutput();

}  // namespace output_port
