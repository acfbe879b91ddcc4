// Batch runs from the window, end to end on the real worker thread: a
// package made by the template package code, tables written by a real
// spreadsheet program (and by our own writer), real picture files out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/globals.h"
#include "batch/batch_job.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "template/layer_drawing.h"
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

Picture Decoded(const std::string& path) { return LoadPicture(ReadFileBytes(path)); }

// How far two colours lie apart, channel by channel (JPEG moves colours a little).
int Distance(Argb a, Colour b) {
  const Colour c = ColourFromArgb(a);
  int d = 0;
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

// True when some pixel of the box has the colour (within the tolerance).
bool BoxHolds(const Picture& p, int x, int y, int w, int h, Colour colour, int tolerance = 40) {
  for (int yy = y; yy < y + h && yy < p.height; ++yy) {
    for (int xx = x; xx < x + w && xx < p.width; ++xx) {
      if (Distance(p.at(xx, yy), colour) <= tolerance) return true;
    }
  }
  return false;
}

// The customer table of the fixtures, written by a real spreadsheet program:
// 姓名, 编号, 数值, 日期, 公式, 网址, with rows 2 to 5 (row 6 holds blanks).
class CustomerBatch : public test::BatchWindowTest {
 protected:
  void SetUp() override {
    BatchWindowTest::SetUp();
    MakeDirectory(folder_);
    std::filesystem::copy_file(test::DataPath("batch/basic.xls"), table_);
    test::TemplateMaker t(work_.file("design"));
    t.Front(400, 300, kGrey, "front.jpg");
    int y = 10;
    for (const char* title : {"姓名", "编号", "数值", "日期", "公式"}) {
      t.Text(title, 10, y, kRed, 14);
      y += 30;
    }
    t.Qr(1, 220, 40, 160);
    t.Pack(folder_ + "/客户.vqd");
    config_ = t.Config();
  }

  // What the shared layer renderer draws for a row of the table.
  Picture Reference(const std::vector<std::string>& cells) {
    const IniDocument d = IniDocument::Load(config_);
    Canvas page;
    const Picture front = Decoded(d.Value("配置", "图片路径"));
    page.Resize(front.width, front.height);
    page.SetBackgroundPicture(front);
    page.Clear();
    const char* titles[] = {"姓名", "编号", "数值", "日期", "公式"};
    for (int i = 0; i < 5; ++i)
      DrawTextLayer(page, ReadTextLayer(d, titles[i]), cells[static_cast<size_t>(i)]);
    DrawQrLayer(page, ReadQrLayer(d, "二维码1"), cells[5]);
    return page.Image();
  }

  std::string folder_ = work_.file("名单");
  std::string table_ = folder_ + "/客户.xls";
  std::string config_;
};

TEST_F(CustomerBatch, ImportFillsTheListTheCombosAndTheColumns) {
  Import(table_);
  EXPECT_EQ(Status(), "数据提取完成");
  const Control list = C("超级列表框_导入预览");
  const Names titles = {"姓名", "编号", "数值", "日期", "公式", "二维码1"};
  ASSERT_EQ(ListViewColumnCount(list), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(ListViewColumnTitle(list, i), titles[static_cast<size_t>(i)]);
    EXPECT_EQ(ListViewColumnWidth(list, i), 80);
  }
  EXPECT_EQ(ListViewItemCount(list), 4);
  EXPECT_EQ(ListViewGetItemText(list, 0, 5), "https://example.com/?id=001&x=1");
  EXPECT_EQ(ListViewGetItemText(list, 3, 0), "");
  EXPECT_EQ(ListViewGetItemText(list, 3, 1), "004");
  const auto& entries = Globals().TitleColumnList;
  ASSERT_EQ(entries.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(entries[i].sectionName, titles[i]);
    EXPECT_EQ(entries[i].column, static_cast<int32_t>(i + 1));
  }
  const Control naming = C("组合框3");
  EXPECT_EQ(ComboItemCount(naming), 6);
  EXPECT_EQ(Text(naming), "姓名");
  EXPECT_EQ(ComboItemCount(C("组合框1")), 0);  // no picture layer
  EXPECT_FALSE(Enabled(C("组合框1")));
  EXPECT_FALSE(Enabled(C("图形按钮10")));  // one page
  EXPECT_EQ(Globals().TableImportedFlag, 1);
  EXPECT_EQ(Globals().TemplateLoadedFlag, 1);
  EXPECT_EQ(ReadIniValue(run_.file("type.ini"), "配置", "设置排版"), "");
  EXPECT_TRUE(FileExists(run_.file("type.ini")));
}

TEST_F(CustomerBatch, WritesOnePicturePerRowAsTheSharedRendererDrawsIt) {
  Import(table_);
  SetOutputFolder(out_);
  SetFormatItem(2);  // bmp: every pixel as drawn
  RunBatch();
  // Row 5 has no name: it is named after its sheet row.
  EXPECT_EQ(test::FilesIn(out_), (Names{"5.bmp", "张三.bmp", "李四.bmp", "王五 Wang.bmp"}));
  EXPECT_EQ(Status(), "任务已完成！");
  EXPECT_EQ(ProgressMaximum(), 4);
  EXPECT_EQ(ProgressPosition(), 4);
  EXPECT_EQ(Globals().UsedNameList, "");
  const struct {
    const char* file;
    std::vector<std::string> cells;
  } rows[] = {
      {"张三.bmp", {"张三", "001", "12.5", "2024/1/15", "25", "https://example.com/?id=001&x=1"}},
      {"李四.bmp", {"李四", "002", "3", "2024/2/29", "李四-002", ""}},
      {"王五 Wang.bmp", {"王五 Wang", "1234567890123", "-0.1", "", "", "镕堃喆"}},
      {"5.bmp", {"", "004", "123", "2023/12/31 8:30:00", "0.5", "前面为空"}},
  };
  for (const auto& row : rows) {
    const Picture out = Decoded(out_ + "/" + row.file);
    ASSERT_EQ(out.width, 400) << row.file;
    ASSERT_EQ(out.height, 300);
    EXPECT_TRUE(out.pixels == Reference(row.cells).pixels) << row.file;
    EXPECT_TRUE(BoxHolds(out, 10, 10, 150, 140, kRed)) << row.file;  // the texts
  }
  // The QR codes say their cells; 李四 has none, so that page has no symbol.
  EXPECT_EQ(test::DecodeQrCodes(Decoded(out_ + "/张三.bmp")), (Names{"https://example.com/?id=001&x=1"}));
  EXPECT_EQ(test::DecodeQrCodes(Decoded(out_ + "/王五 Wang.bmp")), (Names{"镕堃喆"}));
  // And a phone reads the Chinese cell as that text, not as bytes of a guessed character set.
  EXPECT_EQ(test::DecodeQrTexts(Decoded(out_ + "/王五 Wang.bmp")), (Names{"镕堃喆"}));
  const Picture li = Decoded(out_ + "/李四.bmp");
  EXPECT_FALSE(BoxHolds(li, 220, 40, 160, 160, kBlack, 60));
  EXPECT_TRUE(test::DecodeQrCodes(li).empty());
}

TEST_F(CustomerBatch, WritesEveryFormat) {
  Import(table_);
  SetOutputFolder(out_);
  const struct {
    int item;
    const char* extension;
    ImageFileType type;
  } formats[] = {{0, ".jpg", ImageFileType::kJpeg},
                 {1, ".png", ImageFileType::kPng},
                 {2, ".bmp", ImageFileType::kBmp},
                 {3, ".gif", ImageFileType::kGif}};
  for (const auto& f : formats) {
    SetFormatItem(f.item);
    WriteControlProperty(C("组合框3"), prop::kComboCurrent, 1);  // 编号
    RunBatch();
    for (const char* name : {"001", "002", "1234567890123", "004"}) {
      const std::string path = out_ + "/" + name + f.extension;
      ASSERT_TRUE(FileExists(path)) << path;
      const auto bytes = ReadFileBytes(path);
      EXPECT_EQ(SniffImageType(bytes), f.type) << path;
      EXPECT_EQ(GetImageFileWidth(path), 400);
      EXPECT_EQ(GetImageFileHeight(path), 300);
    }
    EXPECT_EQ(test::DecodeQrCodes(Decoded(out_ + "/001" + f.extension)),
              (Names{"https://example.com/?id=001&x=1"}))
        << f.extension;
  }
  EXPECT_EQ(test::FilesIn(out_).size(), 16u);
}

}  // namespace
}  // namespace tuvexa
