// The library's run against the program's: the same rows, the same bytes
// and the same ending as sunheat-model for the same parameters (run here
// as a child process), and the library's manners: the caller's
// floating-point environment and signal dispositions as they were, and
// runs on two threads at once as each alone.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <vector>

#include "library/library_parameters.h"
#include "model/model_parameters.h"
#include "numeric/arithmetic_trap.h"
#include "numeric/extended.h"
#include "tests/library/sunheat_cxx.h"
#include "tests/table_facts.h"

namespace {

// Collects the table as the program writes it: the header, every row's
// text, each line ended by CR LF.
struct TableSink {
  std::string bytes;
  std::vector<sunheat::Row> rows;
  int32_t stopAfter = -1;  // the row after which the sink says stop
};

bool Collect(void* context, const sunheat::Row& row) {
  auto& sink = *static_cast<TableSink*>(context);
  if (row.text != nullptr) sink.bytes.append(row.text, row.text_length).append("\r\n");
  sink.rows.push_back(row);
  sink.rows.back().text = nullptr;  // the text is not ours after the call
  return row.hour != sink.stopAfter;
}

sunheat::Outcome RunToTable(const sunheat::Parameters& parameters, TableSink& sink) {
  sink.bytes = std::string(sunheat::HeaderText()) + "\r\n";
  return sunheat::Run(parameters, Collect, &sink, sunheat::kWithText);
}

sunheat::Parameters ParametersFrom(const std::vector<std::pair<const char*, const char*>>& settings) {
  sunheat::Parameters parameters;
  char reason[sunheat::kReasonCapacity];
  for (const auto& [name, text] : settings) {
    EXPECT_TRUE(sunheat::SetParameter(parameters, name, text, reason)) << name << " " << text << ": " << reason;
  }
  return parameters;
}

// What sunheat-model writes for the same options, and its status.
struct ProgramRun {
  std::string out;
  int status;
};
ProgramRun RunProgram(const std::vector<std::pair<const char*, const char*>>& settings) {
  std::string command = SUNHEAT_MODEL_BINARY;
  for (const auto& [name, text] : settings) command += std::string(" --") + name + "=" + text;
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  ProgramRun run{"", -1};
  char block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) run.out.append(block, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const char* FaultClass(sunheat::Fault fault) {
  switch (fault) {
    case sunheat::Fault::InvalidOperation: return "EInvalidOp";
    case sunheat::Fault::DivisionByZero: return "EZeroDivide";
    case sunheat::Fault::Overflow: return "EOverflow";
    case sunheat::Fault::None: break;
  }
  return "none";
}

// Every field's bits (a record's padding is not compared).
bool SameParameters(const sunheat::Parameters& a, const sunheat::Parameters& b) {
  const auto sameDouble = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const auto sameExtended = [](sunheat::ExtendedBits x, sunheat::ExtendedBits y) {
    return x.sign_exponent == y.sign_exponent && x.significand == y.significand;
  };
  return sameDouble(a.latitude, b.latitude) && a.hours == b.hours &&
         sameDouble(a.initial_temperature, b.initial_temperature) && sameDouble(a.process_noise, b.process_noise) &&
         sameDouble(a.measurement_noise, b.measurement_noise) && sameDouble(a.initial_variance, b.initial_variance) &&
         sameDouble(a.transition, b.transition) && sameDouble(a.stefan_boltzmann, b.stefan_boltzmann) &&
         sameExtended(a.solar_intensity, b.solar_intensity) && sameExtended(a.heat_factor, b.heat_factor) &&
         sameExtended(a.year_hours, b.year_hours) && sameExtended(a.declination_amplitude, b.declination_amplitude);
}

TEST(Library, TheInitialisedRecordIsTheExactRun) {
  const ModelParameters defaults = ModelParametersOf(sunheat::Parameters{});
  EXPECT_EQ(std::memcmp(&defaults.latitude, &kExactRun.latitude, sizeof(double)), 0);
  EXPECT_EQ(defaults.hours, kExactRun.hours);
  const numeric::Extended* mine[] = {&defaults.solarIntensity, &defaults.heatFactor, &defaults.yearHours,
                                     &defaults.declinationAmplitude};
  const numeric::Extended* exact[] = {&kExactRun.solarIntensity, &kExactRun.heatFactor, &kExactRun.yearHours,
                                      &kExactRun.declinationAmplitude};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(numeric::SignExponentOf(*mine[i]), numeric::SignExponentOf(*exact[i])) << i;
    EXPECT_EQ(numeric::SignificandOf(*mine[i]), numeric::SignificandOf(*exact[i])) << i;
  }
  const double doubles[][2] = {{defaults.initialTemperature, kExactRun.initialTemperature},
                               {defaults.processNoise, kExactRun.processNoise},
                               {defaults.measurementNoise, kExactRun.measurementNoise},
                               {defaults.initialVariance, kExactRun.initialVariance},
                               {defaults.transition, kExactRun.transition},
                               {defaults.stefanBoltzmann, kExactRun.stefanBoltzmann}};
  for (const auto& pair : doubles) EXPECT_EQ(std::memcmp(&pair[0], &pair[1], sizeof(double)), 0);
}

TEST(Library, TheExactRunIsTheTable) {
  TableSink sink;
  const sunheat::Outcome outcome = RunToTable(sunheat::Parameters{}, sink);
  EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
  EXPECT_EQ(outcome.rows, 26300);
  EXPECT_EQ(sink.bytes.size(), kTableBytes);
  EXPECT_EQ(Fnv1a64(sink.bytes), kTableHash);
  // The values are the text's, column by column: each field read back
  // lies within its 15 digits of the row's double.
  for (const size_t hour : {size_t{0}, size_t{12}, size_t{4000}, size_t{26299}}) {
    const sunheat::Row& row = sink.rows[hour];
    const char* line = sink.bytes.c_str() + kHeaderBytes + hour * kRowBytes;
    const double values[] = {row.day,   row.temperature,  row.sin_elevation,
                             row.declination, row.sin_hour_angle, row.net_radiation};
    for (int field = 0; field < 6; ++field) {
      const double read = std::strtod(line + field * 24, nullptr);
      EXPECT_NEAR(read, values[field], std::abs(values[field]) * 1e-14 + 1e-300) << "hour " << hour << " field " << field;
    }
  }
}

// Other parameters: the library's bytes and ending are sunheat-model's.
// (The program is this machine's; over the software arithmetic the tables
// agree for these parameters, not for every one: FSIN's last-bit errors
// can reach a printed digit, see tests/builds/model_across_builds.sh.)
TEST(Library, OtherRunsAreTheModelCommandsTables) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> runs = {
      {{"latitude", "-33.9"}, {"hours", "2000"}},
      {{"latitude", "0"}, {"hours", "500"}, {"process-noise", "2"}, {"measurement-noise", "0"}},
      {{"hours", "800"}, {"year-hours", "240"}, {"declination-amplitude", "-40"}, {"solar-intensity", "0"}},
      {{"hours", "300"}, {"transition", "0.99"}, {"initial-variance", "0"}, {"heat-factor", "0.05"}},
  };
  for (const auto& settings : runs) {
    TableSink sink;
    const sunheat::Outcome outcome = RunToTable(ParametersFrom(settings), sink);
    const ProgramRun program = RunProgram(settings);
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
    EXPECT_TRUE(sink.bytes == program.out) << settings[0].first << " " << settings[0].second;
  }
}

