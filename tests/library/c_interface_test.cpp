// The C interface's own promises, called as a C program calls them: the
// record's set-up and growth, numbers as well as text, the caller's reason
// buffer of any size, and the columns entry against the row sink.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "library/library_parameters.h"
#include "sunheat/sunheat.h"

namespace {

sunheat_parameters Exact() {
  sunheat_parameters parameters;
  sunheat_parameters_init(&parameters);
  return parameters;
}

// Run options with a record of count measurements, every other option
// absent.
sunheat_run_options WithRecord(const int32_t* hours, const double* temperatures, int32_t count) {
  sunheat_run_options options;
  SUNHEAT_RUN_OPTIONS_INIT(&options);
  options.with_measurements = 1;
  options.measurement_count = count;
  options.measurement_hours = hours;
  options.measurement_temperatures = temperatures;
  return options;
}

// Field by field (a copy need not keep the padding's bytes), the doubles
// by their bits.
bool SameBytes(const sunheat_parameters& a, const sunheat_parameters& b) {
  const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const auto sameExtended = [](sunheat_extended x, sunheat_extended y) {
    return x.sign_exponent == y.sign_exponent && x.significand == y.significand;
  };
  return a.size == b.size && same(a.latitude, b.latitude) && a.hours == b.hours &&
         same(a.initial_temperature, b.initial_temperature) && same(a.process_noise, b.process_noise) &&
         same(a.measurement_noise, b.measurement_noise) && same(a.initial_variance, b.initial_variance) &&
         same(a.transition, b.transition) && same(a.stefan_boltzmann, b.stefan_boltzmann) &&
         sameExtended(a.solar_intensity, b.solar_intensity) && sameExtended(a.heat_factor, b.heat_factor) &&
         sameExtended(a.year_hours, b.year_hours) && sameExtended(a.declination_amplitude, b.declination_amplitude);
}

TEST(CInterface, TheVersionIsTheHeadersAndTheProjects) {
  EXPECT_EQ(sunheat_version_number(), SUNHEAT_VERSION_NUMBER);
  EXPECT_STREQ(sunheat_version(), SUNHEAT_VERSION);
  EXPECT_STREQ(SUNHEAT_VERSION, SUNHEAT_PROJECT_VERSION);
  EXPECT_EQ(SUNHEAT_VERSION_NUMBER,
            SUNHEAT_VERSION_MAJOR * 1000000 + SUNHEAT_VERSION_MINOR * 1000 + SUNHEAT_VERSION_PATCH);
}

// The first release's record, frozen: a copy of its layout, apart from
// the header's, which may grow after it.
struct FirstReleaseRecord {
  uint32_t size;
  double latitude;
  int32_t hours;
  double initial_temperature, process_noise, measurement_noise, initial_variance, transition, stefan_boltzmann;
  sunheat_extended solar_intensity, heat_factor, year_hours, declination_amplitude;
};

// A record smaller than the first published one was never set up; one
// larger than this library's comes from a newer header, whose fields this
// library would ignore: both refused, by the initialiser and by every
// entry.
TEST(CInterface, TheRecordsSizeDecidesWhatIsRead) {
  char reason[SUNHEAT_REASON_CAPACITY];
  const std::string first = std::to_string(sizeof(FirstReleaseRecord));
  const std::string known = std::to_string(sizeof(sunheat_parameters));
  const std::string below = "below a record's " + first + ": set them up with sunheat_parameters_init";
  const std::string beyond = "beyond this library's record of " + known +
                             ": the program was built against a newer sunheat than this library, " SUNHEAT_VERSION;
  struct Case {
    size_t size;
    bool taken;
    std::string reason;
  };
  const Case cases[] = {
      {0, false, "the parameters' size is 0, " + below},
      {sizeof(FirstReleaseRecord) - 1, false, "the parameters' size is " + std::to_string(sizeof(FirstReleaseRecord) - 1) + ", " + below},
      {sizeof(FirstReleaseRecord), true, ""},
      {sizeof(sunheat_parameters), true, ""},
      {sizeof(sunheat_parameters) + 1, false, "the parameters' size is " + std::to_string(sizeof(sunheat_parameters) + 1) + ", " + beyond},
      {sizeof(sunheat_parameters) + 8, false, "the parameters' size is " + std::to_string(sizeof(sunheat_parameters) + 8) + ", " + beyond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // In a larger buffer painted with a pattern: the initialiser writes
    // the record's bytes and none after them.
    unsigned char buffer[sizeof(sunheat_parameters) + 64];
    std::memset(buffer, 0xA5, sizeof buffer);
    auto* record = reinterpret_cast<sunheat_parameters*>(buffer);
    EXPECT_EQ(sunheat_parameters_init_sized(record, c.size, reason, sizeof reason), c.taken ? 1 : 0);
    EXPECT_EQ(reason, c.reason);
    for (size_t i = std::max(c.size, sizeof record->size); i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xA5) << i;
    if (c.taken) {
      EXPECT_EQ(record->size, c.size);
      EXPECT_EQ(record->hours, 26300);
      EXPECT_EQ(sunheat_set_parameter(record, "hours", "5", reason, sizeof reason), 1) << reason;
      EXPECT_EQ(record->hours, 5);
      EXPECT_EQ(sunheat_check_parameters(record, reason, sizeof reason), 1) << reason;
    } else {
      if (c.size >= sizeof record->size) {
        EXPECT_EQ(record->size, 0u);  // every entry refuses it from now on
      }
      // The same size on a record set up and then changed: refused by
      // every entry with the same reason, the record as it was.
      sunheat_parameters_init_sized(record, sizeof(sunheat_parameters), nullptr, 0);
      record->size = static_cast<uint32_t>(c.size);
      EXPECT_EQ(sunheat_set_parameter(record, "hours", "5", reason, sizeof reason), 0);
      EXPECT_EQ(reason, c.reason);
      EXPECT_EQ(record->hours, 26300);
      EXPECT_EQ(sunheat_check_parameters(record, reason, sizeof reason), 0);
      EXPECT_EQ(reason, c.reason);
    }
  }
  // The first release's entry sets up the first release's record, its
  // bytes alone.
  unsigned char buffer[sizeof(sunheat_parameters) + 64];
  std::memset(buffer, 0xA5, sizeof buffer);
  sunheat_parameters_init(reinterpret_cast<sunheat_parameters*>(buffer));
  EXPECT_EQ(reinterpret_cast<sunheat_parameters*>(buffer)->size, sizeof(FirstReleaseRecord));
  for (size_t i = sizeof(FirstReleaseRecord); i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xA5) << i;
  EXPECT_EQ(sunheat_parameters_init_sized(nullptr, sizeof(sunheat_parameters), reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "sunheat_parameters_init_sized: the parameters are a null pointer");
}

// Numbers in the record's units, held to each parameter's range on both
// sides of its edges; a refusal leaves the record as it was.
TEST(CInterface, NumbersAreHeldToTheirRanges) {
  struct Case {
    const char* name;
    double value;
    bool taken;
    const char* reason;
  };
  const Case cases[] = {
      {"latitude", 1.5707963267948966, true, ""},
      {"latitude", 1.5707963267948968, false,
       "--latitude: beyond a pole; accepted: -1.5707963267948966 to 1.5707963267948966 (radians, as the record holds "
       "it)"},
      {"hours", 1, true, ""},
      {"hours", 2147483647, true, ""},
      {"hours", 0, false, "--hours 0: out of range; accepted: a whole number from 1 to 2147483647"},
      {"hours", 2147483648.0, false, "--hours 2147483648: out of range; accepted: a whole number from 1 to 2147483647"},
      {"hours", 12.5, false, "--hours 12.5: not a whole number; accepted: a whole number from 1 to 2147483647"},
      {"process_noise", 0, true, ""},
      {"process-noise", -0x1p-1074, false, "--process-noise: below 0; accepted: 0 or more, not 0 with --measurement-noise 0"},
      {"year_hours", 1, true, ""},
      {"year_hours", 0.9999999999999999, false, "--year-hours: below 1; accepted: 1 or more"},
      {"declination_amplitude", -90, true, ""},
      {"declination_amplitude", -90.00000000000001, false, "--declination-amplitude: out of range; accepted: -90 to 90"},
      {"initial_temperature", __builtin_inf(), false, "--initial-temperature: not a finite number; accepted: any finite number"},
      {"--latitude", 0.5, false, "\"--latitude\": no such parameter; the names are the options' without their dashes"},
      {"latitude=1", 0.5, false,
       "\"latitude=1\": no such parameter; the parameters are latitude, hours, initial_temperature, process_noise, "
       "measurement_noise, initial_variance, transition, stefan_boltzmann, solar_intensity, heat_factor, year_hours, "
       "declination_amplitude"},
  };
  for (const Case& c : cases) {
    sunheat_parameters parameters = Exact();
    const sunheat_parameters before = parameters;
    char reason[SUNHEAT_REASON_CAPACITY];
    EXPECT_EQ(sunheat_set_parameter_number(&parameters, c.name, c.value, reason, sizeof reason), c.taken ? 1 : 0)
        << c.name << " " << c.value;
    EXPECT_STREQ(reason, c.reason) << c.name << " " << c.value;
    if (!c.taken) {
      EXPECT_TRUE(SameBytes(parameters, before)) << c.name;
    }
  }
}

// A long double: a double parameter takes only a double's value, an
// extended one the value rounded once; a NaN is no finite number to either.
TEST(CInterface, ALongDoubleIsHeldToItsParametersPrecision) {
  struct Case {
    const char* name;
    long double value;
    bool taken;
    const char* reason;
  };
  const bool extendedLongDouble = LDBL_MANT_DIG > 53;
  const Case cases[] = {
      {"latitude", 0.5L, true, ""},
      {"latitude", 0.1L, !extendedLongDouble,
       extendedLongDouble ? "--latitude: a long double not exactly a double; this parameter is a double" : ""},
      {"solar_intensity", 1368.1L, true, ""},
      {"declination_amplitude", 23.45L, true, ""},
      {"latitude", static_cast<long double>(NAN), false,
       "--latitude: not a finite number; accepted: -1.5707963267948966 to 1.5707963267948966 (radians, as the record "
       "holds it)"},
      {"heat_factor", static_cast<long double>(NAN), false, "--heat-factor: not a finite number; accepted: any finite number"},
  };
  for (const Case& c : cases) {
    sunheat_parameters parameters = Exact();
    const sunheat_parameters before = parameters;
    char reason[SUNHEAT_REASON_CAPACITY];
    EXPECT_EQ(sunheat_set_parameter_long_double(&parameters, c.name, c.value, reason, sizeof reason), c.taken ? 1 : 0)
        << c.name << " " << static_cast<double>(c.value);
    EXPECT_STREQ(reason, c.reason) << c.name << " " << static_cast<double>(c.value);
    if (!c.taken) {
      EXPECT_TRUE(SameBytes(parameters, before)) << c.name;
    }
  }
  // 1368.1 rounded once to 64 bits (0x4009 AB03333333333333), where long
  // double holds it; the first extended parameter is no double.
  if (LDBL_MANT_DIG == 64) {
    sunheat_parameters parameters = Exact();
    ASSERT_EQ(sunheat_set_parameter_long_double(&parameters, "solar_intensity", 1368.1L, nullptr, 0), 1);
    EXPECT_EQ(parameters.solar_intensity.sign_exponent, 0x4009);
    EXPECT_EQ(parameters.solar_intensity.significand, 0xAB03333333333333u);
  }
}

// The caller's floating-point environment: the rounding, the raised flags,
// and on an x87 its control word, its flags and MXCSR.
struct CallerEnvironment {
  int rounding;
  int raised;
#if defined(__x86_64__) || defined(__i386__)
  uint16_t x87Control;
  uint16_t x87Flags;
  uint32_t mxcsr;
#endif
  bool operator==(const CallerEnvironment&) const = default;
};
CallerEnvironment CurrentEnvironment() {
  CallerEnvironment e{};
  e.rounding = std::fegetround();
  e.raised = std::fetestexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("fnstcw %0" : "=m"(e.x87Control));
  asm volatile("fnstsw %0" : "=m"(e.x87Flags));
  asm volatile("stmxcsr %0" : "=m"(e.mxcsr));
  e.x87Flags &= 0x3F;
#endif
  return e;
}

// Every number setter does all its arithmetic, the conversion of its
// argument included, in its own environment: under a caller's trap that
// the value would meet (inexact rounding 0.001L to a double, a denormal
// loaded, a signalling NaN compared, an overflow to a double) nothing
// traps, and under no trap no flag is raised for the caller. Each case in
// a child of its own, so that a trap ends only that child.
TEST(CInterface, TheNumberSettersConvertNothingInTheCallersEnvironment) {
  struct Setting {
    const char* name;
    void (*load)();
  };
  const Setting settings[] = {
      {"no trap, no flag", [] {}},
      {"inexact trapping", [] { feenableexcept(FE_INEXACT); }},
      {"underflow trapping", [] { feenableexcept(FE_UNDERFLOW); }},
      {"overflow trapping", [] { feenableexcept(FE_OVERFLOW); }},
      {"invalid trapping", [] { feenableexcept(FE_INVALID); }},
#if defined(__x86_64__) || defined(__i386__)
      {"the x87's denormal trap", [] {
         const uint16_t control = 0x037D;
         asm volatile("fldcw %0" : : "m"(control));
       }},
      {"MXCSR's denormal trap", [] {
         const uint32_t mxcsr = 0x1E80;
         asm volatile("ldmxcsr %0" : : "m"(mxcsr));
       }},
#endif
  };
  struct Call {
    const char* name;
    bool longDouble;
    long double value;
  };
  const long double signalling = std::numeric_limits<long double>::signaling_NaN();
  const Call calls[] = {
      {"heat_factor", true, 0.001L},
      {"latitude", true, 0.1L},
      {"solar_intensity", true, 1368.1L},
      {"latitud", true, 0.001L},
      {"process_noise", true, LDBL_MAX},
      {"process_noise", true, LDBL_TRUE_MIN},
      {"latitude", true, signalling},
      {"heat_factor", true, signalling},
      {"process_noise", false, 1e-310},
      {"latitude", false, 0.1},
      {"hours", false, 1e300},
      {"latitude", false, static_cast<long double>(std::numeric_limits<double>::signaling_NaN())},
  };
  for (const Setting& setting : settings) {
    for (const Call& call : calls) {
      // The double's signalling NaN made here, before any trap is set.
      double asDouble;
      if (std::isnan(call.value)) {
        asDouble = std::numeric_limits<double>::signaling_NaN();
      } else {
        asDouble = call.longDouble ? 0.0 : static_cast<double>(call.value);
      }
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        sunheat_parameters parameters;
        sunheat_parameters_init(&parameters);
        char reason[SUNHEAT_REASON_CAPACITY];
        std::feclearexcept(FE_ALL_EXCEPT);
        setting.load();
        const CallerEnvironment before = CurrentEnvironment();
        if (call.longDouble) {
          sunheat_set_parameter_long_double(&parameters, call.name, call.value, reason, sizeof reason);
        } else {
          sunheat_set_parameter_number(&parameters, call.name, asDouble, reason, sizeof reason);
        }
        const CallerEnvironment after = CurrentEnvironment();
        _exit(after == before ? 0 : 3);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << setting.name << ", " << call.name << (call.longDouble ? " (long double) " : " (double) ")
          << static_cast<double>(call.value) << ": "
          << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                  : "the environment changed");
    }
  }
}

// A number means what the same text means: 1368.5 as a double and as
// text set the same extended bits; 0.001 as a double is the double's
// exact value, not the decimal's (the text rounds the decimal once).
TEST(CInterface, ANumberAndItsTextAgree) {
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_parameters byNumber = Exact(), byText = Exact();
  const std::pair<const char*, double> exact[] = {{"solar_intensity", 1368.5}, {"year_hours", 8766.25},
                                                   {"initial_temperature", 287.125}, {"latitude", 0.5},
                                                   {"hours", 4000}};
  for (const auto& [name, value] : exact) {
    ASSERT_EQ(sunheat_set_parameter_number(&byNumber, name, value, reason, sizeof reason), 1) << reason;
    const std::string text = std::to_string(value) + (std::strcmp(name, "latitude") == 0 ? "rad" : "");
    ASSERT_EQ(sunheat_set_parameter(&byText, name, text.c_str(), reason, sizeof reason), 1) << reason;
  }
  EXPECT_TRUE(SameBytes(byNumber, byText));
  sunheat_parameters decimal = Exact(), binary = Exact();
  ASSERT_EQ(sunheat_set_parameter(&decimal, "heat-factor", "0.001", reason, sizeof reason), 1);
  ASSERT_EQ(sunheat_set_parameter_number(&binary, "heat-factor", 0.001, reason, sizeof reason), 1);
  EXPECT_EQ(decimal.heat_factor.significand, 0x83126E978D4FDF3Bu);  // 0.001 rounded once to 64 bits
  EXPECT_EQ(binary.heat_factor.significand, 0x83126E978D4FE000u);   // the double 0.001, widened
  long double extended = 0.001L;
  ASSERT_EQ(sunheat_set_parameter_long_double(&binary, "heat-factor", extended, reason, sizeof reason), 1);
  // Where long double is the extended format, 0.001L is the decimal
  // rounded once, as the text is.
  if (LDBL_MANT_DIG == 64) {
    EXPECT_EQ(binary.heat_factor.significand, 0x83126E978D4FDF3Bu);
  }
  EXPECT_EQ(sunheat_set_parameter_long_double(&binary, "hours", 10.0L, reason, sizeof reason), 1);
  EXPECT_EQ(binary.hours, 10);
}

TEST(CInterface, Binary128RoundsOnceToNearestEven) {
  // 1 + f 2^-112 for a 112-bit fraction f: the 64-bit result keeps the top
  // 63 fraction bits; the 49 below are the rounded rest.
  struct Case {
    uint64_t high, low;
    uint16_t signExponent;
    uint64_t significand;
  };
  const uint64_t half = uint64_t{1} << 48;  // of the low word: the rest's half
  const Case cases[] = {
      {0x3FFF000000000000, 0, 0x3FFF, 0x8000000000000000},                  // 1
      {0x3FFF000000000000, half, 0x3FFF, 0x8000000000000000},               // 1 + half a unit: to even, down
      {0x3FFF000000000000, half + 1, 0x3FFF, 0x8000000000000001},           // just above the half: up
      {0x3FFF000000000000, (uint64_t{1} << 49) | half, 0x3FFF, 0x8000000000000002},  // odd and a half: up to even
      {0xBFFFFFFFFFFFFFFF, ~uint64_t{0}, 0xC000, 0x8000000000000000},       // -(2 - 2^-112): carried to -2
      {0x0000000000000000, uint64_t{1} << 49, 0x0000, 0x0000000000000001},  // the smallest subnormal's multiple
      {0x0000FFFFFFFFFFFF, ~uint64_t{0}, 0x0001, 0x8000000000000000},       // a subnormal rounded to the smallest normal
      {0x7FFEFFFFFFFFFFFF, ~uint64_t{0}, 0x7FFF, 0x8000000000000000},       // the largest binary128: infinity
  };
  for (const Case& c : cases) {
    const sunheat_extended e = ExtendedFromBinary128(c.high, c.low);
    EXPECT_EQ(e.sign_exponent, c.signExponent) << std::hex << c.high << " " << c.low;
    EXPECT_EQ(e.significand, c.significand) << std::hex << c.high << " " << c.low;
  }
}

// Any buffer: cut to fit and terminated, or none at all.
TEST(CInterface, AReasonFitsTheCallersBuffer) {
  sunheat_parameters parameters = Exact();
  char small[8];
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(sunheat_set_parameter(&parameters, "latitude", "91", small, sizeof small), 0);
  EXPECT_STREQ(small, "--latit");
  char one[1] = {'x'};
  EXPECT_EQ(sunheat_set_parameter(&parameters, "latitude", "91", one, 1), 0);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(sunheat_set_parameter(&parameters, "latitude", "91", nullptr, 0), 0);
  EXPECT_EQ(sunheat_set_parameter(nullptr, "latitude", "40", nullptr, 0), 0);
  char reason[SUNHEAT_REASON_CAPACITY];
  EXPECT_EQ(sunheat_set_parameter_number(nullptr, "latitude", 0.5, reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "the parameters are a null pointer");
  EXPECT_EQ(sunheat_set_parameter_number(&parameters, nullptr, 0.5, reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "sunheat_set_parameter_number: the name is a null pointer");
  sunheat_parameters_init(nullptr);  // nothing to fill: no crash
}

struct Collected {
  std::vector<sunheat_row> rows;
};
int Collect(void* context, const sunheat_row* row) {
  static_cast<Collected*>(context)->rows.push_back(*row);
  return 1;
}

struct Columns {
  explicit Columns(int32_t n) : day(n, -1), temperature(n, -1), sinElevation(n, -1), declination(n, -1),
                                sinHourAngle(n, -1), netRadiation(n, -1) {}
  sunheat_columns Pointers(int32_t capacity) {
    return sunheat_columns{day.data(), temperature.data(), sinElevation.data(), declination.data(),
                           sinHourAngle.data(), netRadiation.data(), capacity};
  }
  std::vector<double> day, temperature, sinElevation, declination, sinHourAngle, netRadiation;
};

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The columns hold the row sink's values bit for bit, and end where its
// run ends, for complete runs and faults alike.
TEST(CInterface, TheColumnsAreTheRowsValues) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> runs = {
      {},
      {{"latitude", "-33.9"}, {"hours", "3000"}, {"year-hours", "240"}},
      {{"initial-temperature", "1e300"}, {"hours", "10"}},
      {{"heat-factor", "1e4900"}, {"hours", "40"}},
  };
  for (const auto& settings : runs) {
    sunheat_parameters parameters = Exact();
    char reason[SUNHEAT_REASON_CAPACITY];
    for (const auto& [name, text] : settings) ASSERT_EQ(sunheat_set_parameter(&parameters, name, text, reason, sizeof reason), 1);
    Collected collected;
    const sunheat_outcome bySink = sunheat_run(&parameters, Collect, &collected, 0, reason, sizeof reason);
    Columns columns(parameters.hours);
    const sunheat_columns pointers = columns.Pointers(parameters.hours);
    const sunheat_outcome byColumns = sunheat_run_columns(&parameters, &pointers, reason, sizeof reason);
    EXPECT_TRUE(bySink.ending == byColumns.ending && bySink.fault == byColumns.fault && bySink.hour == byColumns.hour &&
                bySink.rows == byColumns.rows)
        << byColumns.ending << " " << byColumns.hour;
    ASSERT_EQ(collected.rows.size(), static_cast<size_t>(byColumns.rows));
    for (int32_t hour = 0; hour < byColumns.rows; ++hour) {
      const sunheat_row& row = collected.rows[hour];
      ASSERT_TRUE(SameDouble(row.day, columns.day[hour]) && SameDouble(row.temperature, columns.temperature[hour]) &&
                  SameDouble(row.sin_elevation, columns.sinElevation[hour]) &&
                  SameDouble(row.declination, columns.declination[hour]) &&
                  SameDouble(row.sin_hour_angle, columns.sinHourAngle[hour]) &&
                  SameDouble(row.net_radiation, columns.netRadiation[hour]))
          << "hour " << hour;
    }
    // Past the rows made, nothing written.
    if (byColumns.rows < parameters.hours) {
      EXPECT_EQ(columns.temperature[byColumns.rows], -1);
    }
  }
}

TEST(CInterface, TheColumnsMustHoldTheRun) {
  sunheat_parameters parameters = Exact();
  char reason[SUNHEAT_REASON_CAPACITY];
  ASSERT_EQ(sunheat_set_parameter(&parameters, "hours", "100", reason, sizeof reason), 1);
  Columns columns(100);
  sunheat_columns pointers = columns.Pointers(99);
  sunheat_outcome outcome = sunheat_run_columns(&parameters, &pointers, reason, sizeof reason);
  EXPECT_EQ(outcome.ending, SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "sunheat_run_columns: the columns hold 99 rows, the run has 100");
  EXPECT_EQ(columns.day[0], -1);
  pointers = columns.Pointers(100);
  pointers.day = nullptr;  // not wanted
  pointers.net_radiation = nullptr;
  outcome = sunheat_run_columns(&parameters, &pointers, reason, sizeof reason);
  EXPECT_EQ(outcome.ending, SUNHEAT_COMPLETE);
  EXPECT_EQ(outcome.rows, 100);
  EXPECT_EQ(columns.day[0], -1);
  EXPECT_EQ(columns.netRadiation[99], -1);
  EXPECT_NE(columns.temperature[99], -1);
  outcome = sunheat_run_columns(&parameters, nullptr, reason, sizeof reason);
  EXPECT_EQ(outcome.ending, SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "sunheat_run_columns: the columns are a null pointer");
}

}  // namespace

namespace {

std::string ProgramOutput(const std::string& arguments) {
  const std::string command = std::string(SUNHEAT_MODEL_BINARY) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char block[4096];
  for (size_t n; pipe != nullptr && (n = std::fread(block, 1, sizeof block, pipe)) > 0;) out.append(block, n);
  if (pipe != nullptr) pclose(pipe);
  return out;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The parameters' descriptions are the program's list, in its order.
TEST(CInterface, TheParametersAreDescribedAsTheProgramListsThem) {
  const std::vector<std::string> lines = Split(ProgramOutput("--list-parameters"), '\n');
  ASSERT_EQ(sunheat_parameter_count(), 12);
  ASSERT_GE(lines.size(), 12u) << "sunheat-model --list-parameters wrote too few lines";
  for (int i = 0; i < sunheat_parameter_count(); ++i) {
    sunheat_parameter_info info;
    ASSERT_EQ(sunheat_describe_parameter(i, &info), 1);
    EXPECT_EQ(std::string(info.name) + "\t" + info.meaning + "\t" + info.accepted + "\t" + info.exact_text, lines[i]);
  }
  sunheat_parameter_info info;
  EXPECT_EQ(sunheat_describe_parameter(-1, &info), 0);
  EXPECT_EQ(sunheat_describe_parameter(12, &info), 0);
  EXPECT_EQ(sunheat_describe_parameter(0, nullptr), 0);
}

// What the library names: its endings and faults by number (null past
// them), the row's length and the columns as the program writes them, the
// summary's fields as sunheat-model --summary heads them.
TEST(CInterface, TheLibraryNamesWhatItsNumbersAndRecordsMean) {
  const struct {
    int number;
    const char* ending;
    const char* fault;
  } named[] = {{SUNHEAT_COMPLETE, "complete", ""},
               {SUNHEAT_STOPPED, "stopped", "EInvalidOp"},
               {SUNHEAT_INVALID_PARAMETERS, "invalid parameters", "EZeroDivide"},
               {SUNHEAT_ARITHMETIC_FAULT, "arithmetic fault", "EOverflow"}};
  for (const auto& n : named) {
    EXPECT_STREQ(sunheat_ending_name(n.number), n.ending);
    EXPECT_STREQ(sunheat_fault_name(n.number), n.fault);
  }
  EXPECT_EQ(sunheat_ending_name(-1), nullptr);
  EXPECT_EQ(sunheat_ending_name(4), nullptr);
  EXPECT_EQ(sunheat_fault_name(-1), nullptr);
  EXPECT_EQ(sunheat_fault_name(4), nullptr);

  const std::vector<std::string> table = Split(ProgramOutput("--hours 2"), '\n');
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(static_cast<size_t>(sunheat_row_text_length()) + 1, table[1].size());  // its CR
  const std::vector<std::string> headers = Split(table[0].substr(0, table[0].size() - 1), ';');
  const char* const names[] = {"day", "temperature", "sin_elevation", "declination", "sin_hour_angle", "net_radiation"};
  ASSERT_EQ(sunheat_column_count(), 6);
  ASSERT_EQ(headers.size(), 6u);
  sunheat_value_info info;
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(sunheat_describe_column(i, &info), 1);
    EXPECT_STREQ(info.name, names[i]);
    EXPECT_EQ(info.column, headers[i]);
    EXPECT_NE(std::string(info.unit), "");
  }
  EXPECT_STREQ((sunheat_describe_column(1, &info), info.unit), "K");
  EXPECT_EQ(sunheat_describe_column(6, &info), 0);
  EXPECT_EQ(sunheat_describe_column(-1, &info), 0);
  EXPECT_EQ(sunheat_describe_column(0, nullptr), 0);

  // The summary's header: the latitude, the parameters, then the results.
  std::string line = Split(ProgramOutput("--summary --hours 2"), '\n')[0];
  while (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string> columns = Split(line, ';');
  const int results = sunheat_summary_field_count() - 1;
  ASSERT_EQ(sunheat_summary_field_count(), 9);
  ASSERT_GE(columns.size(), static_cast<size_t>(results) + 1);
  ASSERT_EQ(sunheat_describe_summary_field(0, &info), 1);
  EXPECT_STREQ(info.name, "latitude_degrees");
  EXPECT_EQ(info.column, columns[0]);
  for (int i = 1; i <= results; ++i) {
    ASSERT_EQ(sunheat_describe_summary_field(i, &info), 1);
    EXPECT_EQ(info.column, columns[columns.size() - static_cast<size_t>(results) + static_cast<size_t>(i) - 1]);
  }
  ASSERT_EQ(sunheat_describe_summary_field(1, &info), 1);
  EXPECT_STREQ(info.name, "lowest_temperature");
  EXPECT_STREQ(info.unit, "K");
  EXPECT_EQ(sunheat_describe_summary_field(9, &info), 0);
  EXPECT_EQ(sunheat_describe_summary_field(-1, &info), 0);

  // The parameters as values: the summary's parameter columns (the
  // latitude's radians aside) by their options' names, each name a
  // setter's, each with its unit.
  const std::vector<std::pair<std::string, std::string>> units = {
      {"latitude", "degrees"},      {"hours", "hours"},
      {"initial_temperature", "K"}, {"process_noise", "K^2"},
      {"measurement_noise", "K^2"}, {"initial_variance", "K^2"},
      {"transition", "1"},          {"stefan_boltzmann", "W m^-2 K^-4"},
      {"solar_intensity", "W/m^2"}, {"heat_factor", "K m^2/W"},
      {"year_hours", "hours"},      {"declination_amplitude", "degrees"}};
  ASSERT_EQ(sunheat_parameter_count(), static_cast<int>(units.size()));
  std::vector<std::string> optionColumns;
  for (const std::string& column : columns) {
    if (column != "latitude rad") optionColumns.push_back(column);
  }
  for (int i = 0; i < sunheat_parameter_count(); ++i) {
    ASSERT_EQ(sunheat_describe_parameter_value(i, &info), 1);
    EXPECT_EQ(info.name, units[static_cast<size_t>(i)].first);
    EXPECT_EQ(info.unit, units[static_cast<size_t>(i)].second) << info.name;
    EXPECT_EQ(info.column, optionColumns[static_cast<size_t>(i)]);
    sunheat_parameters parameters = Exact();
    char reason[SUNHEAT_REASON_CAPACITY];
    sunheat_parameter_info option;
    ASSERT_EQ(sunheat_describe_parameter(i, &option), 1);
    EXPECT_STREQ(info.meaning, option.meaning);
    EXPECT_EQ(sunheat_set_parameter(&parameters, info.name, option.exact_text, reason, sizeof reason), 1) << reason;
  }
  EXPECT_EQ(sunheat_describe_parameter_value(sunheat_parameter_count(), &info), 0);
  EXPECT_EQ(sunheat_describe_parameter_value(-1, &info), 0);
  EXPECT_EQ(sunheat_describe_parameter_value(0, nullptr), 0);
}

// The summary entry's numbers are sunheat-model --summary's: its hours
// exactly, its values to the 15 digits the line prints.
TEST(CInterface, TheSummaryIsTheProgramsSummary) {
  const std::vector<std::vector<std::pair<const char*, const char*>>> runs = {
      {},
      {{"latitude", "-33.9"}, {"hours", "3000"}, {"year-hours", "240"}},
      {{"latitude", "90"}, {"hours", "2"}},
  };
  for (const auto& settings : runs) {
    sunheat_parameters parameters = Exact();
    char reason[SUNHEAT_REASON_CAPACITY];
    std::string arguments = "--summary --no-header";
    for (const auto& [name, text] : settings) {
      ASSERT_EQ(sunheat_set_parameter(&parameters, name, text, reason, sizeof reason), 1);
      arguments += std::string(" --") + name + "=" + text;
    }
    sunheat_summary summary;
    const sunheat_outcome outcome = sunheat_run_summary(&parameters, &summary, reason, sizeof reason);
    ASSERT_EQ(outcome.ending, SUNHEAT_COMPLETE);
    ASSERT_EQ(outcome.rows, parameters.hours);
    std::string line = ProgramOutput(arguments);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const std::vector<std::string> fields = Split(line, ';');
    ASSERT_EQ(fields.size(), 21u) << line;
    const double values[] = {summary.latitude_degrees, summary.lowest_temperature, summary.highest_temperature,
                             summary.mean_temperature, summary.last_temperature, summary.mean_net_radiation,
                             summary.highest_sin_elevation};
    const int columns[] = {0, 13, 15, 17, 18, 19, 20};
    for (int i = 0; i < 7; ++i) {
      const double printed = std::strtod(fields[columns[i]].c_str(), nullptr);
      EXPECT_NEAR(values[i], printed, std::abs(printed) * 1e-14 + 1e-300) << "field " << columns[i] << " of " << line;
    }
    EXPECT_EQ(summary.lowest_hour, std::atoi(fields[14].c_str()));
    EXPECT_EQ(summary.highest_hour, std::atoi(fields[16].c_str()));
  }
  sunheat_parameters parameters = Exact();
  char reason[SUNHEAT_REASON_CAPACITY];
  ASSERT_EQ(sunheat_set_parameter(&parameters, "initial-temperature", "1e300", reason, sizeof reason), 1);
  sunheat_summary summary;
  std::memset(&summary, 0, sizeof summary);
  const sunheat_outcome outcome = sunheat_run_summary(&parameters, &summary, reason, sizeof reason);
  EXPECT_EQ(outcome.ending, SUNHEAT_ARITHMETIC_FAULT);
  EXPECT_EQ(outcome.fault, SUNHEAT_OVERFLOW);
  EXPECT_EQ(summary.mean_temperature, 0);  // not filled
  EXPECT_EQ(sunheat_run_summary(&parameters, nullptr, reason, sizeof reason).ending, SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "sunheat_run_summary: the summary is a null pointer");
}

// The summary's text is the program's --summary output, byte for byte,
// for settings given in any of the names' forms, a name given twice, and
// with a record of measurements; a buffer one byte short of the text and
// its NUL is refused with the length needed, one of exactly that size
// takes it.
TEST(CInterface, TheSummaryTextIsTheProgramsBytes) {
  struct Run {
    std::vector<std::pair<const char*, const char*>> settings;
    bool header;
  };
  const Run runs[] = {
      {{}, true},
      {{{"latitude", "-33.9"}, {"hours", "3000"}, {"year_hours", "240"}}, true},
      {{{"latitude", "0.5rad"}, {"heat-factor", "0.00120"}, {"heat-factor", "1.2e-3"}, {"hours", "500"}}, false},
      {{{"latitude", "90"}, {"hours", "2"}, {"stefan-boltzmann", "0.0000000567"}}, true},
  };
  for (const Run& run : runs) {
    std::vector<const char*> names, texts;
    std::string arguments = run.header ? "--summary" : "--summary --no-header";
    for (const auto& [name, text] : run.settings) {
      names.push_back(name);
      texts.push_back(text);
      std::string option = name;
      std::replace(option.begin(), option.end(), '_', '-');
      arguments += " --" + option + "=" + text;
    }
    char text[8192];
    char reason[SUNHEAT_REASON_CAPACITY];
    size_t length = 0;
    const sunheat_outcome outcome =
        sunheat_run_summary_text(static_cast<int>(names.size()), names.data(), texts.data(), nullptr, run.header,
                                 text, sizeof text, &length, reason, sizeof reason);
    ASSERT_EQ(outcome.ending, SUNHEAT_COMPLETE) << reason;
    EXPECT_EQ(std::string(text, length), ProgramOutput(arguments)) << arguments;
    EXPECT_EQ(std::strlen(text), length);
  }
  // With a record: the line adds the measurements used and the likelihood.
  const int32_t hours[] = {0, 6, 12};
  const double temperatures[] = {300, 295.5, 301.25};
  sunheat_run_options options = WithRecord(hours, temperatures, 3);
  const char* name = "hours";
  const char* thirty = "30";
  char text[4096];
  char reason[SUNHEAT_REASON_CAPACITY];
  size_t length = 0;
  ASSERT_EQ(sunheat_run_summary_text(1, &name, &thirty, &options, 1, text, sizeof text, &length, reason, sizeof reason)
                .ending,
            SUNHEAT_COMPLETE);
  char record[] = "/tmp/summary-text-XXXXXX";
  const int descriptor = mkstemp(record);
  ASSERT_GE(descriptor, 0);
  const char lines[] = "0;300\n6;295.5\n12;301.25\n";
  ASSERT_EQ(write(descriptor, lines, sizeof lines - 1), static_cast<ssize_t>(sizeof lines - 1));
  close(descriptor);
  EXPECT_EQ(std::string(text, length), ProgramOutput(std::string("--summary --hours 30 --measurements ") + record));
  unlink(record);

  // The buffer's bounds: the text and its NUL fit exactly, or not at all.
  const size_t needed = length + 1;
  std::vector<char> exact(needed, 'x');
  size_t told = 0;
  EXPECT_EQ(sunheat_run_summary_text(1, &name, &thirty, &options, 1, exact.data(), needed, &told, reason,
                                     sizeof reason)
                .ending,
            SUNHEAT_COMPLETE);
  EXPECT_EQ(std::string(exact.data()), std::string(text, length));
  std::vector<char> short_(needed - 1, 'x');
  const sunheat_outcome refused = sunheat_run_summary_text(1, &name, &thirty, &options, 1, short_.data(), needed - 1,
                                                           &told, reason, sizeof reason);
  EXPECT_EQ(refused.ending, SUNHEAT_INVALID_PARAMETERS);
  EXPECT_EQ(told, length);
  EXPECT_EQ(short_[0], '\0');
  EXPECT_EQ(std::string(reason), "sunheat_run_summary_text: the text needs " + std::to_string(needed) +
                                     " bytes, the buffer holds " + std::to_string(needed - 1));
  // Refusals: a parameter's own reason, a count below 0, a fault's outcome.
  const char* latitude = "latitude";
  const char* beyond = "91";
  EXPECT_EQ(sunheat_run_summary_text(1, &latitude, &beyond, nullptr, 1, text, sizeof text, &told, reason,
                                     sizeof reason)
                .ending,
            SUNHEAT_INVALID_PARAMETERS);
  EXPECT_EQ(std::string(reason).rfind("--latitude \"91\": beyond a pole", 0), 0u) << reason;
  EXPECT_EQ(sunheat_run_summary_text(-1, nullptr, nullptr, nullptr, 1, text, sizeof text, &told, reason, sizeof reason)
                .ending,
            SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "sunheat_run_summary_text: a count below 0");
  const char* hot = "initial-temperature";
  const char* huge = "1e300";
  const sunheat_outcome faulted =
      sunheat_run_summary_text(1, &hot, &huge, nullptr, 1, text, sizeof text, &told, reason, sizeof reason);
  EXPECT_EQ(faulted.ending, SUNHEAT_ARITHMETIC_FAULT);
  EXPECT_EQ(faulted.fault, SUNHEAT_OVERFLOW);
  EXPECT_EQ(told, 0u);
  EXPECT_STREQ(text, "");
}

// The options' stop flag ends a run of any length from another thread at
// the next hour; a flag set before the run stops it after its first hour;
// no options, or a flag left 0, change nothing.
TEST(CInterface, AStopFlagEndsARunAtTheNextHour) {
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_parameters parameters = Exact();
  sunheat_run_options options;
  ASSERT_EQ(SUNHEAT_RUN_OPTIONS_INIT(&options), 1);
  EXPECT_EQ(options.size, sizeof options);
  EXPECT_EQ(options.stop, nullptr);

  volatile int32_t stop = 0;
  options.stop = &stop;
  sunheat_summary withFlag, without;
  ASSERT_EQ(sunheat_run_summary_with(&parameters, &options, &withFlag, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
  ASSERT_EQ(sunheat_run_summary(&parameters, &without, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
  // Field by field, the doubles by their bits (a copy of a record need
  // not keep its padding's bytes).
  const auto bits = [](double value) { return std::bit_cast<uint64_t>(value); };
  const double with[] = {withFlag.latitude_degrees,     withFlag.lowest_temperature, withFlag.highest_temperature,
                         withFlag.mean_temperature,     withFlag.last_temperature,   withFlag.mean_net_radiation,
                         withFlag.highest_sin_elevation};
  const double plain[] = {without.latitude_degrees,     without.lowest_temperature, without.highest_temperature,
                          without.mean_temperature,     without.last_temperature,   without.mean_net_radiation,
                          without.highest_sin_elevation};
  for (size_t i = 0; i < std::size(with); ++i) EXPECT_EQ(bits(with[i]), bits(plain[i])) << i;
  EXPECT_EQ(withFlag.lowest_hour, without.lowest_hour);
  EXPECT_EQ(withFlag.highest_hour, without.highest_hour);

  // Set before the run: one hour's values, the rest of the columns as given.
  stop = 1;
  std::vector<double> temperature(26300, -1.0);
  sunheat_columns columns{};
  columns.temperature = temperature.data();
  columns.capacity = 26300;
  sunheat_outcome outcome = sunheat_run_columns_with(&parameters, &options, &columns, reason, sizeof reason);
  EXPECT_EQ(outcome.ending, SUNHEAT_STOPPED);
  EXPECT_EQ(outcome.hour, 0);
  EXPECT_EQ(outcome.rows, 1);
  EXPECT_NE(temperature[0], -1.0);
  EXPECT_EQ(temperature[1], -1.0);
  int rowsSeen = 0;
  outcome = sunheat_run_with(
      &parameters, &options, [](void* seen, const sunheat_row*) { return ++*static_cast<int*>(seen), 1; }, &rowsSeen, 1,
      reason, sizeof reason);
  EXPECT_EQ(outcome.ending, SUNHEAT_STOPPED);
  EXPECT_EQ(rowsSeen, 1);

  // From another thread, into a run of seconds: it ends soon after the
  // flag is set, not after its 20 million hours (seconds without the
  // check). The bound leaves room for a busy machine's scheduling, which
  // may hold either thread for some tens of milliseconds.
  ASSERT_EQ(sunheat_set_parameter(&parameters, "hours", "20000000", reason, sizeof reason), 1);
  stop = 0;
  struct Timed {
    volatile int32_t* stop;
    std::chrono::steady_clock::time_point set;
  } timed{&stop, {}};
  std::thread setter([&timed] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    timed.set = std::chrono::steady_clock::now();
    __atomic_store_n(timed.stop, 1, __ATOMIC_RELAXED);
  });
  sunheat_summary summary;
  outcome = sunheat_run_summary_with(&parameters, &options, &summary, reason, sizeof reason);
  const auto ended = std::chrono::steady_clock::now();
  setter.join();
  EXPECT_EQ(outcome.ending, SUNHEAT_STOPPED);
  EXPECT_GT(outcome.rows, 1);
  EXPECT_EQ(outcome.hour, outcome.rows - 1);
  EXPECT_LT(std::chrono::duration<double>(ended - timed.set).count(), 0.1);
}

// Options of a size no release had are refused, by the initialiser and
// by every entry; the sizes from the first options' to this library's
// are taken.
TEST(CInterface, TheRunOptionsSizeIsHeldToTheReleasesSizes) {
  const size_t first = offsetof(sunheat_run_options, measurement_temperatures) + sizeof(void*);
  const std::string refusal = ", outside this library's " + std::to_string(first) + " to " +
                              std::to_string(sizeof(sunheat_run_options)) +
                              ": set them up with SUNHEAT_RUN_OPTIONS_INIT";
  sunheat_parameters parameters = Exact();
  ASSERT_EQ(sunheat_set_parameter(&parameters, "hours", "3", nullptr, 0), 1);
  for (const size_t size :
       {size_t{0}, first - 1, first, sizeof(sunheat_run_options), sizeof(sunheat_run_options) + 1}) {
    SCOPED_TRACE(size);
    const bool taken = size >= first && size <= sizeof(sunheat_run_options);
    char reason[SUNHEAT_REASON_CAPACITY];
    unsigned char buffer[sizeof(sunheat_run_options) + 16];
    std::memset(buffer, 0xA5, sizeof buffer);
    auto* options = reinterpret_cast<sunheat_run_options*>(buffer);
    EXPECT_EQ(sunheat_run_options_init_sized(options, size, reason, sizeof reason), taken ? 1 : 0);
    for (size_t i = std::max(size, sizeof options->size); i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xA5) << i;
    const std::string expected = taken ? "" : "the run options' size is " + std::to_string(size) + refusal;
    EXPECT_EQ(reason, expected);
    sunheat_run_options given;
    SUNHEAT_RUN_OPTIONS_INIT(&given);
    given.size = static_cast<uint32_t>(size);
    sunheat_summary summary;
    EXPECT_EQ(sunheat_run_summary_with(&parameters, &given, &summary, reason, sizeof reason).ending,
              taken ? SUNHEAT_COMPLETE : SUNHEAT_INVALID_PARAMETERS);
    EXPECT_EQ(reason, expected);
  }
}

// The options' filter summary: one run of any entry gives the filter's
// summary, the filter entry's own; options of the first size, whose
// bytes after it are not the caller's to read, are read to their size
// alone (bytes of 0xA5 there would be a pointer written through).
TEST(CInterface, OneRunGivesTheSummaryAndTheLikelihood) {
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_parameters parameters = Exact();
  ASSERT_EQ(sunheat_set_parameter(&parameters, "hours", "100", reason, sizeof reason), 1);
  const int32_t hours[] = {3, 10, 50};
  const double temperatures[] = {290, 291.5, 288.25};
  sunheat_run_options options = WithRecord(hours, temperatures, 3);
  sunheat_filter_summary alone{};
  ASSERT_EQ(sunheat_run_filter(&parameters, &options, nullptr, nullptr, &alone, reason, sizeof reason).ending,
            SUNHEAT_COMPLETE);
  EXPECT_EQ(alone.measurements_used, 3);
  sunheat_filter_summary withSummary{-1, 0.0};
  options.filter_summary = &withSummary;
  sunheat_summary summary;
  ASSERT_EQ(sunheat_run_summary_with(&parameters, &options, &summary, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
  EXPECT_EQ(withSummary.measurements_used, alone.measurements_used);
  EXPECT_EQ(std::bit_cast<uint64_t>(withSummary.log_likelihood), std::bit_cast<uint64_t>(alone.log_likelihood));
  sunheat_filter_summary withColumns{-1, 0.0};
  options.filter_summary = &withColumns;
  std::vector<double> temperature(100);
  sunheat_columns columns{};
  columns.temperature = temperature.data();
  columns.capacity = 100;
  ASSERT_EQ(sunheat_run_columns_with(&parameters, &options, &columns, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
  EXPECT_EQ(std::bit_cast<uint64_t>(withColumns.log_likelihood), std::bit_cast<uint64_t>(alone.log_likelihood));

  // The first options' size: the field past it is not read.
  unsigned char buffer[sizeof(sunheat_run_options)];
  std::memset(buffer, 0xA5, sizeof buffer);
  const size_t first = offsetof(sunheat_run_options, filter_summary);
  options.size = static_cast<uint32_t>(first);
  std::memcpy(buffer, &options, first);
  sunheat_summary again;
  ASSERT_EQ(sunheat_run_summary_with(&parameters, reinterpret_cast<const sunheat_run_options*>(buffer), &again, reason,
                                     sizeof reason)
                .ending,
            SUNHEAT_COMPLETE);
  EXPECT_EQ(std::memcmp(&again.mean_temperature, &summary.mean_temperature, sizeof(double)), 0);
  // Without measurements nothing is written there.
  sunheat_filter_summary untouched{-7, 0.0};
  SUNHEAT_RUN_OPTIONS_INIT(&options);
  options.filter_summary = &untouched;
  ASSERT_EQ(sunheat_run_summary_with(&parameters, &options, &again, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
  EXPECT_EQ(untouched.measurements_used, -7);
}

}  // namespace

namespace {

// The filter with measurements through the C interface: a measurement
// every hour equal to the previous estimate is the classic run, bit for
// bit; the columns entry with the same options gives the filter entry's
// values; the likelihood is the innovations' Gaussian one; a bad record
// is refused naming its entry, and the filter entry wants measurements.
TEST(CInterface, TheFilterTakesMeasurements) {
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_parameters parameters = Exact();
  ASSERT_EQ(sunheat_set_parameter(&parameters, "hours", "1000", reason, sizeof reason), 1);
  const int hours = 1000;
  std::vector<double> classic(hours);
  sunheat_columns columns{};
  columns.temperature = classic.data();
  columns.capacity = hours;
  ASSERT_EQ(sunheat_run_columns(&parameters, &columns, reason, sizeof reason).ending, SUNHEAT_COMPLETE);

  std::vector<int32_t> at(hours);
  std::vector<double> measured(hours);
  for (int h = 0; h < hours; ++h) {
    at[static_cast<size_t>(h)] = h;
    measured[static_cast<size_t>(h)] = h == 0 ? 300.0 : classic[static_cast<size_t>(h) - 1];
  }
  sunheat_run_options options = WithRecord(at.data(), measured.data(), hours);
  std::vector<double> temperature(hours), variance(hours), innovation(hours), innovationVariance(hours);
  sunheat_columns values{};
  values.temperature = temperature.data();
  values.capacity = hours;
  sunheat_filter_columns filter{};
  filter.variance = variance.data();
  filter.innovation = innovation.data();
  filter.innovation_variance = innovationVariance.data();
  filter.capacity = hours;
  sunheat_filter_summary summary{};
  ASSERT_EQ(sunheat_run_filter(&parameters, &options, &values, &filter, &summary, reason, sizeof reason).ending,
            SUNHEAT_COMPLETE)
      << reason;
  EXPECT_EQ(std::memcmp(temperature.data(), classic.data(), sizeof(double) * hours), 0);
  EXPECT_EQ(summary.measurements_used, hours);
  long double sum = 0;
  for (int h = 0; h < hours; ++h) {
    const long double s = innovationVariance[static_cast<size_t>(h)], v = innovation[static_cast<size_t>(h)];
    sum += std::log(2 * M_PIl * s) + v * v / s;
  }
  EXPECT_NEAR(summary.log_likelihood, static_cast<double>(-sum / 2), std::fabs(static_cast<double>(sum)) * 1e-13);
  // The filter's last column alone is filled as when others are asked for
  // with it.
  std::vector<double> alone(hours, -1.0);
  sunheat_filter_columns last{};
  last.innovation_variance = alone.data();
  last.capacity = hours;
  ASSERT_EQ(sunheat_run_filter(&parameters, &options, nullptr, &last, nullptr, reason, sizeof reason).ending,
            SUNHEAT_COMPLETE);
  EXPECT_EQ(std::memcmp(alone.data(), innovationVariance.data(), sizeof(double) * hours), 0);

  // Every 24th hour, 5 K warmer: the columns entry with the same options
  // gives the same temperatures; an unmeasured hour has no innovation.
  std::vector<int32_t> daily;
  std::vector<double> warmer;
  for (int h = 6; h < hours; h += 24) {
    daily.push_back(h);
    warmer.push_back(classic[static_cast<size_t>(h)] + 5);
  }
  options.measurement_count = static_cast<int32_t>(daily.size());
  options.measurement_hours = daily.data();
  options.measurement_temperatures = warmer.data();
  ASSERT_EQ(sunheat_run_filter(&parameters, &options, &values, &filter, &summary, reason, sizeof reason).ending,
            SUNHEAT_COMPLETE);
  EXPECT_EQ(summary.measurements_used, static_cast<int32_t>(daily.size()));
  EXPECT_TRUE(std::isnan(innovation[7]));
  EXPECT_FALSE(std::isnan(innovation[6]));
  std::vector<double> again(hours);
  columns.temperature = again.data();
  ASSERT_EQ(sunheat_run_columns_with(&parameters, &options, &columns, reason, sizeof reason).ending, SUNHEAT_COMPLETE);
  EXPECT_EQ(std::memcmp(again.data(), temperature.data(), sizeof(double) * hours), 0);
  EXPECT_NE(std::memcmp(again.data(), classic.data(), sizeof(double) * hours), 0);

  // Refusals, each with its reason.
  const int32_t twice[] = {0, 3, 3};
  const double three[] = {290, 291, 292};
  options.measurement_count = 3;
  options.measurement_hours = twice;
  options.measurement_temperatures = three;
  EXPECT_EQ(sunheat_run_filter(&parameters, &options, nullptr, nullptr, &summary, reason, sizeof reason).ending,
            SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "the measurements: measurement 2: the hour \"3\": given twice");
  EXPECT_EQ(sunheat_run_summary_with(&parameters, &options, nullptr, reason, sizeof reason).ending,
            SUNHEAT_INVALID_PARAMETERS);
  options.with_measurements = 0;
  EXPECT_EQ(sunheat_run_filter(&parameters, &options, nullptr, nullptr, &summary, reason, sizeof reason).ending,
            SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "sunheat_run_filter: the options have no measurements (with_measurements 0)");
  options.with_measurements = 1;
  options.measurement_count = 0;
  filter.capacity = hours - 1;
  EXPECT_EQ(sunheat_run_filter(&parameters, &options, nullptr, &filter, nullptr, reason, sizeof reason).ending,
            SUNHEAT_INVALID_PARAMETERS);
  EXPECT_STREQ(reason, "sunheat_run_filter: the filter's columns hold 999 rows, the run has 1000");
  filter.capacity = hours;
  EXPECT_EQ(sunheat_run_filter(&parameters, &options, nullptr, &filter, &summary, reason, sizeof reason).ending,
            SUNHEAT_COMPLETE);
  EXPECT_EQ(summary.measurements_used, 0);
  EXPECT_EQ(summary.log_likelihood, 0.0);
}

}  // namespace

namespace {

// The record's text through the library, for languages that read a file
// of it: the program's form, its refusals with line and reason.
TEST(CInterface, TheLibraryReadsARecordsText) {
  const std::string text = "hour;temperature\r\n# roof\r\n0;291.4\r\n6,293.15\r\n";
  const int capacity = sunheat_measurement_capacity(text.data(), text.size());
  EXPECT_EQ(capacity, 5);
  std::vector<int32_t> hours(static_cast<size_t>(capacity));
  std::vector<double> temperatures(static_cast<size_t>(capacity));
  int32_t count = -1, line = -1;
  char reason[SUNHEAT_REASON_CAPACITY];
  ASSERT_EQ(sunheat_read_measurements(text.data(), text.size(), hours.data(), temperatures.data(), capacity, &count,
                                      &line, reason, sizeof reason),
            1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(hours[1], 6);
  EXPECT_EQ(temperatures[1], 293.15);
  const std::string bad = "0;1\n4;2\n4;3\n";
  EXPECT_EQ(sunheat_read_measurements(bad.data(), bad.size(), hours.data(), temperatures.data(), capacity, &count,
                                      &line, reason, sizeof reason),
            0);
  EXPECT_EQ(line, 3);
  EXPECT_STREQ(reason, "the hour \"4\": given twice");
  EXPECT_EQ(count, 0);
  // Room for one: the second is refused, not written past the arrays.
  EXPECT_EQ(sunheat_read_measurements(text.data(), text.size(), hours.data(), temperatures.data(), 1, &count, &line,
                                      reason, sizeof reason),
            0);
  EXPECT_STREQ(reason, "more measurements than the 1 there is room for");
  EXPECT_EQ(sunheat_read_measurements(nullptr, 0, nullptr, nullptr, 0, &count, &line, reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "sunheat_read_measurements: a null pointer");
}

}  // namespace
