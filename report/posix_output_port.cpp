// Standard output on POSIX: descriptor 1.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "report/output_port.h"
#include "report/posix_write.h"

namespace output_port {

namespace {
constexpr int kStandardOutput = 1;
}  // namespace

Probe ProbeStandardOutput() {
  struct stat status;
  if (fstat(kStandardOutput, &status) != 0) {
    // Closed: there is no standard output at all.
    return Probe{Kind::NoHandle, TranslateErrno(errno)};
  }
  // Open but not for writing, or a directory: nothing the channel can use.
  // Descriptor 1 is deliberately left open: closing it would let the next
  // open() of this process take number 1 and receive table bytes.
  const int flags = fcntl(kStandardOutput, F_GETFL);
  if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || S_ISDIR(status.st_mode)) {
    return Probe{Kind::Unrecognised, 0};
  }
  if (S_ISCHR(status.st_mode)) return Probe{Kind::CharacterDevice, 0};
  return Probe{Kind::Stream, 0};
}

int32_t WriteStandardOutput(const unsigned char* bytes, int32_t count) {
  return WriteFully(kRealPosixCalls, kStandardOutput, bytes, count);
}

}  // namespace output_port
