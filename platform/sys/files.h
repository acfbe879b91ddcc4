#pragma once
// Files and the program's two folders. Paths are UTF-8 and use "/".

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tuvexa {

// The whole file; empty when it cannot be read or is not a regular file.
// Without a bound: for the tests and tools. The program reads the files a
// user hands it through ReadFileWithin (or TryReadFileBytesUpTo), each kind
// under its own bound.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// The same, telling an unreadable file (nullopt) from an empty one.
std::optional<std::vector<uint8_t>> TryReadFileBytes(const std::string& path);
std::optional<std::string> TryReadFileText(const std::string& path);

// How a bounded read of a file ended.
enum class FileRead {
  kRead,        // the bytes are the whole file
  kCannotRead,  // missing, no permission, a folder, a FIFO, a device, a read error
  kWrongStart,  // its first bytes are not what the caller takes
  kTooLarge,    // longer than the bound
};

struct FileReadResult {
  FileRead status = FileRead::kCannotRead;
  // kRead: the whole file. kWrongStart: its first bytes, as many as were
  // asked for (fewer for a shorter file), for telling what it is instead.
  std::vector<uint8_t> bytes;

  bool ok() const { return status == FileRead::kRead; }
};

// Checks the first bytes of a file: true when the file is of the kind read.
using FileStartCheck = std::function<bool(std::span<const uint8_t> head)>;

// Reads a regular file of no more than maxBytes. When startsRight is given,
// the first headBytes of the file (all of a shorter file) are read first and
// handed to it; a file it refuses is not read further. A file whose size by
// stat is past maxBytes is refused at once; one that goes on past the size
// stat gives (one being written, or one that never ends, like many under
// /proc, whose size is 0 by stat) is read to maxBytes + 1 bytes at most,
// without keeping what lies past the stated size, and refused: kTooLarge
// past the bound, kCannotRead below it. Opening never waits: a FIFO or a
// device is refused at once.
FileReadResult ReadFileWithin(const std::string& path, uint64_t maxBytes, size_t headBytes = 0,
                              const FileStartCheck& startsRight = {});

// ReadFileWithin without a check of the first bytes: nullopt when the file
// cannot be read, with *tooLarge set when it is past maxBytes.
std::optional<std::vector<uint8_t>> TryReadFileBytesUpTo(const std::string& path, uint64_t maxBytes,
                                                         bool* tooLarge);

// The words that tell a user a file is past a bound of maxBytes, to follow
// the file's name: "超过 1088 MB，太大" (MB of 2^20 bytes).
std::string FileTooLargeText(uint64_t maxBytes);

// Whether a write waits until the bytes are on the disk before the rename.
// Documents (templates, packages, settings) do; a batch's output pictures,
// written by the thousand and made again by running the batch again, need
// only the rename, which already keeps a half-written file from ever
// standing under the target's name.
// A file of many written together and then waited for at once
// (SyncFileSystemOf) is kStartOnly: its bytes start on their way to the disk
// as soon as it is written, so that little is left for the one wait.
enum class Sync { kToDisk, kRenameOnly, kStartOnly };

// Creates or replaces a file: the bytes go to a new file in the same folder,
// made without a name where the file system can (else under a temporary
// name), which gets the target's name, or is renamed over it, only once it
// is whole; so the target is either the old file or the whole new one. The
// new file's mode is what the umask leaves of 0666. Safe to call from
// several threads at once. False when anything fails (the target is then
// unchanged and no temporary file is left).
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, Sync sync = Sync::kToDisk);
bool WriteFileBytes(const std::string& path, std::string_view bytes, Sync sync = Sync::kToDisk);
// The same for bytes made piece by piece, so that they are never all held at
// once: produce is called with a function that appends a piece to the file
// (false once a write has failed) and returns whether it made every piece.
// The file stands only when it did and every piece was written.
using FilePieceWriter = std::function<bool(std::span<const uint8_t>)>;
bool WriteFileFrom(const std::string& path, const std::function<bool(const FilePieceWriter&)>& produce,
                   Sync sync = Sync::kToDisk);

