// The library's runs: the program's passes in the quiet environment, the
// flags read after each pass and after each row's text, where the program
// would have trapped; each row to a sink, or the values into columns.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "library/environment_switch.h"
#include "library/library_parameters.h"
#include "model/measured_filter.h"
#include "model/model_hour.h"
#include "model/run_loop.h"
#include "model/run_statistics.h"
#include "numeric/extended.h"
#include "parameters/parameter_options.h"
#include "parameters/summary_line.h"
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

// The program's report of each fault, its class (sunheat_fault_name) and
// its message, is what a library caller gets as the reason ("EOverflow at
// hour 43: Floating point overflow"); the messages in sunheat_fault's
// order.
constexpr const char* kFaultMessages[] = {"", "Invalid floating point operation", "Floating point division by zero",
                                          "Floating point overflow"};

sunheat_outcome Faulted(uint16_t flags, int32_t hour, char* reasonBuffer, size_t reasonSize) {
  const int32_t fault = FirstFault(flags);
  char reason[SUNHEAT_REASON_CAPACITY];
  std::snprintf(reason, sizeof reason, "%s at hour %ld: %s", sunheat_fault_name(fault), static_cast<long>(hour),
                kFaultMessages[fault]);
  PutReason(reasonBuffer, reasonSize, reason);
  return sunheat_outcome{SUNHEAT_ARITHMETIC_FAULT, fault, hour, hour};
}

sunheat_outcome Refused(const char* reason, char* reasonBuffer, size_t reasonSize) {
  PutReason(reasonBuffer, reasonSize, reason);
  return Ended(SUNHEAT_INVALID_PARAMETERS, -1, 0);
}

// The parameters of a run: the caller's record checked, as this library's
// model parameters. False, with the outcome to return in `ending`, for a
// record a run does not take (its reason in the caller's buffer);
// otherwise the caller's reason emptied.
bool Checked(const sunheat_parameters* given, ModelParameters& parameters, char* reasonBuffer, size_t reasonSize,
             sunheat_outcome& ending) {
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  sunheat_parameters record;
  if (!(RecordOf(given, record, reason) && CheckParameters(parameters = ModelParametersOf(record), reason))) {
    ending = Refused(reason, reasonBuffer, reasonSize);
    return false;
  }
  PutReason(reasonBuffer, reasonSize, "");
  return true;
}

// The first options' size: the release that brought them, the stop flag
// and the measurements.
constexpr size_t kFirstOptionsSize =
    offsetof(sunheat_run_options, measurement_temperatures) + sizeof(sunheat_run_options::measurement_temperatures);

// Whether options of the given size are refused (with the reason): sizes
// from the first options' to this library's are some release's.
bool OptionsSizeRefused(size_t size, char (&reason)[SUNHEAT_REASON_CAPACITY]) {
  if (size >= kFirstOptionsSize && size <= sizeof(sunheat_run_options)) return false;
  std::snprintf(reason, sizeof reason,
                "the run options' size is %lu, outside this library's %lu to %lu: set them up with "
                "SUNHEAT_RUN_OPTIONS_INIT",
                static_cast<unsigned long>(size), static_cast<unsigned long>(kFirstOptionsSize),
                static_cast<unsigned long>(sizeof(sunheat_run_options)));
  return true;
}

// The caller's options as this library's: those its size covers, the rest
// absent; none at all for a null pointer. False, with the outcome to
// return, for a size no release had.
bool OptionsOf(const sunheat_run_options* given, sunheat_run_options& options, char* reasonBuffer, size_t reasonSize,
               sunheat_outcome& ending) {
  options = sunheat_run_options{sizeof options, nullptr, 0, 0, nullptr, nullptr, nullptr};
  if (given == nullptr) return true;
  char reason[SUNHEAT_REASON_CAPACITY];
  if (OptionsSizeRefused(given->size, reason)) {
    ending = Refused(reason, reasonBuffer, reasonSize);
    return false;
  }
  // The fields the caller's size covers, and not a byte past them.
  std::memcpy(&options, given, given->size);
  options.size = sizeof options;
  if (options.with_measurements != 0) {
    char problem[SUNHEAT_REASON_CAPACITY - 32];
    const MeasurementSeries series{options.measurement_hours, options.measurement_temperatures,
                                   options.measurement_count};
    if (MeasurementProblem(series, problem, sizeof problem) >= 0) {
      std::snprintf(reason, sizeof reason, "the measurements: %s", problem);
      ending = Refused(reason, reasonBuffer, reasonSize);
      return false;
    }
  }
  return true;
}

