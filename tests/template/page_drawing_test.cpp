// Page drawing on the designer window: the canvas, the viewport with its
// scroll bars and rulers, the text pane's font, the layer lists, the delete
// buttons, the menu items, and which layers each page shows.

#include "template/page_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/designer_window.h"
#include "tests/support/qr_decode.h"
#include "tests/template/designer_fixture.h"
#include "tests/template/layer_test_util.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::Keys;

constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kFrontGrey = 0xC0C0C0;
constexpr Colour kBackGreen = 0x00A000;
// odd7x5.bmp: (0,0) and (6,4) rgb(200,100,50), the rest rgb(10,20,30).
constexpr Colour kOddCorner = RgbColour(200, 100, 50);
constexpr Colour kOddRest = RgbColour(10, 20, 30);

int Prop(Control c, int index) { return static_cast<int>(ReadControlProperty(c, index).AsInt()); }

class PageDrawing : public test::DesignerTest {
 protected:
  std::string Picture(const std::string& name, int w, int h, Colour colour) const {
    return test::WritePicture(files_.file(name), w, h, colour);
  }
  void DisableDeleteButtons() const {
    for (const char* b :
         {d::kTextDeleteButton, d::kPictureDeleteButton, d::kQrDeleteButton, d::kShapeDeleteButton})
      SetOn(b, false);
  }
  std::vector<bool> DeleteButtons() const {
    return {On(d::kTextDeleteButton), On(d::kPictureDeleteButton), On(d::kQrDeleteButton),
            On(d::kShapeDeleteButton)};
  }
  // The pixels of a colour inside a box of the canvas.
  int CountColour(Colour colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Board().PixelAt(x, y) == colour;
    return n;
  }

  // A two-page template: front 标题 (text), 插入图片1, 二维码1; back 背注 (text)
  // and 形状1.
  void WriteTwoPageTemplate() {
    Write("配置", {{"图片路径", Picture("front.png", 300, 200, kFrontGrey)}});
    Write("标题", test::TextKeys("你好", 10, 10, kRed));
    Write("插入图片1", test::PictureKeys(CopyData("template/odd7x5.bmp", "odd.bmp"), 50, 60, 70, 50));
    Write("二维码1", test::QrKeys("https://example.com/页", 190, 10, 100));
    Write("后页图片", {{"图片路径", Picture("back.png", 320, 240, kBackGreen)}});
    Write("背注", test::TextKeys("背面", 200, 150, kRed));
    Write("形状1", test::RectangleKeys(20, 20, 40, 30, kBlue));
  }
};

struct ViewportCase {
  int width, height;                             // canvas
  int viewLeft, viewTop, viewWidth, viewHeight;  // "图片框3"
  int boardLeft, boardTop;                       // "画板1"
  bool hBar;                                     // "横向滚动条1" shown
  int hMax, hPos;
  bool vBar;  // "纵向滚动条1" shown
  int vMax, vPos;
};

TEST_F(PageDrawing, ViewportGrowsForTallAndWidePagesAndCentresTheCanvas) {
  const ViewportCase cases[] = {
      // Up to 700 high and 1150 wide the viewport, the rulers and the bars stay as the form has them.
      {968, 700, 70, 99, 1221, 769, 128, 24, false, 0, 0, false, 0, 0},
      // At 128 a page 1150 wide would reach past the viewport's right edge: it
      // stands as far right as it is seen whole, 1221 - 1150 = 71.
      {1150, 688, 70, 99, 1221, 769, 71, 24, false, 0, 0, false, 0, 0},
      // 701 high in a window 920 high: the viewport where its bar's position puts it,
      // -(1402 - 920) / 2 - (305 - 611 / 2) + 34.5 = -206; the canvas at (1402 - 701) / 2 = 350.5.
      {968, 701, 70, -206, 1221, 1402, 128, 350, false, 0, 0, true, 611, 305},
      // 1151 wide in a window 1321 wide: -(2302 - 1321) / 2 - (540 - 1081 / 2) + 20 = -470.
      {1151, 688, -470, 99, 2302, 769, 575, 24, true, 1081, 540, false, 0, 0},
      {1200, 800, -519, -305, 2400, 1600, 600, 400, true, 1179, 589, true, 809, 404},
  };
  for (const ViewportCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // A fresh window; without a working template it asks nothing as it starts.
    RemoveFile(Config());
    CloseFormWindow(window_);
    window_ = OpenDesignerWindow();
    ProcessPendingEvents();
    Write("配置", {{"图片路径", Picture("page.png", c.width, c.height, kFrontGrey)}});
    DrawFrontPageDesign();

    const Control view = C(d::kViewport);
    EXPECT_EQ(Width(C(d::kPageCanvas)), c.width);
    EXPECT_EQ(Height(C(d::kPageCanvas)), c.height);
    EXPECT_EQ(Left(view), c.viewLeft);
    EXPECT_EQ(Top(view), c.viewTop);
    EXPECT_EQ(Width(view), c.viewWidth);
    EXPECT_EQ(Height(view), c.viewHeight);
    EXPECT_EQ(Left(C(d::kPageCanvas)), c.boardLeft);
    EXPECT_EQ(Top(C(d::kPageCanvas)), c.boardTop);
    // The rulers follow the viewport and are drawn over its length.
    EXPECT_EQ(Left(C(d::kTopRuler)), c.viewLeft);
    EXPECT_EQ(Width(C(d::kTopRuler)), c.viewWidth);
    EXPECT_EQ(Top(C(d::kLeftRuler)), c.viewTop);
    EXPECT_EQ(Height(C(d::kLeftRuler)), c.viewHeight);
    EXPECT_EQ(BoardCanvas(C(d::kTopRuler)).PixelAt(c.viewWidth - 1, 0), RgbColour(48, 48, 48));
    const Control h = C(d::kHorizontalScrollBar);
    const Control v = C(d::kVerticalScrollBar);
    EXPECT_EQ(Visible(h), c.hBar);
    EXPECT_EQ(Visible(v), c.vBar);
    if (c.hBar) {
      EXPECT_EQ(Prop(h, prop::kScrollMaximum), c.hMax);
      EXPECT_EQ(Prop(h, prop::kScrollPosition), c.hPos);
    }
    if (c.vBar) {
      EXPECT_EQ(Prop(v, prop::kScrollMaximum), c.vMax);
      EXPECT_EQ(Prop(v, prop::kScrollPosition), c.vPos);
    }
  }
}

