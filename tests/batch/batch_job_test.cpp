// The run on its worker thread, apart from the window: the section walk,
// front and back pages, the layout sheet, picture layers from the library,
// the status texts in their order, failed files, stop and pause.

#include "batch/batch_job.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/ui/toolkit.h"
#include "tests/batch/batch_test_util.h"
#include "tests/support/qr_decode.h"
#include "tests/support/write_failure.h"

namespace tuvexa {
namespace {

using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kGrey;
using test::kRed;
using test::kWhite;
using Names = std::vector<std::string>;

// Answers the run's questions and records what it shows.
class Recorder : public BatchReporter {
 public:
  // The number of copies the run reads for each row; a fraction is allowed here, as the window
  // passes its edit box through.
  double copies = 1;
  // The column title whose cell names each row's picture in the library; a title no column has
  // gives an empty key.
  std::string pictureKeyTitle;
  Names statuses;
  std::vector<int64_t> progress;
  // Called on the worker thread during the run, after the text is recorded, so a test can stop or
  // pause the run at an exact point.
  std::function<void(const std::string&)> onStatus;
  std::function<void(int64_t)> onProgress;

  // Handed back fresh for each row, so a test that changes copies between runs sees the new value
  // on the next run.
  RowSettings ReadRowSettings() override { return {copies, pictureKeyTitle}; }
  void ShowStatus(const std::string& text) override {
    statuses.push_back(text);
    if (onStatus) onStatus(text);
  }
  // Receives the count of finished rows, not files: a two-page row or a row of three copies still
  // adds one step.
  void ShowProgress(int64_t finished) override {
    progress.push_back(finished);
    if (onProgress) onProgress(finished);
  }
};

// Reads the whole file, decodes it and returns the colour of one pixel, so a check on an output
// file needs no Picture of its own.
Colour At(const std::string& path, int x, int y) {
  return ColourFromArgb(LoadPicture(ReadFileBytes(path)).at(x, y));
}

class BatchJobTest : public ::testing::Test {
 protected:
  // Each test starts with empty output and run folders inside its own temporary folder, which is
  // removed with dir_.
  void SetUp() override {
    InitGraphics();
    StartModelToolkit();  // the waits of a worker then take no time
    MakeDirectory(out_);
    job_.outputFolder = out_;
    job_.formatCode = 5;  // png: pixels as drawn
    MakeDirectory(run_);
  }
  // One text column per title; rows of cells.
  void Table(const Names& titles, const std::vector<Names>& rows) {
    // Sheet rows are numbered from 2, as row 1 of a sheet holds the titles; the first row of cells
    // becomes row 2.
    auto table = std::make_shared<ImportedTable>();
    table->titles = titles;
    for (size_t i = 0; i < rows.size(); ++i) table->AddRow(static_cast<int>(i) + 2, rows[i]);
    job_.table = table;
    // Column numbers start at 1: titles {"姓名", "电话"} give {"姓名", 1} and {"电话", 2}.
    job_.titleColumns.clear();
    for (size_t i = 0; i < titles.size(); ++i)
      job_.titleColumns.push_back({titles[i], static_cast<int32_t>(i + 1)});
  }
  // Runs the job on a worker thread, as the window does.
  BatchOutcome Run() {
    BatchOutcome outcome;
    // outcome is captured by reference, which is sound only because join waits before it is
    // returned.
    std::thread worker([&] { outcome = GenerateBatchImages(job_, recorder_, control_); });
    worker.join();
    return outcome;
  }
  std::string Out(const std::string& name) const { return out_ + "/" + name; }