// Runs whose arithmetic fails: the library ends at the hour whose report
// the program writes, of the same kind, after the same rows. (With the
// heat factor 0, the overflow of the net radiation is followed by 0 times
// infinity in the same hour: the program reports the overflow, which came
// first.)
TEST(Library, AFaultEndsTheRunWhereTheProgramReportsIt) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> runs = {
      {{"initial-temperature", "1e300"}, {"hours", "10"}},
      {{"initial-temperature", "1e300"}, {"heat-factor", "0"}, {"hours", "10"}},
      {{"heat-factor", "1e4900"}, {"hours", "40"}},
      {{"transition", "1e300"}, {"hours", "40"}},
      {{"solar-intensity", "1e4000"}, {"hours", "30"}},
  };
  for (const auto& settings : runs) {
    SCOPED_TRACE(std::string(settings[0].first) + "=" + settings[0].second);
    TableSink sink;
    const sunheat::Outcome outcome = RunToTable(ParametersFrom(settings), sink);
    const ProgramRun program = RunProgram(settings);
    ASSERT_EQ(program.status, 1);
    ASSERT_EQ(outcome.ending, sunheat::Ending::ArithmeticFault);
    EXPECT_EQ(outcome.rows, outcome.hour);
    EXPECT_EQ(sink.rows.size(), static_cast<size_t>(outcome.hour));
    // The program's output: the same rows, then its report.
    ASSERT_GE(program.out.size(), sink.bytes.size());
    EXPECT_TRUE(program.out.compare(0, sink.bytes.size(), sink.bytes) == 0);
    const std::string report = program.out.substr(sink.bytes.size());
    EXPECT_EQ(report.rfind(std::string("Exception ") + FaultClass(outcome.fault) + " in module", 0), 0u) << report;
    // The reason: the report's class and message, at the hour.
    const size_t secondLine = report.find('\n') + 1;
    const size_t period = report.rfind('.');
    ASSERT_LT(secondLine, period) << report;
    EXPECT_EQ(std::string(outcome.reason), std::string(FaultClass(outcome.fault)) + " at hour " +
                                               std::to_string(outcome.hour) + ": " +
                                               report.substr(secondLine, period - secondLine));
    // Without the text, the same ending.
    TableSink valuesOnly;
    const sunheat::Outcome withoutText = sunheat::Run(ParametersFrom(settings), Collect, &valuesOnly);
    EXPECT_EQ(withoutText.ending, outcome.ending);
    EXPECT_EQ(withoutText.fault, outcome.fault);
    EXPECT_EQ(withoutText.hour, outcome.hour);
  }
}

