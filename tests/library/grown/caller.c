/* A caller as any program of the library's users: sets up a record in a
 * buffer painted after it, sets two parameters, checks and runs them, and
 * prints what it got. Built against an older header (its record smaller
 * than the library's) or a newer one (larger), it shows what the library
 * does with a record of another release. Prints the outcome of each step;
 * exits 1 when a byte after the record changed. */
#include <stdio.h>
#include <string.h>

#include "sunheat.h"

struct painted {
  sunheat_parameters parameters;
  unsigned char after[64];
};

static int untouched(const struct painted* buffer) {
  size_t i;
  for (i = 0; i < sizeof buffer->after; ++i) {
    if (buffer->after[i] != 0xA5) return 0;
  }
  return 1;
}

int main(void) {
  struct painted buffer;
  char reason[SUNHEAT_REASON_CAPACITY];
  sunheat_summary summary;
  sunheat_outcome outcome;
  memset(&buffer, 0xA5, sizeof buffer);
  printf("record %u bytes, library %s\n", (unsigned)sizeof buffer.parameters, sunheat_version());
  if (!sunheat_parameters_init_sized(&buffer.parameters, sizeof buffer.parameters, reason, sizeof reason)) {
    printf("set-up refused: %s\n", reason);
    /* The record as such a program fills it by hand: the next entry
     * refuses it too. */
    buffer.parameters.size = (unsigned)sizeof buffer.parameters;
  }
  if (!sunheat_set_parameter(&buffer.parameters, "latitude", "30", reason, sizeof reason) ||
      !sunheat_set_parameter(&buffer.parameters, "hours", "2000", reason, sizeof reason)) {
    printf("setter refused: %s\n", reason);
  }
  if (!sunheat_check_parameters(&buffer.parameters, reason, sizeof reason)) printf("check refused: %s\n", reason);
  outcome = sunheat_run_summary(&buffer.parameters, &summary, reason, sizeof reason);
  if (outcome.ending == SUNHEAT_COMPLETE) {
    printf("size %u, hours %d, rows %d, latitude %.17g, mean %.17g, last %.17g\n", (unsigned)buffer.parameters.size,
           buffer.parameters.hours, outcome.rows, summary.latitude_degrees, summary.mean_temperature,
           summary.last_temperature);
  } else {
    printf("run refused: %s\n", reason);
  }
#ifdef SUNHEAT_GROWN_FIELD
  printf("grown %.17g\n", buffer.parameters.SUNHEAT_GROWN_FIELD);
#endif
  if (!untouched(&buffer)) {
    printf("a byte after the record changed\n");
    return 1;
  }
  return 0;
}
