// Advisory file locks, the program's temporary folders and their clean-up,
// and the signals that ask the program to end.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "platform/sys/end_signals.h"
#include "platform/sys/files.h"
#include "platform/sys/locks.h"
#include "platform/sys/temp_folders.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

namespace fs = std::filesystem;

// A child process that takes the lock of `path` (with nothing but system
// calls: the test program has threads) and holds it until told to end, or
// until it is killed.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(done[1]);
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
      const char answer = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
      (void)!::write(ready[1], &answer, 1);
      char byte;
      (void)!::read(done[0], &byte, 1);  // returns when the parent closes its end
      ::_exit(0);                        // the lock is never released by hand
    }
    ::close(ready[1]);
    ::close(done[0]);
    done_ = done[1];
    char answer = 'n';
    (void)!::read(ready[0], &answer, 1);
    ::close(ready[0]);
    holds_ = answer == 'y';
  }
  ~LockHolder() { End(); }
  bool Holds() const { return holds_; }
  // Ends the child as a kill would and waits for it.
  void End() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::close(done_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int done_ = -1;
  bool holds_ = false;
};

TEST(FileLock, ASecondLockOnOnePathIsRefusedUntilTheFirstIsReleased) {
  test::TempDir dir;
  const std::string path = dir.file(".design.lock");
  std::optional<FileLock> first = FileLock::TryTake(path);
  ASSERT_TRUE(first && first->Held());
  bool refused = false;
  EXPECT_FALSE(FileLock::TryTake(path, &refused));
  EXPECT_TRUE(refused);
  // Moved, it is still the one lock.
  FileLock moved = std::move(*first);
  EXPECT_FALSE(first->Held());
  EXPECT_FALSE(FileLock::TryTake(path));
  moved.Release();
  std::optional<FileLock> second = FileLock::TryTake(path, &refused);
  EXPECT_TRUE(second && second->Held());
  EXPECT_FALSE(refused);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileLock, ALockOfAnotherProcessHoldsUntilThatProcessDies) {
  test::TempDir dir;
  const std::string path = dir.file(".design.lock");
  LockHolder holder(path);
  ASSERT_TRUE(holder.Holds());
  bool refused = false;
  EXPECT_FALSE(FileLock::TryTake(path, &refused));
  EXPECT_TRUE(refused);
  holder.End();  // killed: the kernel drops its lock
  EXPECT_TRUE(FileLock::TryTake(path));
  // The other way round: this process's lock refuses the child's.
  std::optional<FileLock> mine = FileLock::TryTake(path);
  ASSERT_TRUE(mine);
  EXPECT_FALSE(LockHolder(path).Holds());
}

TEST(FileLock, ALinkAtThePathIsNotFollowed) {
  test::TempDir dir;
  const std::string target = dir.file("elsewhere");
  ASSERT_EQ(::symlink(target.c_str(), dir.file("link.lock").c_str()), 0);
  bool refused = true;
  EXPECT_FALSE(FileLock::TryTake(dir.file("link.lock"), &refused));
  EXPECT_FALSE(refused);  // not held by another: it cannot be opened
  EXPECT_FALSE(fs::exists(target));
}

// ---- Temporary folders ----------------------------------------------------------

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TemporaryFolders, AFolderIsMadeForItsUserAloneWithItsOwnerLockHeld) {
  test::TempDir base;
  FileLock lock;
  const std::string folder = MakeOwnedTemporaryFolder(base.str(), &lock);
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(lock.Held());
  const std::string name = fs::path(folder).filename().string();
  EXPECT_EQ(name.rfind(kTemporaryFolderPrefix, 0), 0u);
  EXPECT_EQ(name.size(), std::string(kTemporaryFolderPrefix).size() + 6);
  EXPECT_EQ(NamesIn(base.str()), std::vector<std::string>{name});  // no half-made folder left beside it
  struct stat st;
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{kTemporaryOwnerLock});
  EXPECT_FALSE(FileLock::TryTake(folder + "/" + kTemporaryOwnerLock));
}

// Makes a program's temporary folder with a few files, as one that has ended
// without removing it leaves it: its owner lock free.
std::string DeadProgramFolder(const std::string& base) {
  FileLock lock;
  const std::string folder = MakeOwnedTemporaryFolder(base, &lock);
  fs::create_directories(folder + "/template/pictures");
  test::WriteAll(folder + "/template/config.ini", std::string("[配置]\r\n"));
  test::WriteAll(folder + "/template/pictures/front.bmp", std::string(1000, 'x'));
  fs::create_directories(folder + "/locked");
  test::WriteAll(folder + "/locked/a", std::string("a"));
  ::chmod((folder + "/locked").c_str(), 0500);
  return folder;  // the lock is released here
}

