// The real programs as child processes, with standard output a file, a pipe,
// a full device, a pseudo-terminal, closed or read-only: bytes and status.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/table_facts.h"

namespace {

struct Outcome {
  int status = -1;      // exit status, or -1
  int signal = 0;       // terminating signal, or 0
  std::string stderrBytes;
};

// Runs program with args; setUpStdout runs in the child before exec and
// arranges descriptor 1. Standard error is captured.
Outcome Spawn(const std::string& program, const std::vector<std::string>& args,
              const std::function<void()>& setUpStdout, const std::function<void(pid_t)>& whileRunning = {}) {
  int errPipe[2];
  EXPECT_EQ(pipe(errPipe), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    close(errPipe[1]);
    setUpStdout();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  if (whileRunning) whileRunning(child);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) outcome.stderrBytes.append(buffer, static_cast<size_t>(n));
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

std::string TempPath(const char* name) {
  return std::string(::testing::TempDir()) + "sunheat_" + name + "_" + std::to_string(getpid());
}

// Runs program with standard output redirected into a fresh file.
std::pair<Outcome, std::string> RunToFile(const std::string& program, const std::vector<std::string>& args = {}) {
  const std::string path = TempPath("out");
  const Outcome outcome = Spawn(program, args, [&] {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  });
  std::string bytes = ReadFile(path);
  unlink(path.c_str());
  return {outcome, bytes};
}

const std::string kSunheat = SUNHEAT_BINARY;
const std::string kProbe = FAULT_PROBE_BINARY;

// Runs sunheat with standard output the write end of a pipe, reading the
// other end until it closes.
std::pair<Outcome, std::string> RunIntoPipe(int readEnd, int writeEnd) {
  std::string bytes;
  const Outcome outcome = Spawn(
      kSunheat, {}, [&] { dup2(writeEnd, 1); close(writeEnd); close(readEnd); },
      [&](pid_t) {
        close(writeEnd);
        char buffer[65536];
        for (ssize_t n; (n = read(readEnd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
        close(readEnd);
      });
  return {outcome, bytes};
}

// Runs sunheat with standard output a pseudo-terminal's slave side, reading
// the master side. The reader keeps its own copy of the slave open until the
// child has ended and the master has been quiet for a while: a master whose
// slave has closed may report EIO while the kernel still holds the last of
// the child's bytes, which would cut the table short through no fault of
// the program's.
std::pair<Outcome, std::string> RunIntoPseudoTerminal(int master, int slave) {
  std::string bytes;
  const Outcome outcome = Spawn(
      kSunheat, {}, [&] { dup2(slave, 1); close(slave); close(master); },
      [&](pid_t child) {
        char buffer[65536];
        bool ended = false;
        for (;;) {
          pollfd ready{master, POLLIN, 0};
          const int n = poll(&ready, 1, ended ? 1000 : 50);
          if (n > 0 && (ready.revents & POLLIN) != 0) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) {
              bytes.append(buffer, static_cast<size_t>(got));
              continue;
            }
            if (got < 0 && errno == EINTR) continue;
            break;
          }
          if (n < 0 && errno == EINTR) continue;
          if (ended) break;  // quiet for a second after the child's end
          siginfo_t info{};
          // WNOWAIT leaves the child for Spawn to reap.
          ended = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
        }
        close(slave);
        close(master);
      });
  return {outcome, bytes};
}

// Every kind of standard output a run can have receives the same table:
// a file (drained in 128-byte blocks), a pipe, and a pseudo-terminal
// (drained at every line end; raw, so that CR LF passes unchanged). Two
// runs into files give the same bytes.
TEST(Sunheat, EveryKindOfOutputReceivesTheWholeTableAndStatusIsZero) {
  struct Case {
    const char* name;
    std::function<std::pair<Outcome, std::string>()> run;
  };
  const Case cases[] = {
      {"file", [] { return RunToFile(kSunheat); }},
      {"file, a second run", [] { return RunToFile(kSunheat); }},
      {"pipe",
       [] {
         int fds[2];
         EXPECT_EQ(pipe(fds), 0);
         return RunIntoPipe(fds[0], fds[1]);
       }},
      {"pseudo-terminal",
       [] {
         int master = -1;
         int slave = -1;
         EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
         termios mode;
         tcgetattr(slave, &mode);
         cfmakeraw(&mode);
         tcsetattr(slave, TCSANOW, &mode);
         return RunIntoPseudoTerminal(master, slave);
       }},
  };
  std::string first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [outcome, bytes] = c.run();
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.stderrBytes, "");
    ASSERT_EQ(bytes.size(), kTableBytes);
    EXPECT_EQ(Fnv1a64(bytes), kTableHash);
    EXPECT_EQ(bytes.substr(bytes.size() - kRowBytes),
              " 1.09579166666667E+0003; 2.96174247652767E+0002; 1.60515383689074E-0001; 2.34999995267540E+0001;"
              " 9.65925826285144E-0001;-2.16971259823793E+0002\r\n");
    if (first.empty()) first = bytes;
    EXPECT_TRUE(bytes == first) << "two runs differ";
  }
}

// The whole table of a clean run, for the prefixes that failed runs leave.
const std::string& Table() {
  static const std::string table = RunToFile(kSunheat).second;
  return table;
}

// What a failed run must leave: an exact prefix of the table of the given
// length, then nothing but the report.
void ExpectPrefixThenNothing(const std::string& bytes, size_t prefix) {
  ASSERT_EQ(bytes.size(), prefix);
  EXPECT_TRUE(bytes == Table().substr(0, prefix)) << "not a prefix of the table";
}

std::string InOutReport(const char* message) {
  return std::string("Exception EInOutError in module sunheat at [0-9A-F]{8}\\.\n") + message + "\\.\r\n";
}

// Standard output that cannot take the report: the report goes to standard
// error, the table stays untouched.
TEST(Sunheat, ReportThatStandardOutputRefusesGoesToStandardError) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> setUp;
    const char* message;
  };
  const std::string path = TempPath("refusing");
  const Case cases[] = {
      {"/dev/full", [](const std::string&) {
         const int fd = open("/dev/full", O_WRONLY);
         dup2(fd, 1);
         close(fd);
       }, "Disk full"},
      {"closed", [](const std::string&) { close(1); }, "I/O error 105"},
      {"read-only file", [](const std::string& p) {
         const int fd = open(p.c_str(), O_RDONLY);
         dup2(fd, 1);
         close(fd);
       }, "I/O error 105"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    { FILE* f = std::fopen(path.c_str(), "wb"); std::fclose(f); }
    const Outcome outcome = Spawn(kSunheat, {}, [&] { c.setUp(path); });
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(std::regex_match(outcome.stderrBytes, std::regex(InOutReport(c.message)))) << outcome.stderrBytes;
    EXPECT_EQ(ReadFile(path), "");
  }
  unlink(path.c_str());
}

