// Writes the table of the parameters given as NAME VALUE pairs (the exact
// table with none) to standard output through the library's C interface,
// from C++, as sunheat and sunheat-model write it. Status 0 complete, 1 an
// arithmetic fault, 2 parameters refused.
//
// With "throwing" alone it runs with a sink that throws after three rows
// and checks that the exception reaches it here, with its own rounding
// mode and flags given back: status 0 and one line saying so, else 1.
//
// It names its own constants as the library's inner ones are named: a
// program may, and it must still link against either library.
#include <sunheat/sunheat.h>

#include <cfenv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

inline constexpr char kHeaderLine[64] = "the consumer's own header";
inline constexpr int kExactRun = 7;
namespace numeric {
inline constexpr unsigned kQuietMxcsr = 0x1F80;
}

namespace {

int WriteRow(void* context, const sunheat_row* row) {
  FILE* out = static_cast<FILE*>(context);
  return std::fwrite(row->text, 1, row->text_length, out) == static_cast<size_t>(row->text_length) &&
         std::fputs("\r\n", out) >= 0;
}

int ThrowOnFourthRow(void*, const sunheat_row* row) {
  if (row->hour == 3) throw std::runtime_error("the sink's own exception");
  return 1;
}

int RunWithThrowingSink() {
  sunheat_parameters parameters;
  SUNHEAT_PARAMETERS_INIT(&parameters);
  std::fesetround(FE_UPWARD);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT);
  char reason[SUNHEAT_REASON_CAPACITY];
  try {
    sunheat_run(&parameters, ThrowOnFourthRow, nullptr, 0, reason, sizeof reason);
  } catch (const std::runtime_error& error) {
    const int rounding = std::fegetround();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
    if (rounding != FE_UPWARD || flags != FE_INEXACT) {
      std::printf("caught \"%s\", but the rounding mode is %d (set %d) and the flags %#x (set %#x)\n", error.what(),
                  rounding, FE_UPWARD, flags, FE_INEXACT);
      return 1;
    }
    std::printf("caught \"%s\", the environment given back (%s, %zu)\n", error.what(), kHeaderLine,
                std::strlen(kHeaderLine) + kExactRun + numeric::kQuietMxcsr);
    return 0;
  }
  std::printf("the sink's exception did not reach the caller\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "throwing") == 0) return RunWithThrowingSink();
  sunheat_parameters parameters;
  SUNHEAT_PARAMETERS_INIT(&parameters);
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
