/*
 * Tests for the file layer: whole-file writes that replace a target or fail without touching it,
 * bounded and start-checked reads that take only regular files, and FileSet, which writes several
 * files under no name until Commit puts them all in place or leaves every target as it was. Each
 * test works in its own test::TempDir and checks results through the folder's entries, file
 * contents and modes. The Sync values choose how a write waits for the disk, and SyncFileSystemOf
 * waits for a whole folder's file system at once. Path helpers, the private temporary directory
 * and the run directory are checked at the end.
 */
#include "platform/sys/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

// The second write is shorter than the first, so reading back just '2' shows no tail of the old 13
// bytes is kept; one entry afterwards shows nothing but the target is left in the folder.
TEST(Files, WriteReplacesWholeFileAndLeavesNoTemporary) {
  test::TempDir dir;
  const std::string path = dir.file("a.bin");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("first version")));
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("2")));
  EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{'2'}));
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, FailedWriteLeavesTargetAndReportsFalse) {
  // A process with effective uid 0 ignores the folder's permission bits, so the read-only folder
  // could not make the write fail.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempDir dir;
  const std::string path = dir.file("keep.txt");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("old")));
  // 0500 takes write permission off the folder itself, so no entry can be made or renamed in it,
  // while the file keeps its own write permission.
  ASSERT_EQ(chmod(dir.str().c_str(), 0500), 0);
  EXPECT_FALSE(WriteFileBytes(path, std::string_view("new")));
  chmod(dir.str().c_str(), 0700);
  EXPECT_EQ(*TryReadFileText(path), "old");
}

TEST(Files, TargetThatIsAFolderIsAFailedWrite) {
  // Works as root too: rename cannot put a file over a folder.
  test::TempDir dir;
  // The folder at the target gets a child so it is not empty; the count of one entry afterwards
  // shows the failed write left no file beside it.
  ASSERT_TRUE(MakeDirectory(dir.file("target/inside")));
  EXPECT_FALSE(WriteFileBytes(dir.file("target"), std::string_view("x")));
  EXPECT_TRUE(DirectoryExists(dir.file("target/inside")));
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, ABackslashIsPartOfAFileName) {
  // A backslash is an ordinary character of a Linux file name, not a folder.
  test::TempDir dir;
  // The name also mixes non-ASCII UTF-8 with the backslash; a single entry shows no folder named
  // by the part before the backslash was made.
  const std::string path = dir.file("名单\\2024.xls");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("sheet")));
  EXPECT_EQ(*TryReadFileText(path), "sheet");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, MissingFolderIsAFailedWrite) {
  test::TempDir dir;
  // Neither "no" nor "no/such" exists, and the write does not create them.
  EXPECT_FALSE(WriteFileBytes(dir.file("no/such/x.txt"), std::string_view("x")));
}

TEST(Files, OnlyRegularFilesAreRead) {
  test::TempDir dir;
  // A folder, a missing name and an empty file are told apart: the first two give no value, the
  // empty file a value with no bytes.
  EXPECT_FALSE(TryReadFileBytes(dir.str()).has_value());
  EXPECT_FALSE(TryReadFileBytes(dir.file("missing")).has_value());
  EXPECT_FALSE(FileExists(dir.str()));
  EXPECT_TRUE(DirectoryExists(dir.str()));
  ASSERT_TRUE(WriteFileBytes(dir.file("empty"), std::string_view("")));
  ASSERT_TRUE(TryReadFileBytes(dir.file("empty")).has_value());
  EXPECT_TRUE(TryReadFileBytes(dir.file("empty"))->empty());
}

TEST(Files, AFifoIsRefusedWithoutWaitingForAWriter) {
  test::TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a fifo for reading with no writer would block; a refusal here shows the open does not
  // wait, and FileExists is false for anything but a regular file.
  EXPECT_FALSE(TryReadFileBytes(fifo).has_value());
  // ReadFileBytes gives an empty vector where TryReadFileBytes gives no value.
  EXPECT_TRUE(ReadFileBytes(fifo).empty());
  EXPECT_FALSE(FileExists(fifo));
}

// Gets the head that ReadFileWithin read first, here 2 bytes; a shorter head, as from the 1-byte
// or empty file, fails the size test.
bool StartsWithAb(std::span<const uint8_t> head) {
  return head.size() == 2 && head[0] == 'a' && head[1] == 'b';
}

