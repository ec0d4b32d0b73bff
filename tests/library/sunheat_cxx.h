// The library seen from C++ for its tests: its records initialised,
// references for pointers, the reason in the outcome, over the C interface
// (sunheat/sunheat.h) and nothing else.
#pragma once

#include <cstdint>

#include "sunheat/sunheat.h"

namespace sunheat {

inline constexpr int kReasonCapacity = SUNHEAT_REASON_CAPACITY;

// Adds no fields to the C record, so its address goes to the C functions unchanged.
struct Parameters : sunheat_parameters {
  // The size given is the base record's, the one the C side fills; null and 0 mean no room for a
  // reason.
  Parameters() noexcept { sunheat_parameters_init_sized(this, sizeof(sunheat_parameters), nullptr, 0); }
};

using ExtendedBits = sunheat_extended;
using Row = sunheat_row;
using RowSink = bool (*)(void* context, const Row& row);

// Each value is the C constant itself, which lets OutcomeOf convert with a plain cast.
enum class Ending : uint8_t {
  Complete = SUNHEAT_COMPLETE,
  Stopped = SUNHEAT_STOPPED,
  InvalidParameters = SUNHEAT_INVALID_PARAMETERS,
  ArithmeticFault = SUNHEAT_ARITHMETIC_FAULT,
};
enum class Fault : uint8_t {
  None = SUNHEAT_NO_FAULT,
  InvalidOperation = SUNHEAT_INVALID_OPERATION,
  DivisionByZero = SUNHEAT_DIVISION_BY_ZERO,
  Overflow = SUNHEAT_OVERFLOW,
};

struct Outcome {
  Ending ending;
  Fault fault;
  int32_t hour;
  int32_t rows;
  char reason[kReasonCapacity];  // InvalidParameters: why; else empty
};

enum TextChoice : bool { kValuesOnly = false, kWithText = true };

// The array reference fixes the buffer's length at compile time: a shorter one does not compile,
// and sizeof gives the full capacity, not a pointer's size.
inline bool SetParameter(Parameters& parameters, const char* name, const char* text,
                         char (&reason)[kReasonCapacity]) noexcept {
  return sunheat_set_parameter(&parameters, name, text, reason, sizeof reason) != 0;
}
inline bool CheckParameters(const Parameters& parameters, char (&reason)[kReasonCapacity]) noexcept {
  return sunheat_check_parameters(&parameters, reason, sizeof reason) != 0;
}
inline const char* HeaderText() noexcept { return sunheat_header_text(); }

namespace detail {
// Leaves reason alone, since the C call has already written it into result; overwriting it here
// would lose the text.
inline Outcome OutcomeOf(const sunheat_outcome& outcome, Outcome& result) {
  result.ending = static_cast<Ending>(outcome.ending);
  result.fault = static_cast<Fault>(outcome.fault);
  result.hour = outcome.hour;
  result.rows = outcome.rows;
  return result;
}
// Carries sink and context through the C interface's single pointer; it lives on Run's stack, for
// the length of that call.
struct SinkCall {
  RowSink sink;
  void* context;
};
}  // namespace detail

// A sink that throws: the exception reaches the caller, the environment
// restored.
inline Outcome Run(const Parameters& parameters, RowSink sink, void* context, TextChoice text = kValuesOnly) {
  Outcome result;
  detail::SinkCall call{sink, context};
  // Captures nothing, as the conversion to a C function pointer requires; what it needs comes
  // through given.
  const sunheat_row_sink trampoline = [](void* given, const sunheat_row* row) -> int {
    const auto* c = static_cast<detail::SinkCall*>(given);
    return c->sink(c->context, *row) ? 1 : 0;
  };
  // A null sink is passed on as null, because the trampoline would call through it.
  const sunheat_outcome outcome = sunheat_run(&parameters, sink == nullptr ? nullptr : trampoline, &call,
                                              text == kWithText, result.reason, sizeof result.reason);
  return detail::OutcomeOf(outcome, result);
}

inline Outcome RunColumns(const Parameters& parameters, const sunheat_columns& columns) noexcept {
  Outcome result;
  // result is bound by reference, so the reason written during the call is in it when OutcomeOf
  // returns the copy.
  return detail::OutcomeOf(sunheat_run_columns(&parameters, &columns, result.reason, sizeof result.reason), result);
}

}  // namespace sunheat
