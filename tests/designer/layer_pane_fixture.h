#pragma once
// The picture, QR and shape panes as a person uses them, through the toolkit's
// model: the designer window over a working template that starts as one of
// four files, the pane's controls set, its keys pressed, and what the file,
// the lists, the buttons, the focus and the page canvas then hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/designer_names.h"
#include "app/follow_box.h"
#include "app/globals.h"
#include "designer/designer_tools.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "template/page_drawing.h"
#include "tests/template/designer_fixture.h"

namespace tuvexa::test {

// The working template a test starts from.
enum class StartFile {
  kOnePage,     // a front picture and a text layer
  kFrontOfTwo,  // the same with a back page, its front shown ("设计后页" enabled)
  kBackShown,   // that template with its back page shown
  kFresh,       // no "config.ini" at all: a blank canvas
};

inline const char* StartName(StartFile s) {
  switch (s) {
    case StartFile::kOnePage:
      return "one page";
    case StartFile::kFrontOfTwo:
      return "front of two pages";
    case StartFile::kBackShown:
      return "back page shown";
    default:
      return "fresh design";
  }
}

inline constexpr StartFile kStartFiles[] = {StartFile::kOnePage, StartFile::kFrontOfTwo, StartFile::kBackShown,
                                            StartFile::kFresh};

inline constexpr Colour kFrontGrey = 0xC0C0C0;
inline constexpr Colour kBackGreen = 0x00A000;

class LayerPaneTest : public DesignerTest {
 protected:
  std::string Front() const { return files_.file("front.png"); }
  std::string Back() const { return files_.file("back.png"); }

  // The text of the starting file (UTF-8; written in GBK).
  std::string OnePageText() const { return "[配置]\r\n图片路径=" + Front() + "\r\n[标题]\r\n文字内容=你好\r\n"; }
  std::string BackPageText() const { return "[后页图片]\r\n图片路径=" + Back() + "\r\n[背注]\r\n文字内容=背面\r\n"; }

  // Writes the starting file and shows its page as the designer would.
  void Start(StartFile s) {
    WritePicture(Front(), 300, 200, kFrontGrey);
    WritePicture(Back(), 320, 240, kBackGreen);
    if (s == StartFile::kFresh) {
      // A designer window opened with no working template.
      RemoveFile(Config());
      CloseFormWindow(window_);
      window_ = OpenDesignerWindow();
      ProcessPendingEvents();
      return;
    }
    WriteText(s == StartFile::kOnePage ? OnePageText() : OnePageText() + BackPageText());
    DrawFrontPageDesign();
    if (s == StartFile::kBackShown) DrawBackPageDesign();
  }

  // What the starting file becomes when the counter key gets value and the
  // section text goes where an insert on that page puts it.
  std::string Expected(StartFile s, const std::string& counter, const std::string& section) const {
    const std::string config = "[配置]\r\n图片路径=" + (s == StartFile::kFresh ? std::string() : Front()) + "\r\n" +
                               counter + "\r\n";
    switch (s) {
      case StartFile::kOnePage:
        return config + "[标题]\r\n文字内容=你好\r\n" + section;
      case StartFile::kFrontOfTwo:
        return config + "[标题]\r\n文字内容=你好\r\n" + section + BackPageText();
      case StartFile::kBackShown:
        return config + "[标题]\r\n文字内容=你好\r\n" + BackPageText() + section;
      default:
        return config + section;
    }
  }

  void WriteText(const std::string& utf8) const { WriteAll(Config(), ToGbk(utf8)); }
  // The working template as text; "(none)" when there is no file.
  std::string FileText() const {
    if (!FileExists(Config())) return "(none)";
    return FromGbk(std::string(ReadAllText(Config())));
  }
  static std::string ReadAllText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
  }

  // The page canvas as it is now.
  Picture Page() const { return Board().Image(); }
  // The page on show drawn afresh from the file.
  Picture FreshPage() const {
    if (!On(designer::kDesignBackPageItem) && !Value("后页图片", "图片路径").empty()) {
      DrawBackPageDesign();
    } else {
      DrawFrontPageDesign();
    }
    return Page();
  }

  // Selects the tool of the kind (a click on a selected tool would put it away).
  void SelectTool(LayerKind kind) const {
    const DesignerTool& tool = *LayerToolOf(kind);
    if (!ToolSelected(window_, tool)) InputClick(C(tool.button));
  }

  // Presses a key with the focus on a control of the window.
  void KeyIn(const char* control, int key, int modifiers = 0) const {
    FocusControl(C(control));
    InputKey(window_, key, modifiers);
  }
  void Place(const char* box, int left, int top) const {
    SetLeft(C(box), left);
    SetTop(C(box), top);
  }
  void SetPicker(const char* picker, Colour c) const {
    WriteControlProperty(C(picker), prop::kPickerColour, static_cast<int64_t>(c));
  }
  Colour PixelOf(int x, int y) const { return Board().PixelAt(x, y); }
  // One period of a follow timer.
  void Tick() const { AdvanceTestClock(100); }
  // The test cursor over a point of the page (page coordinates).
  void PointAtPage(int px, int py) const {
    const Control canvas = C(designer::kPageCanvas);
    SetTestCursorPosition(Left(window_) + LeftInWindow(canvas) + px, Top(window_) + TopInWindow(canvas) + py);
  }
  bool Focused(const char* control) const { return FocusedControl(window_) == C(control); }
};

// The pixels of two pictures are the same.
inline bool SamePixels(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// A part of a picture.
inline Picture Crop(const Picture& p, int left, int top, int width, int height) {
  Picture out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.at(x, y) = p.at(left + x, top + y);
  return out;
}

}  // namespace tuvexa::test
