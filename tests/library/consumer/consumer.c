/* The C consumer: the same program as consumer.cpp in C99, through the C
 * interface alone. Writes the table of the parameters given as NAME VALUE
 * pairs (the exact table with none), or with "columns" first the
 * temperatures of the run, one a line, from sunheat_run_columns. Status 0
 * complete, 1 an arithmetic fault or a library older than this header, 2
 * parameters refused. */
#include <sunheat/sunheat.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int write_row(void* context, const sunheat_row* row) {
  FILE* out = (FILE*)context;
  return fwrite(row->text, 1, (size_t)row->text_length, out) == (size_t)row->text_length && fputs("\r\n", out) >= 0;
}

int main(int argc, char** argv) {
  sunheat_parameters parameters;
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_outcome outcome;
  int first = 1;
  int columns = argc > 1 && strcmp(argv[1], "columns") == 0;
  int i;
  if (sunheat_version_number() / 1000000 != SUNHEAT_VERSION_MAJOR || sunheat_version_number() < SUNHEAT_VERSION_NUMBER) {
    fprintf(stderr, "consumer: library %s, header %s\n", sunheat_version(), SUNHEAT_VERSION);
    return 1;
  }
  SUNHEAT_PARAMETERS_INIT(&parameters);
  if (columns) first = 2;
  for (i = first; i + 1 < argc; i += 2) {
    if (!sunheat_set_parameter(&parameters, argv[i], argv[i + 1], reason, sizeof reason)) {
      fprintf(stderr, "consumer: %s\n", reason);
      return 2;
    }
  }
  if (columns) {
    double* temperature = (double*)malloc(sizeof(double) * (size_t)parameters.hours);
    sunheat_columns to;
    int32_t hour;
    if (temperature == NULL) return 1;
    memset(&to, 0, sizeof to);
    to.temperature = temperature;
    to.capacity = parameters.hours;
    outcome = sunheat_run_columns(&parameters, &to, reason, sizeof reason);
    for (hour = 0; hour < outcome.rows; ++hour) printf("%.17g\n", temperature[hour]);
    free(temperature);
  } else {
    fputs(sunheat_header_text(), stdout);
    fputs("\r\n", stdout);
    outcome = sunheat_run(&parameters, write_row, stdout, 1, reason, sizeof reason);
  }
  if (fflush(stdout) != 0) return 1;
  switch (outcome.ending) {
    case SUNHEAT_COMPLETE: return 0;
    case SUNHEAT_ARITHMETIC_FAULT:
      fprintf(stderr, "consumer: arithmetic fault %d at hour %d\n", (int)outcome.fault, (int)outcome.hour);
      return 1;
    case SUNHEAT_INVALID_PARAMETERS: fprintf(stderr, "consumer: %s\n", reason); return 2;
    default: return 1;
  }
}
