// How an arithmetic trap leaves the numeric layer. The x87 unit traps in
// hardware (the platform's fault handler sees it); the software backend
// calls the handler installed here, with the code address of the
// operation's caller. The handler does not return.
#pragma once

#include <cstdint>

namespace numeric {

enum class ArithmeticTrap : uint8_t { InvalidOperation, DivisionByZero, Overflow };

using TrapHandler = void (*)(ArithmeticTrap trap, uint64_t address);

// Installed by the process frame at start-up.
void SetTrapHandler(TrapHandler handler);

// The handler installed, or null: what a backend that traps in software
// calls.
TrapHandler InstalledTrapHandler();

}  // namespace numeric