TEST(Library, TheSinkStopsTheRun) {
  TableSink sink;
  sink.stopAfter = 5;
  const sunheat::Outcome outcome = RunToTable(sunheat::Parameters{}, sink);
  EXPECT_EQ(outcome.ending, sunheat::Ending::Stopped);
  EXPECT_EQ(outcome.hour, 5);
  EXPECT_EQ(outcome.rows, 6);
  EXPECT_EQ(sink.rows.size(), 6u);
}

TEST(Library, ValuesOnlyGivesTheSameValuesWithoutText) {
  TableSink withText, without;
  sunheat::Parameters parameters;
  parameters.hours = 100;
  RunToTable(parameters, withText);
  const sunheat::Outcome outcome = sunheat::Run(parameters, Collect, &without);
  EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
  ASSERT_EQ(without.rows.size(), 100u);
  EXPECT_EQ(without.bytes, "");
  for (size_t hour = 0; hour < 100; ++hour) {
    const sunheat::Row& a = without.rows[hour];
    const sunheat::Row& b = withText.rows[hour];
    const double valuesA[] = {a.day, a.temperature, a.sin_elevation, a.declination, a.sin_hour_angle, a.net_radiation};
    const double valuesB[] = {b.day, b.temperature, b.sin_elevation, b.declination, b.sin_hour_angle, b.net_radiation};
    EXPECT_EQ(a.hour, static_cast<int32_t>(hour));
    EXPECT_EQ(a.text_length, 0);
    EXPECT_EQ(std::memcmp(valuesA, valuesB, sizeof valuesA), 0) << hour;
  }
}

