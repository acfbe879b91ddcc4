// Pictures that would hold the program for minutes or take all its memory,
// each made here from bytes and taken the way a user hands it over: a JPEG
// of thousands of scans (a front page through "新建图片", a back page through
// "打开模板" and the batch's template load) and a picture path naming a file
// that never ends (under /proc: its size is 0 by stat). Each runs in a child
// process: it lives, ends in time, and holds little more memory than the
// same path takes for a small picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/designer_names.h"
#include "designer/designer_tools.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/toolkit.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

using Bytes = std::vector<uint8_t>;

// A file under /proc that stat calls empty and that reads on without end
// (zeros for every page of the address space the reader does not use).
constexpr const char* kEndlessFile = "/proc/self/pagemap";

// ---- Files made from bytes ----------------------------------------------------------------

void Put(Bytes& b, std::initializer_list<int> bytes) {
  for (int v : bytes) b.push_back(static_cast<uint8_t>(v));
}

// A progressive grey JPEG of side x side pixels (side a multiple of 8, at
// most 1448): one scan gives every block its DC value (all 0), then
// `acScans` scans of the AC band 1..63 each say "no coefficient" for every
// block with a single end-of-block run. Every AC scan walks all the blocks
// again in a few bytes of the file, as the last scan repeated does.
Bytes ManyScanJpeg(int side, int acScans) {
  const int blocks = (side / 8) * (side / 8);
  int runBits = 0;
  while ((2 << runBits) <= blocks) ++runBits;  // the run's class: 2^runBits <= blocks
  const int runExtra = blocks - (1 << runBits);

  Bytes j;
  Put(j, {0xFF, 0xD8});
  Put(j, {0xFF, 0xDB, 0, 67, 0});  // one table of 64 ones
  j.insert(j.end(), 64, 1);
  Put(j, {0xFF, 0xC2, 0, 11, 8, side >> 8, side & 0xFF, side >> 8, side & 0xFF, 1, 1, 0x11, 0});
  // DC table: one code "0" for class 0; AC table: one code "0" for the end-of-block run.
  Put(j, {0xFF, 0xC4, 0, 20, 0x00, 1});
  j.insert(j.end(), 15, 0);
  Put(j, {0x00});
  Put(j, {0xFF, 0xC4, 0, 20, 0x10, 1});
  j.insert(j.end(), 15, 0);
  Put(j, {runBits << 4});

  Put(j, {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0x00});
  j.insert(j.end(), static_cast<size_t>((blocks + 7) / 8), 0);  // a "0" a block
  if (blocks % 8) j.back() = static_cast<uint8_t>(0xFF >> (blocks % 8));

  // "0", then runBits bits of runExtra, padded with ones.
  Bytes run;
  uint32_t acc = 0;
  int held = 0;
  const auto bits = [&](uint32_t v, int n) {
    acc = acc << n | v;
    held += n;
    while (held >= 8) {
      run.push_back(static_cast<uint8_t>(acc >> (held - 8)));
      held -= 8;
    }
  };
  bits(0, 1);
  bits(static_cast<uint32_t>(runExtra), runBits);
  if (held > 0) bits((1u << (8 - held)) - 1, 8 - held);
  for (int s = 0; s < acScans; ++s) {
    Put(j, {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0x00});
    j.insert(j.end(), run.begin(), run.end());
  }
  Put(j, {0xFF, 0xD9});
  return j;
}

Bytes SmallBmp() { return EncodePicture(Picture(7, 5, 0xFF336699u), ImageFileType::kBmp); }

// A two-page template whose back page is the JPEG given.
Bytes TemplateWithBack(const Bytes& back) {
  const Bytes config = test::TextBytes("[配置]\r\n图片路径=a.bmp\r\n[姓名]\r\n文字内容=姓名\r\n[后页图片]\r\n图片路径=b.jpg\r\n");
  return test::PackageOf({config, SmallBmp(), back});
}

// ---- The children -------------------------------------------------------------------------

bool Has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

// read PATH: the picture file read and decoded, and the size its header states.
int ReadPictureChild(const std::vector<std::string>& args) {
  bool tooLarge = false;
  const Bytes bytes = ReadPictureFile(args.at(0), &tooLarge);
  const Picture picture = LoadPicture(bytes);
  const PictureSize header = GetImageFileSize(args.at(0));
  std::printf("too large %s\n", tooLarge ? "yes" : "no");
  std::printf("decoded %dx%d\nheader %dx%d\n", picture.width, picture.height, header.width, header.height);
  return 0;
}

// new-picture RUN PATH: "新建图片" in the designer, the picture at PATH chosen.
int NewPictureChild(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), args.at(1));
  NewPictureCommand();
  ProcessPendingEvents();
  const Canvas& page = BoardCanvas(FindControl(window, designer::kPageCanvas));
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("page picture %dx%d\n", page.BackgroundPicture().width, page.BackgroundPicture().height);
  return 0;
}

