// The sunheat model as a library: the hourly run of sunheat and
// sunheat-model for any parameters, each row handed to the caller.
//
// A run is a plain procedure over plain records. It never ends the
// process, installs no signal handler, writes no file and no global state,
// allocates nothing, and returns with the caller's floating-point
// environment (x87 control and status words, MXCSR, or the platform's) as
// it found it, whatever the ending. Runs on different threads are
// independent.
//
// Example: the exact table, as sunheat writes it.
//
//   sunheat::Parameters parameters;  // the exact run's
//   std::fputs(sunheat::HeaderText(), out); std::fputs("\r\n", out);
//   sunheat::Outcome outcome = sunheat::Run(parameters, WriteRowText, out, sunheat::kWithText);
//
// where WriteRowText writes row.text (row.textLength characters) and
// "\r\n", and returns true to go on.
#pragma once

#include <cstdint>

namespace sunheat {

// An 80-bit extended value as its bits: the sign and the 15-bit biased
// exponent, and the 64-bit significand with its explicit integer bit.
// 1368, for example, is {0x4009, 0xAB00000000000000}.
struct ExtendedBits {
  uint16_t signExponent;
  uint64_t significand;
};

// Every parameter of the model, at the precision it has in the run. The
// defaults are the exact run's: the one sunheat writes. The names are
// sunheat-model's options (latitude is --latitude, processNoise is
// --process-noise), and SetParameter reads a value as that option does.
struct Parameters {
  double latitude = 0.89011792;       // radians, -pi/2 to pi/2 (north positive)
  int32_t hours = 26300;              // hourly passes, one row each: 1 or more
  double initialTemperature = 300.0;  // the filter's first observation, K
  double processNoise = 0.5;          // Q, 0 or more (not 0 with R 0)
  double measurementNoise = 0.2;      // R, 0 or more (not 0 with Q 0)
  double initialVariance = 0.6;       // P at the start, 0 or more
  double transition = 1.0;            // A, the transition coefficient
  double stefanBoltzmann = 5.6704e-8; // sigma, W m^-2 K^-4, 0 or more
  // The extended ones: the nearest extended values to 1368, 0.001,
  // 8766.24 and 23.5.
  ExtendedBits solarIntensity = {0x4009, 0xAB00000000000000};        // W/m^2, 0 or more
  ExtendedBits heatFactor = {0x3FF5, 0x83126E978D4FDF3B};            // K per W/m^2 for an hour
  ExtendedBits yearHours = {0x400C, 0x88F8F5C28F5C28F6};             // hours, 1 or more
  ExtendedBits declinationAmplitude = {0x4003, 0xBC00000000000000};  // degrees, -90 to 90
};

// Room for a reason, with its terminating zero.
inline constexpr int kReasonCapacity = 512;

// Sets one parameter from text, as sunheat-model's option of that name
// (without its dashes: "latitude", "process-noise") reads it: a decimal
// rounded once to the parameter's precision; the latitude in degrees, or
// in radians with the suffix "rad". Returns false, leaving the parameters
// as they were, for an unknown name or a value the option refuses, with
// the option's own one-line reason in `reason`
// ("--latitude \"91\": beyond a pole; accepted: ..."); the value is quoted
// with its control characters escaped, and shortened if long, so that the
// reason is one line and always fits. A null name or text is refused with
// a reason, never followed.
bool SetParameter(Parameters& parameters, const char* name, const char* text, char (&reason)[kReasonCapacity]);

// Whether Run takes the parameters: every value finite and in its range,
// the noises not both 0. Otherwise false and the reason, naming the
// parameter as its option, in the record's units ("--latitude: beyond a
// pole; accepted: -1.5707963267948966 to 1.5707963267948966 (radians, as
// the record holds it)").
bool CheckParameters(const Parameters& parameters, char (&reason)[kReasonCapacity]);

// One hour's row: the six values of the table's columns, each the double
// the run stores, and where asked for, the row's text as the table has it
// (143 characters, no line end; the text is the caller's only during the
// call).
struct Row {
  int32_t hour;
  double dayNumber;      // Den: simulated time, days
  double temperature;    // Teplota: the filter's estimate, K
  double sinElevation;   // sin elevace: sine of the sun's elevation
  double declination;    // dec sun: the sun's declination, degrees
  double sinHourAngle;   // sinus omega: sine of the hour angle
  double netRadiation;   // zareni SV: net radiation, W/m^2
  const char* text;      // null unless the run was asked for text
  int32_t textLength;
};

// Called once for each row in hour order; returns false to stop the run
// after this row.
using RowSink = bool (*)(void* context, const Row& row);

// The table's header line without its line end:
// "Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV".
const char* HeaderText();

enum class Ending : uint8_t {
  Complete,           // every hour's row was handed over
  Stopped,            // the sink returned false
  InvalidParameters,  // CheckParameters refused them; no row was made
  ArithmeticFault,    // an hour's arithmetic failed; the rows before it were handed over
};

// The arithmetic failure that ends a run where sunheat-model would report
// it (EInvalidOp, EZeroDivide, EOverflow).
enum class Fault : uint8_t { None, InvalidOperation, DivisionByZero, Overflow };

struct Outcome {
  Ending ending;
  Fault fault;   // ArithmeticFault's kind, else None
  int32_t hour;  // ArithmeticFault: the hour that failed; Stopped: the last row's hour; else -1
  int32_t rows;  // rows handed to the sink
  char reason[kReasonCapacity];  // InvalidParameters: why; else empty
};

enum TextChoice : bool { kValuesOnly = false, kWithText = true };

// Runs the model: hours 0 to parameters.hours - 1, each row to the sink.
// The rows, their values and their text are those sunheat-model writes
// for the same parameters; a failing hour ends the run where
// sunheat-model's would end, after the same rows. A null sink is refused
// as InvalidParameters, with a reason.
Outcome Run(const Parameters& parameters, RowSink sink, void* context, TextChoice text = kValuesOnly);

}  // namespace sunheat
