/*
 * Turns the argument list into one options record in a single pass, then checks the combinations
 * that no single argument can show. The command's own options are matched first and the rest go to
 * the parameter reader, which works on the same record. The first fault writes the message and
 * stops, leaving the options partly filled, so a caller uses them only after true.
 */
#include "command/model_options.h"

#include <cstring>

#include "text/quoted_text.h"

bool ReadModelOptions(const char* program, int count, char** arguments, ModelOptions& options, char (&message)[kOptionMessageCapacity]) {
  options = ModelOptions{};
  options.model = ExactRunArguments();
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
    // Reading goes on after this, so a bad argument later on still fails the call even when help
    // was asked for.
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      options.help = true;
      continue;
    }
    if (std::strcmp(argument, "--version") == 0) {
      options.version = true;
      continue;
    }
    if (std::strcmp(argument, "--print-parameters") == 0) {
      options.printParameters = true;
      continue;
    }
    if (std::strcmp(argument, "--list-parameters") == 0) {
      options.listParameters = true;
      continue;
    }
    if (std::strcmp(argument, "--summary") == 0) {
      options.summary = true;
      continue;
    }
    if (std::strcmp(argument, "--no-header") == 0) {
      options.noHeader = true;
      continue;
    }
    if (std::strcmp(argument, "--filter-columns") == 0) {
      options.filterColumns = true;
      continue;
    }
    // 15 is the length of "--measurements=", so "--measurements=a.csv" leaves a pointer to "a.csv"
    // inside the argument itself, which must outlive the options. A repeated option replaces the
    // earlier file.
    if (std::strncmp(argument, "--measurements=", 15) == 0) {
      options.measurements = argument + 15;
      continue;
    }
    if (std::strcmp(argument, "--measurements") == 0) {
      if (i + 1 >= count) {
        std::snprintf(message, sizeof message,
                      "%s: --measurements: no file given; accepted: a file, or - for standard input", program);
        return false;
      }
      // The next argument is taken as the file whatever it looks like, even "--summary", and the
      // increment keeps the loop from reading it again.
      options.measurements = arguments[++i];
      continue;
    }
    char quoted[kQuotedTextCapacity];
    QuoteText(argument, quoted);
    if (std::strncmp(argument, "--", 2) != 0) {
      std::snprintf(message, sizeof message, "%s: %s: not an option; it reads no file (see %s --help)", program,
                    quoted, program);
      return false;
    }
    if (!IsParameterOption(argument)) {
      std::snprintf(message, sizeof message, "%s: unknown option %s (see %s --help)", program, quoted, program);
      return false;
    }
    if (!ReadParameterArgument(program, count, arguments, i, options.model, message)) return false;
  }
  // Tested after the loop so that order does not matter: "--no-header --summary" passes.
  if (options.noHeader && !options.summary) {
    std::snprintf(message, sizeof message, "%s: --no-header: only with --summary (the table always has its header)",
                  program);
    return false;
  }
  // "--measurements=" gets here with a pointer that is not null but has no text.
  if (options.measurements != nullptr && options.measurements[0] == '\0') {
    std::snprintf(message, sizeof message,
                  "%s: --measurements: an empty file name; accepted: a file, or - for standard input", program);
    return false;
  }
  if (options.filterColumns && (options.measurements == nullptr || options.summary)) {
    std::snprintf(message, sizeof message, "%s: --filter-columns: only with --measurements, for the table", program);
    return false;
  }
  // What no single value shows: the noises both 0.
  return CheckParameterArguments(program, options.model, message);
}

