#pragma once
// Helpers of the batch tests: working templates packed by the template
// package code, tables written as real .xls files, and the batch window
// driven through the toolkit's model with its real worker thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/windows.h"
#include "batch/batch_window.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sheet/xls_writer.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "template/package.h"
#include "tests/support/test_support.h"

namespace tuvexa::test {

// Colours as the templates store them.
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x00FF00;
inline constexpr Colour kBlue = 0xFF0000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kGrey = 0xC8C8C8;

// A picture file of one colour.
inline std::vector<uint8_t> SolidPicture(int width, int height, Colour colour,
                                         ImageFileType type = ImageFileType::kPng) {
  return EncodePicture(Picture(width, height, ArgbFromColour(colour)), type);
}

// A working template written key by key in file order, as the designer
// writes one, then packed by the template package code.
class TemplateMaker {
 public:
  // folder: where its "config.ini" and page pictures are written.
  explicit TemplateMaker(std::string folder) : folder_(std::move(folder)) { MakeDirectory(folder_); }

  TemplateMaker& Set(const std::string& section, const std::string& key, const std::string& value) {
    EXPECT_TRUE(WriteIniValue(Config(), section, key, value)) << section << "/" << key;
    return *this;
  }
  TemplateMaker& Front(int width, int height, Colour colour, const std::string& name = "front.png") {
    WriteAll(folder_ + "/" + name, SolidPicture(width, height, colour, TypeOf(name)));
    Set("配置", "图片路径", folder_ + "/" + name);
    Set("配置", "字体名称", "微软雅黑");
    return Set("配置", "字体大小", "12");
  }
  // A template on the designer's blank canvas: no front picture.
  TemplateMaker& Blank() {
    Set("配置", "字体名称", "微软雅黑");
    return Set("配置", "字体大小", "12");
  }
  TemplateMaker& Back(int width, int height, Colour colour, const std::string& name = "back.png") {
    WriteAll(folder_ + "/" + name, SolidPicture(width, height, colour, TypeOf(name)));
    return Set("后页图片", "图片路径", folder_ + "/" + name);
  }
  TemplateMaker& Text(const std::string& title, int x, int y, Colour colour = kBlack, int size = 20) {
    const std::vector<std::pair<std::string, std::string>> keys = {{"横向居中", "0"},
                                                                   {"文字加粗", "0"},
                                                                   {"文字横坐标", ToText(x)},
                                                                   {"文字纵坐标", ToText(y)},
                                                                   {"文字内容", title},
                                                                   {"文字字体", "微软雅黑"},
                                                                   {"文字字体大小", ToText(size)},
                                                                   {"文字字体颜色", ToText(colour)},
                                                                   {"文字旋转角度", "0"},
                                                                   {"文字换行字数", "0"},
                                                                   {"文字换行字号", "0"}};
    for (const auto& [key, value] : keys) Set(title, key, value);
    return *this;
  }
  TemplateMaker& Qr(int number, int x, int y, int size) {
    const std::string s = "二维码" + ToText(number);
    Set(s, "二维码内容", "示例");
    Set(s, "二维码颜色", ToText(kBlack));
    Set(s, "二维码背景色", ToText(kWhite));
    Set(s, "二维码背景透明", "0");
    Set(s, "二维码大小", ToText(size));
    Set(s, "二维码横坐标", ToText(x));
    return Set(s, "二维码纵坐标", ToText(y));
  }
  // A picture layer; its own picture is the designer's, a batch takes the
  // library's instead. The first one brings the counter "插入图片数量".
  TemplateMaker& PictureLayer(int number, int x, int y, int width, int height) {
    const std::string s = "插入图片" + ToText(number);
    const std::string own = folder_ + "/own" + ToText(number) + ".png";
    WriteAll(own, SolidPicture(8, 8, kBlack));
    Set(s, "图片路径", own);
    Set(s, "图片宽度", ToText(width));
    Set(s, "图片高度", ToText(height));
    Set(s, "图片横坐标", ToText(x));
    Set(s, "图片纵坐标", ToText(y));
    Set("配置", "插入图片数量", ToText(++pictures_));
    return *this;
  }
  TemplateMaker& Rectangle(int number, int x, int y, int width, int height, Colour colour) {
    const std::string s = "形状" + ToText(number);
    Set(s, "形状", "矩形");
    Set(s, "形状颜色", ToText(colour));
    Set(s, "形状宽度", ToText(width));
    Set(s, "形状高度", ToText(height));
    Set(s, "形状横坐标", ToText(x));
    return Set(s, "形状纵坐标", ToText(y));
  }

  std::string Config() const { return folder_ + "/config.ini"; }

  // The package at path; blankFront is the page of a template without a
  // front picture, as the designer's blank canvas gives it.
  void Pack(const std::string& path, const std::vector<uint8_t>& blankFront = {}) const {
    const auto error = SaveTemplatePackage(Config(), blankFront, path);
    ASSERT_FALSE(error.has_value()) << *error;
  }

 private:
  static ImageFileType TypeOf(const std::string& name) {
    if (name.ends_with(".jpg")) return ImageFileType::kJpeg;
    if (name.ends_with(".bmp")) return ImageFileType::kBmp;
    return ImageFileType::kPng;
  }
  std::string folder_;
  int pictures_ = 0;
};

// A table: row 1 the titles, then the rows, text cells in columns a, b, c, ...
inline void WriteTable(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
  std::vector<XlsTextCell> cells;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      cells.push_back({static_cast<int>(r), static_cast<int>(c), rows[r][c]});
    }
  }
  std::string error;
  ASSERT_TRUE(WriteXlsWorkbook(path, cells, &error)) << error;
}

// The names of the files in a folder, sorted; hidden files too.
std::vector<std::string> FilesIn(const std::string& folder);

// The batch window on the toolkit's model, with the program-wide state and
// the run directory in a folder of the test's own.
class BatchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Control C(const char* name) const { return FindControl(window_, name); }
  std::string Status() const { return Text(C("透明标签6")); }
  int64_t ProgressMaximum() const {
    return ReadControlProperty(C("进度条1"), prop::kProgressMaximum).AsInt();
  }
  int64_t ProgressPosition() const {
    return ReadControlProperty(C("进度条1"), prop::kProgressPosition).AsInt();
  }

  // Clicks "图形按钮3" and answers its file dialog with tablePath.
  void Import(const std::string& tablePath);
  // The folder of "编辑框1", as the browse button would set it.
  void SetOutputFolder(const std::string& folder) { SetText(C("编辑框1"), folder); }
  void SetCopies(const std::string& copies) { SetText(C("编辑框2"), copies); }
  void SetFormatItem(int item) { WriteControlProperty(C("组合框2"), prop::kComboCurrent, item); }
  // Clicks "图形按钮4" and handles events until the run has returned.
  void RunBatch();
  void WaitForRunEnd();

  TempDir run_;   // run directory
  TempDir work_;  // tables, templates and output
  std::string out_ = work_.file("out");
  Control window_;
};

}  // namespace tuvexa::test
