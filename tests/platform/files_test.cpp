#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sys/files.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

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
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempDir dir;
  const std::string path = dir.file("keep.txt");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("old")));
  ASSERT_EQ(chmod(dir.str().c_str(), 0500), 0);
  EXPECT_FALSE(WriteFileBytes(path, std::string_view("new")));
  chmod(dir.str().c_str(), 0700);
  EXPECT_EQ(*TryReadFileText(path), "old");
}

TEST(Files, TargetThatIsAFolderIsAFailedWrite) {
  // Works as root too: rename cannot put a file over a folder.
  test::TempDir dir;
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
  const std::string path = dir.file("名单\\2024.xls");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("sheet")));
  EXPECT_EQ(*TryReadFileText(path), "sheet");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, MissingFolderIsAFailedWrite) {
  test::TempDir dir;
  EXPECT_FALSE(WriteFileBytes(dir.file("no/such/x.txt"), std::string_view("x")));
}

TEST(Files, OnlyRegularFilesAreRead) {
  test::TempDir dir;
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
  EXPECT_FALSE(TryReadFileBytes(fifo).has_value());
  EXPECT_TRUE(ReadFileBytes(fifo).empty());
  EXPECT_FALSE(FileExists(fifo));
}

TEST(Files, RenameOnlyWritesTheSameBytes) {
  test::TempDir dir;
  const std::string path = dir.file("out.jpg");
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("old"), Sync::kRenameOnly));
  ASSERT_TRUE(WriteFileBytes(path, std::string_view("new bytes"), Sync::kRenameOnly));
  EXPECT_EQ(*TryReadFileText(path), "new bytes");
}

TEST(Files, FilesWrittenOnlyRenamedAreWaitedForAtOnce) {
  test::TempDir dir;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "图" + std::to_string(i) + ".png";
    ASSERT_TRUE(WriteFileBytes(dir.file(name), std::string_view("abc"), Sync::kRenameOnly));
  }
  EXPECT_TRUE(SyncFileSystemOf(dir.str()));
  EXPECT_FALSE(SyncFileSystemOf(dir.file("没有这个文件夹")));
  EXPECT_FALSE(SyncFileSystemOf(dir.file("图0.png")));  // a file is no folder
}

TEST(Files, PathPieces) {
  EXPECT_EQ(LastPathComponent("C:\\图片\\a.b.jpg"), "a.b.jpg");
  EXPECT_EQ(LastPathComponent("/x/y/z.png"), "z.png");
  EXPECT_EQ(LastPathComponent("plain"), "plain");
  EXPECT_EQ(ParentDirectory("/x/y/z.png"), "/x/y");
  EXPECT_EQ(ParentDirectory("/z.png"), "/");
  EXPECT_EQ(ParentDirectory("z.png"), "");
  EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

TEST(Files, TempDirectoryIsPrivateAndEndsInSlash) {
  const std::string t = GetTempDirectory();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back(), '/');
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
  EXPECT_EQ(a.rfind(GetTempDirectory() + "batch-template-", 0), 0u);
  struct stat st;
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(Files, RunDirectoryCanBePointedElsewhere) {
  test::TempDir dir;
  SetRunDirectory(dir.str() + "/");
  EXPECT_EQ(GetRunDirectory(), dir.str());
  SetRunDirectory("");
}

}  // namespace
}  // namespace tuvexa