TEST(TemporaryFolders, OnlyTheFoldersOfEndedProgramsAreRemoved) {
  test::TempDir base, outside;
  // What links inside a dead program's folder name must survive its removal.
  test::WriteAll(outside.file("keep.txt"), std::string("keep"));
  const std::string dead = DeadProgramFolder(base.str());
  ASSERT_EQ(::symlink(outside.str().c_str(), (dead + "/to-folder").c_str()), 0);
  ASSERT_EQ(::symlink(outside.file("keep.txt").c_str(), (dead + "/template/to-file").c_str()), 0);
  const std::string dead2 = DeadProgramFolder(base.str());

  // A running program of this process, and one of another process.
  FileLock livingLock;
  const std::string living = MakeOwnedTemporaryFolder(base.str(), &livingLock);
  const std::string other = DeadProgramFolder(base.str());
  LockHolder otherProgram(other + "/" + kTemporaryOwnerLock);
  ASSERT_TRUE(otherProgram.Holds());

  // Folders the clean-up cannot judge or that are not the program's: a
  // folder without an owner lock, a link by the program's name to an ended
  // program's folder, other names with a free owner lock.
  fs::create_directories(base.file("tuvexa-nolock"));
  const std::string linkTarget = DeadProgramFolder(outside.str());
  ASSERT_EQ(::symlink(linkTarget.c_str(), base.file("tuvexa-linked").c_str()), 0);
  for (const char* name : {"tuvexa-test-abcdef", "tuvexa-abcde", "other-abcdef", "tuvexa-ab-def"}) {
    fs::create_directories(base.file(name));
    ASSERT_TRUE(FileLock::TryTake(base.file(name) + "/" + kTemporaryOwnerLock));
  }
  test::WriteAll(base.file("tuvexa-file00"), std::string("a file"));

  EXPECT_EQ(RemoveStaleTemporaryFolders(base.str()), 2);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dead)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dead2)));
  EXPECT_EQ(test::ReadAll(outside.file("keep.txt")).size(), 4u);
  EXPECT_TRUE(fs::exists(linkTarget + "/template/config.ini"));
  const std::vector<std::string> left = NamesIn(base.str());
  for (const std::string& kept : {living, other}) {
    EXPECT_TRUE(fs::exists(kept + "/" + kTemporaryOwnerLock)) << kept;
  }
  EXPECT_EQ(left.size(), 9u);

  // Once the other program has died, its folder goes at the next start.
  otherProgram.End();
  EXPECT_EQ(RemoveStaleTemporaryFolders(base.str()), 1);
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(fs::exists(living));
  livingLock.Release();
  EXPECT_EQ(RemoveStaleTemporaryFolders(base.str()), 1);
  EXPECT_FALSE(fs::exists(living));
}

TEST(TemporaryFolders, RemovingAFolderNeverFollowsALink) {
  test::TempDir base, outside;
  test::WriteAll(outside.file("keep.txt"), std::string("keep"));
  const std::string folder = DeadProgramFolder(base.str());
  ASSERT_EQ(::symlink(outside.str().c_str(), (folder + "/to-folder").c_str()), 0);
  EXPECT_TRUE(RemoveFolderTree(folder));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
  EXPECT_TRUE(fs::exists(outside.file("keep.txt")));
  // A link given as the folder is not followed either.
  ASSERT_EQ(::symlink(outside.str().c_str(), base.file("link").c_str()), 0);
  EXPECT_FALSE(RemoveFolderTree(base.file("link")));
  EXPECT_TRUE(fs::exists(outside.file("keep.txt")));
}

// ---- End signals --------------------------------------------------------------------

TEST(EndSignals, EachEndSignalCallsTheProgramBackOnAThreadOfItsOwn) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    std::promise<std::thread::id> called;
    auto answer = called.get_future();
    CatchEndSignals([&called] { called.set_value(std::this_thread::get_id()); });
    ASSERT_EQ(::raise(signal), 0);  // the process goes on
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready) << signal;
    EXPECT_NE(answer.get(), std::this_thread::get_id());
    StopCatchingEndSignals();
    struct sigaction now = {};
    ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
  }
}

}  // namespace
}  // namespace tuvexa
