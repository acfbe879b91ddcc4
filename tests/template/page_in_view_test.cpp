// Every change of the designer's page shows the new page: after a large page
// (6000 x 4000) each command leaves the next page inside what the window shows
// of the viewport, the viewport, rulers and scroll bars laid out for the new
// page's size. The bar's first step moves a fresh page by that step only; and
// the busy cursor shows while a command works, whichever way it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "designer/designer_menus.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/support/child_process.h"
#include "tests/template/designer_fixture.h"

namespace tuvexa {
namespace {

namespace d = designer;

constexpr Colour kGrey = 0xC0C0C0;
constexpr Colour kGreen = 0x00A000;

// What the designer window shows of the viewport: between the left frame and
// the right one across, between the top bar and the bottom frame down.
constexpr int kShownLeft = 70, kShownRight = 1291;
constexpr int kShownTop = 99, kShownBottom = 868;

const int kLargeWidth = test::UnderSanitizer() ? 3000 : 6000;
const int kLargeHeight = test::UnderSanitizer() ? 2000 : 4000;

// The length of the overlap of [start, start + side) with [from, to).
int Overlap(int start, int side, int from, int to) {
  return std::max(0, std::min(start + side, to) - std::max(start, from));
}

class PageInView : public test::DesignerTest {
 protected:
  void SetUp() override {
    test::DesignerTest::SetUp();
    // The sanitizer's build handles every pixel many times slower: there the
    // large page is a quarter of the size, still larger than the window.
    large_ = test::WritePicture(files_.file("large.png"), kLargeWidth, kLargeHeight, kGrey);
    small_ = test::WritePicture(files_.file("small.png"), 900, 600, kGreen);
    // Message boxes ("是否保存当前设计？") are answered No, file dialogs with
    // the picture or package of the case.
    SetDialogResponder([this](const DialogRequest& q) {
      DialogAnswer a;
      if (q.type == DialogType::MessageBox) {
        a.button = kAnswerNo;
      } else {
        a.confirmed = true;
        a.path = pick_;
      }
      return a;
    });
  }
  void TearDown() override {
    SetDialogResponder({});
    test::DesignerTest::TearDown();
  }

  // A 900 x 600 template saved as a package.
  std::string SmallPackage() const {
    const std::string config = files_.file("small-config.ini");
    EXPECT_TRUE(WriteIniValue(config, "配置", "图片路径", small_));
    const std::string package = files_.file("小.vqd");
    EXPECT_FALSE(SaveTemplatePackage(config, {}, package).has_value());
    return package;
  }

  void ShowLargePage() {
    RemoveFile(Config());
    Write("配置", {{"图片路径", large_}});
    DrawFrontPageDesign();
    ASSERT_EQ(Width(C(d::kPageCanvas)), kLargeWidth);
    ASSERT_TRUE(Visible(C(d::kHorizontalScrollBar)));
    ASSERT_TRUE(Visible(C(d::kVerticalScrollBar)));
  }

  int Prop(const char* name, int index) const {
    return static_cast<int>(ReadControlProperty(C(name), index).AsInt());
  }

  // The window shows nearly all of the page, or as much of it as fits.
  void ExpectPageShown() const {
    const Control page = C(d::kPageCanvas), area = C(d::kViewport);
    const int left = Left(area) + Left(page), top = Top(area) + Top(page);
    const int across = Overlap(left, Width(page), kShownLeft, kShownRight);
    const int down = Overlap(top, Height(page), kShownTop, kShownBottom);
    EXPECT_GE(across, 0.9 * std::min(Width(page), kShownRight - kShownLeft)) << "page left " << left;
    EXPECT_GE(down, 0.9 * std::min(Height(page), kShownBottom - kShownTop)) << "page top " << top;
  }

  // A page that fits the window: the viewport and rulers as the form has
  // them, the bars still shown with nothing to scroll.
  void ExpectFormViewport() const {
    const Control area = C(d::kViewport);
    EXPECT_EQ(Left(area), 70);
    EXPECT_EQ(Top(area), 99);
    EXPECT_EQ(Width(area), 1221);
    EXPECT_EQ(Height(area), 769);
    EXPECT_EQ(Left(C(d::kTopRuler)), 70);
    EXPECT_EQ(Width(C(d::kTopRuler)), 1221);
    EXPECT_EQ(Top(C(d::kLeftRuler)), 99);
    EXPECT_EQ(Height(C(d::kLeftRuler)), 769);
    for (const char* bar : {d::kHorizontalScrollBar, d::kVerticalScrollBar}) {
      EXPECT_TRUE(Visible(C(bar))) << bar;  // a bar once shown stays shown
      EXPECT_EQ(Prop(bar, prop::kScrollMaximum), 0) << bar;
      EXPECT_EQ(Prop(bar, prop::kScrollPosition), 0) << bar;
    }
  }

