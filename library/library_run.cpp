// The library's runs: the program's passes in the quiet environment, the
// flags read after each pass and after each row's text, where the program
// would have trapped; each row to a sink, or the values into columns.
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
int32_t FirstFault(uint16_t flags) {
  if (flags & numeric::kFlagOverflow) return SUNHEAT_OVERFLOW;
  if (flags & numeric::kFlagZeroDivide) return SUNHEAT_DIVISION_BY_ZERO;
  return SUNHEAT_INVALID_OPERATION;
}

sunheat_outcome Ended(int32_t ending, int32_t hour, int32_t rows) { return sunheat_outcome{ending, SUNHEAT_NO_FAULT, hour, rows}; }

sunheat_outcome Faulted(uint16_t flags, int32_t hour) {
  return sunheat_outcome{SUNHEAT_ARITHMETIC_FAULT, FirstFault(flags), hour, hour};
}

sunheat_outcome Refused(const char* reason, char* reasonBuffer, size_t reasonSize) {
  PutReason(reasonBuffer, reasonSize, reason);
  return Ended(SUNHEAT_INVALID_PARAMETERS, -1, 0);
}

// The run's start: the parameters checked, the state and the terms every
// hour takes. False with the reason for parameters a run does not take.
struct RunStart {
  ModelParameters parameters;
  SimulationState state;
  SiteTerms site;
  FluxTerms flux;
};
bool Start(const sunheat_parameters* given, RunStart& start, char (&reason)[SUNHEAT_REASON_CAPACITY]) {
  sunheat_parameters record;
  if (!RecordOf(given, record, reason)) return false;
  start.parameters = ModelParametersOf(record);
  if (!CheckParameters(start.parameters, reason)) return false;
  start.state = SimulationState{};
  InitialiseState(start.state, start.parameters);
  start.site = SiteTermsOf(start.state, start.parameters, SineSource::CorrectlyRounded);
  start.flux = FluxTermsOf(start.parameters);
  return true;
}

}  // namespace

extern "C" {

const char* sunheat_header_text(void) noexcept { return kHeaderLine.text; }

sunheat_outcome sunheat_run(const sunheat_parameters* given, sunheat_row_sink sink, void* context, int withText,
                            char* reasonBuffer, size_t reasonSize) {
  EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  if (sink == nullptr) return Refused("sunheat_run: the sink is a null pointer", reasonBuffer, reasonSize);
  RunStart start;
  if (!Start(given, start, reason)) return Refused(reason, reasonBuffer, reasonSize);
  PutReason(reasonBuffer, reasonSize, "");
  SimulationState& state = start.state;
  // The site's terms come before the first row: a fault there leaves none.
  if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, 0);

  char rowText[kRowLength];
  for (int32_t hour = 0; hour != start.parameters.hours; ++hour) {
    SolarGeometry(state, start.site, hour);
    EnergyBalanceFilter(state, start.flux);
    if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, hour);
    // The columns' order, as the table writes them.
    const sunheat_row row{hour,
                          state.dayNumber,
                          state.estimatedTemperature,
                          state.sinElevation,
                          state.declination,
                          state.sinHourAngle,
                          state.netRadiation,
                          withText ? rowText : nullptr,
                          withText ? kRowLength : 0};
    if (withText) {
      using numeric::Widen;
      LayOutRow(TableRow{.dayNumber = Widen(row.day),
                         .estimatedTemperature = Widen(row.temperature),
                         .sinElevation = Widen(row.sin_elevation),
                         .declination = Widen(row.declination),
                         .sinHourAngle = Widen(row.sin_hour_angle),
                         .netRadiation = Widen(row.net_radiation)},
                rowText);
      if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, hour);
    }
    const int goOn = environment.AsCaller([&] { return sink(context, &row); });
    if (goOn == 0) return Ended(SUNHEAT_STOPPED, hour, hour + 1);
  }
  return Ended(SUNHEAT_COMPLETE, -1, start.parameters.hours);
}

sunheat_outcome sunheat_run_columns(const sunheat_parameters* given, const sunheat_columns* columns,
                                    char* reasonBuffer, size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  if (columns == nullptr) return Refused("sunheat_run_columns: the columns are a null pointer", reasonBuffer, reasonSize);
  RunStart start;
  if (!Start(given, start, reason)) return Refused(reason, reasonBuffer, reasonSize);
  if (columns->capacity < start.parameters.hours) {
    std::snprintf(reason, sizeof reason, "sunheat_run_columns: the columns hold %ld rows, the run has %ld",
                  static_cast<long>(columns->capacity), static_cast<long>(start.parameters.hours));
    return Refused(reason, reasonBuffer, reasonSize);
  }
  PutReason(reasonBuffer, reasonSize, "");
  SimulationState& state = start.state;
  if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, 0);
  // A copy of the destinations, so that the loop reads no caller memory
  // but the arrays it fills.
  const sunheat_columns to = *columns;
  for (int32_t hour = 0; hour != start.parameters.hours; ++hour) {
    SolarGeometry(state, start.site, hour);
    EnergyBalanceFilter(state, start.flux);
    if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) return Faulted(flags, hour);
    // The columns' order, as the table writes them.
    if (to.day != nullptr) to.day[hour] = state.dayNumber;
    if (to.temperature != nullptr) to.temperature[hour] = state.estimatedTemperature;
    if (to.sin_elevation != nullptr) to.sin_elevation[hour] = state.sinElevation;
    if (to.declination != nullptr) to.declination[hour] = state.declination;
    if (to.sin_hour_angle != nullptr) to.sin_hour_angle[hour] = state.sinHourAngle;
    if (to.net_radiation != nullptr) to.net_radiation[hour] = state.netRadiation;
  }
  return Ended(SUNHEAT_COMPLETE, -1, start.parameters.hours);
}

}  // extern "C"