// open-template RUN PACKAGE: "打开模板" in the designer.
int OpenTemplateChild(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), args.at(1));
  OpenTemplateCommand();
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  return 0;
}

// import RUN TABLE: the table imported in the batch window, its template beside it.
int ImportChild(const std::vector<std::string>& args) {
  const Control window = test::OpenBatchWindowInChild(args.at(0), args.at(1));
  InputClick(FindControl(window, "图形按钮3"));
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("rows %d\n", ListViewItemCount(FindControl(window, "超级列表框_导入预览")));
  return 0;
}

// insert-picture RUN PATH: Enter in the picture pane of a one-page design,
// the picture at PATH chosen for the layer.
int InsertPictureChild(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), args.at(1));
  const std::string front = JoinPath(args.at(0), "front.bmp");
  WriteFileBytes(front, SmallBmp());
  WriteIniValue(JoinPath(args.at(0), "config.ini"), "配置", "图片路径", front);
  DrawFrontPageDesign();
  InputClick(FindControl(window, LayerToolOf(LayerKind::kPicture)->button));
  FocusControl(FindControl(window, designer::kPictureWidthEdit));
  InputKey(window, kKeyEnter);
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("layers %s\n", ReadIniValue(JoinPath(args.at(0), "config.ini"), "配置", "插入图片数量").c_str());
  return 0;
}

const test::ChildRegistration kReadChild("read-picture-file", ReadPictureChild);
const test::ChildRegistration kNewPictureChild("new-picture", NewPictureChild);
const test::ChildRegistration kOpenChild("open-template-with-back", OpenTemplateChild);
const test::ChildRegistration kImportChild("import-template-with-back", ImportChild);
const test::ChildRegistration kInsertChild("insert-picture-layer", InsertPictureChild);

// Runs a child and checks that it lived and held no more than the same
// child on a small picture plus extraKiB. No memory figure under the sanitizer.
test::ChildResult RunBounded(const char* child, const std::vector<std::string>& args,
                             const std::vector<std::string>& baselineArgs, long extraKiB) {
  long baselineKiB = 0;
  if (!test::UnderSanitizer()) {
    const test::ChildResult baseline = test::RunChild(child, baselineArgs);
    EXPECT_TRUE(baseline.Lived()) << baseline.Describe();
    baselineKiB = baseline.peakKiB;
  }
  const test::ChildResult r = test::RunChild(child, args);
  EXPECT_TRUE(r.Lived()) << r.Describe();
  if (baselineKiB > 0) {
    EXPECT_LE(r.peakKiB, baselineKiB + extraKiB) << r.Describe();
  }
  std::printf("%s: %.2f s, %ld KiB at most (a small picture: %ld KiB)\n", child, r.seconds, r.peakKiB,
              baselineKiB);
  return r;
}

// ---- JPEG scans ---------------------------------------------------------------------------

struct ScanCase {
  int acScans;
  const char* decoded;  // "0x0": refused as damaged
};

class JpegScans : public ::testing::TestWithParam<ScanCase> {};

// Up to 1,000 scans a JPEG decodes; past that it is damaged, however the
// scans are made, and the decoder stops at the bound instead of walking the
// picture once for every scan of the file.
TEST_P(JpegScans, ABoundOfAThousandScans) {
  test::TempDir dir;
  const std::string file = dir.file("scans.jpg");
  test::WriteAll(file, ManyScanJpeg(512, GetParam().acScans));
  const std::string small = dir.file("small.jpg");
  test::WriteAll(small, ManyScanJpeg(512, 1));
  const test::ChildResult r = RunBounded("read-picture-file", {file}, {small}, 64 * 1024);
  EXPECT_TRUE(Has(r.output, std::string("decoded ") + GetParam().decoded)) << r.output;
  EXPECT_TRUE(Has(r.output, "header 512x512")) << r.output;
}

INSTANTIATE_TEST_SUITE_P(HostilePictures, JpegScans,
                         ::testing::Values(ScanCase{1, "512x512"},
                                           ScanCase{999, "512x512"},  // the first scan and 999: 1,000
                                           ScanCase{1000, "0x0"}, ScanCase{20000, "0x0"}),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                           return "AcScans" + std::to_string(info.param.acScans);
                         });

// "新建图片" on a front page of 20,000 scans: its header is sound, but it does
// not decode; the page shows no picture and a box says so.
TEST(HostilePictures, AFrontPageOfTwentyThousandScansIsRefused) {
  test::TempDir run, baselineRun, dir;
  const std::string file = dir.file("front.jpg");
  test::WriteAll(file, ManyScanJpeg(1024, 20000));
  const std::string small = dir.file("small.jpg");
  test::WriteAll(small, ManyScanJpeg(1024, 1));
  const test::ChildResult r =
      RunBounded("new-picture", {run.str(), file}, {baselineRun.str(), small}, 64 * 1024);
  EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
  EXPECT_TRUE(Has(r.output, "page picture 0x0")) << r.output;
  EXPECT_TRUE(Has(r.output, "box 错误: 文件「" + file + "」已损坏，无法读取，新设计没有开始。")) << r.output;
}

