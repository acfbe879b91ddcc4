// Packages and tables a user picks that are no such file, or far too large,
// or never end: a 2 GiB sparse file of zeros, the right first bytes followed
// by a sparse run past the bound, a link to /proc/self/pagemap (its size is
// 0 by stat and it reads on without end), a link to /dev/zero, a FIFO and an
// empty file. Each is taken as a user hands it over ("打开模板" in the
// designer, "导入表格" in the batch window) and through the reader APIs, in
// a child process: the child gets an "错误" box (or the API's error) naming
// the file, and holds little more memory than the same path takes for a
// small sound file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sheet/compound_file.h"
#include "platform/sheet/xls_reader.h"
#include "platform/sys/files.h"
#include "template/package.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

// A file under /proc that stat calls empty and that reads on without end.
constexpr const char* kEndlessFile = "/proc/self/pagemap";

// The memory a refusal may take above what the same path takes for a small
// sound file: nothing of the file is kept.
constexpr long kAllowedGrowthKiB = 64 * 1024;

enum class Kind {
  kZeros,           // 2 GiB of zeros, sparse
  kRightStartHuge,  // the format's first bytes, then zeros to one byte past the bound, sparse
  kEndlessLink,     // a link to /proc/self/pagemap
  kDevZeroLink,     // a link to /dev/zero
  kFifo,            // a FIFO no one writes
  kEmpty,           // no bytes at all
};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kZeros:
      return "zeros";
    case Kind::kRightStartHuge:
      return "right-start-huge";
    case Kind::kEndlessLink:
      return "endless-link";
    case Kind::kDevZeroLink:
      return "dev-zero-link";
    case Kind::kFifo:
      return "fifo";
    case Kind::kEmpty:
      return "empty";
  }
  return "";
}

// Makes the hostile file of kind at path; head and bound are the format's
// first bytes and the most bytes it may have.
void MakeHostile(Kind kind, const std::string& path, std::string_view head, uint64_t bound) {
  switch (kind) {
    case Kind::kZeros:
      test::WriteSparse(path, "", uint64_t{2} << 30);
      break;
    case Kind::kRightStartHuge:
      test::WriteSparse(path, std::string(head), bound + 1);
      break;
    case Kind::kEndlessLink:
      std::filesystem::create_symlink(kEndlessFile, path);
      break;
    case Kind::kDevZeroLink:
      std::filesystem::create_symlink("/dev/zero", path);
      break;
    case Kind::kFifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::kEmpty:
      test::WriteSparse(path, "", 0);
      break;
  }
}

constexpr std::string_view kOleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// ---- The children -------------------------------------------------------------------------

// unpack PACKAGE FOLDER: the package unpacked as "打开模板" unpacks it.
int UnpackChild(const std::vector<std::string>& args) {
  const auto unpacked = UnpackTemplatePackage(args.at(0), args.at(1));
  std::printf("error %s\n", unpacked ? "none" : unpacked.error().c_str());
  return 0;
}

// xls TABLE: the table opened as the import opens it.
int OpenTableChild(const std::vector<std::string>& args) {
  const XlsOpenResult opened = XlsWorkbook::Open(args.at(0));
  std::printf("error %s\n", opened ? "none" : opened.error.message.c_str());
  return 0;
}

const test::ChildRegistration kUnpackChild("unpack", UnpackChild);
const test::ChildRegistration kTableChild("xls", OpenTableChild);

