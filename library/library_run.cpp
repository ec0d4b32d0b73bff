// The library's run: the program's passes in the quiet environment, the
// flags read after each pass and after each row's text, where the program
// would have trapped.
#include <cstdio>

#include "library/environment_switch.h"
#include "library/library_parameters.h"
#include "library/parameter_options.h"
#include "model/energy_balance_filter.h"
#include "model/simulation_state.h"
#include "model/solar_geometry.h"
#include "numeric/extended.h"
#include "sunheat/sunheat.h"
#include "table/row_layout.h"
#include "table/table_writer.h"

namespace {

constexpr uint16_t kTrappingFlags = numeric::kFlagInvalid | numeric::kFlagZeroDivide | numeric::kFlagOverflow;

// The fault the program reports for a pass's flags. Every pass starts from
// finite values (the parameters are finite, and a pass that raised nothing
// stored finite doubles), and from finite operands the model's arithmetic
// can raise only overflow or division by zero first: an invalid operation
// needs an infinity (0 * inf, inf - inf) or a NaN that one of them made.
// So a pass with overflow or division by zero among its flags trapped on
// that first, and one with invalid alone on that. The model cannot divide
// by zero in range (the gain's divisor is at least the larger noise), so
// the order of those two is never needed.
sunheat::Fault FirstFault(uint16_t flags) {
  if (flags & numeric::kFlagOverflow) return sunheat::Fault::Overflow;
  if (flags & numeric::kFlagZeroDivide) return sunheat::Fault::DivisionByZero;
  return sunheat::Fault::InvalidOperation;
}

sunheat::Outcome Ended(sunheat::Ending ending, int32_t hour, int32_t rows) {
  sunheat::Outcome outcome;
  outcome.ending = ending;
  outcome.fault = sunheat::Fault::None;
  outcome.hour = hour;
  outcome.rows = rows;
  outcome.reason[0] = '\0';
  return outcome;
}

sunheat::Outcome Faulted(uint16_t flags, int32_t hour) {
  sunheat::Outcome outcome = Ended(sunheat::Ending::ArithmeticFault, hour, hour);
  outcome.fault = FirstFault(flags);
  return outcome;
}

}  // namespace

namespace sunheat {

const char* HeaderText() { return kHeaderLine.text; }

Outcome Run(const Parameters& given, RowSink sink, void* context, TextChoice text) {
  EnvironmentSwitch environment;
  const ModelParameters parameters = ModelParametersOf(given);
  Outcome outcome = Ended(Ending::InvalidParameters, -1, 0);
  if (sink == nullptr) {
    std::snprintf(outcome.reason, sizeof outcome.reason, "Run: the sink is a null pointer");
    return outcome;
  }
  if (!::CheckParameters(parameters, outcome.reason)) return outcome;

  SimulationState state{};
  InitialiseState(state, parameters);
  const SiteTerms site = SiteTermsOf(state, parameters, SineSource::CorrectlyRounded);
  const FluxTerms flux = FluxTermsOf(parameters);
  // The site's terms come before the first row: a fault there leaves none.
  if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, 0);

  char rowText[kRowLength];
  for (int32_t hour = 0; hour != parameters.hours; ++hour) {
    SolarGeometry(state, site, hour);
    EnergyBalanceFilter(state, flux);
    if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, hour);
    // The columns' order, as the table writes them.
    const Row row{.hour = hour,
                  .dayNumber = state.dayNumber,
                  .temperature = state.estimatedTemperature,
                  .sinElevation = state.sinElevation,
                  .declination = state.declination,
                  .sinHourAngle = state.sinHourAngle,
                  .netRadiation = state.netRadiation,
                  .text = text == kWithText ? rowText : nullptr,
                  .textLength = text == kWithText ? kRowLength : 0};
    if (text == kWithText) {
      using numeric::Widen;
      LayOutRow(TableRow{.dayNumber = Widen(row.dayNumber),
                         .estimatedTemperature = Widen(row.temperature),
                         .sinElevation = Widen(row.sinElevation),
                         .declination = Widen(row.declination),
                         .sinHourAngle = Widen(row.sinHourAngle),
                         .netRadiation = Widen(row.netRadiation)},
                rowText);
      if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, hour);
    }
    const bool goOn = environment.AsCaller([&] { return sink(context, row); });
    if (!goOn) return Ended(Ending::Stopped, hour, hour + 1);
  }
  return Ended(Ending::Complete, -1, parameters.hours);
}

}  // namespace sunheat
