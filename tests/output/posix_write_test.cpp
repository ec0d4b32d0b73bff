// The POSIX write loop over scripted system calls: what would lose bytes on
// POSIX (short writes, EINTR, EAGAIN) loses nothing; other errors end the
// block with their translated code.
#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <deque>
#include <string>

#include "process/io_messages.h"
#include "output/io_status.h"
#include "output/posix_write.h"

namespace {

struct Script {
  // Each step: bytes to accept (>= 0), or -errno.
  std::deque<long> steps;
  std::string received;
  int writes = 0;
  int polls = 0;
  int error = 0;
};
Script script;

ssize_t FakeWrite(int, const void* bytes, size_t count) {
  ++script.writes;
  long step = static_cast<long>(count);
  if (!script.steps.empty()) {
    step = script.steps.front();
    script.steps.pop_front();
  }
  if (step < 0) {
    script.error = static_cast<int>(-step);
    return -1;
  }
  const size_t accepted = std::min(count, static_cast<size_t>(step));
  script.received.append(static_cast<const char*>(bytes), accepted);
  return static_cast<ssize_t>(accepted);
}
int FakePoll(struct pollfd*, unsigned long, int) {
  ++script.polls;
  return 1;
}
int* FakeErrno() { return &script.error; }
const PosixCalls kFake = {FakeWrite, FakePoll, FakeErrno};

int32_t RunScript(std::deque<long> steps, const std::string& block) {
  script = Script{};
  script.steps = std::move(steps);
  return WriteFully(kFake, 1, reinterpret_cast<const unsigned char*>(block.data()),
                    static_cast<int32_t>(block.size()));
}

const std::string kBlock(128, 'x');

TEST(PosixWrite, NormalBlockIsOneWrite) {
  EXPECT_EQ(RunScript({}, kBlock), 0);
  EXPECT_EQ(script.writes, 1);
  EXPECT_EQ(script.received, kBlock);
}

TEST(PosixWrite, ShortWritesEintrAndEagainLoseNothing) {
  EXPECT_EQ(RunScript({50, -EINTR, 30, -EAGAIN, -EAGAIN, 1000}, kBlock), 0);
  EXPECT_EQ(script.received, kBlock);
  EXPECT_EQ(script.polls, 2);  // EAGAIN waits for writability, EINTR does not
  EXPECT_EQ(script.writes, 6);
}

// A write that takes nothing, without an error, would be retried for ever.
TEST(PosixWrite, AWriteThatMakesNoProgressIsAnIoError) {
  EXPECT_EQ(RunScript({50, 0, 1000}, kBlock), kUntranslatedPlatformError + EIO);
  EXPECT_EQ(script.writes, 2);
  EXPECT_EQ(script.received, std::string(50, 'x'));
}

TEST(PosixWrite, HardErrorsEndTheBlockWithTheirCode) {
  struct ErrorCase {
    int error;
    int32_t code;
  };
  const ErrorCase cases[] = {
      {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101}, {EACCES, 5}, {EPERM, 5}, {EBADF, 5},
      {EMFILE, 4},   {ENFILE, 4},   {ENOENT, 2},  {EPIPE, kUntranslatedPlatformError + EPIPE},
      {EIO, kUntranslatedPlatformError + EIO},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(RunScript({60, -c.error}, kBlock), c.code) << c.error;
    EXPECT_EQ(script.received, std::string(60, 'x'));
  }
}

// EIO is 5 on Linux; it must not read "File access denied".
TEST(PosixWrite, UntranslatedErrnoShowsItsOwnNumber) {
  char message[64];
  IoMessage(TranslateErrno(EIO), message, sizeof message);
  EXPECT_STREQ(message, "I/O error 5");
  IoMessage(TranslateErrno(EPIPE), message, sizeof message);
  EXPECT_STREQ(message, "I/O error 32");
  IoMessage(TranslateErrno(ENOSPC), message, sizeof message);
  EXPECT_STREQ(message, "Disk full");
}

}  // namespace