// A file-size limit: the write that crosses it fails with EFBIG (SIGXFSZ is
// ignored), the table stops at the limit and the report, refused there too,
// goes to standard error.
TEST(Sunheat, FileSizeLimitGivesDiskFullAndAnExactPrefix) {
  const std::string path = TempPath("limited");
  const Outcome outcome = Spawn(kSunheat, {}, [&] {
    const rlimit limit = {102400, 102400};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
  });
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, 1);
  ExpectPrefixThenNothing(ReadFile(path), 102400);
  EXPECT_TRUE(std::regex_match(outcome.stderrBytes, std::regex(InOutReport("Disk full")))) << outcome.stderrBytes;
  unlink(path.c_str());
}

// Writes to standard output made to fail by strace (and its close, at the
// end of a complete run): standard output holds the blocks before the
// failure, exactly, then the report; when standard output refuses the
// report too, or is already closed, it holds nothing more and standard
// error holds the whole report. Status 1.
TEST(Sunheat, FailedWritesLeaveAnExactPrefixThenTheReport) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  struct Case {
    const char* inject;
    size_t prefix;
    const char* message;
    bool reportOnStandardError;
  };
  const Case cases[] = {
      // The last write, of the final write-out (51 bytes).
      {"write:error=ENOSPC:when=29794", 29793 * 128, "Disk full", false},
      {"write:error=EPIPE:when=29794", 29793 * 128, "I/O error 32", false},
      {"write:error=EIO:when=29794", 29793 * 128, "I/O error 5", false},
      // One write in the middle of a row: nothing after it.
      {"write:error=EIO:when=1000", 999 * 128, "I/O error 5", false},
      // That write and the report's: the report goes whole to standard
      // error, and nothing of it (not its line end) to standard output.
      {"write:error=EIO:when=1000..1001", 999 * 128, "I/O error 5", true},
      // Writes that make no progress, the report's too.
      {"write:retval=0:when=1000+", 999 * 128, "I/O error 5", true},
      // A complete table whose close fails, as NFS reports a failed write:
      // the table stays whole, the report goes to standard error.
      {"close:error=EIO:when=1", kTableBytes, "I/O error 5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inject);
    const std::string path = TempPath("injected");
    const std::string call = std::string(c.inject).substr(0, std::string(c.inject).find(':'));
    const Outcome outcome = Spawn("/usr/bin/strace",
                                  {"-o", "/dev/null", "-P", path, "-e", "trace=" + call, "-e",
                                   std::string("inject=") + c.inject, kSunheat},
                                  [&] {
                                    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                                    dup2(fd, 1);
                                    close(fd);
                                  });
    const std::string bytes = ReadFile(path);
    unlink(path.c_str());
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.status, 1);
    ASSERT_GE(bytes.size(), c.prefix);
    EXPECT_TRUE(bytes.compare(0, c.prefix, Table(), 0, c.prefix) == 0) << "not a prefix of the table";
    const std::string afterPrefix = bytes.substr(c.prefix);
    const std::string& report = c.reportOnStandardError ? outcome.stderrBytes : afterPrefix;
    EXPECT_TRUE(std::regex_match(report, std::regex(InOutReport(c.message)))) << report;
    if (c.reportOnStandardError) {
      EXPECT_EQ(afterPrefix, "");
    } else {
      EXPECT_EQ(outcome.stderrBytes, "");
    }
  }
}

