// Damaged and hostile files (tests/data/hostile, and three made here because
// they are too big to keep), each taken the way a user hands it to the
// program: a picture decoded, a template opened in the designer, a template
// loaded and a table imported in the batch window. Each runs in a child
// process, so that a crash, a hang or a runaway allocation fails the test
// instead of ending it. Every file gets an "错误" box or a sound result; the
// child lives, ends in time, and holds memory bounded by a small multiple of
// the file's size above what the same path takes for a small sound file.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/toolkit.h"
#include "template/package.h"
#include "template/template_commands.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- The files too big to keep ---------------------------------------------------------

// An LZW stream of `total` zero pixels at minimum code size 2, packed as
// tightly as the standard GIF compressor packs a run: codes of 3 to 12
// bits, each one pixel longer than the last, a clear code when the table is full.
Bytes LzwZeroRun(uint64_t total) {
  constexpr int kClear = 4, kEnd = 5, kFirstBits = 3;
  Bytes out;
  uint64_t acc = 0;
  int held = 0;
  int bits = kFirstBits, maxCode = (1 << bits) - 1, next = kClear + 2;
  bool clearing = false;
  const auto output = [&](int code) {
    acc |= static_cast<uint64_t>(code) << held;
    held += bits;
    while (held >= 8) {
      out.push_back(static_cast<uint8_t>(acc));
      acc >>= 8;
      held -= 8;
    }
    if (next > maxCode || clearing) {
      if (clearing) {
        bits = kFirstBits;
        maxCode = (1 << bits) - 1;
        clearing = false;
      } else {
        ++bits;
        maxCode = bits == 12 ? 4096 : (1 << bits) - 1;
      }
    }
  };
  output(kClear);
  uint64_t longest = 1, remaining = total;
  while (remaining > 0) {
    const uint64_t run = std::min(longest, remaining);
    remaining -= run;
    output(run == 1 ? 0 : kClear + 2 + static_cast<int>(run - 2));
    if (remaining == 0) break;
    if (next < 4096) {
      ++next;
      if (run == longest) ++longest;
    } else {
      next = kClear + 2;
      clearing = true;
      output(kClear);
      longest = 1;
    }
  }
  output(kEnd);
  if (held > 0) out.push_back(static_cast<uint8_t>(acc));
  return out;
}

void PutLe16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A GIF of a screenWidth x screenHeight screen whose one frame, at 0, 0, is
// frameWidth x frameHeight zero pixels.
Bytes BigGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t frameWidth, uint16_t frameHeight) {
  Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
  PutLe16(g, screenWidth);
  PutLe16(g, screenHeight);
  g.insert(g.end(), {0x81, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0});
  g.insert(g.end(), {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0});
  g.insert(g.end(), {0x2C, 0, 0, 0, 0});
  PutLe16(g, frameWidth);
  PutLe16(g, frameHeight);
  g.insert(g.end(), {0, 2});
  const Bytes data = LzwZeroRun(uint64_t{frameWidth} * frameHeight);
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    g.push_back(static_cast<uint8_t>(n));
    g.insert(g.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
             data.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  g.insert(g.end(), {0, 0x3B});
  return g;
}

Bytes Gbk(const std::string& utf8) {
  const std::string gbk = ToGbk(utf8);
  return Bytes(gbk.begin(), gbk.end());
}

using test::PackageOf;

// Bytes repeated to n bytes in all.
Bytes Repeated(std::string_view pattern, size_t n) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(pattern[i % pattern.size()]);
  return out;
}

// Writes one of the three files too big to keep into folder (as the
// fixtures' make_big.py makes them) and returns its path.
std::string MakeBigFile(const test::TempDir& folder, const std::string& name) {
  const std::string path = folder.file(name);
  const Bytes page = EncodePicture(Picture(7, 5, 0xFF000000u), ImageFileType::kBmp);
  const Bytes sound = Gbk("[配置]\r\n图片路径=a.bmp\r\n");
  if (name == "gif-frame-larger-than-screen-slow.gif") {
    test::WriteAll(path, BigGif(1, 1, 65535, 65535));
  } else if (name == "vqd-config-10m-empty-lines-memory.vqd") {
    Bytes config = sound;
    const Bytes lines = Repeated("\r\n", 10'000'000);
    config.insert(config.end(), lines.begin(), lines.end());
    test::WriteAll(path, PackageOf({config, page, {}}));
  } else if (name == "vqd-10m-empty-parts.vqd") {
    Bytes parts = PackageOf({sound, page, {}});
    const Bytes separators = Repeated(kPackageSeparator, 4 * size_t{10'000'000});
    parts.insert(parts.end(), separators.begin(), separators.end());
    test::WriteAll(path, parts);
  } else {
    return test::DataPath("hostile/" + name);
  }
  return path;
}