// A record the run refuses, and the option its reason names.
TEST(Library, InvalidRecordsAreRefusedWithTheirOption) {
  using Change = void (*)(sunheat::Parameters&);
  const std::pair<Change, const char*> cases[] = {
      {[](sunheat::Parameters& p) { p.latitude = std::nan(""); }, "--latitude: not a finite number"},
      {[](sunheat::Parameters& p) { p.latitude = 1.5707963267948968; }, "--latitude: beyond a pole"},
      {[](sunheat::Parameters& p) { p.hours = 0; }, "--hours: out of range"},
      {[](sunheat::Parameters& p) { p.hours = -5; }, "--hours: out of range"},
      {[](sunheat::Parameters& p) { p.initial_temperature = HUGE_VAL; }, "--initial-temperature: not a finite number"},
      {[](sunheat::Parameters& p) { p.process_noise = -1e-300; }, "--process-noise: below 0"},
      {[](sunheat::Parameters& p) { p.initial_variance = -1; }, "--initial-variance: below 0"},
      {[](sunheat::Parameters& p) { p.process_noise = p.measurement_noise = 0; }, "both 0 make the gain's divisor 0"},
      {[](sunheat::Parameters& p) { p.solar_intensity = {0x8009, 0xAB00000000000000}; }, "--solar-intensity: below 0"},
      {[](sunheat::Parameters& p) { p.year_hours = {0x3FFE, 0xFFFFFFFFFFFFFFFF}; }, "--year-hours: below 1"},
      {[](sunheat::Parameters& p) { p.declination_amplitude = {0x4005, 0xB400000000000001}; },
       "--declination-amplitude: out of range"},
      // An infinity, a NaN, an unnormal (integer bit clear) and a
      // pseudo-denormal (integer bit set at exponent 0).
      {[](sunheat::Parameters& p) { p.heat_factor = {0x7FFF, 0x8000000000000000}; }, "--heat-factor: not a finite"},
      {[](sunheat::Parameters& p) { p.heat_factor = {0xFFFF, 0xC000000000000000}; }, "--heat-factor: not a finite"},
      {[](sunheat::Parameters& p) { p.year_hours = {0x400C, 0x08F8F5C28F5C28F6}; }, "--year-hours: not a finite"},
      {[](sunheat::Parameters& p) { p.solar_intensity = {0x0000, 0x8000000000000001}; },
       "--solar-intensity: not a finite"},
  };
  for (const auto& [change, named] : cases) {
    sunheat::Parameters parameters;
    change(parameters);
    TableSink sink;
    const sunheat::Outcome outcome = sunheat::Run(parameters, Collect, &sink);
    EXPECT_EQ(outcome.ending, sunheat::Ending::InvalidParameters) << named;
    EXPECT_NE(std::strstr(outcome.reason, named), nullptr) << outcome.reason;
    EXPECT_TRUE(sink.rows.empty());
    char reason[sunheat::kReasonCapacity];
    EXPECT_FALSE(sunheat::CheckParameters(parameters, reason));
  }
  // The edges themselves are taken.
  sunheat::Parameters edges;
  edges.latitude = -1.5707963267948966;
  edges.year_hours = {0x3FFF, 0x8000000000000000};              // 1
  edges.declination_amplitude = {0xC005, 0xB400000000000000};   // -90
  edges.process_noise = 0;
  char reason[sunheat::kReasonCapacity];
  EXPECT_TRUE(sunheat::CheckParameters(edges, reason)) << reason;
}

// SetParameter reads as the command's option does: the same values (the
// command prints them back), the same refusals in the same words.
TEST(Library, SetParameterReadsAsTheCommand) {
  sunheat::Parameters parameters;
  char reason[sunheat::kReasonCapacity];
  ASSERT_TRUE(sunheat::SetParameter(parameters, "latitude", "40.7", reason));
  ASSERT_TRUE(sunheat::SetParameter(parameters, "year-hours", "8766.25", reason));
  TableSink sink;
  parameters.hours = 200;
  RunToTable(parameters, sink);
  EXPECT_TRUE(sink.bytes == RunProgram({{"latitude", "40.7"}, {"year-hours", "8766.25"}, {"hours", "200"}}).out);

  const std::pair<const char*, const char*> refused[] = {
      {"latitude", "91"}, {"hours", "12.5"}, {"heat-factor", "1e5000"}, {"process-noise", "nan"}};
  for (const auto& [name, text] : refused) {
    const sunheat::Parameters before = parameters;
    EXPECT_FALSE(sunheat::SetParameter(parameters, name, text, reason));
    EXPECT_TRUE(SameParameters(before, parameters)) << name;
    const std::string command = std::string(SUNHEAT_MODEL_BINARY) + " --" + name + "=" + text + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char line[1024] = "";
    ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
    pclose(pipe);
    EXPECT_EQ(std::string("sunheat-model: ") + reason + "\n", line);
  }
  EXPECT_FALSE(sunheat::SetParameter(parameters, "latitude=3", "4", reason));
  EXPECT_FALSE(sunheat::SetParameter(parameters, "longitude", "4", reason));
  EXPECT_STREQ(reason, "\"longitude\": no such parameter; the parameters are latitude, hours, initial_temperature, process_noise, "
            "measurement_noise, initial_variance, transition, stefan_boltzmann, solar_intensity, heat_factor, "
            "year_hours, declination_amplitude");
  EXPECT_FALSE(sunheat::SetParameter(parameters, "--latitude", "4", reason));
  EXPECT_STREQ(reason, "\"--latitude\": no such parameter; the names are the options' without their dashes");
  // A value with a line end: one line, escaped.
  EXPECT_FALSE(sunheat::SetParameter(parameters, "latitude", "1\n2", reason));
  EXPECT_EQ(std::strchr(reason, '\n'), nullptr) << reason;
  EXPECT_EQ(std::string(reason).rfind("--latitude \"1\\n2\": not a decimal number; accepted: ", 0), 0u) << reason;
}

