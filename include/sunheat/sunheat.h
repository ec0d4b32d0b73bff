/* The sunheat model as a library: the hourly run of sunheat and
 * sunheat-model for any parameters, in C (C99 or later) and C++.
 *
 * A run is a plain procedure over plain records. It never ends the
 * process, installs no signal handler, writes no file and no global state,
 * allocates nothing, and returns with the caller's floating-point
 * environment (x87 control and status words, MXCSR, or the platform's) as
 * it found it, whatever the ending. Runs on different threads are
 * independent. Every name the library exports starts with sunheat_.
 *
 * Example: the exact table, as sunheat writes it.
 *
 *   sunheat_parameters parameters;
 *   SUNHEAT_PARAMETERS_INIT(&parameters);          (the exact run's)
 *   fputs(sunheat_header_text(), out); fputs("\r\n", out);
 *   sunheat_outcome outcome = sunheat_run(&parameters, write_row, out, 1, reason, sizeof reason);
 *
 * where write_row writes row->text (row->text_length characters) and
 * "\r\n", and returns 1 to go on. For the values alone, fastest:
 * sunheat_run_columns fills arrays of doubles, one per column.
 *
 * Reasons are written into the caller's buffer (reason, reason_size): one
 * line, no line end, cut to fit and always terminated when reason_size is
 * at least 1; SUNHEAT_REASON_CAPACITY holds every reason whole. A null
 * reason (or size 0) asks for none. A null record, name, text, sink or
 * column set is refused with a reason, never followed.
 *
 * Growth: an entry keeps its name, its arguments and its behaviour; what
 * a release adds comes in entries of new names. sunheat_parameters grows
 * at its end and carries its size. Every other record here is frozen as
 * it stands: a later release that hands over more does it in a record of
 * a new name.
 */
#ifndef SUNHEAT_SUNHEAT_H
#define SUNHEAT_SUNHEAT_H

#include <stddef.h>
#include <stdint.h>

#define SUNHEAT_VERSION_MAJOR 1
#define SUNHEAT_VERSION_MINOR 1
#define SUNHEAT_VERSION_PATCH 0
/* major * 1000000 + minor * 1000 + patch, for comparisons. */
#define SUNHEAT_VERSION_NUMBER 1001000
#define SUNHEAT_VERSION "1.1.0"

#define SUNHEAT_REASON_CAPACITY 512