TEST(Files, ABoundedReadChecksTheFirstBytesThenReadsToTheBound) {
  test::TempDir dir;
  // 1 << 20 is 1048576 bytes: "at-bound" has exactly that size, "past-bound" one byte more, and
  // "huge-wrong-start" 8 << 30 bytes, far past it.
  constexpr uint64_t kBound = 1 << 20;
  test::WriteSparse(dir.file("at-bound"), "ab", kBound);
  test::WriteSparse(dir.file("past-bound"), "ab", kBound + 1);
  test::WriteSparse(dir.file("huge-wrong-start"), "xy", uint64_t{8} << 30);
  test::WriteSparse(dir.file("short"), "a", 1);
  test::WriteSparse(dir.file("empty"), "", 0);
  std::filesystem::create_symlink("/proc/self/pagemap", dir.file("endless"));
  // /dev/zero is a character device, not a regular file, so its read is refused outright.
  std::filesystem::create_symlink("/dev/zero", dir.file("zeros"));
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  struct Case {
    const char* file;
    bool checked;  // with StartsWithAb
    FileRead status;
    // Expected size of the returned bytes; 0 wherever nothing is kept.
    size_t bytes;
  };
  // For example "huge-wrong-start" checked reads its head "xy", fails StartsWithAb and keeps those
  // 2 bytes as kWrongStart; unchecked, its size alone is over the bound, giving kTooLarge with no
  // bytes.
  const Case cases[] = {
      {"at-bound", true, FileRead::kRead, kBound},
      {"at-bound", false, FileRead::kRead, kBound},
      {"past-bound", true, FileRead::kTooLarge, 0},
      {"past-bound", false, FileRead::kTooLarge, 0},
      // Refused from its first bytes; the rest is never read.
      {"huge-wrong-start", true, FileRead::kWrongStart, 2},
      {"huge-wrong-start", false, FileRead::kTooLarge, 0},
      {"short", true, FileRead::kWrongStart, 1},
      {"empty", true, FileRead::kWrongStart, 0},
      {"empty", false, FileRead::kRead, 0},
      // Its size is 0 by stat and it never ends: read to the bound, not kept.
      {"endless", false, FileRead::kTooLarge, 0},
      {"/proc/self/pagemap", false, FileRead::kTooLarge, 0},
      {"endless", true, FileRead::kWrongStart, 2},
      // No file: refused without reading or waiting for a writer.
      {"zeros", false, FileRead::kCannotRead, 0},
      {"pipe", false, FileRead::kCannotRead, 0},
      {"pipe", true, FileRead::kCannotRead, 0},
      {"missing", false, FileRead::kCannotRead, 0},
      {"", false, FileRead::kCannotRead, 0},
  };
  for (const Case& c : cases) {
    // Names starting with '/' are used as given; every other name, the empty one too, is placed in
    // the test folder.
    const std::string path = c.file[0] == '/' ? c.file : dir.file(c.file);
    const FileReadResult read =
        c.checked ? ReadFileWithin(path, kBound, 2, StartsWithAb) : ReadFileWithin(path, kBound);
    EXPECT_EQ(read.status, c.status) << c.file << (c.checked ? " checked" : "");
    EXPECT_EQ(read.bytes.size(), c.bytes) << c.file << (c.checked ? " checked" : "");
  }
  // A file that passes the check keeps its head as the start of the bytes, so byte 1 is 'b'.
  EXPECT_EQ(ReadFileWithin(dir.file("at-bound"), kBound, 2, StartsWithAb).bytes[1], 'b');
  // A refused head is still returned, so the caller can see which bytes failed.
  EXPECT_EQ(ReadFileWithin(dir.file("huge-wrong-start"), kBound, 2, StartsWithAb).bytes[0], 'x');

  bool tooLarge = false;
  // The out flag tells too large apart from unreadable, since both give no value.
  EXPECT_FALSE(TryReadFileBytesUpTo(dir.file("past-bound"), kBound, &tooLarge));
  EXPECT_TRUE(tooLarge);
  // A successful read sets the flag back to false after the earlier true.
  EXPECT_EQ(TryReadFileBytesUpTo(dir.file("at-bound"), kBound, &tooLarge)->size(), kBound);
  EXPECT_FALSE(tooLarge);
  // The bound is given in MB, so 1 << 20 bytes reads as 1 MB.
  EXPECT_EQ(FileTooLargeText(kBound), "超过 1 MB，太大");
}

