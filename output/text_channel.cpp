#include "output/text_channel.h"

#include <cstring>

#include "output/io_status.h"
#include "output/output_port.h"

TextChannel standardOutput;

namespace {

constexpr unsigned char kSixtyFourBlanks[64] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

void OpenChannel() {
  TextChannel& c = standardOutput;
  c.flags = kCrlfLineEnd;
  c.bufferPos = 0;
  c.drainAtLineEnd = false;
  const output_port::Probe probe = output_port::ProbeStandardOutput();
  switch (probe.kind) {
    case output_port::Kind::NoHandle:
      SetIoStatus(probe.errorCode);
      return;
    case output_port::Kind::Unrecognised:
      SetIoStatus(kIoNotOpenForOutput);
      return;
    case output_port::Kind::CharacterDevice:
      c.drainAtLineEnd = true;
      c.mode = ChannelMode::Writing;
      return;
    case output_port::Kind::Stream:
      c.mode = ChannelMode::Writing;
      return;
  }
}

// Opens on demand; false (with 105 pending) when still not open.
bool EnsureOpen() {
  if (standardOutput.mode == ChannelMode::Writing) return true;
  OpenChannel();
  if (standardOutput.mode == ChannelMode::Writing) return true;
  SetIoStatus(kIoNotOpenForOutput);  // replaces whatever the open recorded
  return false;
}

// One write of the buffered bytes. The block is dropped whether or not the
// write succeeded. Returns 0 or the failure's code.
int32_t DrainBuffer() {
  TextChannel& c = standardOutput;
  const int32_t count = c.bufferPos;
  if (count == 0) return 0;
  // Emptied before the write: a fault during it ends in the failure report,
  // whose flush must not find this block still buffered and write it twice.
  c.bufferPos = 0;
  // Once a write has failed, a later block would leave a hole in the table:
  // only the code of the write that failed is reported.
  if (c.writeFailed) return 0;
  const int32_t result = output_port::WriteStandardOutput(c.buffer, count);
  if (result != 0) c.writeFailed = true;
  return result;
}

void DrainAndRecord() {
  const int32_t result = DrainBuffer();
  if (result != 0) SetIoStatus(result);
}

// Takes count bytes that already stand at buffer[bufferPos..]. Every time
// the buffer fills, its 128 bytes are written and what lies beyond moves to
// the front. False after a failed write (recorded), and the rest is dropped.
bool TakeBytes(int32_t count) {
  TextChannel& c = standardOutput;
  c.bufferPos += count;
  while (c.bufferPos >= kChannelBufferSize) {
    const int32_t beyond = c.bufferPos - kChannelBufferSize;
    c.bufferPos = kChannelBufferSize;
    const int32_t result = DrainBuffer();
    if (result != 0) {
      SetIoStatus(result);
      return false;
    }
    std::memmove(c.buffer, c.buffer + kChannelBufferSize, static_cast<size_t>(beyond));
    c.bufferPos = beyond;
  }
  return true;
}

}  // namespace

void PutBytes(const void* bytes, int32_t count) {
  if (!EnsureOpen()) return;
  TextChannel& c = standardOutput;
  const auto* source = static_cast<const unsigned char*>(bytes);
  // In pieces that fit the room behind the buffer; a failure drops the rest
  // of this call. An empty call still writes a buffer that PutChar left full.
  do {
    const int32_t piece = count < kLineSpace ? count : kLineSpace;
    std::memcpy(c.buffer + c.bufferPos, source, static_cast<size_t>(piece));
    if (!TakeBytes(piece)) return;
    source += piece;
    count -= piece;
  } while (count > 0);
}

void PutChar(unsigned char byte) {
  if (!EnsureOpen()) return;
  TextChannel& c = standardOutput;
  // A byte that takes the last place leaves the buffer full; the next write
  // or flush writes it.
  while (c.bufferPos >= kChannelBufferSize) {
    const int32_t result = DrainBuffer();
    if (result != 0) {
      SetIoStatus(result);
      return;
    }
  }
  c.buffer[c.bufferPos++] = byte;
}

void PutBlanks(int32_t count) {
  while (count > 64) {
    PutBytes(kSixtyFourBlanks, 64);
    count -= 64;
    if (PendingIoStatus() != 0) return;
  }
  if (count > 0) PutBytes(kSixtyFourBlanks, count);
}

void PutPadded(const char* text, int32_t length, int32_t width) {
  PutBlanks(width - length);
  PutBytes(text, length);
}

void EndLine() {
  if (standardOutput.flags & kCrlfLineEnd) {
    PutBytes(kCrLf, 2);
  } else {
    PutBytes(kCrLf + 1, 1);
  }
  if (standardOutput.mode == ChannelMode::Writing && standardOutput.drainAtLineEnd) DrainAndRecord();
}

unsigned char* LineSpace() {
  if (!EnsureOpen()) return nullptr;
  return standardOutput.buffer + standardOutput.bufferPos;
}

void EndLaidOutLine(int32_t count) {
  TextChannel& c = standardOutput;
  unsigned char* end = c.buffer + c.bufferPos + count;
  if (c.flags & kCrlfLineEnd) {
    std::memcpy(end, kCrLf, 2);
    count += 2;
  } else {
    *end = kCrLf[1];
    count += 1;
  }
  if (TakeBytes(count) && c.drainAtLineEnd) DrainAndRecord();
}

void FlushChannel() {
  if (standardOutput.mode == ChannelMode::Writing) DrainAndRecord();
}

void CloseChannel() {
  // Standard output itself stays open: the process is about to end.
  if (standardOutput.mode == ChannelMode::Writing) {
    DrainAndRecord();
  } else {
    SetIoStatus(kIoNotOpen);
  }
}

void CloseStandardOutput() {
  if (standardOutput.mode != ChannelMode::Writing) return;
  const int32_t result = output_port::CloseStandardOutput();
  if (result != 0) SetIoStatus(result);
}

void DrainIgnoringFailure() {
  if (standardOutput.mode == ChannelMode::Writing) (void)DrainBuffer();
}