// Runs a child, first on a sound file (the baseline), then on the hostile
// one: it lived, ended by itself, and held no more than kAllowedGrowthKiB
// above the baseline (not measured under the sanitizer).
std::string RunBounded(const char* child, const std::vector<std::string>& baselineArgs,
                       const std::vector<std::string>& args, const std::string& what) {
  long baselineKiB = 0;
  if (!test::UnderSanitizer()) {
    const test::ChildResult baseline = test::RunChild(child, baselineArgs);
    EXPECT_TRUE(baseline.Lived()) << baseline.Describe();
    baselineKiB = baseline.peakKiB;
  }
  test::ChildLimits limits;
  limits.killAboveKiB = 1L << 20;  // a read of the whole file would pass this
  const test::ChildResult r = test::RunChild(child, args, limits);
  EXPECT_TRUE(r.Lived()) << what << ": " << r.Describe();
  if (baselineKiB > 0) {
    EXPECT_LE(r.peakKiB, baselineKiB + kAllowedGrowthKiB) << what << ": " << r.Describe();
  }
  std::printf("%s %s: %.2f s, %ld KiB at most (a small sound file: %ld KiB)\n", child, what.c_str(),
              r.seconds, r.peakKiB, baselineKiB);
  return r.output;
}

bool Holds(const std::string& output, const std::string& words) {
  return output.find(words) != std::string::npos;
}

// ---- Packages -----------------------------------------------------------------------------

struct PackageCase {
  Kind kind;
  const char* words;       // of the designer's "错误" box and the API's error
  const char* batchWords;  // of the batch window's box
};

void PrintTo(const PackageCase& c, std::ostream* os) { *os << KindName(c.kind); }

class HostilePackage : public ::testing::TestWithParam<PackageCase> {};

TEST_P(HostilePackage, IsRefusedAtOnceWithABoxNamingIt) {
  const PackageCase& c = GetParam();
  test::TempDir work, run, baselineRun;
  const std::string package = work.file("表.vqd");
  MakeHostile(c.kind, package, kPackageSeparator, kMaxPackageFileBytes);
  const std::string sound = test::DataPath("template/golden.vqd");

  // "打开模板" in the designer: the box names the file; nothing is unpacked.
  std::string out =
      RunBounded("designer", {baselineRun.str(), sound}, {run.str(), package}, KindName(c.kind));
  EXPECT_TRUE(Holds(out, "box 错误: ")) << out;
  EXPECT_TRUE(Holds(out, "「" + package + "」")) << out;
  EXPECT_TRUE(Holds(out, c.words)) << out;
  EXPECT_FALSE(FileExists(run.file("config.ini")));

  // The reader API.
  test::TempDir unpacked, baselineUnpacked;
  out = RunBounded("unpack", {sound, baselineUnpacked.str()}, {package, unpacked.str()}, KindName(c.kind));
  EXPECT_TRUE(Holds(out, "error ")) << out;
  EXPECT_FALSE(Holds(out, "error none")) << out;
  EXPECT_TRUE(Holds(out, c.words)) << out;
  EXPECT_TRUE(std::filesystem::is_empty(unpacked.path()));

  // "导入表格" beside a sound table: the template of the same name is refused.
  std::filesystem::copy_file(test::DataPath("batch/basic.xls"), work.file("表.xls"));
  test::TempDir baselineWork, batchRun, baselineBatchRun;
  std::filesystem::copy_file(test::DataPath("batch/basic.xls"), baselineWork.file("表.xls"));
  std::filesystem::copy_file(sound, baselineWork.file("表.vqd"));
  out = RunBounded("batch", {baselineBatchRun.str(), baselineWork.file("表.xls")},
                   {batchRun.str(), work.file("表.xls")}, KindName(c.kind));
  EXPECT_TRUE(Holds(out, "box 错误: ")) << out;
  EXPECT_TRUE(Holds(out, c.batchWords)) << out;
  EXPECT_TRUE(Holds(out, "rows 0\n")) << out;
}