TEST(Files, RenameOnlyWritesTheSameBytes) {
  test::TempDir dir;
  const std::string path = dir.file("out.jpg");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("old"), Sync::kRenameOnly));
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("new bytes"), Sync::kRenameOnly));
  EXPECT_EQ(*TryReadFileText(path), "new bytes");
}

// A new file and a replaced one get the mode the umask leaves of 0666, for
// each way of waiting for the disk.
TEST(Files, WrittenFilesTakeTheUmask) {
  test::TempDir dir;
  // The umask is process-wide, so each value is restored after its round; for example 027 leaves
  // 0666 & ~027 = 0640, and 0 leaves 0666.
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{0}}) {
    const mode_t old = umask(mask);
    for (const Sync sync : {Sync::kToDisk, Sync::kRenameOnly, Sync::kStartOnly}) {
      // One name per mask and sync value, so the first write of each pair makes a new file and the
      // second replaces it.
      const std::string path = dir.file("m" + std::to_string(mask) + "-" + std::to_string(int(sync)));
      for (const char* bytes : {"new", "replaced"}) {
        ASSERT_TRUE(WriteFileBytes(path, std::string_view(bytes), sync));
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << path << " " << bytes;
        EXPECT_EQ(*TryReadFileText(path), bytes);
      }
    }
    umask(old);
  }
}

// Many threads writing into one folder at once, new files and replaced ones:
// each file whole, no temporary left behind.
TEST(Files, ManyThreadsWriteIntoOneFolderAtOnce) {
  test::TempDir dir;
  // Thread t writes the files i with i % 8 == t, so each of the 200 names has one writer and no
  // two threads race on a file.
  constexpr int kThreads = 8, kFiles = 200;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = t; i < kFiles; i += kThreads) {
          // The length depends on i and on the round, so round 1 replaces every file with longer
          // bytes that cannot be mistaken for round 0's.
          const std::string text(static_cast<size_t>(100 + i + round * 1000), static_cast<char>('a' + i % 26));
          if (!WriteFileBytes(dir.file("图" + std::to_string(i) + ".png"), text, Sync::kStartOnly)) ++failures;
        }
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    // The writes only start their way to disk with kStartOnly; this waits for the whole folder's
    // file system at once.
    EXPECT_TRUE(SyncFileSystemOf(dir.str()));
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // Exactly 200 entries shows no temporary outlived a write on any thread.
    EXPECT_EQ(entries, kFiles);
    for (int i = 0; i < kFiles; ++i) {
      EXPECT_EQ(*TryReadFileText(dir.file("图" + std::to_string(i) + ".png")),
                std::string(static_cast<size_t>(100 + i + round * 1000), static_cast<char>('a' + i % 26)));
    }
  }
}

// A link standing at the target is replaced, not written through.
TEST(Files, ALinkAtTheTargetIsReplacedAndItsFileKept) {
  test::TempDir dir;
  const std::string kept = dir.file("kept.txt");
  ASSERT_TRUE(WriteFileBytes(kept, std::string_view("kept")));
  ASSERT_EQ(symlink(kept.c_str(), dir.file("link.txt").c_str()), 0);
  // The symlink at link.txt points at kept.txt; the write replaces the link itself, so the linked
  // file keeps "kept".
  ASSERT_TRUE(WriteFileBytes(dir.file("link.txt"), std::string_view("new"), Sync::kStartOnly));
  EXPECT_EQ(*TryReadFileText(kept), "kept");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("link.txt")));
  EXPECT_EQ(*TryReadFileText(dir.file("link.txt")), "new");
}

TEST(Files, FilesWrittenOnlyRenamedAreWaitedForAtOnce) {
  test::TempDir dir;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "图" + std::to_string(i) + ".png";
    ASSERT_TRUE(WriteFileBytes(dir.file(name), std::string_view("abc"), Sync::kRenameOnly));
  }
  EXPECT_TRUE(SyncFileSystemOf(dir.str()));
  // SyncFileSystemOf is false for a missing path and for a regular file.
  EXPECT_FALSE(SyncFileSystemOf(dir.file("没有这个文件夹")));
  EXPECT_FALSE(SyncFileSystemOf(dir.file("图0.png")));  // a file is no folder
}

