// Writes the table of the parameters given as NAME VALUE pairs (the exact
// table with none) to standard output through the library's C interface,
// from C++, as sunheat and sunheat-model write it. Status 0 complete, 1 an
// arithmetic fault, 2 parameters refused.
#include <sunheat/sunheat.h>

#include <cstdio>

namespace {

int WriteRow(void* context, const sunheat_row* row) {
  FILE* out = static_cast<FILE*>(context);
  return std::fwrite(row->text, 1, row->text_length, out) == static_cast<size_t>(row->text_length) &&
         std::fputs("\r\n", out) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  sunheat_parameters parameters;
  sunheat_parameters_init(&parameters);
  char reason[SUNHEAT_REASON_CAPACITY];
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!sunheat_set_parameter(&parameters, argv[i], argv[i + 1], reason, sizeof reason)) {
      std::fprintf(stderr, "consumer: %s\n", reason);
      return 2;
    }
  }
  std::fputs(sunheat_header_text(), stdout);
  std::fputs("\r\n", stdout);
  const sunheat_outcome outcome = sunheat_run(&parameters, WriteRow, stdout, 1, reason, sizeof reason);
  if (std::fflush(stdout) != 0) return 1;
  switch (outcome.ending) {
    case SUNHEAT_COMPLETE: return 0;
    case SUNHEAT_ARITHMETIC_FAULT:
      std::fprintf(stderr, "consumer: arithmetic fault %d at hour %d\n", static_cast<int>(outcome.fault),
                   static_cast<int>(outcome.hour));
      return 1;
    case SUNHEAT_INVALID_PARAMETERS: std::fprintf(stderr, "consumer: %s\n", reason); return 2;
    default: return 1;
  }
}