// Files that stand together or not at all (a template's sheet, package and
// previews). Each is written whole and onto the disk beside its target,
// without a name where the file system can, and none takes its target's name
// before Commit, which puts them in place one rename after another, in the
// order they were added. A set that is dropped without a commit, or whose
// commit fails, leaves every target as it was and no file of its own behind.
//
//   FileSet files;
//   if (!files.Add(a, bytesA) || !files.Add(b, bytesB) || !files.Commit()) Report(files.Failed());
class FileSet {
 public:
  FileSet();
  ~FileSet();  // drops whatever was not committed
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  // Writes the file that is to stand at path. False when it cannot be
  // written, or when the set has a file for path already, or when path is a
  // folder; the set is then dropped, and every later Add and Commit is false.
  bool Add(const std::string& path, std::span<const uint8_t> bytes);
  // A folder that is to stand beside the files: made now when it is missing
  // (its parent must exist); a set that is not committed removes it again
  // when it made it and it is still empty. False when it cannot be made (a
  // file stands there); the set is then dropped, as for Add.
  bool AddFolder(const std::string& path);
  // Puts every file in place, replacing what stands at its path. False when
  // one cannot be put: those already put are put back (the old file at its
  // place again, a new one removed), so no target changes. Where the file
  // system cannot swap two files in one step, an old file is replaced by a
  // plain rename, which cannot be undone.
  bool Commit();

  // After a failure: the path that failed and, when known, why (a short text
  // for the user, e.g. "磁盘空间不足"; empty when nothing better is known).
  const std::string& Failed() const { return failed_; }
  const std::string& FailureReason() const { return reason_; }
  // After a failed Commit: true when a target could not be given back its
  // old file (a file system that cannot swap, or a swap back that failed).
  bool Partial() const { return partial_; }

 private:
  struct Staged;
  bool Fail(const std::string& path, int error);
  void Drop();

  std::vector<Staged> files_;
  std::string failed_;
  std::string reason_;
  std::vector<std::string> madeFolders_;
  bool committed_ = false;
  bool partial_ = false;
};

// Waits until everything written to the file system that holds the folder
// is on the disk: one wait for many files written with Sync::kStartOnly.
// False when it cannot be done.
bool SyncFileSystemOf(const std::string& folder);

// True for an existing regular file.
bool FileExists(const std::string& path);
// The size of the regular file at path; 0 when there is none.
uint64_t RegularFileSize(const std::string& path);
bool DirectoryExists(const std::string& path);
// True when both paths name one existing file (through links too).
bool SameFile(const std::string& a, const std::string& b);
// Removes a file; false when it could not be removed (a missing file is not an error: true).
bool RemoveFile(const std::string& path);
// Creates a folder and its missing parents; true when it exists afterwards.
bool MakeDirectory(const std::string& path);
// True when a new file could be created in the folder.
bool DirectoryWritable(const std::string& path);

// The folder of "config.ini" and "type.ini", without a trailing "/":
// $XDG_DATA_HOME/tuvexa (by default ~/.local/share/tuvexa), created on first use.
std::string GetRunDirectory();
// Points the run directory elsewhere (tests). An empty path returns to the default.
void SetRunDirectory(const std::string& path);

// The process's own temporary folder (made with mkdtemp on first use, removed
// at exit), with a trailing "/". Its owner lock is held while the program
// runs (platform/sys/temp_folders.h).
std::string GetTempDirectory();
// Removes the process's temporary folder now, once (the program's end does it
// when nothing has before). Later uses of GetTempDirectory find it gone.
void RemoveTemporaryDirectory();

// A new, empty folder of this process's own (made with mkdtemp inside
// GetTempDirectory, so no other user can have made or guessed it), without a
// trailing "/"; empty when it cannot be made.
std::string MakeTemporaryFolder(std::string_view prefix);

// Path pieces. Stored Windows paths may use "\": both "\" and "/" separate.
std::string LastPathComponent(std::string_view path);
// Everything before the last separator ("" when there is none).
std::string ParentDirectory(std::string_view path);
// a + "/" + b, without doubling a separator.
std::string JoinPath(std::string_view a, std::string_view b);

}  // namespace tuvexa
