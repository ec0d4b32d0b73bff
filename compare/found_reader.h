// The other table, read as a stream in constant memory: its raw bytes go
// to a SHA-256 as they come; a byte-order mark is recognised and UTF-16
// decoded to the characters it holds; the text is handed out a line at a
// time, at most kLineCapacity characters of each.
#pragma once

#include <cstdint>
#include <cstdio>

#include "compare/sha256.h"

inline constexpr int32_t kLineCapacity = 1024;

enum class Encoding : uint8_t { Bytes, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };
enum class LineEnd : uint8_t { CrLf, Lf, None };

struct FoundLine {
  char text[kLineCapacity];
  int32_t length;
  LineEnd end;
  bool tooLong;    // longer than kLineCapacity; the rest of it is skipped
  bool binary;     // a NUL, a control character or a byte beyond ASCII
};

struct FoundReader {
  FILE* file;
  unsigned char buffer[65536];
  int32_t bufferLength;
  int32_t bufferPos;
  bool endOfFile;
  bool readError;
  bool oddByte;     // UTF-16 with an odd number of bytes
  bool started;
  Encoding encoding;
  Sha256 hash;
  int64_t characters;  // handed out, line ends included
};

void StartReading(FoundReader& reader, FILE* file);

// The next line; false at the end of the file (or on a read error, which
// readError then says). A last line without its end comes with end None.
bool ReadLine(FoundReader& reader, FoundLine& line);

// Reads and hashes the rest of the file; returns the characters it held.
int64_t SkipRest(FoundReader& reader);
