/*
 * Holds one process-wide trap handler, null until set; a later call replaces it.
 */
#include "numeric/arithmetic_trap.h"

namespace numeric {

namespace {
TrapHandler trapHandler = nullptr;
}  // namespace

void SetTrapHandler(TrapHandler handler) { trapHandler = handler; }

TrapHandler InstalledTrapHandler() { return trapHandler; }

}  // namespace numeric
