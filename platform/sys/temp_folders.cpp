#include "platform/sys/temp_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace tuvexa {

namespace {

constexpr size_t kNameLetters = 6;
constexpr int kMostDepth = 64;

// "tuvexa-" and six letters or digits, as mkdtemp makes them.
bool IsTemporaryFolderName(const char* name) {
  const size_t prefix = std::strlen(kTemporaryFolderPrefix);
  if (std::strncmp(name, kTemporaryFolderPrefix, prefix) != 0) return false;
  if (std::strlen(name) != prefix + kNameLetters) return false;
  for (const char* p = name + prefix; *p; ++p) {
    const char c = *p;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string RandomFolderName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = kTemporaryFolderPrefix;
  for (size_t i = 0; i < kNameLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// The names in the open folder dirFd (not "." and "..").
std::vector<std::string> NamesIn(int dirFd) {
  std::vector<std::string> names;
  const int copy = ::dup(dirFd);
  if (copy < 0) return names;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

// Removes everything in the open folder dirFd; a folder inside is opened
// without following a link and emptied in turn. `last` (when not empty) is
// removed after everything else.
bool RemoveEntriesAt(int dirFd, const std::string& last, int depth) {
  if (depth > kMostDepth) return false;
  bool ok = true;
  bool haveLast = false;
  for (const std::string& name : NamesIn(dirFd)) {
    if (!last.empty() && name == last) {
      haveLast = true;
      continue;
    }
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = ok && errno == ENOENT;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const Fd sub(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (sub.fd < 0) {
        ok = false;
        continue;
      }
      ::fchmod(sub.fd, 0700);  // a read-only folder of ours is emptied too
      ok = RemoveEntriesAt(sub.fd, {}, depth + 1) && ok;
      if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) ok = false;
    } else if (::unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) {
      ok = false;
    }
  }
  if (haveLast && ::unlinkat(dirFd, last.c_str(), 0) != 0 && errno != ENOENT) ok = false;
  return ok;
}

}  // namespace

std::string SystemTemporaryBase() {
  std::error_code ec;
  std::string base = std::filesystem::temp_directory_path(ec).string();
  if (ec || base.empty()) base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

std::string MakeOwnedTemporaryFolder(const std::string& base, FileLock* lock) {
  // Made under a name the clean-up never takes for a program's folder, then
  // renamed once its lock is held.
  std::string staging = base + "/" + kTemporaryFolderPrefix + "new-XXXXXX";
  if (::mkdtemp(staging.data()) == nullptr) return {};
  const auto giveUp = [&staging] {
    RemoveFolderTree(staging);
    return std::string();
  };
  {
    const Fd dir(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.fd < 0) return giveUp();
    const int fd =
        ::openat(dir.fd, kTemporaryOwnerLock, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::optional<FileLock> taken = FileLock::TryTakeOpen(fd);
    if (!taken) return giveUp();
    *lock = std::move(*taken);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = base + "/" + RandomFolderName();
    int rc = ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    // A file system without the no-replace rename: a plain rename still never
    // replaces another program's folder, which is never empty (its lock file).
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      struct stat st;
      if (::lstat(path.c_str(), &st) == 0) continue;
      rc = ::rename(staging.c_str(), path.c_str());
    }
    if (rc == 0) return path;
    if (errno != EEXIST && errno != ENOTEMPTY) break;
  }
  lock->Release();
  return giveUp();
}

int RemoveStaleTemporaryFolders(const std::string& base) {
  const Fd baseDir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (baseDir.fd < 0) return 0;
  const uid_t me = ::getuid();
  int removed = 0;
  for (const std::string& name : NamesIn(baseDir.fd)) {
    if (!IsTemporaryFolderName(name.c_str())) continue;
    struct stat seen;
    if (::fstatat(baseDir.fd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(seen.st_mode) || seen.st_uid != me) continue;
    const Fd dir(::openat(baseDir.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened;
    if (dir.fd < 0 || ::fstat(dir.fd, &opened) != 0) continue;
    if (opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino || opened.st_uid != me) continue;
    // A folder without an owner lock is none the clean-up can judge: left alone.
    const int lockFd = ::openat(dir.fd, kTemporaryOwnerLock, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (lockFd < 0) continue;
    struct stat lockStat;
    if (::fstat(lockFd, &lockStat) != 0 || !S_ISREG(lockStat.st_mode) || lockStat.st_uid != me) {
      ::close(lockFd);
      continue;
    }
    std::optional<FileLock> lock = FileLock::TryTakeOpen(lockFd);
    if (!lock) continue;  // its program runs
    // Held while the folder goes, so that no other clean-up takes it too.
    RemoveEntriesAt(dir.fd, kTemporaryOwnerLock, 0);
    if (::unlinkat(baseDir.fd, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
  }
  return removed;
}

bool RemoveFolderTree(const std::string& path) {
  const Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.fd < 0) return errno == ENOENT;
  RemoveEntriesAt(dir.fd, kTemporaryOwnerLock, 0);
  return ::rmdir(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace tuvexa
