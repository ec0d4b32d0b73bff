// The Windows write loop over a scripted WriteFile: a short write that
// WriteFile reports as a success is continued, so nothing is lost; a failure
// ends the block with GetLastError's number; a success that takes nothing is
// an error rather than a loop; a count reported beyond the bytes given is
// taken as all of them, never as a step past the block.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "output/windows_write.h"

namespace {

struct Script {
  // Each step: bytes to accept (>= 0), or -error for a failed WriteFile. A
  // step beyond the count given takes all of it and reports the step.
  std::deque<long long> steps;
  std::string received;
  int calls = 0;
  uint32_t error = 0;
};
Script script;

bool FakeWriteFile(void*, const unsigned char* bytes, uint32_t count, uint32_t* written) {
  ++script.calls;
  long long step = count;
  if (!script.steps.empty()) {
    step = script.steps.front();
    script.steps.pop_front();
  }
  if (step < 0) {
    script.error = static_cast<uint32_t>(-step);
    *written = 0;
    return false;
  }
  const uint32_t accepted = std::min(count, static_cast<uint32_t>(step));
  script.received.append(reinterpret_cast<const char*>(bytes), accepted);
  *written = step > count ? static_cast<uint32_t>(step) : accepted;
  return true;
}
uint32_t FakeLastError() { return script.error; }
const WindowsCalls kFake = {FakeWriteFile, FakeLastError};

const std::string kBlock = [] {
  std::string block;
  for (int i = 0; i < 128; ++i) block += static_cast<char>('a' + i % 26);
  return block;
}();

struct Case {
  const char* name;
  std::deque<long long> steps;
  int32_t result;
  size_t received;  // bytes of the block that arrived, in order
  int calls;
};

TEST(WindowsWrite, ShortWritesContinueAndFailuresEndTheBlock) {
  const Case cases[] = {
      {"one whole write", {}, 0, 128, 1},
      {"short writes reported as success", {50, 1, 30}, 0, 128, 4},
      {"a failure after a short write", {60, -112}, 112, 60, 2},
      {"access denied at once", {-5}, 5, 0, 1},
      {"a success that takes nothing", {40, 0, 1000}, kWindowsWriteFault, 40, 2},
      {"a success that reports more than it was given", {0xFFFFFFFF}, 0, 128, 1},
      {"the same after a short write", {100, 0xFFFFFFFF}, 0, 128, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = Script{};
    script.steps = c.steps;
    EXPECT_EQ(WriteWholeBlock(kFake, nullptr, reinterpret_cast<const unsigned char*>(kBlock.data()),
                              static_cast<int32_t>(kBlock.size())),
              c.result);
    EXPECT_EQ(script.received, kBlock.substr(0, c.received));
    EXPECT_EQ(script.calls, c.calls);
  }
}

}  // namespace