// An entry's options and parameters, as OptionsOf and Checked make them:
// false, with the outcome to return, where either is refused.
bool Prepared(const sunheat_parameters* given, const sunheat_run_options* givenOptions, ModelParameters& parameters,
              sunheat_run_options& options, char* reasonBuffer, size_t reasonSize, sunheat_outcome& ending) {
  return OptionsOf(givenOptions, options, reasonBuffer, reasonSize, ending) &&
         Checked(given, parameters, reasonBuffer, reasonSize, ending);
}

// The options' measurements as the model's series.
MeasurementSeries SeriesOf(const sunheat_run_options& options) {
  return MeasurementSeries{options.measurement_hours, options.measurement_temperatures, options.measurement_count};
}

// Whether the caller asked the run to stop: an atomic read of its flag, so
// that one written by another thread is seen at the next hour.
bool StopAsked(const volatile int32_t* stop) { return stop != nullptr && __atomic_load_n(stop, __ATOMIC_RELAXED) != 0; }

// How a run ends, as each entry's part may end it: the caller's reason
// buffer and the outcome to return (a complete run's until something
// ends it).
struct RunEnding {
  char* reasonBuffer;
  size_t reasonSize;
  sunheat_outcome outcome;
  // False when the trapping flags are raised: the run then ends on their
  // fault, at the hour.
  bool Clean(int32_t hour) {
    if (const uint16_t flags = numeric::ExceptionFlags() & kTrappingFlags) {
      outcome = Faulted(flags, hour, reasonBuffer, reasonSize);
      return false;
    }
    return true;
  }
};

// What every entry does with the run's loop (model/run_loop.h): the flags
// read where the program would trap, after the site's terms and after
// each hour's pass; then the entry's own part with the hour
// (Entry::Take, false to end the run after it).
// After the hour, the caller's stop flag, where it gave one.
template <typename Entry>
struct Watched {
  Entry& entry;
  const volatile int32_t* stop;
  RunEnding ending;
  bool AfterTerms(const SimulationState&) { return ending.Clean(0); }
  void BeforeHour(int32_t) {}
  bool AfterHour(int32_t hour, const SimulationState& state) {
    if (!(ending.Clean(hour) && entry.Take(hour, state, ending))) return false;
    if (StopAsked(stop)) {
      ending.outcome = Ended(SUNHEAT_STOPPED, hour, hour + 1);
      return false;
    }
    return true;
  }
};

// Runs the checked parameters' hours with the entry's part: the outcome of
// a complete run, or the one the loop ended with.
template <typename Entry>
sunheat_outcome RunWith(const ModelParameters& parameters, const sunheat_run_options& options, Entry& entry,
                        char* reasonBuffer, size_t reasonSize, MeasuredFilter* filter = nullptr) {
  SimulationState state{};
  InitialiseState(state, parameters);
  Watched<Entry> watched{entry, options.stop,
                         RunEnding{reasonBuffer, reasonSize, Ended(SUNHEAT_COMPLETE, -1, parameters.hours)}};
  if (options.with_measurements != 0) {
    // The entry's own filter where it reads the filter's hours, else one here.
    MeasuredFilter local{SeriesOf(options)};
    MeasuredFilter& run = filter != nullptr ? *filter : local;
    RunModelHours(state, parameters, SineSource::CorrectlyRounded, watched, run);
    if (watched.ending.outcome.ending == SUNHEAT_COMPLETE && options.filter_summary != nullptr) {
      *options.filter_summary = sunheat_filter_summary{run.used, LogLikelihood(run)};
    }
  } else {
    RunModelHours(state, parameters, SineSource::CorrectlyRounded, watched);
  }
  return watched.ending.outcome;
}

// The summary's part: each hour into the run's statistics.
struct IntoStatistics {
  RunStatistics of = StartStatistics();
  bool Take(int32_t hour, const SimulationState& state, RunEnding&) {
    AddHour(of, hour, state);
    return true;
  }
};