// ---- The children -----------------------------------------------------------------------

// picture PATH: the picture decoded, and the size read from its header.
int DecodePictureChild(const std::vector<std::string>& args) {
  const Picture picture = LoadPicture(ReadFileBytes(args.at(0)));
  const PictureSize header = GetImageFileSize(args.at(0));
  std::printf("decoded %dx%d\nheader %dx%d\n", picture.width, picture.height, header.width, header.height);
  return 0;
}

// designer RUN PACKAGE: "打开模板" in the designer, the run directory at RUN.
int OpenInDesignerChild(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), args.at(1));
  OpenTemplateCommand();
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("sections %zu\n", IniDocument::Load(JoinPath(args.at(0), "config.ini")).Sections().size());
  return 0;
}

// batch RUN TABLE: the table imported in the batch window (the template of
// the same name lies beside it), the run directory at RUN.
int ImportInBatchChild(const std::vector<std::string>& args) {
  const Control window = test::OpenBatchWindowInChild(args.at(0), args.at(1));
  InputClick(FindControl(window, "图形按钮3"));
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("status %s\n", Text(FindControl(window, "透明标签6")).c_str());
  std::printf("rows %d\n", ListViewItemCount(FindControl(window, "超级列表框_导入预览")));
  return 0;
}

const test::ChildRegistration kPictureChild("picture", DecodePictureChild);
const test::ChildRegistration kDesignerChild("designer", OpenInDesignerChild);
const test::ChildRegistration kBatchChild("batch", ImportInBatchChild);

// ---- The tests --------------------------------------------------------------------------

bool Has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

// Runs a child on a file and checks that it lived, in time, and held no more
// than the same path takes for a small sound file (the baseline, run first)
// plus a small multiple of the file's size. No figure under the sanitizer.
test::ChildResult RunOn(const char* child, const std::vector<std::string>& args, const std::string& file,
                        const std::vector<std::string>& baselineArgs) {
  long baselineKiB = 0;
  if (!test::UnderSanitizer()) {
    const test::ChildResult baseline = test::RunChild(child, baselineArgs);
    EXPECT_TRUE(baseline.Lived()) << baseline.Describe();
    baselineKiB = baseline.peakKiB;
  }
  const test::ChildResult r = test::RunChild(child, args);
  EXPECT_TRUE(r.Lived()) << file << ": " << r.Describe();
  if (baselineKiB > 0) {
    const long allowedKiB =
        baselineKiB + 16 * static_cast<long>(std::filesystem::file_size(file) / 1024) + 64 * 1024;
    EXPECT_LE(r.peakKiB, allowedKiB) << file << ": " << r.Describe();
  }
  std::printf("%s %s: %.2f s, %ld KiB at most (a small sound file: %ld KiB)\n", child,
              std::filesystem::path(file).filename().c_str(), r.seconds, r.peakKiB, baselineKiB);
  return r;
}

// A run directory and a table beside a package, both named "表", in a
// folder of their own.
struct Place {
  test::TempDir run, work;
  std::string table = work.file("表.xls");

  Place(const std::string& tableFile, const std::string& package) {
    std::filesystem::copy_file(tableFile, table);
    std::filesystem::copy_file(package, work.file("表.vqd"));
  }
};

// "错误" box holding words, or none and the import done.
void ExpectImport(const test::ChildResult& r, const char* refusal) {
  EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
  if (*refusal) {
    EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(refusal), std::string::npos) << r.output;
  } else {
    EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
    EXPECT_TRUE(Has(r.output, "status 数据提取完成")) << r.output;
  }
}

// A test name from a file name.
template <typename Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.rfind('.'));
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

