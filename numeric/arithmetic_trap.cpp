#include "numeric/arithmetic_trap.h"

namespace numeric {

namespace {
TrapHandler trapHandler = nullptr;
}  // namespace

void SetTrapHandler(TrapHandler handler) { trapHandler = handler; }

// For the software backend's operations (declared in software_internal.h).
namespace software {
TrapHandler CurrentTrapHandler() { return trapHandler; }
}  // namespace software

}  // namespace numeric