  test::TempDir dir_;
  std::string out_ = dir_.file("out");
  std::string run_ = dir_.file("run");  // where the layout window keeps LayoutSettings
  test::TemplateMaker template_{dir_.file("design")};
  BatchJob job_;
  Recorder recorder_;
  // stop_ must come before control_, since members are built in declaration order and control_ is
  // built from stop_.
  std::atomic<bool> stop_{false};
  BatchRunControl control_{stop_};
};

TEST_F(BatchJobTest, TwoPagesGiveAFrontAndABackFileWithTheSameCount) {
  template_.Front(120, 80, kRed).Text("姓名", 2, 2, kBlack).Back(100, 60, kBlue).Text("电话", 2, 2, kWhite);
  job_.templateConfig = template_.Config();
  Table({"姓名", "电话"}, {{"Y", "110"}, {"Z", "120"}});
  // With "Y" already used, the first row's files become "Y1…", while its front status keeps the
  // bare "Y".
  job_.usedNames = "Y";  // Y was used once before, by a stopped run
  const BatchOutcome outcome = Run();
  EXPECT_FALSE(outcome.stopped);
  EXPECT_EQ(outcome.filesWritten, 4);
  EXPECT_EQ(outcome.usedNames, "");
  // One status per page and a final one; with no stop, the returned used names are emptied.
  EXPECT_EQ(recorder_.statuses,
            (Names{"Y前页已完成！", "Y1后页已完成！", "Z前页已完成！", "Z后页已完成！", "任务已完成！"}));
  EXPECT_EQ(recorder_.progress, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(test::FilesIn(out_), (Names{"Y1前页.png", "Y1后页.png", "Z前页.png", "Z后页.png"}));
  EXPECT_EQ(GetImageFileWidth(Out("Y1前页.png")), 120);
  EXPECT_EQ(GetImageFileWidth(Out("Y1后页.png")), 100);
  EXPECT_EQ(At(Out("Z前页.png"), 100, 70), kRed);
  EXPECT_EQ(At(Out("Z后页.png"), 90, 50), kBlue);
  // Each page shows its own layer: black text on the front, white on the back.
  const Picture front = LoadPicture(ReadFileBytes(Out("Z前页.png")));
  const Picture back = LoadPicture(ReadFileBytes(Out("Z后页.png")));
  int dark = 0, light = 0;
  // The text layers sit at (2, 2), so the top-left 60 by 30 pixels of each page hold their glyphs.
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      dark += ColourFromArgb(front.at(x, y)) == kBlack;
      light += ColourFromArgb(back.at(x, y)) == kWhite;
    }
  }
  EXPECT_GT(dark, 10);
  EXPECT_GT(light, 10);
}

TEST_F(BatchJobTest, AStopDuringTheFrontBackPauseStillSavesTheBackPage) {
  template_.Front(40, 30, kRed).Back(40, 30, kBlue);
  job_.templateConfig = template_.Config();
  Table({"姓名"}, {{"X"}, {"W"}});
  // The stop is asked for from inside the front page's status, between the two pages of row X.
  recorder_.onStatus = [&](const std::string& text) {
    if (text == "X前页已完成！") control_.RequestStop();
  };
  const BatchOutcome outcome = Run();
  EXPECT_TRUE(outcome.stopped);
  // The back page of X is still saved, and row W is never started.
  EXPECT_EQ(test::FilesIn(out_), (Names{"X前页.png", "X后页.png"}));
  EXPECT_EQ(recorder_.statuses, (Names{"X前页已完成！", "X后页已完成！"}));
  EXPECT_EQ(outcome.usedNames, "X");  // kept for the next run
}

TEST_F(BatchJobTest, PauseHoldsTheRunBeforeItsNextCopyUntilResumed) {
  template_.Front(40, 30, kRed);
  job_.templateConfig = template_.Config();
  Table({"姓名"}, {{"X"}});
  // Three copies of X are named X第1张, X1第2张 and X2第3张; FilesIn lists them sorted.
  recorder_.copies = 3;
  std::promise<void> paused;
  // The pause is taken on the worker after the first copy, and the promise lets the test thread go
  // on only then.
  recorder_.onProgress = [&](int64_t finished) {
    if (finished == 1) {
      control_.Pause();
      paused.set_value();
    }
  };
  BatchOutcome outcome;
  std::thread worker([&] { outcome = GenerateBatchImages(job_, recorder_, control_); });
  paused.get_future().wait();
  // Held: nothing comes after the first copy while the run is paused.
  EXPECT_TRUE(control_.Paused());
  // The wait must end with the condition still false: no second file appears while paused.
  EXPECT_FALSE(ProcessEventsUntil([&] { return test::FilesIn(out_).size() > 1; }, 300));
  control_.Resume();
  worker.join();
  EXPECT_EQ(test::FilesIn(out_), (Names{"X1第2张.png", "X2第3张.png", "X第1张.png"}));
  EXPECT_FALSE(outcome.stopped);
}

TEST_F(BatchJobTest, AStopReleasesAPausedRun) {
  template_.Front(40, 30, kRed);
  job_.templateConfig = template_.Config();
  Table({"姓名"}, {{"X"}, {"W"}});
  // Every finished row pauses the run; the first status releases the test thread, which then stops
  // the paused worker.
  recorder_.onProgress = [&](int64_t) { control_.Pause(); };
  std::promise<void> paused;
  recorder_.onStatus = [&](const std::string&) { paused.set_value(); };
  BatchOutcome outcome;
  std::thread worker([&] { outcome = GenerateBatchImages(job_, recorder_, control_); });
  paused.get_future().wait();
  control_.RequestStop();
  worker.join();
  EXPECT_TRUE(outcome.stopped);
  // Only the first row was written; its name is kept for the next run, as after any stop.
  EXPECT_EQ(test::FilesIn(out_), (Names{"X.png"}));
  EXPECT_EQ(outcome.usedNames, "X");
}

TEST_F(BatchJobTest, ALayoutPutsBothPagesOnOneSheet) {
  template_.Front(100, 50, kRed).Back(80, 40, kBlue);
  job_.templateConfig = template_.Config();
  Table({"姓名"}, {{"X"}});
  recorder_.copies = 2;
  // The layout is taken from type.ini and config.ini in the run folder, read once into job_.layout
  // before the run.
  const std::string type = run_ + "/type.ini";
  WriteIniValue(type, "配置", "设置排版", "1");
  WriteIniValue(type, "前页图片", "图片横坐标", "10");
  WriteIniValue(type, "前页图片", "图片纵坐标", "20");
  WriteIniValue(type, "后页图片", "图片横坐标", "150");
  WriteIniValue(type, "后页图片", "图片纵坐标", "100");
  WriteIniValue(run_ + "/config.ini", "配置", "排版宽度", "300");
  WriteIniValue(run_ + "/config.ini", "配置", "排版高度", "200");
  job_.layout = ReadLayoutInForce(run_);  // as the window takes it when the run starts
  Run();
  EXPECT_EQ(test::FilesIn(out_), (Names{"X1第2张.png", "X第1张.png"}));
  // The front page is placed without a status of its own.
  EXPECT_EQ(recorder_.statuses, (Names{"X第1张已完成！", "X1第2张已完成！", "任务已完成！"}));
  const std::string sheet = Out("X1第2张.png");
  EXPECT_EQ(GetImageFileWidth(sheet), 300);
  EXPECT_EQ(GetImageFileHeight(sheet), 200);
  // Front 100 by 50 at (10, 20) covers x 10 to 109 and y 20 to 69; back 80 by 40 at (150, 100)
  // covers x 150 to 229 and y 100 to 139; each point tests an edge or just past it, and the rest
  // of the sheet is white.
  const struct {
    int x, y;
    Colour colour;
  } points[] = {{10, 20, kRed},    {109, 69, kRed},    {110, 20, kWhite},  {150, 100, kBlue},
                {229, 139, kBlue}, {149, 100, kWhite}, {299, 199, kWhite}, {0, 0, kWhite}};
  for (const auto& p : points) EXPECT_EQ(At(sheet, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(BatchJobTest, TheLayoutFlagLeavesAOnePageTemplateAlone) {
  template_.Front(50, 40, kRed);
  job_.templateConfig = template_.Config();
  Table({"姓名"}, {{"X"}});
  WriteIniValue(run_ + "/type.ini", "配置", "设置排版", "1");
  WriteIniValue(run_ + "/config.ini", "配置", "排版宽度", "300");
  job_.layout = ReadLayoutInForce(run_);
  Run();
  EXPECT_EQ(test::FilesIn(out_), (Names{"X.png"}));
  // The page keeps its own width of 50, not the layout's 300.
  EXPECT_EQ(GetImageFileWidth(Out("X.png")), 50);
}

TEST_F(BatchJobTest, PictureLayersShowEachRowsPictureFromTheLibrary) {
  // Picture layer 2 takes the file named by the row's key followed by "2"; it covers (10, 10) to
  // (49, 39), so the sample at (30, 25) falls inside.
  template_.Front(100, 60, kGrey).PictureLayer(2, 10, 10, 40, 30);
  job_.templateConfig = template_.Config();
  job_.libraryFolder = dir_.file("图片库");
  MakeDirectory(job_.libraryFolder);
  test::WriteAll(job_.libraryFolder + "/张三2.jpg", test::SolidPicture(16, 16, kRed, ImageFileType::kJpeg));
  test::WriteAll(job_.libraryFolder + "/张三2.png", test::SolidPicture(16, 16, kBlue));
  test::WriteAll(job_.libraryFolder + "/李四2.JPG", test::SolidPicture(16, 16, kGreen, ImageFileType::kJpeg));
  test::WriteAll(dir_.file("outside2.png"), test::SolidPicture(16, 16, kBlack));
  test::WriteAll(job_.libraryFolder + "/赵六2.png", std::string("not a picture"));
  Table({"姓名"}, {{"张三"}, {"李四"}, {"王五"}, {"../outside"}, {"赵六"}});
  recorder_.pictureKeyTitle = "姓名";
  Run();
  const auto colourAt = [&](const std::string& file) {
    const Colour c = At(Out(file), 30, 25);
    return c;
  };
  // JPEG pages are lossy, so each of the three colour channels may differ by up to 40.
  const auto near = [](Colour a, Colour b) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40)
        return false;
    }
    return true;
  };
  EXPECT_TRUE(near(colourAt("张三.png"), kRed));    // .jpg before .png
  EXPECT_TRUE(near(colourAt("李四.png"), kGreen));  // made on Windows: ".JPG"
  EXPECT_EQ(colourAt("王五.png"), kGrey);           // none: the layer is left out
  // The slash of "../outside" becomes "_" in the output name, and outside2.png beside the library
  // is not drawn.
  EXPECT_EQ(colourAt(".._outside.png"), kGrey);     // never outside the library
  EXPECT_EQ(colourAt("赵六.png"), kGrey);           // no picture in that file
  EXPECT_EQ(recorder_.statuses.back(), "任务已完成！");

  // A picture-naming title that no column has: the key is empty, every row
  // draws "2.jpg" of the library.
  test::WriteAll(job_.libraryFolder + "/2.png", test::SolidPicture(16, 16, kBlue));
  // The second run writes over the same output files, and every row now draws the blue picture.
  recorder_.pictureKeyTitle = "没有这一列";
  Run();
  EXPECT_EQ(colourAt("王五.png"), kBlue);
}

TEST_F(BatchJobTest, AQrCellTheEncoderRefusesLeavesOnlyThatLayerOut) {
  // The red rectangle covers (0, 0) to (19, 19) and the QR layer (40, 40) to (159, 159), so (5, 5)
  // and (100, 100) each test one layer.
  template_.Front(200, 200, kGrey).Rectangle(1, 0, 0, 20, 20, kRed).Qr(1, 40, 40, 120);
  job_.templateConfig = template_.Config();
  std::string tooLong;
  for (int i = 0; i < 1000; ++i) tooLong += "字";
  // A cell of spaces and a cell of 1000 characters both give no symbol, yet every row still saves
  // its page.
  Table({"二维码1"}, {{"   "}, {tooLong}, {"ok"}});
  Run();
  ASSERT_EQ(test::FilesIn(out_).size(), 3u);
  EXPECT_EQ(recorder_.statuses.back(), "任务已完成！");
  for (const std::string& file : test::FilesIn(out_)) {
    const Picture page = LoadPicture(ReadFileBytes(Out(file)));
    EXPECT_EQ(ColourFromArgb(page.at(5, 5)), kRed) << file;  // the other layers are there
    const bool symbol = ColourFromArgb(page.at(100, 100)) != kGrey;
    EXPECT_EQ(symbol, file == "ok.png") << file;
  }
}

TEST_F(BatchJobTest, ChineseAndAccentedQrCellsScanAsTheirText) {
  template_.Front(220, 220, kGrey).Qr(1, 20, 20, 180);
  job_.templateConfig = template_.Config();
  const std::vector<Names> rows = {
      {"1", "李四"}, {"2", "Müller"}, {"3", "https://example.org/cert?n=徐杰"}, {"4", "NO.0001"}};
  // Files are named by the first column, "编号", so each page is found by its row's number.
  Table({"编号", "二维码1"}, rows);
  Run();
  for (const Names& row : rows) {
    const Picture page = LoadPicture(ReadFileBytes(Out(row[0] + ".png")));
    // Each page must decode to exactly one text, the cell as written.
    EXPECT_EQ(test::DecodeQrTexts(page), Names{row[1]}) << row[0];
  }
}

TEST_F(BatchJobTest, AFileThatCannotBeWrittenIsNeverShownAsDone) {
  template_.Front(60, 40, kRed);
  job_.templateConfig = template_.Config();
  Table({"姓名"}, {{"张三"}, {"李四"}, {"王五"}});
  // A folder where 李四.png would go makes only that write fail; the rows after it go on.
  MakeDirectory(Out("李四.png"));  // a folder where the file should go
  const BatchOutcome outcome = Run();
  EXPECT_EQ(outcome.filesWritten, 2);
  EXPECT_EQ(outcome.filesFailed, 1);
  EXPECT_EQ(recorder_.statuses, (Names{"张三已完成！", "保存失败：李四.png", "王五已完成！",
                                       "任务已完成！其中1个文件保存失败！"}));
  // The failed name is still listed, as the folder that blocked it.
  EXPECT_EQ(test::FilesIn(out_), (Names{"张三.png", "李四.png", "王五.png"}));  // and no half-written file
  EXPECT_TRUE(DirectoryExists(Out("李四.png")));
}

TEST_F(BatchJobTest, AFullDiskFailsEveryFileAndLeavesNoneBehind) {
  template_.Front(300, 200, kRed);
  job_.templateConfig = template_.Config();
  // 300 × 200 pixels at 3 bytes each is 180,000 bytes, plus a 54-byte header.
  job_.formatCode = 1;  // bmp: 180,054 bytes a page
  Table({"姓名"}, {{"张三"}, {"李四"}});
  BatchOutcome outcome;
  {
    // The limit lasts only for this block, so the checks below run without it.
    test::FileSizeLimit limit(4096);
    outcome = Run();
  }
  EXPECT_EQ(outcome.filesFailed, 2);
  EXPECT_EQ(recorder_.statuses,
            (Names{"保存失败：张三.bmp", "保存失败：李四.bmp", "任务已完成！其中2个文件保存失败！"}));
  // A write stopped by the limit leaves no partial file in the folder.
  EXPECT_TRUE(test::FilesIn(out_).empty());
}

TEST_F(BatchJobTest, ASectionWalkFollowsTheRulesInOrder) {
  // "二维码形状" holds "形状" first: a shape. "后页图片" without a picture is
  // no back page. A text layer without a column draws nothing.
  template_.Front(60, 40, kWhite)
      .Set("二维码形状", "形状", "矩形")
      .Set("二维码形状", "形状颜色", ToText(kRed));
  template_.Set("二维码形状", "形状宽度", "10").Set("二维码形状", "形状高度", "10");
  template_.Set("后页图片", "图片路径", "").Text("备注", 0, 0, kBlack);
  // A title's column number counts from 1 while a section's column counts from 0: {"备注", 1} gives
  // column 0, and -1 means no column.
  const BatchTemplate t = LoadBatchTemplate(template_.Config(), {{"备注", 1}});
  ASSERT_EQ(t.sections.size(), 4u);
  EXPECT_EQ(t.sections[0].step, BatchTemplate::Step::kFrontPage);
  EXPECT_EQ(t.sections[1].step, BatchTemplate::Step::kShape);
  EXPECT_EQ(t.sections[2].step, BatchTemplate::Step::kText);
  EXPECT_EQ(t.sections[2].column, -1);
  EXPECT_EQ(t.sections[3].step, BatchTemplate::Step::kText);
  EXPECT_EQ(t.sections[3].column, 0);
  EXPECT_FALSE(t.hasBackPage);
  // Names match whole: "名" is not "姓名".
  const BatchTemplate names = LoadBatchTemplate(template_.Config(), {{"备", 1}, {"备注2", 2}});
  EXPECT_EQ(names.sections[3].column, -1);
}

}  // namespace
}  // namespace tuvexa
