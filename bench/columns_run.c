/* A values-only run through the library's columns entry, for timing
 * against sunheat-model --summary: columns_run HOURS [one | measured |
 * unmeasured], all six columns, or with "one" the temperatures alone. With
 * "measured" all six through the filter's entry with a measurement at
 * every hour; "unmeasured" makes the same record and runs the columns
 * entry without it, so that the two differ in the run alone. Prints the
 * rows made and the last temperature, so that the run cannot be left
 * out. */
#include <sunheat/sunheat.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  sunheat_parameters parameters;
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_columns columns;
  sunheat_outcome outcome;
  const char* mode = argc > 2 ? argv[2] : "";
  size_t n;
  SUNHEAT_PARAMETERS_INIT(&parameters);
  if (argc > 1 && !sunheat_set_parameter(&parameters, "hours", argv[1], reason, sizeof reason)) {
    fprintf(stderr, "columns_run: %s\n", reason);
    return 2;
  }
  n = (size_t)parameters.hours;
  memset(&columns, 0, sizeof columns);
  columns.temperature = malloc(n * sizeof(double));
  if (strcmp(mode, "one") != 0) {
    columns.day = malloc(n * sizeof(double));
    columns.sin_elevation = malloc(n * sizeof(double));
    columns.declination = malloc(n * sizeof(double));
    columns.sin_hour_angle = malloc(n * sizeof(double));
    columns.net_radiation = malloc(n * sizeof(double));
  }
  columns.capacity = parameters.hours;
  if (strcmp(mode, "measured") == 0 || strcmp(mode, "unmeasured") == 0) {
    /* A temperature at every hour, a day's swing of 12 K about 290 K. */
    sunheat_run_options options;
    int32_t* hours = malloc(n * sizeof(int32_t));
    double* temperatures = malloc(n * sizeof(double));
    size_t i;
    for (i = 0; i < n; ++i) {
      hours[i] = (int32_t)i;
      temperatures[i] = 284.0 + (double)(i % 24 < 12 ? i % 24 : 24 - i % 24);
    }
    SUNHEAT_RUN_OPTIONS_INIT(&options);
    options.with_measurements = 1;
    options.measurement_count = (int32_t)n;
    options.measurement_hours = hours;
    options.measurement_temperatures = temperatures;
    outcome = mode[0] == 'm' ? sunheat_run_filter(&parameters, &options, &columns, NULL, NULL, reason, sizeof reason)
                             : sunheat_run_columns(&parameters, &columns, reason, sizeof reason);
  } else {
    outcome = sunheat_run_columns(&parameters, &columns, reason, sizeof reason);
  }
  if (outcome.ending != SUNHEAT_COMPLETE) fprintf(stderr, "columns_run: %s\n", reason);
  if (outcome.rows > 0) printf("%d %.17g\n", (int)outcome.rows, columns.temperature[outcome.rows - 1]);
  return outcome.ending;
}
