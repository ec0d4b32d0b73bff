#include "numeric/arithmetic_trap.h"

namespace numeric {

namespace {
TrapHandler trapHandler = nullptr;
}  // namespace

void SetTrapHandler(TrapHandler handler) { trapHandler = handler; }

// For the software backend's operations.
TrapHandler CurrentTrapHandler() { return trapHandler; }

}  // namespace numeric
