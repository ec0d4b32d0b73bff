#include "process/check_io.h"

#include "process/failure_frame.h"
#include "report/io_status.h"

// Not inlined: its return address is the point in the run just after the
// check, which the report names.
__attribute__((noinline)) void CheckIo() {
  if (PendingIoStatus() == 0) return;
  const auto after = reinterpret_cast<uint64_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
  if (!FailureObjectsAvailable()) {
    // No failure objects: straight to the last-resort line, code not cleared.
    EndWithFailure(nullptr, PendingIoStatus() & 0xFF, after);
  }
  // Read and clear before anything else happens.
  FailureObject& object = FailureStorage();
  MakeInOutError(TakeIoStatus(), object);
  RaiseFailure(object, after);
}