// Runs sunheat into a pipe, reads its first 4 KiB, sends it a signal from
// this process, and reads the rest.
std::pair<Outcome, std::string> SignalWhileWriting(int signalNumber) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  std::string bytes;
  const Outcome outcome = Spawn(
      kSunheat, {}, [&] { dup2(fds[1], 1); close(fds[0]); close(fds[1]); },
      [&](pid_t child) {
        close(fds[1]);
        char buffer[65536];
        while (bytes.size() < 4096) {
          const ssize_t n = read(fds[0], buffer, 4096 - bytes.size());
          if (n <= 0) break;
          bytes.append(buffer, static_cast<size_t>(n));
        }
        kill(child, signalNumber);
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
      });
  return {outcome, bytes};
}

// A fault signal sent by another process is no processor fault: no address,
// no module, the signal's number; the table written so far stays exact.
TEST(Sunheat, FaultSignalFromAnotherProcessIsAnExternalException) {
  const std::pair<int, const char*> cases[] = {{SIGFPE, "8"}, {SIGSEGV, "B"}, {SIGBUS, "7"}};
  for (const auto& [signalNumber, hex] : cases) {
    SCOPED_TRACE(signalNumber);
    const auto [outcome, bytes] = SignalWhileWriting(signalNumber);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.status, 1);
    const size_t at = bytes.find("Exception ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(bytes.compare(0, at, Table(), 0, at) == 0) << "not a prefix of the table";
    EXPECT_EQ(bytes.substr(at),
              std::string("Exception EExternalException in module sunheat at 00000000.\nExternal exception ") + hex +
                  ".\r\n");
  }
}

// Interrupt, termination and hang-up keep their default action.
TEST(Sunheat, InterruptTerminationAndHangUpEndTheProcessBySignal) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    const auto [outcome, bytes] = SignalWhileWriting(signalNumber);
    EXPECT_EQ(outcome.signal, signalNumber);
    EXPECT_TRUE(bytes.compare(0, bytes.size(), Table(), 0, bytes.size()) == 0) << "not a prefix of the table";
    EXPECT_EQ(outcome.stderrBytes, "");
  }
}

TEST(Sunheat, ReaderThatGoesAwayGivesStatusOneNotASignal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  size_t received = 0;
  const Outcome outcome = Spawn(
      kSunheat, {}, [&] { dup2(fds[1], 1); close(fds[0]); close(fds[1]); },
      [&](pid_t) {
        close(fds[1]);
        char buffer[1024];
        while (received < 4096) {
          const ssize_t n = read(fds[0], buffer, sizeof buffer);
          if (n <= 0) break;
          received += static_cast<size_t>(n);
        }
        close(fds[0]);
      });
  EXPECT_GE(received, 4096u);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, 1);
}