// ---- Files written as one set -------------------------------------------------------------

std::vector<std::string> Names(const test::TempDir& dir) {
  std::vector<std::string> names;
  // Sorted so comparisons with fixed lists do not depend on the order the directory lists its
  // entries.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  // A view over the string's own bytes, not a copy; the string must outlive the span.
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(FileSet, NoFileStandsBeforeTheCommitThenAllDo) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.file("a.xls"), std::string_view("old sheet")));
  ASSERT_TRUE(WriteFileBytes(dir.file("a.vqd"), std::string_view("old package")));
  FileSet files;
  ASSERT_TRUE(files.Add(dir.file("a效果图.bmp"), AsBytes("new preview")));
  ASSERT_TRUE(files.Add(dir.file("a.xls"), AsBytes("new sheet")));
  // Empty content is accepted and, once committed, replaces "old package" with an empty file.
  ASSERT_TRUE(files.Add(dir.file("a.vqd"), AsBytes("")));
  // Written, but under no name: the folder is as it was.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.vqd", "a.xls"}));
  EXPECT_EQ(*TryReadFileText(dir.file("a.xls")), "old sheet");
  ASSERT_TRUE(files.Commit());
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.vqd", "a.xls", "a效果图.bmp"}));
  EXPECT_EQ(*TryReadFileText(dir.file("a效果图.bmp")), "new preview");
  EXPECT_EQ(*TryReadFileText(dir.file("a.xls")), "new sheet");
  EXPECT_EQ(*TryReadFileText(dir.file("a.vqd")), "");
  struct stat st;
  ASSERT_EQ(stat(dir.file("a效果图.bmp").c_str(), &st), 0);
  // umask has no read-only form, so it is set to 0 to learn the current mask and at once set back.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(FileSet, ASetNotCommittedChangesNothingAndLeavesNothing) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.file("a.xls"), std::string_view("old")));
  {
    FileSet files;
    ASSERT_TRUE(files.Add(dir.file("a.xls"), AsBytes("new")));
    ASSERT_TRUE(files.Add(dir.file("b.xls"), AsBytes("new")));
  }
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.xls"});
  EXPECT_EQ(*TryReadFileText(dir.file("a.xls")), "old");
}

