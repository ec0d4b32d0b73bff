// The POSIX write loop of standard output, over replaceable system calls so
// tests can inject short writes, EINTR, EAGAIN and hard errors.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "output/output_port.h"

struct pollfd;

struct PosixCalls {
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*poll)(struct pollfd* fds, unsigned long count, int timeout);
  int* (*errnoLocation)();
};

// What kind of output a descriptor is. A closed descriptor has no handle;
// one open only for reading, or a directory, is unrecognised; a character
// device (terminal, /dev/null) is drained at every line end.
output_port::Probe ProbeDescriptor(int fd);

// The real system calls.
extern const PosixCalls kRealPosixCalls;

// errno values that mean what a row of the I/O table means get its code;
// every other number is tagged so that it is shown as itself.
int32_t TranslateErrno(int error);

// Writes all count bytes: one write() in the normal case. A short write
// continues with the rest, EINTR retries, EAGAIN (non-blocking descriptor)
// waits in poll() until the descriptor is writable and retries. A write
// that takes nothing stops with EIO's code, any other error with its own
// translated code. Returns 0 on success.
int32_t WriteFully(const PosixCalls& calls, int fd, const unsigned char* bytes, int32_t count);
