// sunheat-compare: whether a file holds the exact table, and if not, where
// and by how much. It computes the table by sunheat's own run into an
// output port that compares as the bytes come, and reads the other table
// as a stream.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "app/simulation_run.h"
#include "compare/comparing_output_port.h"
#include "compare/comparison_summary.h"
#include "compare/found_reader.h"
#include "compare/table_comparison.h"
#include "model/measured_filter.h"
#include "output/text_channel.h"
#include "parameters/measurement_record.h"
#include "parameters/parameter_arguments.h"
#include "process/check_io.h"
#include "process/failure_frame.h"
#include "process/plain_output.h"
#include "text/quoted_text.h"

namespace {

constexpr char kUsage[] =
    "usage: sunheat-compare [--all] [--NAME VALUE]... [--measurements RECORD] [FILE]\n"
    "Compares FILE (standard input when absent or \"-\") with the exact table that sunheat writes,\n"
    "or with the table sunheat-model writes for the same --NAME VALUE options (see sunheat-model --help)\n"
    "and --measurements RECORD, the record the table's filter took (- for standard input).\n"
    "Exit status: 0 the exact table, 1 different, 2 trouble (unreadable, or not a table at all).\n"
    "  --all      list every differing field on standard output, tab-separated:\n"
    "             line, hour, column, expected, found, units in the last place;\n"
    "             the summary then goes to standard error\n"
    "  -h, --help this text\n"
    "  --version  the version\n";

// The state of the comparison, in static storage: its buffers are large.
FoundReader reader;
Comparison comparison;
SimulationState state;
ParameterArguments model;
const char* fileName;
bool listAll;
bool otherParameters;
const char* measurements;  // the record the table was made with, if any

void ListDifference(const FieldDifference& difference) { PrintDifferenceLine(difference, stdout); }

// The verdict, and the end of the process with its status.
[[noreturn]] void Conclude() {
  FinishComparison(comparison);
  const VerdictLabels labels{.fileName = fileName, .otherParameters = otherParameters};
  int status = PrintVerdict(comparison, reader, labels, listAll ? stderr : stdout, stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "sunheat-compare: standard output: the verdict could not be written\n");
    status = 2;
  }
  EndProcess(status);
}

// Before each hour of the run: once the file has ended, or shown it is no
// table, the rest of the run could only be missing from it, however many
// hours are asked for.
void StopWhenNothingIsLeft(int32_t) {
  if (NothingLeftToCompare(comparison)) Conclude();
}

}  // namespace

int main(int argc, char** argv) {
  StartPlainOutput();
  const char* path = nullptr;
  // The model's parameters, as sunheat-model takes them.
  model = ExactRunArguments();
  char message[kArgumentMessageCapacity];
  for (int i = 1; i < argc; ++i) {
    char* argument = argv[i];
    if (IsParameterOption(argument)) {
      if (!ReadParameterArgument("sunheat-compare", argc, argv, i, model, message)) {
        std::fprintf(stderr, "%s\n", message);
        return 2;
      }
      otherParameters = true;
      continue;
    }
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return EndPlainOutput("sunheat-compare") == 0 ? 0 : 2;
    }
    if (std::strcmp(argument, "--version") == 0) {
      std::puts("sunheat-compare (sunheat) " SUNHEAT_VERSION);
      return EndPlainOutput("sunheat-compare") == 0 ? 0 : 2;
    }
    if (std::strcmp(argument, "--all") == 0) {
      listAll = true;
    } else if (std::strcmp(argument, "--measurements") == 0 || std::strncmp(argument, "--measurements=", 15) == 0) {
      if (argument[14] == '=') {
        measurements = argument + 15;
      } else if (i + 1 < argc) {
        measurements = argv[++i];
      } else {
        std::fprintf(stderr,
                     "sunheat-compare: --measurements: no file given; accepted: a file, or - for standard input\n");
        return 2;
      }
    } else if (argument[0] == '-' && argument[1] != '\0') {
      char quoted[kQuotedTextCapacity];
      QuoteText(argument, quoted);
      std::fprintf(stderr, "sunheat-compare: unknown option %s (see sunheat-compare --help)\n", quoted);
      return 2;
    } else if (path != nullptr) {
      std::fprintf(stderr, "sunheat-compare: one file at a time (see sunheat-compare --help)\n");
      return 2;
    } else {
      path = argument;
    }
  }
  if (!CheckParameterArguments("sunheat-compare", model, message)) {
    std::fprintf(stderr, "%s\n", message);
    return 2;
  }
  const bool fromStandardInput = path == nullptr || std::strcmp(path, "-") == 0;
  if (measurements != nullptr && fromStandardInput && std::strcmp(measurements, "-") == 0) {
    std::fprintf(stderr, "sunheat-compare: --measurements - and the table both on standard input; give one a file\n");
    return 2;
  }
  // The record read whole before the comparison, as sunheat-model reads it.
  static MeasurementRecord record;
  if (measurements != nullptr && !ReadMeasurementRecord("sunheat-compare", measurements, record)) return 2;
  fileName = fromStandardInput ? "standard input" : path;
  FILE* file = stdin;
  if (fromStandardInput) {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
  } else {
    file = std::fopen(path, "rb");
    if (file == nullptr) {
      std::fprintf(stderr, "sunheat-compare: %s: %s\n", fileName, std::strerror(errno));
      return 2;
    }
  }
  // A folder opens as a file on some systems and then fails to read.
  struct stat fileStatus;
  if (fstat(fileno(file), &fileStatus) == 0 && S_ISDIR(fileStatus.st_mode)) {
    std::fprintf(stderr, "sunheat-compare: %s: is a folder, not a table\n", fileName);
    return 2;
  }
  // The file's bytes go through the reader's own buffer.
  std::setvbuf(file, nullptr, _IONBF, 0);
  StartReading(reader, file);
  StartComparison(comparison, reader, listAll ? ListDifference : nullptr, model.parameters.hours);
  CompareOutputWith(comparison);
  if (listAll) std::fputs("line\thour\tcolumn\texpected\tfound\tulp\n", stdout);

  StartRun(RunHooks{}, state, model.parameters);
  if (measurements != nullptr) {
    MeasuredFilter filter{record.Series()};
    RunMeasuredTable(state, model.parameters, filter, false, StopWhenNothingIsLeft);
  } else {
    RunTable(state, model.parameters, SineSource::CorrectlyRounded, StopWhenNothingIsLeft);
  }
  CloseChannel();
  CheckIo();
  Conclude();
}
