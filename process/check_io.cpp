#include "process/check_io.h"

#include "numeric/caller_address.h"
#include "process/failure_frame.h"
#include "output/io_status.h"

// Not inlined: its return address is the point in the run just after the
// check, which the report names.
SUNHEAT_NOINLINE void CheckIo() {
  if (PendingIoStatus() == 0) return;
  RaiseInOutError(TakeIoStatus(), SUNHEAT_CALLER_ADDRESS());
}