// Null pointers are refused with a reason, never followed.
TEST(Library, NullArgumentsAreRefused) {
  sunheat::Parameters parameters;
  const sunheat::Parameters before = parameters;
  char reason[sunheat::kReasonCapacity];
  EXPECT_FALSE(sunheat::SetParameter(parameters, nullptr, "40", reason));
  EXPECT_STREQ(reason, "sunheat_set_parameter: the name is a null pointer");
  EXPECT_FALSE(sunheat::SetParameter(parameters, "latitude", nullptr, reason));
  EXPECT_STREQ(reason, "sunheat_set_parameter: the text is a null pointer");
  EXPECT_TRUE(SameParameters(before, parameters));
  const sunheat::Outcome outcome = sunheat::Run(parameters, nullptr, nullptr);
  EXPECT_EQ(outcome.ending, sunheat::Ending::InvalidParameters);
  EXPECT_EQ(outcome.rows, 0);
  EXPECT_EQ(outcome.hour, -1);
  EXPECT_STREQ(outcome.reason, "sunheat_run: the sink is a null pointer");
}

// A record's reason speaks of the record's units: its latitude is radians.
TEST(Library, ARecordsReasonIsInTheRecordsUnits) {
  sunheat::Parameters parameters;
  parameters.latitude = 40.7;
  char reason[sunheat::kReasonCapacity];
  EXPECT_FALSE(sunheat::CheckParameters(parameters, reason));
  EXPECT_STREQ(reason,
               "--latitude: beyond a pole; accepted: -1.5707963267948966 to 1.5707963267948966 (radians, as the record "
               "holds it)");
}

// The outcome's fields for each ending: the hour is -1 where no hour ended
// the run.
TEST(Library, TheOutcomesHourAndRows) {
  TableSink sink;
  sunheat::Parameters parameters;
  parameters.hours = 7;
  const sunheat::Outcome complete = sunheat::Run(parameters, Collect, &sink);
  EXPECT_EQ(complete.ending, sunheat::Ending::Complete);
  EXPECT_EQ(complete.hour, -1);
  EXPECT_EQ(complete.rows, 7);
  EXPECT_EQ(complete.fault, sunheat::Fault::None);
  EXPECT_STREQ(complete.reason, "");
  parameters.hours = 0;
  const sunheat::Outcome refused = sunheat::Run(parameters, Collect, &sink);
  EXPECT_EQ(refused.ending, sunheat::Ending::InvalidParameters);
  EXPECT_EQ(refused.hour, -1);
  EXPECT_EQ(refused.rows, 0);
  EXPECT_EQ(refused.fault, sunheat::Fault::None);
}

// The caller's floating-point environment, the parts a caller sets: the
// rounding, the enabled traps, the raised flags; on an x87 the control
// word too, and MXCSR.
struct Environment {
  int rounding;
  int raised;
#if defined(__x86_64__) || defined(__i386__)
  uint16_t x87Control;
  uint16_t x87Status;
  uint32_t mxcsr;
#endif
  bool operator==(const Environment&) const = default;
};
Environment Current() {
  Environment e{};
  e.rounding = std::fegetround();
  e.raised = std::fetestexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("fnstcw %0" : "=m"(e.x87Control));
  asm volatile("fnstsw %0" : "=m"(e.x87Status));
  asm volatile("stmxcsr %0" : "=m"(e.mxcsr));
  e.x87Status &= 0x3F;  // the flags; the rest is the register stack's
#endif
  return e;
}

