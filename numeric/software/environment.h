// The software backend's environment, as its operations see it: the
// exceptions one operation raised, and how the operation ends with them
// (the sticky flags, and in the run environment the trap handler, called
// with the caller's address). environment.cpp holds the state.
#pragma once

#include <cstdint>

#include "numeric/software/extended_record.h"

namespace numeric::software {

// Raised exceptions of one operation, as status-word bits (kFlagInvalid,
// kFlagZeroDivide, kFlagOverflow).
struct Flags {
  uint16_t bits = 0;
};

// Records the flags, and in the run environment hands a trapping one to
// the trap handler with the caller's address.
void FinishFlags(Flags flags, uint64_t callerAddress);

inline Extended Finish(Extended result, Flags flags, uint64_t callerAddress) {
  if (flags.bits != 0) FinishFlags(flags, callerAddress);
  return result;
}

}  // namespace numeric::software
