#include "platform/sys/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "platform/sys/locks.h"
#include "platform/sys/temp_folders.h"

namespace tuvexa {

namespace fs = std::filesystem;

namespace {

bool IsRegular(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteAllFd(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::mutex g_dirMutex;
std::string g_runDirectory;
std::string g_tempDirectory;
FileLock g_tempDirectoryLock;  // held while the folder is the program's
bool g_tempDirectoryRemoved = false;

}  // namespace

std::optional<std::vector<uint8_t>> TryReadFileBytes(const std::string& path) {
  // O_NONBLOCK: a FIFO or device must not hold the open; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

namespace {

// read() until n bytes or the end; -1 on an error.
ssize_t ReadFully(int fd, uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

FileReadResult ReadFileWithin(const std::string& path, uint64_t maxBytes, size_t headBytes,
                              const FileStartCheck& startsRight) {
  FileReadResult result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return result;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return result;

  // The first bytes, checked before anything else is read. They are read as
  // a block of a few KiB: some files under /proc read only in steps of 8
  // bytes.
  std::vector<uint8_t> head;
  if (startsRight) {
    head.resize(std::max<size_t>(headBytes, 4096));
    const ssize_t n = ReadFully(fd, head.data(), head.size());
    if (n < 0) return result;
    head.resize(static_cast<size_t>(n));
    const std::span<const uint8_t> first(head.data(), std::min(head.size(), headBytes));
    if (!startsRight(first)) {
      result.status = FileRead::kWrongStart;
      result.bytes.assign(first.begin(), first.end());
      return result;
    }
  }

  const auto stated = static_cast<uint64_t>(std::max<off_t>(st.st_size, 0));
  if (stated > maxBytes || head.size() > maxBytes) {
    result.status = FileRead::kTooLarge;
    return result;
  }
  // The bytes stat tells of are kept. Anything past them comes from a file
  // that is being written, or from one whose size stat does not know (under
  // /proc, many say 0 and never end): it is read to the bound, not kept, and
  // the file is refused, as too large past the bound.
  const size_t keep = static_cast<size_t>(std::max<uint64_t>(stated, head.size()));
  std::vector<uint8_t> bytes;
  bytes.reserve(keep);
  bytes.insert(bytes.end(), head.begin(), head.end());
  uint64_t total = bytes.size();
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t r = ::read(fd, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return result;
    if (r == 0) break;
    const size_t kept = std::min(static_cast<size_t>(r), keep - bytes.size());
    bytes.insert(bytes.end(), buffer, buffer + kept);
    total += static_cast<uint64_t>(r);
    if (total > maxBytes) {
      result.status = FileRead::kTooLarge;
      return result;
    }
  }
  if (total > bytes.size()) return result;
  // A file shorter than stat said was cut while it was read: what it held.
  result.status = FileRead::kRead;
  result.bytes = std::move(bytes);
  return result;
}

std::optional<std::vector<uint8_t>> TryReadFileBytesUpTo(const std::string& path, uint64_t maxBytes,
                                                         bool* tooLarge) {
  FileReadResult read = ReadFileWithin(path, maxBytes);
  *tooLarge = read.status == FileRead::kTooLarge;
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

std::string FileTooLargeText(uint64_t maxBytes) {
  return "超过 " + std::to_string(maxBytes >> 20) + " MB，太大";
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  auto bytes = TryReadFileBytes(path);
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

std::optional<std::string> TryReadFileText(const std::string& path) {
  auto bytes = TryReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, Sync sync) {
  return WriteFileFrom(path, [bytes](const FilePieceWriter& put) { return put(bytes); }, sync);
}

namespace {

// The folder a file path names its file in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "<folder>/.<name>.XXXXXX": the pattern of the temporary name beside path.
std::string TemporaryPatternBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./." + path + ".XXXXXX"
                                    : path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".XXXXXX";
}

// The process's umask, read without changing it (the umask call both reads
// and sets it, which other threads creating files at that moment would see).
mode_t CurrentUmask() {
  // The first lines of /proc/self/status (its size is 0 by stat): "Umask"
  // stands among them.
  if (const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC); fd >= 0) {
    std::string status(16384, '\0');
    const ssize_t n = ReadFully(fd, reinterpret_cast<uint8_t*>(status.data()), status.size());
    ::close(fd);
    status.resize(n > 0 ? static_cast<size_t>(n) : 0);
    const size_t at = status.find("\nUmask:");
    if (at != std::string::npos) {
      const char* p = status.c_str() + at + 7;
      char* end = nullptr;
      const unsigned long mask = std::strtoul(p, &end, 8);
      if (end != p) return static_cast<mode_t>(mask & 0777);
    }
  }
  static std::mutex umaskMutex;
  const std::lock_guard<std::mutex> lock(umaskMutex);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Fills the X's of a temporary name pattern.
void FillTemporaryName(std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kLetters[random() % (sizeof kLetters - 1)];
}

// A new file made under a fresh temporary name beside path, with the mode an
// ordinary new file gets; -1 when it cannot be made.
int MakeNamedTemporary(const std::string& path, std::string* temp) {
  *temp = TemporaryPatternBeside(path);
  const int fd = ::mkstemp(temp->data());
  if (fd < 0) {
    temp->clear();
    return -1;
  }
  // mkstemp makes the file for its owner alone; it gets the mode an
  // ordinary new file would get.
  ::fchmod(fd, 0666 & ~CurrentUmask());
  return fd;
}

// Gives the unnamed file of fd a fresh temporary name beside path (*temp).
// False when the file system will not, errno telling why.
bool LinkUnderTemporaryName(int fd, const std::string& path, std::string* temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::string name = TemporaryPatternBeside(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    FillTemporaryName(name);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      *temp = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Writes what produce makes to fd, then waits for the disk when asked.
bool Produce(int fd, const std::function<bool(const FilePieceWriter&)>& produce, Sync sync) {
  bool written = true;
  const FilePieceWriter put = [fd, &written](std::span<const uint8_t> piece) {
    written = written && WriteAllFd(fd, piece.data(), piece.size());
    return written;
  };
  if (!produce(put) || !written) return false;
  switch (sync) {
    case Sync::kToDisk:
      return ::fsync(fd) == 0;
    case Sync::kStartOnly:
      // Only a hint: the wait that follows is what counts.
      ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      return true;
    case Sync::kRenameOnly:
      break;
  }
  return true;
}

// The file is made without a name in the target's folder (O_TMPFILE) and,
// once whole, given the target's name; a target already there is replaced
// by a rename from a temporary name. The kernel applies the umask to the new
// file's mode. Nullopt when the file system cannot make files without a
// name, or cannot give them one: the caller then writes through a named
// temporary file.
std::optional<bool> WriteThroughUnnamedFile(const std::string& path,
                                            const std::function<bool(const FilePieceWriter&)>& produce,
                                            Sync sync) {
  const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    return false;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  if (!Produce(fd, produce, sync)) return false;  // the unnamed file goes with its descriptor
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // A file system that makes such files but will not link them (or no
  // /proc to name them by) is written the other way, which fails in its
  // turn where the folder itself is the trouble.
  if (errno != EEXIST) return std::nullopt;
  std::string temp;
  if (!LinkUnderTemporaryName(fd, path, &temp)) return false;
  if (::rename(temp.c_str(), path.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

// The same through a named temporary file (mkstemp), renamed over the target.
bool WriteThroughTemporaryFile(const std::string& path,
                               const std::function<bool(const FilePieceWriter&)>& produce, Sync sync) {
  std::string temp;
  const int fd = MakeNamedTemporary(path, &temp);
  if (fd < 0) return false;
  bool ok = false;
  try {
    ok = Produce(fd, produce, sync);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

bool WriteFileFrom(const std::string& path, const std::function<bool(const FilePieceWriter&)>& produce,
                   Sync sync) {
  if (path.empty() || path.back() == '/') return false;
  // The path is a file of this system: only "/" separates its folders (the
  // path pieces below also split stored Windows paths at "\").
  if (const std::optional<bool> written = WriteThroughUnnamedFile(path, produce, sync)) return *written;
  return WriteThroughTemporaryFile(path, produce, sync);
}

bool WriteFileBytes(const std::string& path, std::string_view bytes, Sync sync) {
  return WriteFileBytes(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), sync);
}

bool SyncFileSystemOf(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  return (::close(fd) == 0) && ok;
}

// ---- FileSet -------------------------------------------------------------------------------

struct FileSet::Staged {
  std::string target;
  int fd = -1;  // the file made without a name, until Commit names it
  // A file of the set's own that goes when the set is dropped: the new file
  // under its temporary name, or, once swapped into place, the old one.
  std::string temp;
  bool swapped = false;  // put in place by a swap with the old file
  bool placed = false;   // put in place where nothing stood
};

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Names the unnamed file of fd under a fresh temporary name beside path;
// where the file system will not, copies it to a named temporary file.
bool NameUnnamedFile(int fd, const std::string& path, std::string* temp) {
  if (LinkUnderTemporaryName(fd, path, temp)) return true;
  const int out = MakeNamedTemporary(path, temp);
  if (out < 0) return false;
  bool ok = true;
  uint8_t buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAllFd(out, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
    at += n;
  }
  ok = ok && ::fsync(out) == 0;
  ok = (::close(out) == 0) && ok;
  if (!ok) {
    ::unlink(temp->c_str());
    temp->clear();
  }
  return ok;
}

// Puts from at to in one step: swapped with what stands at to (which then
// stands at from), or renamed when nothing stands there. *swapped tells
// which; *undoable is false when an old file was renamed over because the
// file system cannot swap.
bool PutInPlace(const std::string& from, const std::string& to, bool* swapped, bool* undoable) {
  *swapped = false;
  *undoable = true;
  if (Exists(to)) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      *swapped = true;
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    *undoable = false;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FileSet::FileSet() = default;

FileSet::~FileSet() { Drop(); }

bool FileSet::Fail(const std::string& path, int error) {
  failed_ = path;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      reason_ = "磁盘空间不足";
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      reason_ = "没有写入权限";
      break;
    case EISDIR:
      reason_ = "同名的文件夹已存在";
      break;
    case ENOENT:
      reason_ = "文件夹不存在";
      break;
    case ENOTDIR:
      reason_ = "同名的文件已存在";
      break;
    default:
      reason_.clear();
  }
  Drop();
  return false;
}

void FileSet::Drop() {
  for (Staged& f : files_) {
    if (f.fd >= 0) ::close(f.fd);  // an unnamed file goes with its descriptor
    if (!f.temp.empty()) ::unlink(f.temp.c_str());
  }
  files_.clear();
  if (!committed_) {
    for (const std::string& folder : madeFolders_) ::rmdir(folder.c_str());  // only when still empty
  }
  madeFolders_.clear();
}

bool FileSet::AddFolder(const std::string& path) {
  if (!failed_.empty()) return false;
  if (DirectoryExists(path)) return true;
  if (::mkdir(path.c_str(), 0777) != 0) return Fail(path, errno == EEXIST ? ENOTDIR : errno);
  madeFolders_.push_back(path);
  return true;
}

bool FileSet::Add(const std::string& path, std::span<const uint8_t> bytes) {
  if (!failed_.empty()) return false;
  if (path.empty() || path.back() == '/') return Fail(path, EISDIR);
  if (DirectoryExists(path)) return Fail(path, EISDIR);
  for (const Staged& f : files_) {
    if (f.target == path) return Fail(path, EEXIST);
  }
  Staged staged;
  staged.target = path;
  int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(path, errno);
    fd = MakeNamedTemporary(path, &staged.temp);
    if (fd < 0) return Fail(path, errno);
  }
  const bool named = !staged.temp.empty();
  if (!named) staged.fd = fd;
  files_.push_back(std::move(staged));  // Drop removes it from here on
  if (!WriteAllFd(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
    const int error = errno;
    if (named) ::close(fd);
    return Fail(path, error);
  }
  if (named && ::close(fd) != 0) return Fail(path, errno);
  return true;
}

bool FileSet::Commit() {
  if (!failed_.empty()) return false;
  // Everything that can fail before a target changes is done first: a
  // folder standing at a target, and naming the unnamed files. The renames
  // then follow each other with nothing between them.
  for (const Staged& f : files_) {
    if (DirectoryExists(f.target)) return Fail(f.target, EISDIR);
  }
  for (Staged& f : files_) {
    if (f.fd < 0) continue;
    if (!NameUnnamedFile(f.fd, f.target, &f.temp)) return Fail(f.target, errno);
    ::close(f.fd);
    f.fd = -1;
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    Staged& f = files_[i];
    bool undoable = true;
    if (PutInPlace(f.temp, f.target, &f.swapped, &undoable)) {
      if (!f.swapped) f.temp.clear();  // renamed: nothing stands at temp
      f.placed = !f.swapped && undoable;
      partial_ = partial_ || !undoable;
      continue;
    }
    const int error = errno;
    // Those already put go back, the last first: a swapped file swaps back
    // (the new one then stands at temp and goes), a new one goes. An old
    // file that cannot be swapped back stays under its temporary name
    // rather than be lost.
    for (size_t j = i; j-- > 0;) {
      Staged& back = files_[j];
      if (back.swapped) {
        if (::renameat2(AT_FDCWD, back.temp.c_str(), AT_FDCWD, back.target.c_str(), RENAME_EXCHANGE) != 0) {
          back.temp.clear();
          partial_ = true;
        }
      } else if (back.placed && ::unlink(back.target.c_str()) != 0) {
        partial_ = true;
      }
    }
    return Fail(f.target, error);
  }
  // The renames are made lasting: each folder is written to the disk.
  std::vector<std::string> folders;
  for (const Staged& f : files_) {
    const std::string folder = FolderOf(f.target);
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  committed_ = true;
  Drop();  // the old files swapped out go
  return true;
}

bool FileExists(const std::string& path) { return !path.empty() && IsRegular(path); }

uint64_t RegularFileSize(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

bool MakeDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return DirectoryExists(path);
}

bool DirectoryWritable(const std::string& path) {
  if (!DirectoryExists(path)) return false;
  std::string probe = path + "/.tuvexa-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string GetRunDirectory() {
  std::lock_guard<std::mutex> lock(g_dirMutex);
  if (g_runDirectory.empty()) {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
      base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      base = std::string(home) + "/.local/share";
    } else {
      base = "/tmp";
    }
    g_runDirectory = base + "/tuvexa";
  }
  std::error_code ec;
  fs::create_directories(g_runDirectory, ec);
  return g_runDirectory;
}

void SetRunDirectory(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_dirMutex);
  g_runDirectory = path;
  while (g_runDirectory.size() > 1 && g_runDirectory.back() == '/') g_runDirectory.pop_back();
}

std::string GetTempDirectory() {
  std::lock_guard<std::mutex> lock(g_dirMutex);
  if (g_tempDirectory.empty()) {
    const std::string made = MakeOwnedTemporaryFolder(SystemTemporaryBase(), &g_tempDirectoryLock);
    if (made.empty()) return "/tmp/";
    g_tempDirectory = made;
    std::atexit(RemoveTemporaryDirectory);
  }
  return g_tempDirectory + "/";
}

void RemoveTemporaryDirectory() {
  std::lock_guard<std::mutex> lock(g_dirMutex);
  if (g_tempDirectory.empty() || g_tempDirectoryRemoved) return;
  g_tempDirectoryRemoved = true;
  RemoveFolderTree(g_tempDirectory);
  g_tempDirectoryLock.Release();
}

std::string MakeTemporaryFolder(std::string_view prefix) {
  std::string templ = GetTempDirectory() + std::string(prefix) + "XXXXXX";
  if (!::mkdtemp(templ.data())) return {};
  return templ;
}

std::string LastPathComponent(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string ParentDirectory(std::string_view path) {
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string_view::npos) return {};
  if (cut == 0) return "/";
  return std::string(path.substr(0, cut));
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  out += b;
  return out;
}

}  // namespace tuvexa
