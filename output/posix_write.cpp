#include "output/posix_write.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include "output/io_status.h"

namespace {

ssize_t RealWrite(int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); }
int RealPoll(struct pollfd* fds, unsigned long count, int timeout) { return ::poll(fds, count, timeout); }
int* RealErrno() { return &errno; }

}  // namespace

const PosixCalls kRealPosixCalls = {RealWrite, RealPoll, RealErrno};

int32_t TranslateErrno(int error) {
  switch (error) {
    case ENOENT: return kIoFileNotFound;
    case EMFILE:
    case ENFILE: return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EBADF: return kIoAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kIoDiskFull;
    default: return kUntranslatedPlatformError + error;
  }
}

output_port::Probe ProbeDescriptor(int fd) {
  using output_port::Kind;
  struct stat status;
  if (fstat(fd, &status) != 0) return output_port::Probe{Kind::NoHandle, TranslateErrno(errno)};
  // Open but not for writing, or a directory: nothing the channel can use.
  // The descriptor is deliberately left open: closing descriptor 1 would let
  // the next open() of this process take number 1 and receive table bytes.
  const int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || S_ISDIR(status.st_mode)) {
    return output_port::Probe{Kind::Unrecognised, 0};
  }
  return output_port::Probe{S_ISCHR(status.st_mode) ? Kind::CharacterDevice : Kind::Stream, 0};
}

int32_t WriteFully(const PosixCalls& calls, int fd, const unsigned char* bytes, int32_t count) {
  while (count > 0) {
    const ssize_t written = calls.write(fd, bytes, static_cast<size_t>(count));
    // No progress and no error: retrying could loop for ever, so it counts
    // as the device's I/O error.
    if (written == 0) return TranslateErrno(EIO);
    if (written > 0) {
      bytes += written;
      count -= static_cast<int32_t>(written);
      continue;
    }
    const int error = *calls.errnoLocation();
    if (error == EINTR) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      struct pollfd wait = {fd, POLLOUT, 0};
      (void)calls.poll(&wait, 1, -1);
      continue;
    }
    return TranslateErrno(error);
  }
  return 0;
}