TEST_F(PageDrawing, ASmallPageAfterALargeOneHasTheFormsViewportAndStaysInIt) {
  Write("配置", {{"图片路径", Picture("large.png", 1200, 800, kFrontGrey)}});
  DrawFrontPageDesign();
  Write("配置", {{"图片路径", Picture("small.png", 300, 200, kFrontGrey)}});
  DrawFrontPageDesign();
  EXPECT_EQ(Width(C(d::kPageCanvas)), 300);
  // Where the large page put it, the small one lies wholly inside the viewport.
  EXPECT_EQ(Left(C(d::kPageCanvas)), 600);
  EXPECT_EQ(Top(C(d::kPageCanvas)), 400);
  EXPECT_EQ(Left(C(d::kViewport)), 70);
  EXPECT_EQ(Top(C(d::kViewport)), 99);
  EXPECT_EQ(Width(C(d::kViewport)), 1221);
  EXPECT_EQ(Height(C(d::kViewport)), 769);
  // The bars stay shown, with nothing to scroll.
  for (const char* bar : {d::kHorizontalScrollBar, d::kVerticalScrollBar}) {
    EXPECT_TRUE(Visible(C(bar))) << bar;
    EXPECT_EQ(Prop(C(bar), prop::kScrollMaximum), 0) << bar;
    EXPECT_EQ(Prop(C(bar), prop::kScrollPosition), 0) << bar;
  }
  // A page that would stick out of the viewport goes back to the form's place.
  Write("配置", {{"图片路径", Picture("large.png", 3000, 2000, kFrontGrey)}});
  DrawFrontPageDesign();
  ASSERT_EQ(Left(C(d::kPageCanvas)), 1500);
  Write("配置", {{"图片路径", Picture("small.png", 1140, 700, kFrontGrey)}});
  DrawFrontPageDesign();
  EXPECT_EQ(Left(C(d::kPageCanvas)), 1221 - 1140);  // 128 would put its right edge past the viewport's
  EXPECT_EQ(Top(C(d::kPageCanvas)), 24);
}

