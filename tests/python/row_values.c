/* The library's values through its row sink, for the Python package's
 * tests: the run of the NAME VALUE pairs given, each row's six doubles
 * written to standard output as they are in memory. The package fills its
 * columns through the other entry; the two are held equal bit for bit. */
#include <sunheat/sunheat.h>

#include <stdio.h>

static int write_values(void* context, const sunheat_row* row) {
  const double values[6] = {row->day, row->temperature, row->sin_elevation,
                            row->declination, row->sin_hour_angle, row->net_radiation};
  return fwrite(values, sizeof values, 1, (FILE*)context) == 1;
}

int main(int argc, char** argv) {
  sunheat_parameters parameters;
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_outcome outcome;
  int i;
  SUNHEAT_PARAMETERS_INIT(&parameters);
  for (i = 1; i + 1 < argc; i += 2) {
    if (!sunheat_set_parameter(&parameters, argv[i], argv[i + 1], reason, sizeof reason)) {
      fprintf(stderr, "row_values: %s\n", reason);
      return 2;
    }
  }
  outcome = sunheat_run(&parameters, write_values, stdout, 0, reason, sizeof reason);
  return fflush(stdout) == 0 && outcome.ending == SUNHEAT_COMPLETE ? 0 : 1;
}