// A caller's environment unlike the run's: rounding upward, inexact and
// underflow raised; on an x87, 53-bit precision and the division trap
// enabled in the control word (no pending flag, so nothing traps).
void LoadCallerEnvironment() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
#if defined(__x86_64__) || defined(__i386__)
  const uint16_t control = 0x0A7B;  // 53 bits, upward, zero-divide unmasked
  asm volatile("fldcw %0" : : "m"(control));
#endif
}

struct EnvironmentSink {
  Environment seen;
  int rows = 0;
};

TEST(Library, TheCallersEnvironmentIsAsItWas) {
  struct sigaction before[4], after[4];
  const int signals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
  for (int i = 0; i < 4; ++i) sigaction(signals[i], nullptr, &before[i]);

  const auto check = [&](const char* what, auto call) {
    LoadCallerEnvironment();
    const Environment expected = Current();
    call();
    const Environment found = Current();
    std::fesetenv(FE_DFL_ENV);
    numeric::LoadDefaultEnvironment();
    EXPECT_TRUE(found == expected) << what << ": rounding " << found.rounding << " raised " << found.raised;
  };
  sunheat::Parameters faulting;
  faulting.initial_temperature = 1e300;
  faulting.heat_factor = {0, 0};
  sunheat::Parameters invalid;
  invalid.hours = 0;
  sunheat::Parameters shortRun;
  shortRun.hours = 50;
  EnvironmentSink inSink;
  char reason[sunheat::kReasonCapacity];
  check("a complete run", [&] {
    const auto outcome = sunheat::Run(shortRun, [](void* c, const sunheat::Row&) {
      auto& sink = *static_cast<EnvironmentSink*>(c);
      sink.seen = Current();
      ++sink.rows;
      return true;
    }, &inSink, sunheat::kWithText);
    EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
  });
  TableSink faultSink;
  check("a faulting run", [&] {
    EXPECT_EQ(sunheat::Run(faulting, Collect, &faultSink, sunheat::kWithText).ending,
              sunheat::Ending::ArithmeticFault);
  });
  check("a refused run", [&] { EXPECT_EQ(sunheat::Run(invalid, Collect, nullptr).ending, sunheat::Ending::InvalidParameters); });
  check("a parameter read", [&] { EXPECT_TRUE(sunheat::SetParameter(shortRun, "latitude", "12.5", reason)); });
  check("a parameter refused", [&] { EXPECT_FALSE(sunheat::SetParameter(shortRun, "latitude", "nan", reason)); });
  check("a record checked", [&] { EXPECT_FALSE(sunheat::CheckParameters(invalid, reason)); });
  check("a summary's text", [&] {
    const char* names[] = {"hours", "latitude"};
    const char* texts[] = {"50", "-12.5"};
    char text[2048];
    size_t length = 0;
    EXPECT_EQ(sunheat_run_summary_text(2, names, texts, nullptr, 1, text, sizeof text, &length, reason, sizeof reason)
                  .ending,
              SUNHEAT_COMPLETE);
  });
  check("a summary and its likelihood with a record", [&] {
    sunheat_parameters record;
    SUNHEAT_PARAMETERS_INIT(&record);
    EXPECT_EQ(sunheat_set_parameter(&record, "hours", "50", reason, sizeof reason), 1);
    const int32_t hours[] = {0, 7, 20};
    const double temperatures[] = {299.5, 301, 297.25};
    sunheat_filter_summary filtered{};
    sunheat_run_options options;
    SUNHEAT_RUN_OPTIONS_INIT(&options);
    options.with_measurements = 1;
    options.measurement_count = 3;
    options.measurement_hours = hours;
    options.measurement_temperatures = temperatures;
    options.filter_summary = &filtered;
    sunheat_summary summary;
    EXPECT_EQ(sunheat_run_summary_with(&record, &options, &summary, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
    EXPECT_EQ(filtered.measurements_used, 3);
  });

  // The sink runs in the caller's environment.
  LoadCallerEnvironment();
  const Environment caller = Current();
  std::fesetenv(FE_DFL_ENV);
  numeric::LoadDefaultEnvironment();
  EXPECT_EQ(inSink.rows, 50);
  EXPECT_TRUE(inSink.seen == caller) << "in the sink: rounding " << inSink.seen.rounding;

  for (int i = 0; i < 4; ++i) {
    sigaction(signals[i], nullptr, &after[i]);
    EXPECT_EQ(before[i].sa_handler, after[i].sa_handler) << signals[i];
    EXPECT_EQ(before[i].sa_flags, after[i].sa_flags) << signals[i];
  }
  EXPECT_EQ(numeric::InstalledTrapHandler(), nullptr);
}

// Whatever the caller's processor environment (traps unmasked that the
// run's own work would meet, denormals taken as zero, results flushed to
// zero, rounding upward, flags raised), every entry does its work in its
// own and gives the same answers: no trap, the same rows, the same
// refusals.
TEST(Library, TheCallersProcessorEnvironmentChangesNothing) {
  sunheat::Parameters shortRun;
  shortRun.hours = 300;
  TableSink reference;
  ASSERT_EQ(RunToTable(shortRun, reference).ending, sunheat::Ending::Complete);
  struct Setting {
    const char* name;
    void (*load)();
  };
  const Setting settings[] = {
      {"every trap unmasked but overflow's", [] { feenableexcept(FE_INEXACT | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO); }},
      {"inexact trapping", [] { feenableexcept(FE_INEXACT); }},
      {"overflow raised already", [] { std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO); }},
      {"the arithmetic's own overflow flag raised already", [] {
         numeric::LoadDefaultEnvironment();
         const numeric::Extended huge = numeric::ExtendedFromParts(0x7FFE, 0xFFFFFFFFFFFFFFFF);
         const numeric::Extended product = huge * huge;
         asm volatile("" : : "m"(product) : "memory");
       }},
#if defined(__x86_64__) || defined(__i386__)
      {"MXCSR denormal-operand trap unmasked", [] {
         const uint32_t mxcsr = 0x1E80;
         asm volatile("ldmxcsr %0" : : "m"(mxcsr));
       }},
      {"MXCSR flush-to-zero and denormals-are-zero", [] {
         const uint32_t mxcsr = 0x9FC0;
         asm volatile("ldmxcsr %0" : : "m"(mxcsr));
       }},
#endif
  };
  // Denormal values of the record that a comparison with 0 must see.
  const std::pair<const char*, const char*> refusedDenormals[] = {
      {"process-noise", "-1e-310"}, {"stefan-boltzmann", "-4.9e-324"}, {"initial-variance", "-2e-308"}};
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.name);
    std::feclearexcept(FE_ALL_EXCEPT);
    setting.load();
    TableSink sink;
    const sunheat::Outcome outcome = RunToTable(shortRun, sink);
    char reason[sunheat::kReasonCapacity];
    sunheat::Parameters p;
    bool refusedEach = true;
    for (const auto& [name, text] : refusedDenormals) refusedEach &= !sunheat::SetParameter(p, name, text, reason);
    sunheat::Parameters denormalSigma;
    denormalSigma.stefan_boltzmann = -1e-310;
    const bool sigmaRefused = !sunheat::CheckParameters(denormalSigma, reason);
    sunheat::Parameters noiseDenormal;
    noiseDenormal.process_noise = 1e-310;
    noiseDenormal.measurement_noise = 0;
    const bool noiseTaken = sunheat::CheckParameters(noiseDenormal, reason);
    const bool latitudeRead = sunheat::SetParameter(p, "latitude", "1e-320", reason);
    fedisableexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
    numeric::LoadDefaultEnvironment();
    EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
    EXPECT_TRUE(sink.bytes == reference.bytes);
    EXPECT_TRUE(refusedEach);
    EXPECT_TRUE(sigmaRefused);
    EXPECT_TRUE(noiseTaken);
    EXPECT_TRUE(latitudeRead);
    EXPECT_NE(std::bit_cast<uint64_t>(p.latitude), 0u);  // a denormal, not flushed
  }
}

