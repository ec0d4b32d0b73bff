// Writes the table of the parameters given as NAME VALUE pairs (the exact
// table with none) to standard output through the library, as sunheat
// and sunheat-model write it. Status 0 complete, 1 an arithmetic fault,
// 2 parameters refused.
#include <sunheat/sunheat.h>

#include <cstdio>

namespace {

bool WriteRow(void* context, const sunheat::Row& row) {
  FILE* out = static_cast<FILE*>(context);
  return std::fwrite(row.text, 1, row.text_length, out) == static_cast<size_t>(row.text_length) &&
         std::fputs("\r\n", out) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  sunheat::Parameters parameters;
  char reason[sunheat::kReasonCapacity];
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!sunheat::SetParameter(parameters, argv[i], argv[i + 1], reason)) {
      std::fprintf(stderr, "consumer: %s\n", reason);
      return 2;
    }
  }
  std::fputs(sunheat::HeaderText(), stdout);
  std::fputs("\r\n", stdout);
  const sunheat::Outcome outcome = sunheat::Run(parameters, WriteRow, stdout, sunheat::kWithText);
  if (std::fflush(stdout) != 0) return 1;
  switch (outcome.ending) {
    case sunheat::Ending::Complete: return 0;
    case sunheat::Ending::ArithmeticFault:
      std::fprintf(stderr, "consumer: arithmetic fault %d at hour %d\n", static_cast<int>(outcome.fault), outcome.hour);
      return 1;
    case sunheat::Ending::InvalidParameters: std::fprintf(stderr, "consumer: %s\n", outcome.reason); return 2;
    case sunheat::Ending::Stopped: break;
  }
  return 1;
}