#if defined(__cplusplus)
#define SUNHEAT_NOEXCEPT noexcept
extern "C" {
#else
#define SUNHEAT_NOEXCEPT
#endif

/* The library's own version, which may be newer than the header's. */
int sunheat_version_number(void) SUNHEAT_NOEXCEPT;
const char* sunheat_version(void) SUNHEAT_NOEXCEPT;

/* An 80-bit extended value as its bits: the sign and the 15-bit biased
 * exponent, and the 64-bit significand with its explicit integer bit.
 * 1368, for example, is {0x4009, 0xAB00000000000000}. */
typedef struct sunheat_extended {
  uint16_t sign_exponent;
  uint64_t significand;
} sunheat_extended;

/* Every parameter of the model, at the precision it has in the run. The
 * names are sunheat-model's options with underscores (process_noise is
 * --process-noise); the latitude is in radians here.
 *
 * Set one up with SUNHEAT_PARAMETERS_INIT, which sets size and the exact
 * run's values (the table sunheat writes), then change what you need.
 *
 * The record grows only at its end. The first release's record, every
 * field up to declination_amplitude, is frozen. The library reads and
 * writes the fields the record's size covers and takes the exact run's
 * values for any after them, so a program built against an older header
 * keeps working; it refuses a record larger than its own (a program built
 * against a newer header than the library), and one below the first
 * release's (never set up). */
typedef struct sunheat_parameters {
  uint32_t size; /* sizeof(sunheat_parameters) as the caller compiled it */
  double latitude;             /* radians, -pi/2 to pi/2 (north positive) */
  int32_t hours;               /* hourly passes, one row each: 1 or more */
  double initial_temperature;  /* the filter's first observation, K */
  double process_noise;        /* Q, 0 or more (not 0 with R 0) */
  double measurement_noise;    /* R, 0 or more (not 0 with Q 0) */
  double initial_variance;     /* P at the start, 0 or more */
  double transition;           /* A, the transition coefficient */
  double stefan_boltzmann;     /* sigma, W m^-2 K^-4, 0 or more */
  sunheat_extended solar_intensity;       /* W/m^2, 0 or more */
  sunheat_extended heat_factor;           /* K per W/m^2 for an hour */
  sunheat_extended year_hours;            /* hours, 1 or more */
  sunheat_extended declination_amplitude; /* degrees, -90 to 90 */
} sunheat_parameters;

/* Since 1.1: sets up a record of the caller's size (sizeof as the caller
 * compiled it): size and the exact run's values, not a byte beyond it.
 * Returns 1, or 0 with the reason for a size below the first release's
 * record or beyond this library's (then a record that holds a size gets
 * size 0, which every entry refuses). */
int sunheat_parameters_init_sized(sunheat_parameters* parameters, size_t size, char* reason,
                                  size_t reason_size) SUNHEAT_NOEXCEPT;
#define SUNHEAT_PARAMETERS_INIT(parameters) sunheat_parameters_init_sized((parameters), sizeof *(parameters), NULL, 0)

/* The first release's entry: sets up the first release's record (its
 * size and values, its bytes alone), whatever the header's record is. */
void sunheat_parameters_init(sunheat_parameters* parameters) SUNHEAT_NOEXCEPT;

/* Sets one parameter from text, as sunheat-model's option of that name
 * (without its dashes: "latitude", "process-noise"; underscores are taken
 * for dashes) reads it: a decimal rounded once to the parameter's
 * precision; the latitude in degrees, or in radians with the suffix "rad".
 * Returns 1, or 0 leaving the parameters as they were, for an unknown name
 * or a value the option refuses, with the option's own reason
 * ("--latitude \"91\": beyond a pole; accepted: ..."); the value is quoted
 * with its control characters escaped, and shortened if long. */
int sunheat_set_parameter(sunheat_parameters* parameters, const char* name, const char* text, char* reason,
                          size_t reason_size) SUNHEAT_NOEXCEPT;

/* Sets one parameter from a number in the record's units (the latitude in
 * radians), checked against the parameter's range: a double parameter
 * takes the value as it is, hours a whole number, an extended parameter
 * the value rounded once to the extended format (exact from a double, and
 * from a long double where that is the extended format). Returns 1, or 0
 * with the reason, leaving the parameters as they were. An unknown name's
 * reason lists the names. The number is converted in the library's own
 * environment: no trap or flag of the caller's is touched. */
int sunheat_set_parameter_number(sunheat_parameters* parameters, const char* name, double value, char* reason,
                                 size_t reason_size) SUNHEAT_NOEXCEPT;
int sunheat_set_parameter_long_double(sunheat_parameters* parameters, const char* name, long double value,
                                      char* reason, size_t reason_size) SUNHEAT_NOEXCEPT;

/* The parameters' options, for tools and bindings that offer them: the
 * name without dashes ("process-noise"), its meaning and unit, what it
 * accepts, and the exact run's value as the option takes it. */
typedef struct sunheat_parameter_info {
  const char* name;
  const char* meaning;
  const char* accepted;
  const char* exact_text;
} sunheat_parameter_info;

int sunheat_parameter_count(void) SUNHEAT_NOEXCEPT;
/* Fills info for index 0 to sunheat_parameter_count() - 1, in the
 * record's order, and returns 1; else 0. The texts are the library's. */
int sunheat_describe_parameter(int index, sunheat_parameter_info* info) SUNHEAT_NOEXCEPT;

/* 1 when a run takes the parameters: every value finite and in its range,
 * the noises not both 0. Otherwise 0 and the reason, naming the parameter
 * as its option, in the record's units. */
int sunheat_check_parameters(const sunheat_parameters* parameters, char* reason, size_t reason_size) SUNHEAT_NOEXCEPT;

/* The table's header line without its line end:
 * "Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV". */
const char* sunheat_header_text(void) SUNHEAT_NOEXCEPT;

/* One hour's row: the six values of the table's columns, each the double
 * the run stores, and where asked for, the row's text as the table has it
 * (143 characters, no line end; the caller's only during the call). */
typedef struct sunheat_row {
  int32_t hour;
  double day;            /* Den: simulated time, days */
  double temperature;    /* Teplota: the filter's estimate, K */
  double sin_elevation;  /* sin elevace: sine of the sun's elevation */
  double declination;    /* dec sun: the sun's declination, degrees */
  double sin_hour_angle; /* sinus omega: sine of the hour angle */
  double net_radiation;  /* zareni SV: net radiation, W/m^2 */
  const char* text;      /* null unless the run was asked for text */
  int32_t text_length;
} sunheat_row;

/* Called once for each row in hour order, in the caller's floating-point
 * environment; returns nonzero to go on, 0 to stop after this row. */
typedef int (*sunheat_row_sink)(void* context, const sunheat_row* row);

typedef enum sunheat_ending {
  SUNHEAT_COMPLETE = 0,           /* every hour's row was made */
  SUNHEAT_STOPPED = 1,            /* the sink returned 0 */
  SUNHEAT_INVALID_PARAMETERS = 2, /* refused (the reason says why); no row was made */
  SUNHEAT_ARITHMETIC_FAULT = 3    /* an hour's arithmetic failed; the rows before it were made, and the
                                     reason is the program's report of it at its hour:
                                     "EOverflow at hour 43: Floating point overflow" */
} sunheat_ending;

/* The arithmetic failure that ends a run where sunheat-model would report
 * it (EInvalidOp, EZeroDivide, EOverflow). */
typedef enum sunheat_fault {
  SUNHEAT_NO_FAULT = 0,
  SUNHEAT_INVALID_OPERATION = 1,
  SUNHEAT_DIVISION_BY_ZERO = 2,
  SUNHEAT_OVERFLOW = 3
} sunheat_fault;

typedef struct sunheat_outcome {
  int32_t ending; /* a sunheat_ending */
  int32_t fault;  /* a sunheat_fault: the arithmetic fault's kind, else SUNHEAT_NO_FAULT */
  int32_t hour;   /* the fault's hour; the last row's when stopped; else -1 */
  int32_t rows;   /* rows made: handed to the sink, or filled in the columns */
} sunheat_outcome;

/* Runs the model: hours 0 to parameters->hours - 1, each row to the sink,
 * with its text when with_text is nonzero. The rows, their values and
 * their text are those sunheat-model writes for the same parameters; a
 * failing hour ends the run where sunheat-model's would end, after the
 * same rows. The floating-point environment is switched for each row's
 * call to the sink. An exception a C++ sink throws reaches the caller, the
 * environment restored. */
sunheat_outcome sunheat_run(const sunheat_parameters* parameters, sunheat_row_sink sink, void* context,
                            int with_text, char* reason, size_t reason_size);

/* Where sunheat_run_columns puts each column: arrays of at least capacity
 * doubles, the value of hour h at index h. A null array is not filled. */
typedef struct sunheat_columns {
  double* day;
  double* temperature;
  double* sin_elevation;
  double* declination;
  double* sin_hour_angle;
  double* net_radiation;
  int32_t capacity;
} sunheat_columns;

/* The run's values without a sink: every hour's six values into the
 * columns, the same doubles sunheat_run hands over, at the cost of the
 * model alone (one switch of the floating-point environment a call).
 * Refused (SUNHEAT_INVALID_PARAMETERS) when the capacity is smaller than
 * the hours. After an arithmetic fault, the rows before its hour are
 * filled. */
sunheat_outcome sunheat_run_columns(const sunheat_parameters* parameters, const sunheat_columns* columns,
                                    char* reason, size_t reason_size) SUNHEAT_NOEXCEPT;

/* What sunheat-model --summary reports of a run: the latitude in degrees,
 * the lowest and the highest temperature (K) and the first hour of each,
 * the mean and the last temperature, the mean net radiation (W/m^2) and
 * the highest sine of the sun's elevation; the same numbers. */
typedef struct sunheat_summary {
  double latitude_degrees;
  double lowest_temperature;
  int32_t lowest_hour;
  double highest_temperature;
  int32_t highest_hour;
  double mean_temperature;
  double last_temperature;
  double mean_net_radiation;
  double highest_sin_elevation;
} sunheat_summary;

/* Runs the model for its summary alone, the values of no hour kept. The
 * summary is filled only when the run is complete. */
sunheat_outcome sunheat_run_summary(const sunheat_parameters* parameters, sunheat_summary* summary, char* reason,
                                    size_t reason_size) SUNHEAT_NOEXCEPT;

/* Since 1.1: how a run is done beyond its parameters. Grows at its end
 * and carries its size as sunheat_parameters does; set one up with
 * SUNHEAT_RUN_OPTIONS_INIT (every option absent), then set what you need.
 * A null pointer to options is every option absent. */
typedef struct sunheat_run_options {
  uint32_t size; /* sizeof(sunheat_run_options) as the caller compiled it */
  /* Where not null, the run stops once *stop is nonzero: the flag is read
   * after each hour (an atomic read), so another thread, or a signal
   * handler of the caller's, can end a run of any length at once. The
   * run then ends SUNHEAT_STOPPED after the hour it was read at (hour
   * and rows as for a sink that stops). */
  const volatile int32_t* stop;
  /* A record of measured temperatures for the filter. With
   * with_measurements 0 (as set up) the run is the classic one, whose
   * filter corrects every hour with its own previous estimate: the
   * program's table. Nonzero: the filter takes the measurement_count
   * measurements (hours whole, 0 or more, strictly increasing; finite
   * temperatures, K): an hour with a measurement corrects with it, an hour
   * without takes no correction (its estimate is the prediction); none at
   * all is the model's free run. Measurements at or past the run's last
   * hour are not used. A record a run cannot take is refused with a
   * reason naming its first bad entry, in the words the record's text
   * is refused in ("measurement 2: the hour \"3\": given twice"). The
   * arrays are read during the call alone. */
  int32_t with_measurements;
  int32_t measurement_count;
  const int32_t* measurement_hours;
  const double* measurement_temperatures;
  /* The options' second size (options of the first, without it, are
   * taken as before): where not null and the run has measurements, a
   * complete run writes the filter's summary here (the measurements used
   * and the log likelihood), whichever entry made it; so that one run
   * gives a summary and its likelihood. */
  struct sunheat_filter_summary* filter_summary;
} sunheat_run_options;

/* Sets up options of the caller's size, every option absent; 1, or 0 with
 * the reason for a size below the first options' or beyond this
 * library's (then a record that holds a size gets size 0, refused by
 * every entry). */
int sunheat_run_options_init_sized(sunheat_run_options* options, size_t size, char* reason,
                                   size_t reason_size) SUNHEAT_NOEXCEPT;
#define SUNHEAT_RUN_OPTIONS_INIT(options) sunheat_run_options_init_sized((options), sizeof *(options), NULL, 0)

/* sunheat_run, sunheat_run_columns and sunheat_run_summary with options:
 * the same rows, values and summary, and the same refusals; options a
 * run does not take (a size no release had) are refused with a reason. */
sunheat_outcome sunheat_run_with(const sunheat_parameters* parameters, const sunheat_run_options* options,
                                 sunheat_row_sink sink, void* context, int with_text, char* reason, size_t reason_size);
sunheat_outcome sunheat_run_columns_with(const sunheat_parameters* parameters, const sunheat_run_options* options,
                                         const sunheat_columns* columns, char* reason,
                                         size_t reason_size) SUNHEAT_NOEXCEPT;
sunheat_outcome sunheat_run_summary_with(const sunheat_parameters* parameters, const sunheat_run_options* options,
                                         sunheat_summary* summary, char* reason, size_t reason_size) SUNHEAT_NOEXCEPT;

/* Since 1.1: what the filter does each hour of a run with measurements:
 * arrays of at least capacity doubles, hour h at index h; a null array is
 * not filled. Frozen. */
typedef struct sunheat_filter_columns {
  double* variance;            /* P after the hour, K^2 */
  double* gain;                /* K; 0 at an hour without a measurement */
  double* measurement;         /* z, K; NaN at an hour without one */
  double* innovation;          /* z - the prediction, K; NaN without one */
  double* innovation_variance; /* S, the predicted P plus R, K^2; NaN without one */
  int32_t capacity;
} sunheat_filter_columns;

/* How well the run explains its measurements. Frozen. */
typedef struct sunheat_filter_summary {
  int32_t measurements_used; /* those before the run's last hour */
  double log_likelihood;     /* ln L = -1/2 sum (ln(2 pi S) + v^2 / S); 0 with none */
} sunheat_filter_summary;

/* A run with measurements (options->with_measurements nonzero; refused
 * otherwise): the row's values into columns, the filter's into filter,
 * the likelihood into summary, each where not null; the capacities at
 * least the hours. The summary is filled only when the run is complete. */
sunheat_outcome sunheat_run_filter(const sunheat_parameters* parameters, const sunheat_run_options* options,
                                   const sunheat_columns* columns, const sunheat_filter_columns* filter,
                                   sunheat_filter_summary* summary, char* reason, size_t reason_size) SUNHEAT_NOEXCEPT;

/* Since 1.1: sunheat-model --summary's text for a run, for a caller that
 * makes a study's table: the parameters as count (name, text) pairs, as
 * sunheat_set_parameter takes them (a name given twice counts with its
 * last text); the header line first where with_header is nonzero; then
 * the run's summary line (with the measurements used and the log
 * likelihood where the options have measurements), each ended by CR LF,
 * the bytes sunheat-model --summary writes for the same options; into
 * text, NUL-terminated, and its length (without the NUL) into *length
 * where not null. A buffer too small for it is refused (ending
 * SUNHEAT_INVALID_PARAMETERS) with the text empty and *length the
 * length needed. Example: the pair ("latitude", "40.7") gives a line
 * beginning " 4.07000000000000E+0001; 7.10349005561692E-0001;26300;300;". */
sunheat_outcome sunheat_run_summary_text(int count, const char* const* names, const char* const* texts,
                                         const sunheat_run_options* options, int with_header, char* text,
                                         size_t text_size, size_t* length, char* reason,
                                         size_t reason_size) SUNHEAT_NOEXCEPT;

/* Since 1.1: a record of measurements as text, in the form
 * sunheat-model --measurements reads: lines of "hour;temperature" or
 * "hour,temperature" (K), an optional header line, "#" comments, LF or
 * CR LF. sunheat_measurement_capacity gives how many measurements the
 * text can hold at most (its lines); sunheat_read_measurements reads them
 * into hours and temperatures (capacity each) and their number into
 * *count, and returns 1; or 0 with the number of the first line it cannot
 * take in *line (from 1) and the reason ("the hour \"4\": given twice"). */
int sunheat_measurement_capacity(const char* text, size_t length) SUNHEAT_NOEXCEPT;
int sunheat_read_measurements(const char* text, size_t length, int32_t* hours, double* temperatures, int32_t capacity,
                              int32_t* count, int32_t* line, char* reason, size_t reason_size) SUNHEAT_NOEXCEPT;

/* Since 1.1: what the library's numbers and records mean, for bindings
 * and messages, so that no other language restates them. */

/* The ending's name ("complete", "stopped", "invalid parameters",
 * "arithmetic fault") and the fault's, the class the program's failure
 * report names ("EInvalidOp", "EZeroDivide", "EOverflow"; "" for
 * SUNHEAT_NO_FAULT); null for a number that is none. */
const char* sunheat_ending_name(int ending) SUNHEAT_NOEXCEPT;
const char* sunheat_fault_name(int fault) SUNHEAT_NOEXCEPT;

/* The length of a row's text, without its line end: 143. */
int sunheat_row_text_length(void) SUNHEAT_NOEXCEPT;

/* A value the library hands over: its name as bindings use it
 * ("temperature"), its column in the program's header ("Teplota"), its
 * meaning and its unit ("K"; "1" for a pure number). This record is
 * frozen: a later release describes more in new entries, never in it. */
typedef struct sunheat_value_info {
  const char* name;
  const char* column;
  const char* meaning;
  const char* unit;
} sunheat_value_info;

/* The row's values (sunheat_row's and sunheat_columns' order) and the
 * summary's (sunheat_summary's order; the columns of sunheat-model
 * --summary): fills info for index 0 to the count - 1 and returns 1; else
 * 0. The texts are the library's. */
int sunheat_column_count(void) SUNHEAT_NOEXCEPT;
int sunheat_describe_column(int index, sunheat_value_info* info) SUNHEAT_NOEXCEPT;
int sunheat_summary_field_count(void) SUNHEAT_NOEXCEPT;
int sunheat_describe_summary_field(int index, sunheat_value_info* info) SUNHEAT_NOEXCEPT;

/* The parameters as values, in the record's order (index 0 to
 * sunheat_parameter_count() - 1): the record's field name
 * ("process_noise"), the option's name in place of a column
 * ("process-noise"), the meaning, and the unit as the option reads it
 * (the latitude's "degrees"; the record holds radians). */
int sunheat_describe_parameter_value(int index, sunheat_value_info* info) SUNHEAT_NOEXCEPT;

/* The filter's columns (sunheat_filter_columns' order; the columns
 * sunheat-model --filter-columns adds) and its summary's fields
 * (sunheat_filter_summary's order; the columns --summary adds with
 * --measurements). */
int sunheat_filter_column_count(void) SUNHEAT_NOEXCEPT;
int sunheat_describe_filter_column(int index, sunheat_value_info* info) SUNHEAT_NOEXCEPT;
int sunheat_filter_summary_field_count(void) SUNHEAT_NOEXCEPT;
int sunheat_describe_filter_summary_field(int index, sunheat_value_info* info) SUNHEAT_NOEXCEPT;

#if defined(__cplusplus)
} /* extern "C" */
#endif

#endif /* SUNHEAT_SUNHEAT_H */