// The first rows of the real table, for the fault probe's output.
const std::string& TablePrefix() {
  static const std::string prefix = RunToFile(kSunheat).second.substr(0, kHeaderBytes + 3 * kRowBytes);
  return prefix;
}

off_t FileSize(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

struct FaultCase {
  const char* mode;
  const char* className;
  const char* message;
};

// A probe run that faults at pass 3: status 1, nothing on standard error,
// the rows before the fault, then the two-line report naming the probe as
// the module, with an offset inside its image.
void ExpectRowsThenReport(const std::string& probe, const FaultCase& c) {
  const std::string module = probe.substr(probe.rfind('/') + 1);
  SCOPED_TRACE(module + " " + c.mode);
  const auto [outcome, bytes] = RunToFile(probe, {c.mode});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.stderrBytes, "");
  ASSERT_GE(bytes.size(), TablePrefix().size());
  EXPECT_EQ(bytes.substr(0, TablePrefix().size()), TablePrefix());
  const std::string report = bytes.substr(TablePrefix().size());
  const std::regex shape(std::string("Exception ") + c.className + " in module " + module + " at ([0-9A-F]{8})\\.\n" +
                         c.message + "\r\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(report, match, shape)) << report;
  EXPECT_LT(std::stoull(match[1].str(), nullptr, 16), static_cast<unsigned long long>(FileSize(probe)));
}

TEST(FaultProbe, RowsBeforeTheFaultThenTheTwoLineReport) {
  const FaultCase cases[] = {
      {"zerodivide", "EZeroDivide", "Floating point division by zero."},
      {"overflow", "EOverflow", "Floating point overflow."},
      {"invalid", "EInvalidOp", "Invalid floating point operation."},
      {"segv", "EAccessViolation",
       "Access violation at address [0-9A-F]{8,16} in module 'fault_probe'\\. Write of address 00000010\\."},
      // Handled on the alternate stack, the main one being used up.
      {"stack", "EStackOverflow", "Stack overflow."},
  };
  for (const FaultCase& c : cases) ExpectRowsThenReport(kProbe, c);
}

// The faults of the arithmetic seam end the same way over either backend:
// the x87 traps in hardware, the software backend calls the frame's trap
// handler with the address in its caller; the class, the message and the
// offset's module are the same.
TEST(FaultProbe, ArithmeticFaultsThroughTheSeamOverEachBackend) {
  std::vector<std::string> probes = {kProbe};
#if defined(FAULT_PROBE_SOFTWARE_BINARY)
  probes.push_back(FAULT_PROBE_SOFTWARE_BINARY);
#endif
  const FaultCase cases[] = {
      {"seam-zerodivide", "EZeroDivide", "Floating point division by zero."},
      {"seam-overflow", "EOverflow", "Floating point overflow."},
      {"seam-invalid", "EInvalidOp", "Invalid floating point operation."},
      {"seam-widen-snan", "EInvalidOp", "Invalid floating point operation."},
  };
  for (const std::string& probe : probes) {
    for (const FaultCase& c : cases) ExpectRowsThenReport(probe, c);
  }
}

TEST(FaultProbe, RefusedWriteGivesInOutErrorAfterTheLine) {
  const auto [outcome, bytes] = RunToFile(kProbe, {"ioerror"});
  EXPECT_EQ(outcome.status, 1);
  // Writes 0..2 are the first 384 bytes; write 3 is refused, and nothing
  // of the table follows it, only the report.
  EXPECT_EQ(bytes.substr(0, 384), TablePrefix().substr(0, 384));
  EXPECT_TRUE(std::regex_match(bytes.substr(384),
                               std::regex("Exception EInOutError in module fault_probe at [0-9A-F]{8}\\.\nDisk full\\.\r\n")))
      << bytes.substr(384);
}

// Failures that no failure object can report: during start-up, before the
// objects exist, and a fault while a report is being written (the re-entry
// guard). Each ends in the last-resort line, whose number is the status.
// Nothing goes to standard error.
TEST(FaultProbe, FailuresThatCannotBeReportedEndInTheLastResortLine) {
  struct Case {
    const char* mode;
    const char* line;
    int status;
    bool afterRows;  // the rows before the fault come first
  };
  const Case cases[] = {
      {"io-before-objects", "Runtime error 105 at [0-9A-F]{8,16}\r\n", 105, false},
      {"fault-before-objects", "Runtime error 200 at [0-9A-F]{8,16}\r\n", 200, false},
      {"raise-before-objects", "Runtime error 217 at [0-9A-F]{8,16}\r\n", 217, false},
      {"fault-in-report", "Runtime error 216 at [0-9A-F]{8,16}\r\n", 216, true},
      // A fault signal sent by kill() has no code address: the line says
      // so, and is written all the same.
      {"kill-during-start-up", "Runtime error 255 at 00000000\r\n", 255, false},
      {"kill-in-report", "Runtime error 255 at 00000000\r\n", 255, true},
      // A fault inside the last-resort path ends the process at once: no
      // line, no death by the signal, the rows before it intact.
      {"fault-in-every-report-write", "", 216, true},
      // A fault signal sent while the last-resort line is under way: the
      // process ends at once, with that line's number.
      {"kill-after-last-resort-line", "Runtime error 216 at [0-9A-F]{8,16}\r\n", 216, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto [outcome, bytes] = RunToFile(kProbe, {c.mode});
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.status, c.status);
    const size_t prefix = c.afterRows ? TablePrefix().size() : 0;
    ASSERT_GE(bytes.size(), prefix);
    EXPECT_EQ(bytes.substr(0, prefix), TablePrefix().substr(0, prefix));
    EXPECT_TRUE(std::regex_match(bytes.substr(prefix), std::regex(c.line))) << bytes.substr(prefix);
    EXPECT_EQ(outcome.stderrBytes, "");
  }
}

// The last-resort line gives the address as the image has it, not where
// the loader happened to put a position-independent program: two runs of
// the same fault give the same line.
TEST(FaultProbe, LastResortAddressIsTheSameOnEveryRun) {
  const auto [first, firstBytes] = RunToFile(kProbe, {"fault-in-report"});
  const auto [second, secondBytes] = RunToFile(kProbe, {"fault-in-report"});
  const size_t prefix = TablePrefix().size();
  ASSERT_GT(firstBytes.size(), prefix);
  ASSERT_GT(secondBytes.size(), prefix);
  const std::string firstLine = firstBytes.substr(prefix);
  EXPECT_TRUE(std::regex_match(firstLine, std::regex("Runtime error 216 at [0-9A-F]{8,16}\r\n"))) << firstLine;
  EXPECT_EQ(firstLine, secondBytes.substr(prefix));
}

// Standard output takes the first 20 bytes of the report and then refuses
// the rest: those 20 bytes stay where they are, and standard error
// receives the whole report from its first byte, not the remainder.
TEST(FaultProbe, ReportThatStandardOutputTakesInPartGoesWholeToStandardError) {
  const auto [outcome, bytes] = RunToFile(kProbe, {"partial-report"});
  EXPECT_EQ(outcome.status, 1);
  const std::regex report("Exception EInOutError in module fault_probe at [0-9A-F]{8}\\.\nDisk full\\.\r\n");
  EXPECT_TRUE(std::regex_match(outcome.stderrBytes, report)) << outcome.stderrBytes;
  ASSERT_EQ(bytes.size(), 384u + 20u);
  EXPECT_EQ(bytes.substr(0, 384), TablePrefix().substr(0, 384));
  EXPECT_EQ(bytes.substr(384), outcome.stderrBytes.substr(0, 20));
}

// Standard output refuses the report once, after taking 20 bytes of it,
// and a fault comes while the report is being written to standard error:
// the last-resort line follows the report to standard error, and standard
// output keeps the prefix and those 20 bytes, nothing after them.
TEST(FaultProbe, LastResortLineFollowsTheReportToStandardError) {
  const auto [outcome, bytes] = RunToFile(kProbe, {"fault-in-standard-error"});
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, 216);
  EXPECT_TRUE(std::regex_match(outcome.stderrBytes, std::regex("Runtime error 216 at [0-9A-F]{8,16}\r\n")))
      << outcome.stderrBytes;
  ASSERT_EQ(bytes.size(), 384u + 20u) << bytes.substr(384);
  EXPECT_EQ(bytes.substr(0, 384), TablePrefix().substr(0, 384));
  EXPECT_EQ(bytes.substr(384), std::string("Exception EInOutError").substr(0, 20));
}

}  // namespace
