// A run reads its template once, when it starts: a template changed on disk
// during the run changes none of the run's later pages. And a page is written
// as it is encoded: a BMP file made piece by piece holds the same bytes as
// the whole file made at once.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_job.h"
#include "batch/save_image.h"
#include "platform/canvas/canvas.h"
#include "platform/image/bmp.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"

namespace tuvexa {
namespace {

using test::kBlack;
using test::kRed;
using test::kWhite;

class ChangingReporter : public BatchReporter {
 public:
  std::function<void()> afterFirstCopy;
  RowSettings ReadRowSettings() override { return {1, ""}; }
  void ShowStatus(const std::string&) override {}
  void ShowProgress(int64_t finished) override {
    if (finished == 1 && afterFirstCopy) afterFirstCopy();
  }
};

// The template's layer moved, recoloured and joined by a hundred more
// layers, and its page picture removed, after the first row: the second
// row, of the same cell, is the first row's page again.
TEST(BatchTemplateOnce, ATemplateChangedDuringARunChangesNoLaterPage) {
  InitGraphics();
  StartModelToolkit();
  test::TempDir dir;
  test::TemplateMaker maker(dir.file("design"));
  maker.Front(160, 90, kRed).Text("姓名", 4, 4, kBlack);
  const std::string out = dir.file("out");
  MakeDirectory(out);

  auto table = std::make_shared<ImportedTable>();
  table->titles = {"姓名"};
  table->AddRow(2, {"同名"});
  table->AddRow(3, {"同名"});
  BatchJob job;
  job.table = table;
  job.titleColumns = TitleColumnsOf(table->titles);
  job.templateConfig = maker.Config();
  job.outputFolder = out;
  job.formatCode = kImageFormatPng;

  ChangingReporter reporter;
  reporter.afterFirstCopy = [&] {
    const std::string config = maker.Config();
    WriteIniValue(config, "姓名", "文字横坐标", "80");
    WriteIniValue(config, "姓名", "文字字体颜色", ToText(kWhite));
    for (int i = 1; i <= 100; ++i) WriteIniValue(config, "层" + ToText(i), "文字内容", "后加的层");
    RemoveFile(ReadIniValue(config, "配置", "图片路径"));
  };
  std::atomic<bool> stop{false};
  BatchRunControl control(stop);
  BatchOutcome outcome;
  std::thread worker([&] { outcome = GenerateBatchImages(job, reporter, control); });
  worker.join();

  EXPECT_EQ(outcome.filesWritten, 2);
  const Picture first = LoadPicture(ReadFileBytes(out + "/同名.png"));
  const Picture second = LoadPicture(ReadFileBytes(out + "/同名1.png"));
  ASSERT_EQ(first.width, 160);
  EXPECT_EQ(second.width, first.width);
  EXPECT_EQ(second.height, first.height);
  EXPECT_TRUE(second.pixels == first.pixels);
}

// Written by the batch's saver (piece by piece) and made whole by the
// encoder: the same bytes, for rows with and without padding and for
// pictures of one piece and of several.
TEST(BatchTemplateOnce, ABmpWrittenPieceByPieceIsTheWholeFile) {
  test::TempDir dir;
  for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {700, 1000}, {2000, 600}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Picture picture(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) picture.at(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 7919 + y * 104729);
    }
    const std::string path = dir.file("page");
    ASSERT_EQ(SavePictureAs(picture, kImageFormatBmp, path), 1);
    EXPECT_TRUE(ReadFileBytes(path + ".bmp") == EncodeBmp24(picture));
  }
}

// A folder that cannot be written: no file, and the saver says so.
TEST(BatchTemplateOnce, APieceByPieceWriteThatFailsLeavesNoFile) {
  test::TempDir dir;
  const std::string path = dir.file("missing/page");
  EXPECT_EQ(SavePictureAs(Picture(40, 30, 0xFF112233u), kImageFormatBmp, path), 0);
  EXPECT_TRUE(test::FilesIn(dir.str()).empty());
}

}  // namespace
}  // namespace tuvexa