  std::string large_, small_;
  std::string pick_;  // what the next file dialog picks
};

TEST_F(PageInView, EveryPageChangeAfterALargePageShowsTheNewPage) {
  const std::string package = SmallPackage();
  struct Change {
    const char* name;
    std::function<void()> run;
    int width, height;  // the new page
  };
  const Change changes[] = {
      {"新建图片", [&] { pick_ = small_; NewPictureCommand(); }, 900, 600},
      {"打开模板", [&] { pick_ = package; OpenTemplateCommand(); }, 900, 600},
      {"更换前页", [&] { pick_ = small_; ReplaceFrontPageCommand(); }, 900, 600},
      {"插入/更新后页 (front page on show)", [&] { pick_ = small_; InsertBackPageCommand(); }, 900, 600},
      {"插入/更新后页 (back page on show)",
       [&] {
         SetOn(d::kDesignFrontPageItem, true);
         pick_ = small_;
         InsertBackPageCommand();
       },
       900, 600},
      {"设计后页",
       [&] {
         Write("后页图片", {{"图片路径", small_}});
         DesignBackPageCommand();
       },
       900, 600},
      {"设计前页",
       [&] {
         Write("配置", {{"图片路径", small_}});
         Write("后页图片", {{"图片路径", large_}});
         DrawBackPageDesign();
         ASSERT_EQ(Width(C(d::kPageCanvas)), kLargeWidth);
         DesignFrontPageCommand();
       },
       900, 600},
      {"删除后页",
       [&] {
         Write("配置", {{"图片路径", small_}});
         Write("后页图片", {{"图片路径", large_}});
         DrawBackPageDesign();
         DeleteBackPageCommand();
       },
       900, 600},
      {"新建图层", [&] { NewLayerCommand(); }, 968, 688},
      {"画板宽度, 画板高度",
       [&] {
         NewLayerCommand();
         InputEditText(C(d::kCanvasWidthEdit), std::to_string(kLargeWidth));
         InputEditText(C(d::kCanvasHeightEdit), std::to_string(kLargeHeight));
         ASSERT_EQ(Width(C(d::kViewport)), 2 * kLargeWidth);  // the blank page is large too
         ASSERT_EQ(Height(C(d::kViewport)), 2 * kLargeHeight);
         InputEditText(C(d::kCanvasWidthEdit), "900");
         InputEditText(C(d::kCanvasHeightEdit), "600");
       },
       900, 600},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ShowLargePage();
    change.run();
    EXPECT_EQ(Width(C(d::kPageCanvas)), change.width);
    EXPECT_EQ(Height(C(d::kPageCanvas)), change.height);
    ExpectFormViewport();
    ExpectPageShown();
    // The bars have nothing to scroll: moving them leaves the page in view.
    InputScroll(C(d::kHorizontalScrollBar), 500);
    InputScroll(C(d::kVerticalScrollBar), 500);
    ExpectFormViewport();
    ExpectPageShown();
  }
}

TEST_F(PageInView, ALargePageAfterASmallOneIsShownWithBarsFittedToIt) {
  Write("配置", {{"图片路径", small_}});
  DrawFrontPageDesign();
  ExpectPageShown();
  pick_ = large_;
  ReplaceFrontPageCommand();
  ExpectPageShown();
  const Control area = C(d::kViewport);
  EXPECT_EQ(Width(area), 2 * kLargeWidth);
  EXPECT_EQ(Height(area), 2 * kLargeHeight);
  // The range reaches both ends of the viewport, the thumb is what the window
  // shows of it.
  EXPECT_EQ(Prop(d::kHorizontalScrollBar, prop::kScrollMaximum), 2 * kLargeWidth + 70 - 1321 + 30);
  EXPECT_EQ(Prop(d::kVerticalScrollBar, prop::kScrollMaximum), 2 * kLargeHeight + 99 - 920 + 30);
  EXPECT_EQ(Prop(d::kHorizontalScrollBar, prop::kScrollPageStep), 1221);
  EXPECT_EQ(Prop(d::kVerticalScrollBar, prop::kScrollPageStep), 769);
  // The page stands in the middle of what the window shows across.
  const int pageLeft = Left(area) + Left(C(d::kPageCanvas));
  EXPECT_NEAR(pageLeft + kLargeWidth / 2, (kShownLeft + kShownRight) / 2, 1);
}

TEST_F(PageInView, TheFirstScrollStepOfAFreshPageMovesItByThatStep) {
  const struct {
    const char* bar;
    int place;  // prop::kLeft or prop::kTop
    const char* ruler;
  } axes[] = {
      {d::kHorizontalScrollBar, prop::kLeft, d::kTopRuler},
      {d::kVerticalScrollBar, prop::kTop, d::kLeftRuler},
  };
  for (const auto& axis : axes) {
    SCOPED_TRACE(axis.bar);
    ShowLargePage();
    const Control bar = C(axis.bar), area = C(d::kViewport);
    const int position = Prop(axis.bar, prop::kScrollPosition);
    const int drawn = static_cast<int>(ReadControlProperty(area, axis.place).AsInt());
    // The bar reports where it stands: the page stays where the drawing put it.
    RaiseEvent(bar, Event::PositionChanged);
    EXPECT_EQ(ReadControlProperty(area, axis.place).AsInt(), drawn);
    for (int step : {1, -1, 10}) {
      InputScroll(bar, position + step);
      EXPECT_EQ(ReadControlProperty(area, axis.place).AsInt(), drawn - step) << step;
      EXPECT_EQ(ReadControlProperty(C(axis.ruler), axis.place).AsInt(), drawn - step) << step;
    }
    InputScroll(bar, position);
    EXPECT_EQ(ReadControlProperty(area, axis.place).AsInt(), drawn);
  }
}

// ---- The busy cursor -----------------------------------------------------------------

TEST_F(PageInView, TheBusyCursorShowsWhileACommandWorksAndNotOverItsDialogs) {
  std::vector<bool> duringWait;
  RegisterHandler(kDesignerWindow, "时钟6", Event::TimerTick,
                  [&](const EventArgs&) { duringWait.push_back(BusyCursorShown()); });
  std::vector<bool> duringDialogs;
  SetDialogResponder([&](const DialogRequest& q) {
    duringDialogs.push_back(BusyCursorShown());
    DialogAnswer a;
    a.button = kAnswerNo;
    a.confirmed = q.type != DialogType::MessageBox;
    a.path = large_;
    return a;
  });
  Write("配置", {{"图片路径", small_}});
  DrawFrontPageDesign();
  SetTimerPeriod(C("时钟6"), 100);
  const struct {
    const char* name;
    void (*command)();
  } commands[] = {{"更换前页", ReplaceFrontPageCommand}, {"新建图片", NewPictureCommand}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    duringWait.clear();
    duringDialogs.clear();
    EXPECT_FALSE(BusyCursorShown());
    c.command();
    EXPECT_FALSE(BusyCursorShown());
    // The timer ticked in the wait before the page is drawn.
    ASSERT_FALSE(duringWait.empty());
    EXPECT_EQ(std::count(duringWait.begin(), duringWait.end(), false), 0);
    ASSERT_FALSE(duringDialogs.empty());
    EXPECT_EQ(std::count(duringDialogs.begin(), duringDialogs.end(), true), 0);
    EXPECT_EQ(Width(C(d::kPageCanvas)), kLargeWidth);
  }
}

TEST_F(PageInView, TheBusyCursorGoesWhenACommandFails) {
  // An open of a file that is no template ends with an "错误" box.
  const std::string notTemplate = files_.file("坏.vqd");
  test::WriteAll(notTemplate, std::vector<uint8_t>{'n', 'o', 't'});
  std::vector<std::string> boxes;
  SetDialogResponder([&](const DialogRequest& q) {
    DialogAnswer a;
    a.button = kAnswerNo;
    if (q.type == DialogType::MessageBox) boxes.push_back(q.title);
    a.confirmed = true;
    a.path = notTemplate;
    return a;
  });
  OpenTemplateCommand();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "错误"), 1);
  EXPECT_FALSE(BusyCursorShown());
  EXPECT_FALSE(TemplateCommandRunning());

  // A command left by an exception gives the pointer back as well.
  SetDialogResponder([](const DialogRequest&) -> DialogAnswer { throw std::runtime_error("对话框失败"); });
  for (void (*command)() : {ReplaceFrontPageCommand, OpenTemplateCommand, SaveTemplateCommand}) {
    EXPECT_THROW(command(), std::runtime_error);
    EXPECT_FALSE(BusyCursorShown());
    EXPECT_FALSE(TemplateCommandRunning());
  }
}

}  // namespace
}  // namespace tuvexa
