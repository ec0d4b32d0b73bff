// TextChannel: the one buffered byte channel to standard output.
//
// A 128-byte buffer in static storage. The channel opens itself on the first
// PutBytes/PutChar/LineSpace (and retries a failed open on every later one),
// never returns an error, and records every failure with SetIoStatus for the
// check after each line. On a character device each line is written at its
// end; on a file or pipe only full 128-byte blocks are written during the
// run, plus the rest at CloseChannel.
//
// Invariants, between any two calls:
//  - The bytes waiting are buffer[0, bufferPos), 0 <= bufferPos <= 128.
//    bufferPos is 128 only after a PutChar took the last place; the next
//    write or flush writes that block before anything else.
//  - One procedure writes (DrainBuffer): from buffer[0], bufferPos bytes,
//    emptying the buffer before the write, so that a fault during the write
//    cannot make a flush write the block twice.
//  - Bytes enter one way: they are first placed behind the waiting ones, in
//    the kLineSpace bytes after the block, and then taken in (TakeBytes),
//    which writes every full block and moves what lies beyond it to the
//    front. PutBytes places them by a copy; a row is laid out there in
//    place (LineSpace, then EndLaidOutLine), which only fills: both give
//    the same writes. PutChar alone stores its byte directly, leaving a
//    full buffer unwritten as the format requires.
//  - A failed block is dropped, never retried, and after it nothing more is
//    written (writeFailed): standard output then holds an exact prefix of
//    what the channel was given, never a table with a hole in it.
//
// Example, on a file: a whole run is 29,793 writes of 128 bytes and one of 51.
#pragma once

#include <cstdint>

enum class ChannelMode : uint16_t { Closed, Writing };

inline constexpr int32_t kChannelBufferSize = 128;
// The longest line, line end included, that can be laid out in place.
inline constexpr int32_t kLineSpace = 256;
inline constexpr uint16_t kCrlfLineEnd = 0x0001;

// The line end of every line this system writes, the failure report's too.
inline constexpr unsigned char kCrLf[2] = {'\r', '\n'};

struct TextChannel {
  ChannelMode mode = ChannelMode::Closed;
  uint16_t flags = 0;  // bit 0: crlfLineEnd
  int32_t bufferPos = 0;
  // The 128-byte buffer, followed by room for what is put after it before
  // the full block is written: a line laid out in place, or a piece of a
  // PutBytes.
  unsigned char buffer[kChannelBufferSize + kLineSpace] = {};
  bool drainAtLineEnd = false;  // the line-end flush: DrainBuffer, or nothing
  bool writeFailed = false;     // a write failed: later blocks are dropped
};

// The standard-output channel. Only the procedures below change it; tests
// inspect it and set it back to TextChannel{} between scenarios.
extern TextChannel standardOutput;

void PutBytes(const void* bytes, int32_t count);
void PutChar(unsigned char byte);
void PutBlanks(int32_t count);
// The text right-justified in width characters, never cut.
void PutPadded(const char* text, int32_t length, int32_t width);
void EndLine();

// A line laid out in place, without a copy: LineSpace() is where its first
// byte goes, with room for kLineSpace bytes, or nullptr when the channel
// cannot open (that failure recorded as PutBytes records it). EndLaidOutLine
// then takes the count bytes laid out there and ends the line: the same
// bytes and the same writes as PutBytes(line, count) and EndLine().
unsigned char* LineSpace();
void EndLaidOutLine(int32_t count);

void FlushChannel();
void CloseChannel();
// After CloseChannel at the end of a complete run: closes standard output
// itself, recording a failure as a failed write is recorded (nothing when
// the channel never opened).
void CloseStandardOutput();

// Writes what the buffer holds, ignoring a failure; for the last-resort line.
void DrainIgnoringFailure();
