#include "platform/sys/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tuvexa {

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::optional<FileLock> FileLock::TryTake(const std::string& path, bool* refused) {
  if (refused) *refused = false;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return std::nullopt;
  return TryTakeOpen(fd, refused);
}

std::optional<FileLock> FileLock::TryTakeOpen(int fd, bool* refused) {
  if (refused) *refused = false;
  if (fd < 0) return std::nullopt;
  // flock: the lock is the open file description's, so it also excludes a
  // second opening in this same process (a POSIX record lock would not).
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    if (refused) *refused = errno == EWOULDBLOCK;
    ::close(fd);
    return std::nullopt;
  }
  return FileLock(fd);
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the opening drops its lock
  fd_ = -1;
}

}  // namespace tuvexa
