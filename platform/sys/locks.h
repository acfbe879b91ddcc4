#pragma once
// Advisory locks on files, which the kernel drops when the process that
// holds them ends, however it ends. A lock belongs to the opened file, not
// to the process: two locks taken on one path in one process exclude each
// other just as two programs' do.

#include <optional>
#include <string>

namespace tuvexa {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file at path without waiting, making the file
  // (empty, for this user alone) when it is missing. A symbolic link at path
  // is not followed. Nullopt when another holds the lock; *refused (when
  // given) tells that apart from a file that cannot be opened, set false then.
  static std::optional<FileLock> TryTake(const std::string& path, bool* refused = nullptr);
  // The same on a file already open: the lock is taken on that opening.
  // Takes over fd whether or not the lock is got (it is closed then).
  static std::optional<FileLock> TryTakeOpen(int fd, bool* refused = nullptr);

  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tuvexa