// What the sink does to its environment is kept for the caller.
TEST(Library, ASinksRoundingIsKeptAfterTheRun) {
  sunheat::Parameters parameters;
  parameters.hours = 3;
  const sunheat::Outcome outcome = sunheat::Run(parameters, [](void*, const sunheat::Row&) {
    std::fesetround(FE_TOWARDZERO);
    return true;
  }, nullptr);
  const int rounding = std::fegetround();
  std::fesetenv(FE_DFL_ENV);
  EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
  EXPECT_EQ(rounding, FE_TOWARDZERO);
}

// Two runs at once on two threads give what each gives alone: a faulting
// run's flags on one thread do not end the other's run, and neither
// changes the other's rows.
TEST(Library, TwoThreadsAtOnceGiveWhatEachGivesAlone) {
  sunheat::Parameters faulting;
  faulting.initial_temperature = 1e300;
  faulting.hours = 10;
  sunheat::Parameters south;
  char reason[sunheat::kReasonCapacity];
  ASSERT_TRUE(sunheat::SetParameter(south, "latitude", "-45", reason));
  south.hours = 8766;

  TableSink faultAlone, southAlone, exactAlone;
  const sunheat::Outcome faultOutcome = RunToTable(faulting, faultAlone);
  RunToTable(south, southAlone);
  RunToTable(sunheat::Parameters{}, exactAlone);
  ASSERT_EQ(faultOutcome.ending, sunheat::Ending::ArithmeticFault);

  for (int round = 0; round < 3; ++round) {
    TableSink exact, southTogether;
    bool faultsAsAlone = true;
    std::thread faults([&] {
      for (int i = 0; i < 200; ++i) {
        TableSink sink;
        const sunheat::Outcome outcome = RunToTable(faulting, sink);
        faultsAsAlone = faultsAsAlone && outcome.ending == faultOutcome.ending && outcome.hour == faultOutcome.hour &&
                        sink.bytes == faultAlone.bytes;
      }
    });
    std::thread other([&] { RunToTable(south, southTogether); });
    const sunheat::Outcome outcome = RunToTable(sunheat::Parameters{}, exact);
    faults.join();
    other.join();
    EXPECT_EQ(outcome.ending, sunheat::Ending::Complete);
    EXPECT_EQ(Fnv1a64(exact.bytes), kTableHash);
    EXPECT_TRUE(southTogether.bytes == southAlone.bytes);
    EXPECT_TRUE(faultsAsAlone);
  }
}