TEST_F(PageDrawing, EachPageShowsItsOwnLayersAndBothListAll) {
  WriteTwoPageTemplate();
  DisableDeleteButtons();
  Globals().BackPageSectionIndex = 0;

  DrawFrontPageDesign();
  EXPECT_EQ(Globals().SectionList,
            (std::vector<std::string>{"配置", "标题", "插入图片1", "二维码1", "后页图片", "背注", "形状1"}));
  EXPECT_EQ(Globals().BackPageSectionIndex, 5);
  EXPECT_EQ(Board().Width(), 300);
  EXPECT_EQ(Board().Height(), 200);
  EXPECT_GT(CountColour(kRed, 10, 10, 60, 45), 10);     // 标题
  EXPECT_EQ(CountColour(kRed, 200, 150, 300, 200), 0);  // not 背注
  EXPECT_EQ(Board().PixelAt(50, 60), kOddCorner);       // 插入图片1 stretched to 70 x 50
  EXPECT_EQ(Board().PixelAt(119, 109), kOddCorner);
  EXPECT_EQ(Board().PixelAt(80, 80), kOddRest);
  EXPECT_EQ(Board().PixelAt(121, 111), kFrontGrey);
  EXPECT_EQ(test::DecodeQrCodes(Board().Image()), std::vector<std::string>{"https://example.com/页"});
  EXPECT_EQ(CountColour(kBlue, 0, 0, 300, 200), 0);  // not 形状1
  EXPECT_EQ(DeleteButtons(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(Items(d::kTextLayerList), (std::vector<std::string>{"标题：你好", "背注：背面"}));
  EXPECT_EQ(Items(d::kPictureLayerList), std::vector<std::string>{"插入图片1"});
  EXPECT_EQ(Items(d::kQrLayerList), std::vector<std::string>{"二维码1"});
  EXPECT_EQ(Items(d::kShapeLayerList), std::vector<std::string>{"形状1"});
  for (const char* list : {d::kTextLayerList, d::kPictureLayerList, d::kQrLayerList, d::kShapeLayerList})
    EXPECT_EQ(Current(list), 0) << list;
  EXPECT_FALSE(On(d::kDesignFrontPageItem));
  EXPECT_TRUE(On(d::kDesignBackPageItem));
  EXPECT_TRUE(On(d::kInsertBackPageItem));

  DisableDeleteButtons();
  DrawBackPageDesign();
  EXPECT_EQ(Board().Width(), 320);
  EXPECT_EQ(Board().Height(), 240);
  EXPECT_EQ(Board().PixelAt(40, 35), kBlue);             // 形状1
  EXPECT_GT(CountColour(kRed, 200, 150, 260, 185), 10);  // 背注
  EXPECT_EQ(CountColour(kRed, 10, 10, 60, 45), 0);       // not 标题
  EXPECT_EQ(Board().PixelAt(50, 60), kBackGreen);        // not 插入图片1
  EXPECT_TRUE(test::DecodeQrCodes(Board().Image()).empty());
  // A back-page text layer leaves the text delete button as it was.
  EXPECT_EQ(DeleteButtons(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(Items(d::kTextLayerList), (std::vector<std::string>{"标题：你好", "背注：背面"}));
  EXPECT_EQ(Current(d::kTextLayerList), 1);
  EXPECT_EQ(Current(d::kShapeLayerList), 0);
  EXPECT_EQ(Globals().BackPageSectionIndex, 5);
  EXPECT_TRUE(On(d::kDesignFrontPageItem));
  EXPECT_FALSE(On(d::kDesignBackPageItem));
}

TEST_F(PageDrawing, AOnePageTemplateLeavesTheMenuItemsAndItsBackDrawingShowsNoLayer) {
  Write("配置", {{"图片路径", Picture("front.png", 300, 200, kFrontGrey)}});
  Write("形状1", test::RectangleKeys(20, 20, 40, 30, kBlue));
  SetOn(d::kDesignFrontPageItem, true);
  SetOn(d::kDesignBackPageItem, false);
  SetOn(d::kInsertBackPageItem, false);
  Globals().BackPageSectionIndex = 7;

  DrawFrontPageDesign();
  EXPECT_EQ(Board().PixelAt(40, 35), kBlue);
  EXPECT_TRUE(On(d::kDesignFrontPageItem));
  EXPECT_FALSE(On(d::kDesignBackPageItem));
  EXPECT_FALSE(On(d::kInsertBackPageItem));
  EXPECT_EQ(Globals().BackPageSectionIndex, 7);

  SetOn(d::kDesignFrontPageItem, false);
  SetOn(d::kDesignBackPageItem, true);
  DrawBackPageDesign();
  EXPECT_EQ(Board().PixelAt(40, 35), kFrontGrey);  // cleared, nothing drawn
  EXPECT_EQ(Items(d::kShapeLayerList), std::vector<std::string>{"形状1"});
  EXPECT_EQ(Globals().BackPageSectionIndex, 0);
  EXPECT_TRUE(On(d::kDesignFrontPageItem));
  EXPECT_FALSE(On(d::kDesignBackPageItem));
}

TEST_F(PageDrawing, TheTextPaneTakesTheStoredFontOrTheDefault) {
  struct FontCase {
    const char* name;
    const char* size;
    const char* wantName;
    int wantSize;
  } cases[] = {
      {"", "20", "微软雅黑", 12},  // without a name the size is not read
      {"宋体", "20.7", "宋体", 20},
      {"黑体", "", "黑体", 0},
  };
  for (const FontCase& c : cases) {
    for (bool front : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (front ? " front" : " back"));
      Write("配置", {{"字体名称", c.name}, {"字体大小", c.size}});
      front ? DrawFrontPageDesign() : DrawBackPageDesign();
      const Control dialog = C(d::kTextFontDialog);
      EXPECT_EQ(ReadControlProperty(dialog, prop::kDialogFontName).AsText(), c.wantName);
      EXPECT_EQ(Prop(dialog, prop::kDialogFontSize), c.wantSize);
      const CanvasFont box = ReadControlProperty(C(d::kTextInputBox), prop::kEditFont).AsFont();
      const CanvasFont preview = ReadControlProperty(C(d::kTextPreview), prop::kLabelFont).AsFont();
      EXPECT_EQ(box.name, c.wantName);
      EXPECT_EQ(box.size, c.wantSize);
      EXPECT_EQ(preview.name, c.wantName);
      EXPECT_EQ(preview.size, c.wantSize);
    }
  }
}

TEST_F(PageDrawing, ASectionNameDecidesEveryRuleThatDrawsIt) {
  Write("配置", {{"图片路径", Picture("front.png", 300, 200, kFrontGrey)}});
  // Two words: drawn as a QR code, then as a shape over it.
  Keys both = test::QrKeys("二维码", 0, 0, 120);
  for (const auto& kv : test::RectangleKeys(0, 0, 120, 120, kBlue)) both.push_back(kv);
  Write("形状二维码", both);
  // A text layer whose title holds "二维码": text, then the QR rule finds no keys.
  Write("我的二维码", test::TextKeys("文字", 150, 150, kRed));
  DisableDeleteButtons();
  DrawFrontPageDesign();
  EXPECT_EQ(Board().PixelAt(60, 60), kBlue);
  EXPECT_TRUE(test::DecodeQrCodes(Board().Image()).empty());
  EXPECT_GT(CountColour(kRed, 150, 150, 220, 190), 10);
  EXPECT_EQ(DeleteButtons(), (std::vector<bool>{true, false, true, true}));
  EXPECT_TRUE(Items(d::kTextLayerList).empty());
  EXPECT_EQ(Items(d::kQrLayerList), (std::vector<std::string>{"形状二维码", "我的二维码"}));
  EXPECT_EQ(Items(d::kShapeLayerList), std::vector<std::string>{"形状二维码"});
}

TEST_F(PageDrawing, WithoutAWorkingTemplateThePageIsEmpty) {
  WriteTwoPageTemplate();
  DrawFrontPageDesign();
  ASSERT_FALSE(Globals().SectionList.empty());
  ASSERT_TRUE(RemoveFile(Config()));
  for (bool front : {true, false}) {
    SCOPED_TRACE(front ? "front" : "back");
    front ? DrawFrontPageDesign() : DrawBackPageDesign();
    EXPECT_TRUE(Globals().SectionList.empty());
    for (const char* list : {d::kTextLayerList, d::kPictureLayerList, d::kQrLayerList, d::kShapeLayerList}) {
      EXPECT_TRUE(Items(list).empty()) << list;
      EXPECT_EQ(Current(list), -1) << list;
    }
    EXPECT_TRUE(test::DecodeQrCodes(Board().Image()).empty());
  }
  DrawFrontPageDesign();
  EXPECT_EQ(Board().Width(), 968);
  EXPECT_EQ(Board().Height(), 688);
  EXPECT_EQ(test::InkOtherThan(Board(), kWhite).count, 0);
}

TEST_F(PageDrawing, ABlankFrontPageAfterTheBackPageIsWhiteAtTheBlankSize) {
  Write("配置", {{"图片路径", ""}});
  Write("标题", test::TextKeys("你好", 10, 10, kRed));
  Write("后页图片", {{"图片路径", Picture("back.png", 320, 240, kBackGreen)}});
  DrawBackPageDesign();
  ASSERT_EQ(Board().PixelAt(5, 5), kBackGreen);

  // The page pane holds the blank page's size.
  SetText(C(d::kCanvasWidthEdit), "500");
  SetText(C(d::kCanvasHeightEdit), "300");
  DrawFrontPageDesign();
  EXPECT_EQ(Board().Width(), 500);
  EXPECT_EQ(Board().Height(), 300);
  EXPECT_TRUE(PictureBytes(C(d::kPageCanvas), prop::kBoardPicture).empty());
  EXPECT_EQ(CountColour(kBackGreen, 0, 0, 500, 300), 0);
  EXPECT_EQ(Board().PixelAt(499, 299), kWhite);
  EXPECT_GT(CountColour(kRed, 10, 10, 60, 45), 10);
}

TEST_F(PageDrawing, APagePictureThatCannotBeReadGivesAnEmptyCanvas) {
  Write("配置", {{"图片路径", files_.file("missing.png")}});
  Write("标题", test::TextKeys("你好", 10, 10, kRed));
  DrawFrontPageDesign();
  EXPECT_EQ(Board().Width(), 0);
  EXPECT_EQ(Board().Height(), 0);
  EXPECT_EQ(Items(d::kTextLayerList), std::vector<std::string>{"标题：你好"});
}

}  // namespace
}  // namespace tuvexa
