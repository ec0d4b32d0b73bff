/* A values-only run through the library's columns entry, for timing
 * against sunheat-model --summary: columns_run HOURS [one], all six
 * columns, or with "one" the temperatures alone. Prints the rows made and
 * the last temperature, so that the run cannot be left out. */
#include <sunheat/sunheat.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  sunheat_parameters parameters;
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_columns columns;
  sunheat_outcome outcome;
  size_t n;
  SUNHEAT_PARAMETERS_INIT(&parameters);
  if (argc > 1 && !sunheat_set_parameter(&parameters, "hours", argv[1], reason, sizeof reason)) {
    fprintf(stderr, "columns_run: %s\n", reason);
    return 2;
  }
  n = (size_t)parameters.hours;
  memset(&columns, 0, sizeof columns);
  columns.temperature = malloc(n * sizeof(double));
  if (!(argc > 2 && strcmp(argv[2], "one") == 0)) {
    columns.day = malloc(n * sizeof(double));
    columns.sin_elevation = malloc(n * sizeof(double));
    columns.declination = malloc(n * sizeof(double));
    columns.sin_hour_angle = malloc(n * sizeof(double));
    columns.net_radiation = malloc(n * sizeof(double));
  }
  columns.capacity = parameters.hours;
  outcome = sunheat_run_columns(&parameters, &columns, reason, sizeof reason);
  if (outcome.rows > 0) printf("%d %.17g\n", (int)outcome.rows, columns.temperature[outcome.rows - 1]);
  return outcome.ending;
}
