/*
 * Keeps one process-wide code, without locking, between recording and taking.
 */
#include "output/io_status.h"

namespace {
int32_t ioStatus = 0;
}  // namespace

void SetIoStatus(int32_t code) { ioStatus = code; }

int32_t PendingIoStatus() { return ioStatus; }

int32_t TakeIoStatus() {
  // Copied before the reset erases it.
  const int32_t code = ioStatus;
  ioStatus = 0;
  return code;
}