// A text into the caller's buffer, piece by piece: what fits, and the
// whole length counted, as snprintf does.
struct TextInto {
  char* text;
  size_t capacity;
  size_t length = 0;
  static void Put(void* context, const char* piece, int32_t length) {
    auto& into = *static_cast<TextInto*>(context);
    for (int32_t i = 0; i < length; ++into.length, ++i) {
      if (into.length < into.capacity) into.text[into.length] = piece[i];
    }
  }
  // The program's line end.
  void EndLine() { Put(this, "\r\n", 2); }
};

}  // namespace

extern "C" {

const char* sunheat_header_text(void) noexcept { return kHeaderLine.text; }

sunheat_outcome sunheat_run_with(const sunheat_parameters* given, const sunheat_run_options* givenOptions,
                                 sunheat_row_sink sink, void* context, int withText, char* reasonBuffer,
                                 size_t reasonSize) {
  EnvironmentSwitch environment;
  if (sink == nullptr) return Refused("sunheat_run: the sink is a null pointer", reasonBuffer, reasonSize);
  ModelParameters parameters;
  sunheat_run_options options;
  sunheat_outcome ending;
  if (!Prepared(given, givenOptions, parameters, options, reasonBuffer, reasonSize, ending)) return ending;
  // Each row to the sink, in the caller's environment, with its text
  // where asked for (whose arithmetic is checked as the pass's is).
  struct ToSink {
    EnvironmentSwitch& environment;
    sunheat_row_sink sink;
    void* context;
    bool withText;
    char rowText[kRowLength];
    bool Take(int32_t hour, const SimulationState& state, RunEnding& ending) {
      const ReportedValues values = ReportedValuesOf(state);
      const sunheat_row row{hour,
                            values.of[0],
                            values.of[1],
                            values.of[2],
                            values.of[3],
                            values.of[4],
                            values.of[5],
                            withText ? rowText : nullptr,
                            withText ? kRowLength : 0};
      if (withText) {
        LayOutRow(WidenedRow(values.of), rowText);
        if (!ending.Clean(hour)) return false;
      }
      const int goOn = environment.AsCaller([&] { return sink(context, &row); });
      if (goOn == 0) {
        ending.outcome = Ended(SUNHEAT_STOPPED, hour, hour + 1);
        return false;
      }
      return true;
    }
  } toSink{environment, sink, context, withText != 0, {}};
  return RunWith(parameters, options, toSink, reasonBuffer, reasonSize);
}

sunheat_outcome sunheat_run(const sunheat_parameters* given, sunheat_row_sink sink, void* context, int withText,
                            char* reasonBuffer, size_t reasonSize) {
  return sunheat_run_with(given, nullptr, sink, context, withText, reasonBuffer, reasonSize);
}

sunheat_outcome sunheat_run_columns_with(const sunheat_parameters* given, const sunheat_run_options* givenOptions,
                                         const sunheat_columns* columns, char* reasonBuffer,
                                         size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  if (columns == nullptr) return Refused("sunheat_run_columns: the columns are a null pointer", reasonBuffer, reasonSize);
  ModelParameters parameters;
  sunheat_run_options options;
  sunheat_outcome ending;
  if (!Prepared(given, givenOptions, parameters, options, reasonBuffer, reasonSize, ending)) return ending;
  if (columns->capacity < parameters.hours) {
    std::snprintf(reason, sizeof reason, "sunheat_run_columns: the columns hold %ld rows, the run has %ld",
                  static_cast<long>(columns->capacity), static_cast<long>(parameters.hours));
    return Refused(reason, reasonBuffer, reasonSize);
  }
  // The destinations in the column order, copied, so that the loop reads
  // no caller memory but the arrays it fills.
  struct IntoColumns {
    double* to[kReportedValues];
    bool Take(int32_t hour, const SimulationState& state, RunEnding&) {
      const ReportedValues values = ReportedValuesOf(state);
      for (int column = 0; column < kReportedValues; ++column) {
        if (to[column] != nullptr) to[column][hour] = values.of[column];
      }
      return true;
    }
  } intoColumns{{columns->day, columns->temperature, columns->sin_elevation, columns->declination,
                 columns->sin_hour_angle, columns->net_radiation}};
  return RunWith(parameters, options, intoColumns, reasonBuffer, reasonSize);
}

sunheat_outcome sunheat_run_columns(const sunheat_parameters* given, const sunheat_columns* columns, char* reasonBuffer,
                                    size_t reasonSize) noexcept {
  return sunheat_run_columns_with(given, nullptr, columns, reasonBuffer, reasonSize);
}

sunheat_outcome sunheat_run_summary_with(const sunheat_parameters* given, const sunheat_run_options* givenOptions,
                                         sunheat_summary* summary, char* reasonBuffer, size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  if (summary == nullptr) return Refused("sunheat_run_summary: the summary is a null pointer", reasonBuffer, reasonSize);
  ModelParameters parameters;
  sunheat_run_options options;
  sunheat_outcome ending;
  if (!Prepared(given, givenOptions, parameters, options, reasonBuffer, reasonSize, ending)) return ending;
  IntoStatistics statistics;
  const sunheat_outcome outcome = RunWith(parameters, options, statistics, reasonBuffer, reasonSize);
  if (outcome.ending != SUNHEAT_COMPLETE) return outcome;
  const SummaryValues values = SummaryOf(statistics.of);
  *summary = sunheat_summary{DegreesOf(parameters.latitude),
                             values.lowestTemperature,
                             values.lowestHour,
                             values.highestTemperature,
                             values.highestHour,
                             values.meanTemperature,
                             values.lastTemperature,
                             values.meanNetRadiation,
                             values.highestSinElevation};
  return outcome;
}

sunheat_outcome sunheat_run_filter(const sunheat_parameters* given, const sunheat_run_options* givenOptions,
                                   const sunheat_columns* columns, const sunheat_filter_columns* filterColumns,
                                   sunheat_filter_summary* summary, char* reasonBuffer, size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  ModelParameters parameters;
  sunheat_run_options options;
  sunheat_outcome ending;
  if (!Prepared(given, givenOptions, parameters, options, reasonBuffer, reasonSize, ending)) return ending;
  if (options.with_measurements == 0) {
    return Refused("sunheat_run_filter: the options have no measurements (with_measurements 0)", reasonBuffer,
                   reasonSize);
  }
  const struct {
    const char* name;
    bool given;
    int32_t capacity;
  } destinations[] = {
      {"columns", columns != nullptr, columns != nullptr ? columns->capacity : 0},
      {"filter's columns", filterColumns != nullptr, filterColumns != nullptr ? filterColumns->capacity : 0}};
  for (const auto& destination : destinations) {
    if (destination.given && destination.capacity < parameters.hours) {
      std::snprintf(reason, sizeof reason, "sunheat_run_filter: the %s hold %ld rows, the run has %ld",
                    destination.name, static_cast<long>(destination.capacity), static_cast<long>(parameters.hours));
      return Refused(reason, reasonBuffer, reasonSize);
    }
  }
  MeasuredFilter filter{SeriesOf(options)};
  struct IntoFilterColumns {
    const MeasuredFilter& filter;
    double* values[kReportedValues];
    double* of[5];
    bool anyOf;  // whether any of the filter's columns is asked for
    bool Take(int32_t hour, const SimulationState& state, RunEnding&) {
      const ReportedValues row = ReportedValuesOf(state);
      for (int column = 0; column < kReportedValues; ++column) {
        if (values[column] != nullptr) values[column][hour] = row.of[column];
      }
      if (!anyOf) return true;
      const FilterHour& f = filter.hour;
      const double filterValues[5] = {state.errorCovariance, state.gain, f.measurement, f.innovation,
                                      f.innovationVariance};
      for (int column = 0; column < 5; ++column) {
        if (of[column] != nullptr) of[column][hour] = filterValues[column];
      }
      return true;
    }
  } into{filter, {}, {}, false};
  if (columns != nullptr) {
    double* const to[kReportedValues] = {columns->day,         columns->temperature,    columns->sin_elevation,
                                         columns->declination, columns->sin_hour_angle, columns->net_radiation};
    for (int column = 0; column < kReportedValues; ++column) into.values[column] = to[column];
  }
  if (filterColumns != nullptr) {
    double* const to[5] = {filterColumns->variance, filterColumns->gain, filterColumns->measurement,
                           filterColumns->innovation, filterColumns->innovation_variance};
    for (int column = 0; column < 5; ++column) {
      into.of[column] = to[column];
      into.anyOf = into.anyOf || to[column] != nullptr;
    }
  }
  const sunheat_outcome outcome = RunWith(parameters, options, into, reasonBuffer, reasonSize, &filter);
  if (outcome.ending == SUNHEAT_COMPLETE && summary != nullptr) {
    *summary = sunheat_filter_summary{filter.used, LogLikelihood(filter)};
  }
  return outcome;
}

sunheat_outcome sunheat_run_summary_text(int count, const char* const* names, const char* const* texts,
                                         const sunheat_run_options* givenOptions, int withHeader, char* text,
                                         size_t textSize, size_t* length, char* reasonBuffer,
                                         size_t reasonSize) noexcept {
  const EnvironmentSwitch environment;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  if (length != nullptr) *length = 0;
  if (textSize > 0 && text != nullptr) text[0] = '\0';
  if (count < 0 || (count > 0 && (names == nullptr || texts == nullptr)) || (textSize > 0 && text == nullptr)) {
    std::snprintf(reason, sizeof reason, "sunheat_run_summary_text: %s",
                  count < 0 ? "a count below 0" : textSize > 0 && text == nullptr ? "the text is a null pointer"
                                                                                  : "the names or texts are a null pointer");
    return Refused(reason, reasonBuffer, reasonSize);
  }
  // The parameters as the program's options take them, and each one's
  // text as given for the line (a name given twice: its last).
  sunheat_parameters record;
  sunheat_parameters_init_sized(&record, sizeof record, nullptr, 0);
  const char* shown[kModelParameterCount];
  for (int i = 0; i < kModelParameterCount; ++i) shown[i] = kParameterOptions[i].exactText;
  for (int i = 0; i < count; ++i) {
    if (!sunheat_set_parameter(&record, names[i], texts[i], reason, sizeof reason)) {
      return Refused(reason, reasonBuffer, reasonSize);
    }
    shown[IndexOf(names[i], reason)] = texts[i];
  }
  ModelParameters parameters;
  sunheat_run_options options;
  sunheat_outcome ending;
  if (!Prepared(&record, givenOptions, parameters, options, reasonBuffer, reasonSize, ending)) return ending;
  IntoStatistics statistics;
  MeasuredFilter filter{SeriesOf(options)};
  const bool measured = options.with_measurements != 0;
  const sunheat_outcome outcome =
      RunWith(parameters, options, statistics, reasonBuffer, reasonSize, measured ? &filter : nullptr);
  if (outcome.ending != SUNHEAT_COMPLETE) return outcome;
  TextInto into{text, textSize};
  if (withHeader != 0) {
    WriteSummaryHeader(measured, TextInto::Put, &into);
    into.EndLine();
  }
  WriteSummaryLine(parameters, shown, SummaryOf(statistics.of), measured ? &filter : nullptr, TextInto::Put, &into);
  into.EndLine();
  if (length != nullptr) *length = into.length;
  if (into.length >= textSize) {
    if (textSize > 0) text[0] = '\0';
    std::snprintf(reason, sizeof reason, "sunheat_run_summary_text: the text needs %lu bytes, the buffer holds %lu",
                  static_cast<unsigned long>(into.length + 1), static_cast<unsigned long>(textSize));
    return Refused(reason, reasonBuffer, reasonSize);
  }
  text[into.length] = '\0';
  return outcome;
}

sunheat_outcome sunheat_run_summary(const sunheat_parameters* given, sunheat_summary* summary, char* reasonBuffer,
                                    size_t reasonSize) noexcept {
  return sunheat_run_summary_with(given, nullptr, summary, reasonBuffer, reasonSize);
}

int sunheat_run_options_init_sized(sunheat_run_options* options, size_t size, char* reasonBuffer,
                                   size_t reasonSize) noexcept {
  if (options == nullptr) {
    PutReason(reasonBuffer, reasonSize, "sunheat_run_options_init_sized: the options are a null pointer");
    return 0;
  }
  char reason[SUNHEAT_REASON_CAPACITY];
  if (OptionsSizeRefused(size, reason)) {
    if (size >= sizeof options->size) options->size = 0;
    PutReason(reasonBuffer, reasonSize, reason);
    return 0;
  }
  std::memset(options, 0, size);
  options->size = static_cast<uint32_t>(size);
  PutReason(reasonBuffer, reasonSize, "");
  return 1;
}

}  // extern "C"
