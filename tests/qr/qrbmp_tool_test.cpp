// tools/qrbmp, the developer tool that writes what 创建二维码 makes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "qr/qr_picture.h"
#include "tests/support/qr_decode.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// Outcome of one tool run: the exit code (-1 unless the tool exited normally) and what it wrote to
// stdout and stderr.
struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the tool in a child process with stdout and stderr redirected to files in dir. It waits for
// the child and reads both files back.
ToolRun RunQrBmp(const test::TempDir& dir, std::vector<std::string> args) {
  const std::string tool = std::string(TUVEXA_TOOLS_DIR) + "/qrbmp";
  args.insert(args.begin(), tool);
  std::vector<char*> argv;
  // execv takes a null-terminated array of char*, pointing into args, which is left unchanged from
  // here on.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outPath = dir.file("stdout"), errPath = dir.file("stderr");
  const pid_t pid = fork();
  // In the child, fds 1 and 2 are pointed at the files before the tool replaces the process.
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    execv(tool.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the parent's stdio buffers and atexit handlers
    // alone.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ToolRun run;
  // A child killed by a signal counts as -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> out = test::ReadAll(outPath), err = test::ReadAll(errPath);
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

TEST(QrBmpTool, WritesWhatTheEntryMakesAndTellsVersionAndMask) {
  test::TempDir dir;
  const std::string content = "https://example.com/二维码";
  // The arguments are content, level, picture size and output path, with an optional mask after
  // them. The level is given in lower case here.
  const ToolRun run = RunQrBmp(dir, {content, "h", "180", dir.file("a.bmp")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto symbol = EncodeQrSymbol(content, "H");
  ASSERT_TRUE(symbol.ok());
  // The tool reports the version and mask that the library chooses for the same content and level.
  EXPECT_EQ(run.out, "version " + std::to_string(symbol.value().GetQrVersion()) + " mask " +
                         std::to_string(symbol.value().GetMaskPattern()) + "\n");
  // The file must be byte for byte what 创建二维码 returns for these arguments.
  EXPECT_EQ(test::ReadAll(dir.file("a.bmp")), 创建二维码(content, "H", 180, 180, 0xFFFFFF, 0).value());
}

TEST(QrBmpTool, ChineseScansAsItself) {
  test::TempDir dir;
  for (const std::string content : {"李四", "https://example.org/cert?n=徐杰"}) {
    const ToolRun run = RunQrBmp(dir, {content, "H", "200", dir.file("c.bmp")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Decoding the written picture must give back exactly the content.
    EXPECT_EQ(test::DecodeQrTexts(LoadPicture(test::ReadAll(dir.file("c.bmp")))),
              std::vector<std::string>{content});
  }
}

TEST(QrBmpTool, ForcesAMask) {
  test::TempDir dir;
  const ToolRun run = RunQrBmp(dir, {"01234567", "M", "100", dir.file("m.bmp"), "6"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "version 1 mask 6\n");
  EXPECT_EQ(test::ReadAll(dir.file("m.bmp")).size(), 30054u);
}

TEST(QrBmpTool, FailuresPrintTheirTextsAndExitNonZero) {
  test::TempDir dir;
  const ToolRun blank = RunQrBmp(dir, {"  ", "H", "100", dir.file("b.bmp")});
  EXPECT_NE(blank.exitCode, 0);
  // Each of the three error texts is on its own line with its label.
  EXPECT_EQ(blank.err, "异常来源：[二维码模块]\r\n方法名称：编码()\r\n异常信息：没有编码内容\n");
  const ToolRun level = RunQrBmp(dir, {"abc", "HL", "100", dir.file("b.bmp")});
  EXPECT_NE(level.exitCode, 0);
  EXPECT_NE(level.err.find("容错等级必须为L、M、Q、H四个之一。"), std::string::npos);
  // A failed run leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.bmp")));
  // Mask 8 is outside the eight masks.
  EXPECT_NE(RunQrBmp(dir, {"abc", "H", "100", dir.file("b.bmp"), "8"}).exitCode, 0);
}

}  // namespace
}  // namespace tuvexa