INSTANTIATE_TEST_SUITE_P(
    BoundedReads, HostilePackage,
    ::testing::Values(PackageCase{Kind::kZeros, "文件不是模板。", "文件不是模板。"},
                      PackageCase{Kind::kRightStartHuge, "文件超过 2048 MB，太大", "文件超过 2048 MB，太大"},
                      PackageCase{Kind::kEndlessLink, "文件不是模板。", "文件不是模板。"},
                      // Not a file: the batch finds no template of the table's name.
                      PackageCase{Kind::kDevZeroLink, "无法读取模板", "未找到同名模板"},
                      PackageCase{Kind::kFifo, "无法读取模板", "未找到同名模板"},
                      PackageCase{Kind::kEmpty, "文件是空的，不是模板。", "文件是空的，不是模板。"}),
    [](const ::testing::TestParamInfo<PackageCase>& info) {
      std::string name = KindName(info.param.kind);
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

// ---- Tables -------------------------------------------------------------------------------

struct TableCase {
  Kind kind;
  const char* words;  // of the batch window's box and the reader's error
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << KindName(c.kind); }

class HostileTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(HostileTable, IsRefusedAtOnceWithABoxNamingIt) {
  const TableCase& c = GetParam();
  test::TempDir work, run;
  const std::string table = work.file("表.xls");
  MakeHostile(c.kind, table, kOleSignature, kMaxWorkbookFileBytes);
  const std::string sound = test::DataPath("batch/basic.xls");

  // The reader API.
  std::string out = RunBounded("xls", {sound}, {table}, KindName(c.kind));
  EXPECT_TRUE(Holds(out, std::string("error ") + c.words)) << out;

  // "导入表格" beside a sound template: the box names the table; nothing is imported.
  std::filesystem::copy_file(test::DataPath("template/golden.vqd"), work.file("表.vqd"));
  test::TempDir baselineWork, baselineRun;
  std::filesystem::copy_file(sound, baselineWork.file("表.xls"));
  std::filesystem::copy_file(test::DataPath("template/golden.vqd"), baselineWork.file("表.vqd"));
  out = RunBounded("batch", {baselineRun.str(), baselineWork.file("表.xls")}, {run.str(), table},
                   KindName(c.kind));
  EXPECT_TRUE(Holds(out, "box 错误: 无法读取表格「" + table + "」：" + c.words)) << out;
  EXPECT_TRUE(Holds(out, "rows 0\n")) << out;
}

INSTANTIATE_TEST_SUITE_P(BoundedReads, HostileTable,
                         ::testing::Values(TableCase{Kind::kZeros, "不是 Excel 97-2003 工作簿"},
                                           TableCase{Kind::kRightStartHuge, "文件超过 1024 MB，太大"},
                                           TableCase{Kind::kEndlessLink, "不是 Excel 97-2003 工作簿"},
                                           TableCase{Kind::kDevZeroLink, "无法读取文件"},
                                           TableCase{Kind::kFifo, "无法读取文件"},
                                           TableCase{Kind::kEmpty, "不是 Excel 97-2003 工作簿"}),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           std::string name = KindName(info.param.kind);
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// The first bytes tell the workbooks that are no Excel 97-2003 workbook.
TEST(BoundedReads, TheFirstBytesTellWhatATableIsInstead) {
  test::TempDir dir;
  struct Case {
    std::string_view head;
    const char* words;
  };
  const Case cases[] = {
      {std::string_view("PK\x03\x04\x14\x00\x06\x00", 8), "xlsx"},            // an Excel 2007 workbook
      {std::string_view("\x09\x04\x06\x00\x00\x00\x10\x00", 8), "Excel 95"},  // a bare BIFF4 stream
      {"text, not a workbook", "不是 Excel 97-2003 工作簿"},
  };
  for (const Case& c : cases) {
    // Huge behind the first bytes: nothing past them is read.
    test::WriteSparse(dir.file("t.xls"), std::string(c.head), uint64_t{4} << 30);
    const XlsOpenResult opened = XlsWorkbook::Open(dir.file("t.xls"));
    ASSERT_FALSE(opened);
    EXPECT_TRUE(Holds(opened.error.message, c.words)) << opened.error.message;
  }
}

}  // namespace
}  // namespace tuvexa
