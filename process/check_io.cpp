#include "process/check_io.h"

#include "process/failure_frame.h"
#include "report/text_channel.h"

// Not inlined: its return address is the point in the run just after the
// check, which the report names.
__attribute__((noinline)) void CheckIo() {
  if (ioStatus == 0) return;
  const auto after = reinterpret_cast<uint64_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
  if (!FailureObjectsAvailable()) {
    // No failure objects: straight to the last-resort line, code not cleared.
    SetLastResort(ioStatus & 0xFF, after);
    EndProcess(ioStatus & 0xFF);
  }
  // Read and clear before anything else happens.
  const int32_t code = ioStatus;
  ioStatus = 0;
  FailureObject& object = FailureStorage();
  MakeInOutError(code, object);
  RaiseFailure(object, after);
}
