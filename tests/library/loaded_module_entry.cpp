// The entry of the library built as a module that a program loads later
// (as Python loads an extension): one parameter read and one short run,
// called by loaded_library_test on a thread of its own.
#include <cstring>

#include "tests/library/sunheat_cxx.h"

namespace {

bool Count(void* rows, const sunheat::Row&) {
  ++*static_cast<int*>(rows);
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ReadAndRun(const char* latitude, char* reason) {
  sunheat::Parameters parameters;
  char why[sunheat::kReasonCapacity];
  if (!sunheat::SetParameter(parameters, "latitude", latitude, why)) {
    std::strcpy(reason, why);
    return -1;
  }
  parameters.hours = 48;
  int rows = 0;
  const sunheat::Outcome outcome = sunheat::Run(parameters, Count, &rows, sunheat::kWithText);
  return outcome.ending == sunheat::Ending::Complete ? rows : -2;
}