// A template whose back page has 20,000 scans is refused with the damaged
// back page's message, in the designer and in the batch.
TEST(HostilePictures, ABackPageOfTwentyThousandScansIsRefused) {
  test::TempDir dir;
  const std::string package = dir.file("表.vqd");
  test::WriteAll(package, TemplateWithBack(ManyScanJpeg(1024, 20000)));
  const std::string sound = dir.file("sound.vqd");
  test::WriteAll(sound, TemplateWithBack(ManyScanJpeg(1024, 1)));
  const std::string refusal = "模板中的后页图片已损坏";
  {
    test::TempDir run, baselineRun;
    const test::ChildResult r =
        RunBounded("open-template-with-back", {run.str(), package}, {baselineRun.str(), sound}, 64 * 1024);
    EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
    EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(refusal), std::string::npos) << r.output;
  }
  test::TempDir run, baselineRun, work, baselineWork;
  std::filesystem::copy_file(test::DataPath("batch/basic.xls"), work.file("表.xls"));
  std::filesystem::copy_file(package, work.file("表.vqd"));
  std::filesystem::copy_file(test::DataPath("batch/basic.xls"), baselineWork.file("表.xls"));
  std::filesystem::copy_file(sound, baselineWork.file("表.vqd"));
  const test::ChildResult r = RunBounded("import-template-with-back", {run.str(), work.file("表.xls")},
                                         {baselineRun.str(), baselineWork.file("表.xls")}, 64 * 1024);
  EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
  EXPECT_NE(r.output.find("box 错误: "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(refusal), std::string::npos) << r.output;
  EXPECT_TRUE(Has(r.output, "rows 0")) << r.output;
}

// ---- A file without end -------------------------------------------------------------------

// What a file without end may cost beside the path's own: what is read past
// the size stat gives is not kept.
constexpr long kEndlessFileKiB = 64 * 1024;

// Read by path, a file that never ends is read to the bound of a picture
// file and no further: too large. Its header is no picture's.
TEST(HostilePictures, AFileWithoutEndIsReadToTheBoundAndRefused) {
  ASSERT_EQ(std::filesystem::file_size(kEndlessFile), 0u);
  test::TempDir dir;
  const std::string small = dir.file("small.bmp");
  test::WriteAll(small, SmallBmp());
  const test::ChildResult r = RunBounded("read-picture-file", {kEndlessFile}, {small}, kEndlessFileKiB);
  EXPECT_TRUE(Has(r.output, "too large yes")) << r.output;
  EXPECT_TRUE(Has(r.output, "decoded 0x0")) << r.output;
  EXPECT_TRUE(Has(r.output, "header 0x0")) << r.output;
}

// "新建图片" on it: refused when chosen, no picture, the program goes on.
TEST(HostilePictures, NewPictureOnAFileWithoutEndShowsNoPicture) {
  test::TempDir run, baselineRun, dir;
  const std::string small = dir.file("small.bmp");
  test::WriteAll(small, SmallBmp());
  const test::ChildResult r =
      RunBounded("new-picture", {run.str(), kEndlessFile}, {baselineRun.str(), small}, kEndlessFileKiB);
  EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
  EXPECT_TRUE(Has(r.output, "page picture 0x0")) << r.output;
  EXPECT_TRUE(Has(r.output, std::string("box 错误: 文件「") + kEndlessFile +
                                "」的大小无法得知（可能没有尽头），不能当作图片读取，新设计没有开始。"))
      << r.output;
}

// A picture layer on it: refused when chosen, as a file whose size only an
// endless read would tell; nothing inserted.
TEST(HostilePictures, APictureLayerOnAFileWithoutEndIsRefusedWhenChosen) {
  test::TempDir run, baselineRun, dir;
  const std::string small = dir.file("small.bmp");
  test::WriteAll(small, SmallBmp());
  const test::ChildResult r = RunBounded("insert-picture-layer", {run.str(), kEndlessFile},
                                         {baselineRun.str(), small}, kEndlessFileKiB);
  EXPECT_TRUE(Has(r.output, "open yes")) << r.output;
  EXPECT_TRUE(Has(r.output, std::string("box 错误: 文件「") + kEndlessFile +
                                "」的大小无法得知（可能没有尽头），不能当作图片读取，没有选用这个文件。"))
      << r.output;
  EXPECT_TRUE(Has(r.output, "layers ")) << r.output;  // none counted
}

}  // namespace
}  // namespace tuvexa
