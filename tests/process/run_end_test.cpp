// The end of a whole run, over the fake standard output, in a child process
// (a death test): the final write-out and the close of standard output are
// checked like every line, so a failure in either ends with the report and
// status 1, never with status 0. Needs nothing installed.
#include <gtest/gtest.h>

#include <string>

#include "app/simulation_run.h"
#include "tests/output/fake_output_port.h"

namespace {

struct EndCase {
  const char* name;
  int failedWrite;    // attempt index refused with "Disk full", or -1
  int32_t closeCode;  // what closing standard output answers
  int status;
  const char* standardError;  // what the report echo shows
};

// The table is 29,793 full blocks and a last one of 51 bytes: attempt
// 29,793 is the final write-out.
const EndCase kCases[] = {
    {"a complete run", -1, 0, 0, ""},
    // Standard output still takes the report after its last block failed.
    {"the final write-out fails", 29793, 0, 1,
     "stdout:Exception EInOutError in module run_end_test at [0-9A-F]{8}\\.\nDisk full\\.\r\n"},
    // Standard output is gone: the report goes to standard error.
    {"closing standard output fails", -1, 5, 1,
     "stderr:Exception EInOutError in module run_end_test at [0-9A-F]{8}\\.\nFile access denied\\.\r\n"},
};

void RunWhole(const EndCase& c) {
  fake_port::Reset(output_port::Kind::Stream);
  if (c.failedWrite >= 0) fake_port::state.failAt[static_cast<size_t>(c.failedWrite)] = 101;
  fake_port::state.closeCode = c.closeCode;
  fake_port::state.echoReportTo = 2;
  RunSimulation(RunHooks{});
}

TEST(RunEnd, FinalWriteOutAndCloseAreChecked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const EndCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(RunWhole(c), ::testing::ExitedWithCode(c.status), std::string("^") + c.standardError + "$");
  }
}

}  // namespace