// Every way a set fails: no target changes, no file of the set is left, and
// the failure names the file.
TEST(FileSet, ASetThatFailsAnywhereReplacesNothing) {
  enum class Fault {
    kDiskFull,
    kSameNameTwice,
    kFolderAtTarget,
    kFolderAppears,
    kMissingFolder,
    kCannotReplace
  };
  const struct {
    const char* what;
    Fault fault;
    const char* reason;
  } cases[] = {
      {"the disk fills while the third file is written", Fault::kDiskFull, "磁盘空间不足"},
      {"one name twice", Fault::kSameNameTwice, ""},
      {"a folder stands at the third name", Fault::kFolderAtTarget, "同名的文件夹已存在"},
      {"a folder comes to stand there before the commit", Fault::kFolderAppears, "同名的文件夹已存在"},
      {"the third name's folder is missing", Fault::kMissingFolder, "文件夹不存在"},
      // The first two are put in place, then the third cannot be: both go back.
      {"the third file cannot be replaced", Fault::kCannotReplace, "没有写入权限"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.file("a"), std::string_view("old a")));
    ASSERT_TRUE(WriteFileBytes(dir.file("c"), std::string_view("old c")));
    // The third file is "c" by default, an existing file the set must replace; "kSameNameTwice"
    // reuses "a", which gives an empty reason.
    std::string third = dir.file("c");
    if (c.fault == Fault::kSameNameTwice) third = dir.file("a");
    if (c.fault == Fault::kFolderAtTarget) {
      third = dir.file("d");
      ASSERT_TRUE(MakeDirectory(third));
    }
    if (c.fault == Fault::kMissingFolder) third = dir.file("没有/c");
    // Only the kCannotReplace case calls Set, making "c" unreplaceable after "a" and "b" are in
    // place.
    test::ImmutableFile locked(dir.file("c"));
    if (c.fault == Fault::kCannotReplace && !locked.Set()) {
      GTEST_SKIP() << "this file system cannot keep a file from being replaced";
    }
    const std::vector<std::string> before = Names(dir);

    FileSet files;
    ASSERT_TRUE(files.Add(dir.file("a"), AsBytes("new a")));
    ASSERT_TRUE(files.Add(dir.file("b"), AsBytes("new b")));
    bool added = false;
    {
      std::optional<test::FileSizeLimit> full;
      // The limit of 3 bytes is below the 5 bytes of "new c", and the inner block keeps it to the
      // third Add alone.
      if (c.fault == Fault::kDiskFull) full.emplace(3);
      added = files.Add(third, AsBytes("new c"));
    }
    // Only these two faults pass Add and show up at Commit; the others fail in Add itself.
    const bool toCommit = c.fault == Fault::kFolderAppears || c.fault == Fault::kCannotReplace;
    EXPECT_EQ(added, toCommit);
    if (c.fault == Fault::kFolderAppears) {
      // The already written "c" is swapped for a folder after Add, so its old content is gone and
      // is not checked below.
      ASSERT_TRUE(RemoveFile(third));
      ASSERT_TRUE(MakeDirectory(third));
    }
    EXPECT_FALSE(files.Commit());
    // A set that has failed refuses any further Add.
    EXPECT_FALSE(files.Add(dir.file("e"), AsBytes("x")));  // a failed set takes nothing more
    EXPECT_EQ(files.Failed(), third);
    EXPECT_EQ(files.FailureReason(), c.reason);
    // Partial is false because no target was left changed, even in kCannotReplace where two were
    // put in place and then put back.
    EXPECT_FALSE(files.Partial());
    EXPECT_EQ(Names(dir), before);
    EXPECT_EQ(*TryReadFileText(dir.file("a")), "old a");
    EXPECT_FALSE(FileExists(dir.file("b")));
    if (c.fault != Fault::kFolderAppears) {
      EXPECT_EQ(*TryReadFileText(dir.file("c")), "old c");
    }
  }
}

TEST(Files, PathPieces) {
  // Here a backslash separates components as well as a slash, while dots inside the name are kept.
  EXPECT_EQ(LastPathComponent("C:\\图片\\a.b.jpg"), "a.b.jpg");
  EXPECT_EQ(LastPathComponent("/x/y/z.png"), "z.png");
  EXPECT_EQ(LastPathComponent("plain"), "plain");
  EXPECT_EQ(ParentDirectory("/x/y/z.png"), "/x/y");
  EXPECT_EQ(ParentDirectory("/z.png"), "/");
  // A bare name has no parent and gives an empty string, while a file in the root gives "/".
  EXPECT_EQ(ParentDirectory("z.png"), "");
  // The slash at the join is kept once, whether it ends the first part, starts the second, or
  // neither.
  EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

TEST(Files, TempDirectoryIsPrivateAndEndsInSlash) {
  const std::string t = GetTempDirectory();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back(), '/');
  // Two calls give the same directory; the mode check shows no access bits for group or others.
  EXPECT_EQ(t, GetTempDirectory());
  struct stat st;
  ASSERT_EQ(stat(t.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(Files, TemporaryFoldersAreNewPrivateAndInsideTheTemporaryDirectory) {
  const std::string a = MakeTemporaryFolder("batch-template-");
  const std::string b = MakeTemporaryFolder("batch-template-");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  // rfind with position 0 is a prefix test: the folder lies in the temporary directory, whose
  // trailing '/' joins it to the prefix.
  EXPECT_EQ(a.rfind(GetTempDirectory() + "batch-template-", 0), 0u);
  struct stat st;
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(Files, RunDirectoryCanBePointedElsewhere) {
  test::TempDir dir;
  SetRunDirectory(dir.str() + "/");
  // The trailing slash given to SetRunDirectory is not part of what GetRunDirectory returns.
  EXPECT_EQ(GetRunDirectory(), dir.str());
  // The run directory is shared state, so it is set back to empty for any test that runs later.
  SetRunDirectory("");
}

}  // namespace
}  // namespace tuvexa
