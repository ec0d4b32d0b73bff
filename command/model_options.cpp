#include "command/model_options.h"

#include <cstring>

#include "text/quoted_text.h"

namespace {

// The option's index for "--name" or "--name=value", or -1.
int OptionIndex(const char* argument) {
  return std::strncmp(argument, "--", 2) == 0 ? ParameterIndex(argument + 2) : -1;
}

}  // namespace

bool IsParameterOption(const char* argument) { return OptionIndex(argument) >= 0; }

bool ReadModelOptions(const char* program, int count, char** arguments, ModelOptions& options, char (&message)[kOptionMessageCapacity]) {
  options = ModelOptions{};
  options.parameters = kExactRun;
  for (int i = 0; i < kModelParameterCount; ++i) options.texts[i] = kParameterOptions[i].exactText;
  char reason[kParameterReasonCapacity];
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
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
    char quoted[kQuotedTextCapacity];
    QuoteText(argument, quoted);
    if (std::strncmp(argument, "--", 2) != 0) {
      std::snprintf(message, sizeof message, "%s: %s: not an option; it reads no file (see %s --help)", program,
                    quoted, program);
      return false;
    }
    // --name=value or --name value.
    const int index = OptionIndex(argument);
    if (index < 0) {
      std::snprintf(message, sizeof message, "%s: unknown option %s (see %s --help)", program, quoted, program);
      return false;
    }
    const char* equals = std::strchr(argument, '=');
    const char* text = equals != nullptr ? equals + 1 : nullptr;
    if (text == nullptr) {
      if (i + 1 == count) {
        std::snprintf(message, sizeof message, "%s: --%s needs a value; accepted: %s", program,
                      kParameterOptions[index].name, kParameterOptions[index].accepted);
        return false;
      }
      text = arguments[++i];
    }
    if (!ReadParameter(index, text, options.parameters, reason)) {
      std::snprintf(message, sizeof message, "%s: %s", program, reason);
      return false;
    }
    options.texts[index] = text;
  }
  if (options.noHeader && !options.summary) {
    std::snprintf(message, sizeof message, "%s: --no-header: only with --summary (the table always has its header)",
                  program);
    return false;
  }
  // What no single value shows: the noises both 0.
  if (!CheckParameters(options.parameters, reason)) {
    std::snprintf(message, sizeof message, "%s: %s", program, reason);
    return false;
  }
  return true;
}

void PrintModelParameters(const ModelOptions& options, FILE* out) {
  std::fputs("sunheat-model", out);
  for (int i = 0; i < kModelParameterCount; ++i) std::fprintf(out, " --%s %s", kParameterOptions[i].name, options.texts[i]);
  std::fputs("\n", out);
}

void ListModelParameters(FILE* out) {
  for (const ParameterOption& option : kParameterOptions) {
    std::fprintf(out, "%s\t%s\t%s\t%s\n", option.name, option.meaning, option.accepted, option.exactText);
  }
}
