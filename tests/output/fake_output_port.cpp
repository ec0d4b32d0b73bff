/*
 * Stands in for the output port by recording writes in one shared state instead of sending them to
 * standard output. Each standard output write becomes an attempt holding its bytes and result
 * code, which the query functions later read back. Reset comes first in a test, since attempts and
 * settings otherwise carry over.
 */
#include "tests/output/fake_output_port.h"

#include <unistd.h>

#include <cstring>

#include "output/io_status.h"
#include "output/text_channel.h"

namespace fake_port {

State state;

void Reset(output_port::Kind kind) {
  state = State{};
  state.kind = kind;
  standardOutput = TextChannel{};
  (void)TakeIoStatus();
}

std::string Delivered() {
  std::string out;
  for (const Attempt& a : state.attempts) {
    // Failed attempts contribute nothing here, though AttemptSizes still counts them.
    if (a.result == 0) out += a.bytes;
  }
  return out;
}

std::vector<size_t> AttemptSizes() {
  std::vector<size_t> sizes;
  for (const Attempt& a : state.attempts) sizes.push_back(a.bytes.size());
  return sizes;
}

}  // namespace fake_port

namespace output_port {

Probe ProbeStandardOutput() {
  ++fake_port::state.probes;
  return Probe{fake_port::state.kind, fake_port::state.noHandleCode};
}

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  auto& s = fake_port::state;
  // The hook runs before the index is taken, so a write made inside it is recorded first.
  if (s.duringWrite != nullptr) s.duringWrite();
  const size_t index = s.attempts.size();
  // Keys are zero-based attempt numbers: an entry 1 -> 5 makes the second write return 5 and the
  // others 0.
  const auto failure = s.failAt.find(index);
  const int32_t result = failure == s.failAt.end() ? 0 : failure->second;
  s.attempts.push_back({std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)), result});
  return result;
}

namespace {
void Echo(const char* where, const unsigned char* bytes, int32_t count) {
  const int fd = fake_port::state.echoReportTo;
  if (fd < 0) return;
  (void)!write(fd, where, std::strlen(where));
  (void)!write(fd, bytes, static_cast<size_t>(count));
}
}  // namespace

bool WriteReport(const unsigned char* bytes, int32_t count) {
  // After closing, a report is refused without recording an attempt.
  if (fake_port::state.closed) return false;
  const bool written = WriteStandardOutput(bytes, count) == 0;
  if (written) Echo("stdout:", bytes, count);
  return written;
}

void WriteStandardError(const unsigned char* bytes, int32_t count) {
  fake_port::state.standardError.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
  Echo("stderr:", bytes, count);
}

}  // namespace output_port

namespace output_port {

int32_t CloseStandardOutput() {
  fake_port::state.closed = true;
  return fake_port::state.closeCode;
}

}  // namespace output_port
