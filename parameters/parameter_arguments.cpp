/*
 * Turns command-line options into model parameters, keeping each value's text beside its number.
 * ReadParameterArgument replaces one parameter of a set per call, CheckParameterArguments judges
 * the set as a whole, and PrintParameterArguments writes it out from the texts. Failures come back
 * as a message that starts with the program's name; nothing is printed for them here.
 */
#include "parameters/parameter_arguments.h"

#include <cstring>

namespace {

// The option's index for "--name" or "--name=value", or -1.
int OptionIndex(const char* argument) {
  return std::strncmp(argument, "--", 2) == 0 ? ParameterIndex(argument + 2) : -1;
}

}  // namespace

// Sets every text as well as the numbers, since PrintParameterArguments prints all of them.
ParameterArguments ExactRunArguments() {
  ParameterArguments exact{};
  exact.parameters = kExactRun;
  for (int i = 0; i < kModelParameterCount; ++i) exact.texts[i] = kParameterOptions[i].exactText;
  return exact;
}

bool IsParameterOption(const char* argument) { return OptionIndex(argument) >= 0; }

// On success at stands on the last argument used: one further for "--name value", unchanged for
// "--name=value". On failure it stays put.
bool ReadParameterArgument(const char* program, int count, char** arguments, int& at, ParameterArguments& read,
                           char (&message)[kArgumentMessageCapacity]) {
  const char* argument = arguments[at];
  const int index = OptionIndex(argument);
  if (index < 0) {
    std::snprintf(message, sizeof message, "%s: %s is not a parameter's option", program, argument);
    return false;
  }
  // --name=value or --name value.
  const char* equals = std::strchr(argument, '=');
  // An empty text after "=" still counts as given, so the next argument is not taken.
  const char* text = equals != nullptr ? equals + 1 : nullptr;
  int last = at;
  if (text == nullptr) {
    if (at + 1 == count) {
      std::snprintf(message, sizeof message, "%s: --%s needs a value; accepted: %s", program,
                    kParameterOptions[index].name, kParameterOptions[index].accepted);
      return false;
    }
    text = arguments[++last];
  }
  char reason[kParameterReasonCapacity];
  if (!ReadParameter(index, text, read.parameters, reason)) {
    std::snprintf(message, sizeof message, "%s: %s", program, reason);
    return false;
  }
  read.texts[index] = text;
  at = last;
  return true;
}

bool CheckParameterArguments(const char* program, const ParameterArguments& read,
                             char (&message)[kArgumentMessageCapacity]) {
  char reason[kParameterReasonCapacity];
  if (CheckParameters(read.parameters, reason)) return true;
  std::snprintf(message, sizeof message, "%s: %s", program, reason);
  return false;
}

// Prints the texts as given rather than the numbers, in the order of kParameterOptions.
void PrintParameterArguments(const ParameterArguments& read, FILE* out) {
  std::fputs("sunheat-model", out);
  for (int i = 0; i < kModelParameterCount; ++i) std::fprintf(out, " --%s %s", kParameterOptions[i].name, read.texts[i]);
  std::fputs("\n", out);
}

void ListParameterOptions(FILE* out) {
  for (const ParameterOption& option : kParameterOptions) {
    std::fprintf(out, "%s\t%s\t%s\t%s\n", option.name, option.meaning, option.accepted, option.exactText);
  }
}
