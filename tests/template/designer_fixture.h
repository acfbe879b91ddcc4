#pragma once
// The designer window as the program opens it, driven through the toolkit's
// model: the program-wide state, every window's handlers, a run directory of
// the test's own, and helpers to write working templates and page pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "app/start.h"
#include "app/windows.h"
#include "designer/designer_window.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/qt/qt_view.h"
#include "platform/sys/files.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "template/ini_helpers.h"
#include "tests/support/test_support.h"

namespace tuvexa::test {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A picture file of one colour (Windows RGB) written with our encoders.
inline std::string WritePicture(const std::string& path, int width, int height, Colour colour,
                                ImageFileType type = ImageFileType::kPng) {
  WriteAll(path, EncodePicture(Picture(width, height, ArgbFromColour(colour)), type));
  return path;
}

// Every file under a folder (relative path -> bytes); folders as "name/".
inline std::map<std::string, std::vector<uint8_t>> FolderContents(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string rel = std::filesystem::relative(e.path(), folder).string();
    if (e.is_directory()) {
      out[rel + "/"] = {};
    } else {
      out[rel] = ReadAll(e.path().string());
    }
  }
  return out;
}

// The section names of an INI file in file order.
inline std::vector<std::string> SectionsOf(const std::string& file) {
  std::vector<std::string> sections;
  ListIniSections(file, sections);
  return sections;
}

class DesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRunDirectory(run_.str());
    StartModelToolkit();
    InitProgramGlobals();
    RegisterWindowHandlers();
    window_ = OpenDesignerWindow();
    ProcessPendingEvents();  // first activation: no working template yet, so nothing is asked
  }
  void TearDown() override {
    ClearHandlers();
    StartModelToolkit();
    FreeProgramGlobals();
    SetRunDirectory("");
  }

  Control C(const char* name) const { return FindControl(window_, name); }
  Canvas& Board() const { return BoardCanvas(C(designer::kPageCanvas)); }
  std::string Config() const { return run_.file("config.ini"); }
  std::string Value(const std::string& section, const std::string& key) const {
    return ReadIniValue(Config(), section, key);
  }
  void Write(const std::string& section, const Keys& keys) const {
    for (const auto& [key, value] : keys) ASSERT_TRUE(WriteIniValue(Config(), section, key, value));
  }
  // A file of tests/data copied into the test's files folder.
  std::string CopyData(const std::string& data, const std::string& name) const {
    const std::string to = files_.file(name);
    WriteAll(to, ReadAll(DataPath(data)));
    return to;
  }
  std::vector<std::string> Items(const char* combo) const {
    std::vector<std::string> items;
    for (int i = 0; i < ComboItemCount(C(combo)); ++i) items.push_back(ComboItemText(C(combo), i));
    return items;
  }
  int Current(const char* combo) const {
    return static_cast<int>(ReadControlProperty(C(combo), prop::kComboCurrent).AsInt());
  }
  bool On(const char* name) const { return Enabled(C(name)); }
  void SetOn(const char* name, bool on) const { SetEnabled(C(name), on); }

  TempDir run_;    // the run directory
  TempDir files_;  // pictures and packages the user picks
  Control window_;
};

// The designer window as the program opens it, shown through the Qt view
// (offscreen), over a run directory of its own; all of it goes with the object.
class DesignerOnScreen {
 public:
  DesignerOnScreen() {
    SetRunDirectory(run_.str());
    StartQtTestToolkit();
    InitProgramGlobals();
    RegisterWindowHandlers();
    window_ = OpenDesignerWindow();
    ProcessPendingEvents();
  }
  ~DesignerOnScreen() {
    ClearHandlers();
    CloseFormWindow(window_);
    ProcessPendingEvents();
    StartModelToolkit();
    FreeProgramGlobals();
    SetRunDirectory("");
  }
  DesignerOnScreen(const DesignerOnScreen&) = delete;
  DesignerOnScreen& operator=(const DesignerOnScreen&) = delete;
  Control window() const { return window_; }

 private:
  TempDir run_;
  Control window_;
};

// The keys of a text layer.
inline Keys TextKeys(const std::string& content, int x, int y, Colour colour = 0) {
  return {{"横向居中", "0"},
          {"文字加粗", "0"},
          {"文字横坐标", std::to_string(x)},
          {"文字纵坐标", std::to_string(y)},
          {"文字内容", content},
          {"文字字体", "微软雅黑"},
          {"文字字体大小", "20"},
          {"文字字体颜色", std::to_string(colour)},
          {"文字旋转角度", "0"},
          {"文字换行字数", "0"},
          {"文字换行字号", "0"}};
}

inline Keys RectangleKeys(int x, int y, int width, int height, Colour colour) {
  return {{"形状", "矩形"},
          {"形状颜色", std::to_string(colour)},
          {"形状宽度", std::to_string(width)},
          {"形状高度", std::to_string(height)},
          {"形状横坐标", std::to_string(x)},
          {"形状纵坐标", std::to_string(y)}};
}

inline Keys QrKeys(const std::string& content, int x, int y, int size) {
  return {{"二维码内容", content},
          {"二维码颜色", "0"},
          {"二维码背景色", "16777215"},
          {"二维码背景透明", "0"},
          {"二维码大小", std::to_string(size)},
          {"二维码横坐标", std::to_string(x)},
          {"二维码纵坐标", std::to_string(y)}};
}

inline Keys PictureKeys(const std::string& path, int x, int y, int width, int height) {
  return {{"图片路径", path},
          {"图片宽度", std::to_string(width)},
          {"图片高度", std::to_string(height)},
          {"图片横坐标", std::to_string(x)},
          {"图片纵坐标", std::to_string(y)}};
}

}  // namespace tuvexa::test
