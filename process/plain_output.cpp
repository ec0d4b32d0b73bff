/*
 * Ends standard output so that late write errors count: a failed flush, stream error flag or close
 * gives status 1.
 */
#include "process/plain_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "process/process_platform.h"

void StartPlainOutput() { process_platform::IgnoreWriteSignals(); }

int EndPlainOutput(const char* program) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  // Kept before fclose, which can overwrite errno with its own error.
  const int flushError = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (flushed && closed) return 0;
  const int error = !flushed && flushError != 0 ? flushError : errno;
  std::fprintf(stderr, "%s: standard output: %s\n", program, error != 0 ? std::strerror(error) : "write failed");
  return 1;
}
