#include "compare/found_reader.h"

namespace {

// The next raw byte, or -1 at the end; every byte read is hashed.
int NextRawByte(FoundReader& r) {
  if (r.bufferPos == r.bufferLength) {
    if (r.endOfFile) return -1;
    const size_t got = std::fread(r.buffer, 1, sizeof r.buffer, r.file);
    if (got < sizeof r.buffer) {
      r.endOfFile = true;
      if (std::ferror(r.file)) r.readError = true;
    }
    r.bufferLength = static_cast<int32_t>(got);
    r.bufferPos = 0;
    AddToSha256(r.hash, r.buffer, r.bufferLength);
    if (got == 0) return -1;
  }
  return r.buffer[r.bufferPos++];
}

// The byte-order mark, if any, read and set aside.
void Start(FoundReader& r) {
  r.started = true;
  const int first = NextRawByte(r);
  const int second = first < 0 ? -1 : NextRawByte(r);
  if (first == 0xFF && second == 0xFE) {
    r.encoding = Encoding::Utf16LittleEndian;
  } else if (first == 0xFE && second == 0xFF) {
    r.encoding = Encoding::Utf16BigEndian;
  } else if (first == 0xEF && second == 0xBB && r.bufferPos < r.bufferLength && r.buffer[r.bufferPos] == 0xBF) {
    ++r.bufferPos;
    r.encoding = Encoding::Utf8WithMark;
  } else {
    // No mark: the two bytes are text. They are still in the buffer (a
    // read of at most two bytes never refills it past them).
    r.bufferPos -= (first < 0 ? 0 : 1) + (second < 0 ? 0 : 1);
  }
}

// The next character: a byte, or a UTF-16 code unit; -1 at the end.
int NextCharacter(FoundReader& r) {
  if (!r.started) Start(r);
  if (r.encoding != Encoding::Utf16LittleEndian && r.encoding != Encoding::Utf16BigEndian) return NextRawByte(r);
  const int a = NextRawByte(r);
  if (a < 0) return -1;
  const int b = NextRawByte(r);
  if (b < 0) {
    r.oddByte = true;
    return -1;
  }
  return r.encoding == Encoding::Utf16LittleEndian ? (a | (b << 8)) : ((a << 8) | b);
}

}  // namespace

void StartReading(FoundReader& reader, FILE* file) {
  reader.file = file;
  reader.bufferLength = 0;
  reader.bufferPos = 0;
  reader.endOfFile = false;
  reader.readError = false;
  reader.oddByte = false;
  reader.started = false;
  reader.encoding = Encoding::Bytes;
  reader.characters = 0;
  StartSha256(reader.hash);
}

bool ReadLine(FoundReader& reader, FoundLine& line) {
  line.length = 0;
  line.end = LineEnd::None;
  line.tooLong = false;
  line.binary = false;
  bool any = false;
  bool carriageReturn = false;  // a CR held back until the next character says whether it ends the line
  for (int c; (c = NextCharacter(reader)) >= 0;) {
    any = true;
    ++reader.characters;
    if (c == '\n') {
      line.end = carriageReturn ? LineEnd::CrLf : LineEnd::Lf;
      return true;
    }
    if (carriageReturn) {
      if (line.length < kLineCapacity) line.text[line.length++] = '\r';
      carriageReturn = false;
    }
    if (c == '\r') {
      carriageReturn = true;
      continue;
    }
    if (c == 0 || c > 0x7E || (c < 0x20 && c != '\t')) line.binary = true;
    if (line.length < kLineCapacity) {
      line.text[line.length++] = static_cast<char>(c > 0x7E ? '?' : c);
    } else {
      line.tooLong = true;
    }
  }
  if (carriageReturn && line.length < kLineCapacity) line.text[line.length++] = '\r';
  return any;
}

int64_t SkipRest(FoundReader& reader) {
  int64_t count = 0;
  while (NextCharacter(reader) >= 0) ++count;
  reader.characters += count;
  return count;
}