struct PictureCase {
  const char* file;
  const char* decoded;  // "0x0": refused
  const char* header;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class PictureFile : public ::testing::TestWithParam<PictureCase> {};

// Decoded, a picture has the size its header states; refused, it held no
// more than its data filled.
TEST_P(PictureFile, IsRefusedOrDecodesToTheSizeItsHeaderStates) {
  const PictureCase& c = GetParam();
  test::TempDir made;
  const std::string file = MakeBigFile(made, c.file);
  const test::ChildResult r = RunOn("picture", {file}, file, {test::DataPath("images/bmp8.bmp")});
  EXPECT_TRUE(Has(r.output, std::string("decoded ") + c.decoded)) << r.output;
  EXPECT_TRUE(Has(r.output, std::string("header ") + c.header)) << r.output;
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, PictureFile,
                         ::testing::Values(
                             // A 16384 x 16384 screen with a one-pixel frame: the rest is transparent.
                             PictureCase{"gif-49-bytes-1GiB.gif", "16384x16384", "16384x16384"},
                             PictureCase{"gif-version-GIF8zz-size-0x0.gif", "40x30", "40x30"},
                             PictureCase{"gif-frame-larger-than-screen-slow.gif", "1x1", "1x1"},
                             PictureCase{"png-74-bytes-1GiB.png", "0x0", "16384x16384"},
                             PictureCase{"tiff-150-bytes-1GiB.tif", "0x0", "16384x16384"},
                             // The first 3,000 bytes of a photo and an end marker: cut short.
                             PictureCase{"jpeg-cut-short-with-eoi-accepted.jpg", "0x0", "968x688"},
                             PictureCase{"jpeg-extraneous-byte-size-0x0.jpg", "968x688", "968x688"},
                             // Its picture's data end at the next marker at once: cut short as well.
                             PictureCase{"jpeg-size-mismatch-fuzzer-found.jpg", "0x0", "968x553"}),
                         NameOf<PictureCase>);

struct TemplateCase {
  const char* file;
  const char* designer;  // the words of the "错误" box, or "" when the template opens
  const char* batch;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.file; }

class TemplateFile : public ::testing::TestWithParam<TemplateCase> {};

// Opened in the designer and loaded in the batch window (beside a small
// sound table), a template gives an "错误" box or opens.
TEST_P(TemplateFile, IsRefusedWithAMessageOrOpens) {
  const TemplateCase& c = GetParam();
  test::TempDir made;
  const std::string file = MakeBigFile(made, c.file);
  const std::string sound = test::DataPath("template/golden.vqd");
  {
    test::TempDir run, baselineRun;
    const test::ChildResult r = RunOn("designer", {run.str(), file}, file, {baselineRun.str(), sound});
    EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
    if (*c.designer) {
      EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
      EXPECT_NE(r.output.find(c.designer), std::string::npos) << r.output;
    } else {
      EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
      EXPECT_FALSE(Has(r.output, "sections 0")) << r.output;
    }
  }
  const std::string table = test::DataPath("batch/basic.xls");
  const Place place(table, file), baseline(table, sound);
  ExpectImport(RunOn("batch", {place.run.str(), place.table}, file, {baseline.run.str(), baseline.table}),
               c.batch);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, TemplateFile,
                         ::testing::Values(
                             // The batch takes only the page pictures, whatever the picture layers claim.
                             TemplateCase{"vqd-10000-picture-parts-1GiB-each.vqd", "像素的上限", ""},
                             TemplateCase{"vqd-unpack-quadratic-picture-sections.vqd", "多于 16384 张",
                                          "多于 16384 张"},
                             TemplateCase{"vqd-config-10m-empty-lines-memory.vqd", "", ""},
                             TemplateCase{"vqd-10m-empty-parts.vqd", "多于 16384 张", "多于 16384 张"}),
                         NameOf<TemplateCase>);

struct TableCase {
  const char* file;
  const char* refusal;  // the words of the "错误" box, or "" when the table is imported
  const char* rows;     // the rows of the import list
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.file; }

class TableFile : public ::testing::TestWithParam<TableCase> {};

// Imported beside a small sound template, a table gives an "错误" box or
// its rows.
TEST_P(TableFile, IsRefusedWithAMessageOrImported) {
  const TableCase& c = GetParam();
  const std::string file = test::DataPath(std::string("hostile/") + c.file);
  const std::string sound = test::DataPath("template/golden.vqd");
  const Place place(file, sound), baseline(test::DataPath("batch/basic.xls"), sound);
  const test::ChildResult r =
      RunOn("batch", {place.run.str(), place.table}, file, {baseline.run.str(), baseline.table});
  EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
  if (*c.refusal) {
    EXPECT_NE(r.output.find(std::string("box 错误: ") + c.refusal), std::string::npos) << r.output;
  } else {
    EXPECT_EQ(r.output.find("box "), std::string::npos) << r.output;
    EXPECT_TRUE(Has(r.output, "status 数据提取完成")) << r.output;
  }
  EXPECT_TRUE(Has(r.output, std::string("rows ") + c.rows)) << r.output;
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, TableFile,
                         ::testing::Values(
                             // The workbook entry that the reader opens is the one checked.
                             TableCase{"xls-check-bypass-second-workbook-entry.xls", "无法读取表格", "0"},
                             // Formulas past the budget show their stored results.
                             TableCase{"xls-formula-stack-2-levels-650MB.xls", "", "2"},
                             TableCase{"xls-formula-stack-memory-bomb.xls", "", "64"}),
                         NameOf<TableCase>);

}  // namespace
}  // namespace tuvexa