// Parameters read on two threads at once are each what they are alone:
// the decimal conversion's scratch is each thread's own.
TEST(Library, ParametersReadOnTwoThreadsAtOnce) {
  const std::pair<const char*, const char*> texts[2][3] = {
      {{"latitude", "12.345678901234567890123456789012345678901234567890"},
       {"year-hours", "8766.2400000000000000000000000000000000000000000001"},
       {"heat-factor", "0.00099999999999999999999999999999999999999999999999"}},
      {{"latitude", "-71.987654321098765432109876543210987654321098765432"},
       {"year-hours", "123456.78901234567890123456789012345678901234567890"},
       {"heat-factor", "1.2345678901234567890123456789e-30"}},
  };
  sunheat::Parameters alone[2];
  char reason[sunheat::kReasonCapacity];
  for (int t = 0; t < 2; ++t) {
    for (const auto& [name, text] : texts[t]) ASSERT_TRUE(sunheat::SetParameter(alone[t], name, text, reason));
  }
  bool same[2] = {true, true};
  auto reader = [&](int t) {
    for (int round = 0; round < 2000; ++round) {
      sunheat::Parameters read;
      char threadReason[sunheat::kReasonCapacity];
      for (const auto& [name, text] : texts[t]) sunheat::SetParameter(read, name, text, threadReason);
      same[t] = same[t] && SameParameters(read, alone[t]);
    }
  };
  std::thread first(reader, 0);
  std::thread second(reader, 1);
  first.join();
  second.join();
  EXPECT_TRUE(same[0]);
  EXPECT_TRUE(same[1]);
}

}  // namespace
