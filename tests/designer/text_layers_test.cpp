// The text pane as a person uses it, through the toolkit's model: typing into
// the hidden input box, giving a title, Enter; the titles refused; deleting a
// layer; F1, F2 and F3; the font dialog and the text colour; the pane left
// alone while a template command runs; a template made here run through the
// batch; and Chinese typed through an input method in the Qt view.

#include "designer/text_layers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/follow_box.h"
#include "app/windows.h"
#include "platform/sheet/xls_writer.h"
#include "platform/text/text.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/designer/colours.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/batch_run.h"
#include "tests/support/write_failure.h"
#include "tests/template/layer_test_util.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::ReadAll;

using namespace test::colours;

// Expected file contents are built as UTF-8 text and passed through ToGbk, so each byte-for-byte
// check against FileBytes expects the template file to hold the converted bytes, not UTF-8.
std::string Gbk(const std::string& utf8) { return ToGbk(utf8); }

// Returns nullopt for a missing file rather than an empty string, so comparing a before and after
// value also catches a refused action that would have created the file; TextInsert uses a nullopt
// `before` to tell the fresh-design case.
std::optional<std::string> FileBytes(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  const std::vector<uint8_t> bytes = ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Both read a control property by its index and convert it; FontOf expects a font property and
// Prop an integer one, such as a colour or a timer period.
CanvasFont FontOf(Control c, int index) { return ReadControlProperty(c, index).AsFont(); }
int64_t Prop(Control c, int index) { return ReadControlProperty(c, index).AsInt(); }

// Every helper drives the pane through input calls (clicks, keys, edits, focus), so the pane's own
// handlers decide what is written, shown and focused.
class TextLayers : public test::LayerPaneTest {
 protected:
  // The text tool selected: the preview shown and following, the hidden input
  // box holding the focus.
  void SelectTextTool() const { InputClick(C(d::kTextTool)); }
  // Text and keys go to the window rather than to a named control, so where they land depends on
  // which control holds the focus at the time.
  void Type(const std::string& text) const { InputText(window_, text); }
  void Key(int key) const { InputKey(window_, key); }
  // The title typed into "文字标题", which keeps the focus.
  void Title(const std::string& title) const {
    // The title box is focused first, so the Enter a test presses next is pressed in the title
    // box, the way a person confirms a title.
    FocusControl(C(d::kTextTitleEdit));
    InputEditText(C(d::kTextTitleEdit), title);
  }
  // The preview follows the pointer to a page point, then F1 stops it there.
  void PlacePreviewAt(int px, int py) const {
    // The hidden input box is focused so that F1 is pressed where a person typing would press it.
    FocusControl(C(d::kTextInputBox));
    // F1 turns following on and off (the key table below sees the period go 0, 100, 0). When
    // following is already off, one F1 starts it, so the F1 after the move stops it; without this
    // the last F1 would start following instead.
    if (TimerPeriod(C(d::kTextFollowTimer)) == 0) Key(kKeyF1);
    PointAtPage(px, py);
    // The pointer moves first and one clock tick then lets the follow timer move the preview to
    // it.
    Tick();
    Key(kKeyF1);
    // Following must be off when this returns, or a later pointer move would carry the preview
    // away from the spot being tested.
    ASSERT_EQ(TimerPeriod(C(d::kTextFollowTimer)), 0);
  }
  // A colour chosen with the picker: the pane stays as it was, the preview
  // on show and the hidden input box holding the focus, so Enter inserts.
  void PickColour(Colour colour) const {
    ScriptedResponder answers;
    // The responder answers the colour dialog with `colour`; Pending of zero shows that the click
    // opened that dialog and used the answer.
    answers.ColourChoice(colour);
    InputClick(C(d::kTextColourPicker));
    EXPECT_EQ(answers.Pending(), 0u);
    EXPECT_FALSE(Visible(C(d::kTextInputBox)));
    EXPECT_TRUE(Visible(C(d::kTextPreview)));
    EXPECT_EQ(FocusedControl(window_), C(d::kTextInputBox));
  }
  void ChooseFont(const CanvasFont& font, Colour colour) const {
    // The font dialog is answered with both a font and a colour, so one click sets the two.
    ScriptedResponder answers;
    answers.FontChoice(font, colour);
    InputClick(C(d::kTextFontButton));
    EXPECT_EQ(answers.Pending(), 0u);
  }
  // Writes a picture of one colour and the given size among the fixture's files and returns its
  // path, for use as a page's 图片路径.
  std::string PictureFile(const char* name, int width, int height, Colour colour) const {
    return test::WritePicture(files_.file(name), width, height, colour);
  }
};

// ---- Inserting ---------------------------------------------------------------------

enum class Setup { kFrontOfTwoPages, kBackPage, kFreshDesign };

// One way of typing a text layer. `angle`, `wrap` and `shrink` are typed into their edit boxes as
// strings and expected in the file just as typed.
struct Look {
  const char* what;
  std::string title;
  std::string typed;
  // "leading blank" types " 张三" and "quoted" types "\"VIP\"", yet their list items read 张三 and
  // VIP: the list shows the value as read back from the file.
  std::string shown;  // the text as the file gives it back
  bool bold = false;
  bool centred = false;
  std::string angle = "0";
  std::string wrap = "0";
  std::string shrink = "0";
};

// These let gtest print a parameter by name in a failure message instead of dumping its bytes.
void PrintTo(const Look& look, std::ostream* out) { *out << look.what; }
void PrintTo(Setup setup, std::ostream* out) {
  *out << (setup == Setup::kFrontOfTwoPages ? "front of two pages"
           : setup == Setup::kBackPage      ? "back page"
                                            : "fresh design");
}

// Fields after `shown` are positional: bold, centred, angle, wrap, shrink. So "wrapped" writes
// 文字换行字数=4 and 文字换行字号=2, and "turned" writes 文字旋转角度=900.
const Look kLooks[] = {
    {"plain", "姓名", "张三", "张三"},
    {"centred", "单位", "星辰公司", "星辰公司", false, true},
    {"bold", "职务", "经理", "经理", true},
    {"wrapped", "地址", "北京市海淀区", "北京市海淀区", false, false, "0", "4", "2"},
    {"turned", "编号", "No.0042", "No.0042", false, false, "900"},
    {"bracket", "备注", "见[附件]说明", "见[附件]说明"},
    {"leading blank", "称呼", " 张三", "张三"},
    {"quoted", "等级", "\"VIP\"", "VIP"},
};

// Each Look is run in each Setup, giving 3 × 8 = 24 cases of the one test below.
class TextInsert : public TextLayers, public ::testing::WithParamInterface<std::tuple<Setup, Look>> {
 protected:
  // A two-page template: a text layer on each page.
  void WriteTwoPages() const {
    // The front page (配置, 320 × 200) holds one text layer, 页眉, and the back page (后页图片, 300 × 220)
    // holds 页脚; an insert on the front page must land between 页眉 and 后页图片.
    WriteText("[配置]\r\n图片路径=" + PictureFile("front.png", 320, 200, 0xE0E0E0) + "\r\n[页眉]\r\n" +
              TextKeys("前页文字", 5, 5) + "[后页图片]\r\n图片路径=" +
              PictureFile("back.png", 300, 220, 0xC0FFC0) + "\r\n[页脚]\r\n" + TextKeys("后页文字", 5, 150));
  }
  // Turns test::TextKeys' pairs into "key=value" lines, each ending in CRLF like the rest of the
  // file.
  static std::string TextKeys(const std::string& content, int x, int y) {
    std::string lines;
    for (const auto& [key, value] : test::TextKeys(content, x, y)) lines += key + "=" + value + "\r\n";
    return lines;
  }
};

TEST_P(TextInsert, TheLayerIsWrittenListedAndDrawnAsARedrawDrawsIt) {
  // Structured bindings over the tuple: `setup` picks the file and page shown, `look` what is
  // typed.
  const auto& [setup, look] = GetParam();
  // A fresh design writes no file and draws no page, so `before` below stays nullopt and the
  // expected file starts from an empty 配置 section.
  if (setup != Setup::kFreshDesign) {
    WriteTwoPages();
    if (setup == Setup::kFrontOfTwoPages) {
      DrawFrontPageDesign();
      // The back-page menu item must be enabled on the front page of a two-page template.
      ASSERT_TRUE(On(d::kDesignBackPageItem));
    } else {
      DrawBackPageDesign();
    }
  }
  // Kept so the check below can require SectionList to grow by exactly the new title at its end.
  const std::vector<std::string> sectionsBefore = Globals().SectionList;
  SelectTextTool();
  // Bold can only be set through the font dialog; the dialog's colour is overridden by the picker
  // next.
  if (look.bold) ChooseFont({"微软雅黑", 12, true, 0}, kRed);
  // The section below expects 文字字体颜色=255 after this red pick, whatever the dialog gave before.
  PickColour(kRed);
  // Taken after the font and colour choices, so any write they make is part of the baseline and
  // the comparison sees only the insert's change.
  const std::optional<std::string> before = FileBytes(Config());

  Type(look.typed);
  InputEditText(C(d::kTextRotationEdit), look.angle);
  InputEditText(C(d::kTextWrapWidthEdit), look.wrap);
  InputEditText(C(d::kTextWrapSizeEdit), look.shrink);
  if (look.centred) InputClick(C(d::kTextCentreCheck));
  // The place is read back from the preview rather than taken as 150, 90, since the preview's left
  // and top are what the file must record.
  PlacePreviewAt(150, 90);
  const Control preview = C(d::kTextPreview);
  const int x = Left(preview), y = Top(preview);
  // Kept to prove below that the insert drew something on the page.
  const Picture pageBefore = Page();
  Title(look.title);
  ScriptedResponder noBoxes;  // any message box fails the test
  Key(kKeyEnter);

  // The file: the section, keys in order, texts as typed.
  const std::string section =
      "[" + look.title + "]\r\n横向居中=" + (look.centred ? "1" : "0") +
      "\r\n文字加粗=" + (look.bold ? "1" : "0") + "\r\n文字横坐标=" + std::to_string(x) +
      "\r\n文字纵坐标=" + std::to_string(y) + "\r\n文字内容=" + look.typed +
      "\r\n文字字体=微软雅黑\r\n文字字体大小=12\r\n文字字体颜色=255\r\n文字旋转角度=" + look.angle +
      "\r\n文字换行字数=" + look.wrap + "\r\n文字换行字号=" + look.shrink + "\r\n";
  // The fresh design starts the file with an empty 配置 section; on the front of two pages the
  // section goes just before [后页图片] so it stays on the front page; on the back page it is appended
  // at the end. `before` already holds raw bytes, so only the new section is converted.
  std::string expected;
  if (!before) {
    expected = Gbk("[配置]\r\n图片路径=\r\n" + section);
  } else if (setup == Setup::kFrontOfTwoPages) {
    const size_t back = before->find(Gbk("[后页图片]"));
    expected = before->substr(0, back) + Gbk(section) + before->substr(back);
  } else {
    expected = *before + Gbk(section);
  }
  EXPECT_EQ(FileBytes(Config()), expected);

  // The list, SectionList, the pane.
  const std::string item = look.title + "：" + look.shown;
  const std::vector<std::string> items = Items(d::kTextLayerList);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back(), item);
  // The new item is both the last and the selected one.
  EXPECT_EQ(Current(d::kTextLayerList), static_cast<int>(items.size()) - 1);
  std::vector<std::string> sections = sectionsBefore;
  sections.push_back(look.title);
  EXPECT_EQ(Globals().SectionList, sections);
  // Only the title is cleared; the text, place and look stay, so the same text can go in again
  // under another title at once.
  EXPECT_EQ(Text(C(d::kTextTitleEdit)), "");
  EXPECT_TRUE(On(d::kTextDeleteButton));
  EXPECT_EQ(FocusedControl(window_), C(d::kTextInputBox));
  // The boxes stay as they were, ready for the same text under another title.
  EXPECT_EQ(Text(preview), look.typed);
  EXPECT_EQ(Left(preview), x);
  EXPECT_TRUE(Visible(preview));
  EXPECT_FALSE(Visible(C(d::kTextInputBox)));

  // The page: what a redraw of the page shown draws, with the layer on it.
  const Picture drawn = Page();
  // Compared with the page taken before Enter, so a missing draw fails here.
  EXPECT_NE(drawn.pixels, pageBefore.pixels);
  // The fresh design has only a front page, so it is redrawn with the front-page command like the
  // front-of-two-pages case.
  if (setup == Setup::kBackPage) {
    DrawBackPageDesign();
  } else {
    DrawFrontPageDesign();
  }
  // A full redraw of the page on show must give identical pixels: the insert draws the layer
  // exactly as a redraw from the file does.
  EXPECT_TRUE(Page().pixels == drawn.pixels);
  // Checked after the redraw, which rebuilds the list from the file, so the item must also come
  // back from what was written.
  const std::vector<std::string> listed = Items(d::kTextLayerList);
  EXPECT_NE(std::find(listed.begin(), listed.end(), item), listed.end());
}

// gtest allows only letters, digits and underscores in parameter names, so spaces become
// underscores, e.g. "BackPage_leading_blank".
std::string LookName(const ::testing::TestParamInfo<std::tuple<Setup, Look>>& info) {
  const auto& [setup, look] = info.param;
  std::string name = setup == Setup::kFrontOfTwoPages ? "FrontOfTwoPages_"
                     : setup == Setup::kBackPage      ? "BackPage_"
                                                      : "FreshDesign_";
  for (const char* c = look.what; *c; ++c) name += *c == ' ' ? '_' : *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Looks, TextInsert,
                         ::testing::Combine(::testing::Values(Setup::kFrontOfTwoPages, Setup::kBackPage,
                                                              Setup::kFreshDesign),
                                            ::testing::ValuesIn(kLooks)),
                         LookName);

// ---- Titles refused ----------------------------------------------------------------

struct Refusal {
  std::string title;
  const char* message;
};
// Each refusal's error box must carry one of these texts exactly.
constexpr const char* kEmpty = "请输入文本标题名称！";
constexpr const char* kTaken = "已插入此文本标题，请更换文本标题名称！";
constexpr const char* kBadCharacter = "文本标题不能含有“[”、“]”或换行，请更换文本标题名称！";
constexpr const char* kKindWord =
    "文本标题含有“二维码”、“插入图片”或“形状”时，会被当作二维码、图片或形状图层，不能显示文字。请更换文本标题"
    "名称！";

// Refusals are checked against the bytes of the file, the list and SectionList, so a refused title
// must leave all three as they were.
TEST_F(TextLayers, RefusedTitlesLeaveTheFileByteForByte) {
  WriteText("[配置]\r\n图片路径=" + PictureFile("p.png", 200, 100, kWhite) +
            "\r\n[Name]\r\n文字内容=甲\r\n[二维码1]\r\n二维码内容=x\r\n");
  DrawFrontPageDesign();
  // A QR layer written since the last drawing: SectionList does not know it.
  ASSERT_TRUE(WriteIniValue(Config(), "二维码2", "二维码内容", "y"));
  SelectTextTool();
  Type("乙");
  const std::optional<std::string> before = FileBytes(Config());
  const std::vector<std::string> sections = Globals().SectionList;
  const std::vector<std::string> items = Items(d::kTextLayerList);
  // Blanks are trimmed before checking ("   " is empty, " Name" matches Name), and case is ignored
  // ("NAME " matches Name). 配置 and 后页图片 are refused whether or not they are in the file. 二维码1
  // gives kTaken, not kKindWord, so an existing section is found before the kind words are looked
  // for; 二维码说明 exists nowhere and gets kKindWord.
  const Refusal cases[] = {
      {"", kEmpty},
      {"   ", kEmpty},
      {"a[b", kBadCharacter},
      {"a]b", kBadCharacter},
      {"a\r\nb", kBadCharacter},
      {"Name", kTaken},
      {"name", kTaken},
      {" Name", kTaken},
      {"NAME ", kTaken},
      {"配置", kTaken},
      {"后页图片", kTaken},
      {"二维码1", kTaken},
      {"二维码2", kTaken},
      {"二维码说明", kKindWord},
      {"插入图片x", kKindWord},
      {"圆形形状", kKindWord},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE("title '" + c.title + "'");
    Title(c.title);
    // A fresh responder per title, so each title must raise exactly one box, titled 错误 with an OK
    // button only.
    ScriptedResponder answers;
    answers.Button(kAnswerOk);
    Key(kKeyEnter);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].title, "错误");
    EXPECT_EQ(answers.Requests()[0].text, c.message);
    EXPECT_EQ(answers.Requests()[0].flags, kMessageOk);
    EXPECT_EQ(FileBytes(Config()), before);
    EXPECT_EQ(Globals().SectionList, sections);
    EXPECT_EQ(Items(d::kTextLayerList), items);
    // The title stays in its box for correcting, and the focus returns to the hidden input box.
    EXPECT_EQ(Text(C(d::kTextTitleEdit)), c.title);
    EXPECT_EQ(FocusedControl(window_), C(d::kTextInputBox));
  }
}

// With no design drawn, SectionList is empty and no template file exists, yet the template's own
// section names are still refused and no file is created.
TEST_F(TextLayers, TheTemplatesOwnSectionsAreRefusedBeforeAnyPageIsDrawn) {
  ASSERT_TRUE(Globals().SectionList.empty());
  SelectTextTool();
  Type("甲");
  for (const char* title : {"配置", "后页图片", " 配置"}) {
    Title(title);
    ScriptedResponder answers;
    answers.Button(kAnswerOk);
    Key(kKeyEnter);
    ASSERT_EQ(answers.Requests().size(), 1u) << title;
    EXPECT_EQ(answers.Requests()[0].text, kTaken) << title;
    EXPECT_FALSE(FileExists(Config())) << title;
  }
  // A title inserted is refused at once, before any redraw, whatever its case.
  Title("Vip");
  Key(kKeyEnter);
  Title("VIP");
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  Key(kKeyEnter);
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, kTaken);
  EXPECT_EQ(test::SectionsOf(Config()), (std::vector<std::string>{"配置", "Vip"}));
}

TEST_F(TextLayers, AnInsertThatCannotBeWrittenIsReportedAndChangesNothing) {
  WriteText("[配置]\r\n图片路径=\r\n[姓名]\r\n文字内容=张三\r\n");
  DrawFrontPageDesign();
  SelectTextTool();
  Type("经理");
  Title("职务");
  const std::optional<std::string> before = FileBytes(Config());
  const Picture page = Page();
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  {
    // With the limit at the file's present size, the insert, which has to add bytes, is expected
    // to fail to write; the limit ends with this scope, before the checks run.
    test::FileSizeLimit limit(before->size());
    Key(kKeyEnter);
  }
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].title, "错误");
  // The error text must name the template file's path.
  EXPECT_NE(answers.Requests()[0].text.find(Config()), std::string::npos);
  EXPECT_EQ(FileBytes(Config()), before);
  EXPECT_EQ(Items(d::kTextLayerList), (std::vector<std::string>{"姓名：张三"}));
  EXPECT_EQ(Globals().SectionList, (std::vector<std::string>{"配置", "姓名"}));
  EXPECT_TRUE(Page().pixels == page.pixels);
  // The title is kept, so the user can press Enter again once the file can be written.
  EXPECT_EQ(Text(C(d::kTextTitleEdit)), "职务");
}

// "设计后页" stays enabled after the back page is deleted; an insert then must
// not bring back a "后页图片" section.
TEST_F(TextLayers, AnInsertAfterTheBackPageWasDeletedAddsNoBackPage) {
  WriteText("[配置]\r\n图片路径=\r\n[后页图片]\r\n图片路径=" + PictureFile("back.png", 50, 40, kWhite) +
            "\r\n");
  DrawFrontPageDesign();
  // Deleting the back page leaves only 配置 in the file while its menu item stays enabled; the
  // insert after must not write a back-page section.
  DeleteBackPageCommand();
  ASSERT_TRUE(On(d::kDesignBackPageItem));
  ASSERT_EQ(FileBytes(Config()), Gbk("[配置]\r\n图片路径=\r\n"));
  SelectTextTool();
  Type("张三");
  Title("姓名");
  Key(kKeyEnter);
  EXPECT_EQ(test::SectionsOf(Config()), (std::vector<std::string>{"配置", "姓名"}));
}

// ---- Deleting ----------------------------------------------------------------------

TEST_F(TextLayers, DeleteRemovesTheSelectedLayerOnly) {
  // Each case rewrites the file and redraws, then deletes list item `item` and expects the file as
  // `after` and the list as `items`.
  const std::string front = PictureFile("front.png", 200, 120, 0xE0E0E0);
  const std::string back = PictureFile("back.png", 150, 90, 0xC0C0FF);
  struct Case {
    const char* what;
    std::string file;
    bool backPage;
    int item;  // -1: none selected
    std::string after;
    std::vector<std::string> items;
  } cases[] = {
      {"a title holding the list's separator",
       "[配置]\r\n图片路径=" + front + "\r\n[甲：乙]\r\n文字内容=x\r\n[甲]\r\n文字内容=y\r\n",
       false,
       0,
       "[配置]\r\n图片路径=" + front + "\r\n[甲]\r\n文字内容=y\r\n",
       {"甲：y"}},
      {"a text holding a bracketed word",
       "[配置]\r\n图片路径=" + front +
           "\r\n[备注]\r\n文字内容=见[附件]说明\r\n文字字体大小=12\r\n[姓名]\r\n文字内容=张三\r\n",
       false,
       0,
       "[配置]\r\n图片路径=" + front + "\r\n[姓名]\r\n文字内容=张三\r\n",
       {"姓名：张三"}},
      {"the back page shown",
       "[配置]\r\n图片路径=" + front + "\r\n[页眉]\r\n文字内容=a\r\n[后页图片]\r\n图片路径=" + back +
           "\r\n[页脚]\r\n文字内容=b\r\n[落款]\r\n文字内容=c\r\n",
       true,
       2,
       "[配置]\r\n图片路径=" + front + "\r\n[页眉]\r\n文字内容=a\r\n[后页图片]\r\n图片路径=" + back +
           "\r\n[页脚]\r\n文字内容=b\r\n",
       {"页眉：a", "页脚：b"}},
      {"no item selected",
       "[配置]\r\n图片路径=" + front + "\r\n[形状1]\r\n形状=矩形\r\n",
       false,
       -1,
       "[配置]\r\n图片路径=" + front + "\r\n[形状1]\r\n形状=矩形\r\n",
       {}},
  };
  // The tool is selected once; each case then reuses the pane.
  SelectTextTool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(c.file);
    // For the back page the front is drawn first, then the back, so the back is the page on show
    // when the delete redraws.
    if (c.backPage) {
      DrawFrontPageDesign();
      DrawBackPageDesign();
    } else {
      DrawFrontPageDesign();
    }
    // The delete button is forced on so the click reaches its handler even when no item is
    // selected.
    SetOn(d::kTextDeleteButton, true);
    WriteControlProperty(C(d::kTextLayerList), prop::kComboCurrent, c.item);
    // Something on the page that only a redraw takes away.
    Board().FillGradient(0, 0, 40, 40, 1, kRed, kBlue);
    InputClick(C(d::kTextDeleteButton));
    EXPECT_EQ(FileBytes(Config()), Gbk(c.after));
    EXPECT_EQ(Items(d::kTextLayerList), c.items);
    EXPECT_TRUE(On(d::kTextDeleteButton));
    // The page shown was redrawn: the back page stays on show.
    const Picture page = Page();
    // The width shows which page was redrawn: 150 for the back picture, 200 for the front.
    EXPECT_EQ(page.width, c.backPage ? 150 : 200);
    if (c.backPage) {
      DrawBackPageDesign();
    } else {
      DrawFrontPageDesign();
    }
    EXPECT_TRUE(Page().pixels == page.pixels);
  }
}

TEST_F(TextLayers, ADeletedTitleCanBeUsedAgainAtOnce) {
  SelectTextTool();
  Type("张三");
  Title("姓名");
  Key(kKeyEnter);
  // The whole file after the first insert; the second insert under the same title must write these
  // bytes again.
  const std::string once = *FileBytes(Config());
  InputClick(C(d::kTextDeleteButton));
  // Deleting the only layer leaves 配置 with an empty 图片路径, so no trace of 姓名 blocks the title.
  EXPECT_EQ(FileBytes(Config()), Gbk("[配置]\r\n图片路径=\r\n"));
  Title("姓名");
  ScriptedResponder noBoxes;
  Key(kKeyEnter);
  EXPECT_EQ(FileBytes(Config()), once);
  EXPECT_EQ(Items(d::kTextLayerList), (std::vector<std::string>{"姓名：张三"}));
}

// ---- F1, F2, F3 and Enter --------------------------------------------------------

TEST_F(TextLayers, TheKeysSwitchTheInputBoxAndThePreview) {
  SelectTextTool();
  Type("甲");
  const Control input = C(d::kTextInputBox), preview = C(d::kTextPreview);
  // There are three modes: typing shows the preview only, editing the input box only, hidden
  // neither. F1 only starts or stops following, the period going between 0 and 100.
  struct Step {
    const char* from;  // the edit box the key is pressed in
    int key;
    bool inputShown, previewShown;
    int timer;
  } steps[] = {
      {d::kTextInputBox, kKeyF1, false, true, 0},         // typing: following stops
      {d::kTextTitleEdit, kKeyF1, false, true, 100},      // and starts again
      {d::kTextInputBox, kKeyF3, false, false, 100},      // typing -> hidden
      {d::kTextWrapWidthEdit, kKeyF3, false, true, 100},  // hidden -> typing
      {d::kTextInputBox, kKeyF2, true, false, 100},       // typing -> editing
      {d::kTextRotationEdit, kKeyF3, false, false, 100},  // editing -> hidden
      {d::kTextXEdit, kKeyF2, true, false, 100},          // hidden -> editing
      {d::kTextInputBox, kKeyF2, false, true, 100},       // editing -> typing
      {d::kTextYEdit, 'A', false, true, 100},             // other keys do nothing
      {d::kTextWrapSizeEdit, kKeyEscape, false, true, 100},
  };
  // The rows run in order, each starting from the state the previous row left.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.from) + " key " + std::to_string(s.key));
    FocusControl(C(s.from));
    Key(s.key);
    EXPECT_EQ(Visible(input), s.inputShown);
    EXPECT_EQ(Visible(preview), s.previewShown);
    EXPECT_EQ(TimerPeriod(C(d::kTextFollowTimer)), s.timer);
    const bool acted = s.key == kKeyF1 || s.key == kKeyF2 || s.key == kKeyF3;
    // F1, F2 and F3 send the focus back to the hidden input box from any edit; other keys leave it
    // where it was.
    EXPECT_EQ(FocusedControl(window_), acted ? input : C(s.from));
  }

  // Both shown (the eyedropper leaves them so): F3 hides both, F2 goes to typing.
  SetVisible(input, true);
  SetVisible(preview, true);
  Key(kKeyF3);
  EXPECT_FALSE(Visible(input));
  EXPECT_FALSE(Visible(preview));
  SetVisible(input, true);
  SetVisible(preview, true);
  Key(kKeyF2);
  EXPECT_FALSE(Visible(input));
  EXPECT_TRUE(Visible(preview));
}

// On leaving editing with F2 the preview copies the input box's font, colour, text and size, so
// the font, colour, text and size set on the input box below all show up on the preview.
TEST_F(TextLayers, WhenThePreviewTakesOverItTakesTheInputBoxsLook) {
  SelectTextTool();
  Type("甲乙丙");
  const Control input = C(d::kTextInputBox), preview = C(d::kTextPreview);
  Key(kKeyF2);  // editing: the input box shown
  // These go straight into the input box's properties while it is shown, as the eyedropper or the
  // font dialog could set them.
  WriteControlProperty(input, prop::kEditFont, CanvasFont{"黑体", 30, true, 0});
  WriteControlProperty(input, prop::kEditTextColour, static_cast<int64_t>(kBlue));
  InputEditText(input, "甲乙丙丁");
  SetWidth(input, 333);
  SetHeight(input, 44);
  Key(kKeyF2);
  const CanvasFont font = FontOf(preview, prop::kLabelFont);
  EXPECT_EQ(font.name, "黑体");
  EXPECT_EQ(font.size, 30);
  EXPECT_TRUE(font.bold);
  EXPECT_EQ(Text(preview), "甲乙丙丁");
  EXPECT_EQ(Width(preview), 333);
  EXPECT_EQ(Height(preview), 44);
  EXPECT_EQ(Prop(preview, prop::kLabelTextColour), kBlue);
  EXPECT_EQ(FocusedControl(window_), input);
}

TEST_F(TextLayers, EnterInsertsOnlyWhileTheInputBoxIsHidden) {
  SelectTextTool();
  Type("张三");
  PlacePreviewAt(100, 100);
  const int x = Left(C(d::kTextPreview)), y = Top(C(d::kTextPreview));
  Title("姓名");
  ScriptedResponder noBoxes;
  FocusControl(C(d::kTextInputBox));
  Key(kKeyF2);  // editing
  Key(kKeyEnter);
  Title("姓名");
  Key(kKeyEnter);
  EXPECT_FALSE(FileExists(Config()));
  // Hidden: the layer goes where the hidden preview was last.
  Key(kKeyF3);
  ASSERT_FALSE(Visible(C(d::kTextPreview)));
  Title("姓名");
  Key(kKeyEnter);
  EXPECT_EQ(Value("姓名", "文字横坐标"), std::to_string(x));
  EXPECT_EQ(Value("姓名", "文字纵坐标"), std::to_string(y));
  // Shift+Enter is Enter.
  Title("称呼");
  InputKey(window_, kKeyEnter, kModShift);
  EXPECT_EQ(Value("称呼", "文字内容"), "张三");
}

// ---- The input box, font and colour ------------------------------------------------

TEST_F(TextLayers, TheBoxesFitTheTextTheInputBoxNeverBelowTheSample) {
  // The input box never gets narrower than the sample string "sfsfsdfsdfsdf" measured in the
  // default font, while the preview fits the text itself; both are measured with 微软雅黑 12.
  SelectTextTool();
  Canvas measure;
  measure.SetFont({"微软雅黑", 12, false, 0});
  const Control input = C(d::kTextInputBox), preview = C(d::kTextPreview);
  Type("a");
  EXPECT_EQ(Width(input), measure.TextWidth("sfsfsdfsdfsdf"));
  EXPECT_EQ(Height(input), measure.TextHeight("sfsdfsdfsdfff"));
  EXPECT_EQ(Width(preview), measure.TextWidth("a"));
  EXPECT_EQ(Height(preview), measure.TextHeight("a"));
  EXPECT_EQ(Text(preview), "a");
  const std::string longText = "a中华人民共和国万岁，世界人民大团结万岁";
  Type(longText.substr(1));
  // Makes sure the long text is at least 150 pixels wide, the case in which both boxes are
  // expected to fit it.
  ASSERT_GE(measure.TextWidth(longText), 150);
  for (Control box : {input, preview}) {
    EXPECT_EQ(Width(box), measure.TextWidth(longText));
    EXPECT_EQ(Height(box), measure.TextHeight(longText));
  }
  EXPECT_EQ(Text(preview), longText);
}

TEST_F(TextLayers, AChosenFontGoesToBothBoxesAndIsKeptWithTheDesign) {
  // The file exists before the font is chosen, so the choice can be written to 配置 as 字体名称 and
  // 字体大小.
  Write("配置", {{"图片路径", PictureFile("p.png", 200, 100, kWhite)}});
  DrawFrontPageDesign();
  SelectTextTool();
  Type("甲");
  ScriptedResponder answers;
  answers.FontChoice({"黑体", 20, true, 0}, kRed);
  InputClick(C(d::kTextFontButton));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].font.name, "微软雅黑");  // the dialog opens with the font in use
  EXPECT_EQ(Value("配置", "字体名称"), "黑体");
  EXPECT_EQ(Value("配置", "字体大小"), "20");
  // The dialog's colour also goes to the colour picker.
  EXPECT_EQ(Prop(C(d::kTextColourPicker), prop::kPickerColour), kRed);

  Canvas measure;
  measure.SetFont({"黑体", 20, true, 0});
  const Control input = C(d::kTextInputBox), preview = C(d::kTextPreview);
  for (auto [box, fontIndex, colourIndex] : {std::tuple{input, prop::kEditFont, prop::kEditTextColour},
                                             std::tuple{preview, prop::kLabelFont, prop::kLabelTextColour}}) {
    const CanvasFont font = FontOf(box, fontIndex);
    EXPECT_EQ(font.name, "黑体");
    EXPECT_EQ(font.size, 20);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(Prop(box, colourIndex), kRed);
    // A short text: both boxes take the sample's size, unlike after typing.
    EXPECT_EQ(Width(box), measure.TextWidth("sfsfsdfsdfsdf"));
    EXPECT_EQ(Height(box), measure.TextHeight("sfsdfsdfsdfff"));
  }
  // Red text on the input box keeps a white background; only white text gets a black one.
  EXPECT_EQ(Prop(input, prop::kEditBackColour), kWhite);
  EXPECT_EQ(FontOf(C(d::kFontMeasureBoard), prop::kBoardFont).name, "黑体");

  // A text of 150 pixels or more: both fit it.
  const std::string wide = "甲乙丙丁戊己庚辛壬癸子丑寅卯";
  ASSERT_GE(measure.TextWidth(wide), 150);
  InputEditText(input, wide);
  ScriptedResponder again;
  again.FontChoice({"黑体", 20, true, 0}, kRed);
  InputClick(C(d::kTextFontButton));
  EXPECT_EQ(Width(preview), measure.TextWidth(wide));
  EXPECT_EQ(Width(input), measure.TextWidth(wide));

  // A redraw restores name and size from the design; the bold flag is not kept there.
  SetTextPaneFont(window_, "宋体", 9);
  DrawFrontPageDesign();
  EXPECT_EQ(ReadControlProperty(C(d::kTextFontDialog), prop::kDialogFontName).AsText(), "黑体");
  EXPECT_EQ(Prop(C(d::kTextFontDialog), prop::kDialogFontSize), 20);
  EXPECT_EQ(FontOf(input, prop::kEditFont).name, "黑体");
  EXPECT_EQ(FontOf(preview, prop::kLabelFont).size, 20);
  // The next layer is written in it.
  Title("标题");
  Key(kKeyEnter);
  EXPECT_EQ(Value("标题", "文字字体"), "黑体");
  EXPECT_EQ(Value("标题", "文字字体大小"), "20");
  // The layer written after the redraw is still bold with the dialog's colour (255) although only
  // name and size were read from the file.
  EXPECT_EQ(Value("标题", "文字加粗"), "1");
  EXPECT_EQ(Value("标题", "文字字体颜色"), "255");
}

TEST_F(TextLayers, ACancelledFontDialogChangesNothing) {
  // Without a template file the cancelled dialog must not create one; with one, its 宋体 9 must
  // stay.
  for (bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "with a working template" : "without one");
    if (withFile) WriteText("[配置]\r\n图片路径=\r\n字体名称=宋体\r\n字体大小=9\r\n");
    SelectTextTool();
    Type("甲");
    PickColour(kBlue);
    const std::optional<std::string> before = FileBytes(Config());
    const Control input = C(d::kTextInputBox), preview = C(d::kTextPreview);
    const CanvasFont inputFont = FontOf(input, prop::kEditFont),
                     previewFont = FontOf(preview, prop::kLabelFont);
    // Widths are compared, since a font change would refit both boxes.
    const int width = Width(input), previewWidth = Width(preview);
    ScriptedResponder answers;
    answers.Cancel();
    InputClick(C(d::kTextFontButton));
    EXPECT_EQ(FileBytes(Config()), before);
    EXPECT_EQ(Prop(C(d::kTextColourPicker), prop::kPickerColour), kBlue);
    EXPECT_TRUE(SameFont(FontOf(input, prop::kEditFont), inputFont));
    EXPECT_TRUE(SameFont(FontOf(preview, prop::kLabelFont), previewFont));
    EXPECT_EQ(Width(input), width);
    EXPECT_EQ(Width(preview), previewWidth);
    EXPECT_EQ(Prop(preview, prop::kLabelTextColour), kBlue);
    InputClick(C(d::kTextTool));  // put away, so that the next round selects it again
  }
}

TEST_F(TextLayers, WhiteTextGetsABlackBoxHoweverItIsChosen) {
  SelectTextTool();
  const Control input = C(d::kTextInputBox), preview = C(d::kTextPreview);
  struct Case {
    bool fontDialog;
    Colour colour;
    Colour box;
  } cases[] = {{false, kWhite, kBlack}, {false, kBlue, kWhite}, {true, kWhite, kBlack},
               {true, kRed, kWhite},    {true, kWhite, kBlack}, {false, 0xFFFFFE, kWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.fontDialog ? "font dialog " : "colour picker ") + std::to_string(c.colour));
    // The focus starts in the title box each round, so the focus check below proves both pickers
    // hand it back to the input box.
    FocusControl(C(d::kTextTitleEdit));
    if (c.fontDialog) {
      ChooseFont({"微软雅黑", 12, false, 0}, c.colour);
    } else {
      PickColour(c.colour);
    }
    EXPECT_EQ(Prop(input, prop::kEditTextColour), c.colour);
    EXPECT_EQ(Prop(preview, prop::kLabelTextColour), c.colour);
    EXPECT_EQ(Prop(input, prop::kEditBackColour), c.box);
    // The font dialog opens with the text colour next time.
    EXPECT_EQ(Prop(C(d::kTextFontDialog), prop::kDialogColour), c.colour);
    EXPECT_EQ(FocusedControl(window_), input);
  }
}

TEST_F(TextLayers, AFontThatCannotBeKeptWithTheDesignIsReported) {
  WriteText("[配置]\r\n图片路径=\r\n");
  SelectTextTool();
  const std::optional<std::string> before = FileBytes(Config());
  ScriptedResponder answers;
  answers.FontChoice({"黑体", 20, false, 0}, kRed).Button(kAnswerOk);
  {
    test::FileSizeLimit limit(before->size());
    InputClick(C(d::kTextFontButton));
  }
  // Two requests: the font dialog, then the error box reporting the failed write to 配置.
  ASSERT_EQ(answers.Requests().size(), 2u);
  EXPECT_EQ(answers.Requests()[1].title, "错误");
  EXPECT_NE(answers.Requests()[1].text.find(Config()), std::string::npos);
  EXPECT_EQ(FileBytes(Config()), before);
  // The boxes still show the font chosen.
  EXPECT_EQ(FontOf(C(d::kTextInputBox), prop::kEditFont).name, "黑体");
}

// ---- While a template command runs -------------------------------------------------

TEST_F(TextLayers, NothingChangesTheDesignWhileATemplateCommandRuns) {
  WriteText("[配置]\r\n图片路径=\r\n[姓名]\r\n文字内容=张三\r\n");
  DrawFrontPageDesign();
  SelectTextTool();
  Type("经理");
  Title("职务");
  FocusControl(C(d::kTextInputBox));
  const std::optional<std::string> before = FileBytes(Config());
  // The save dialog is up: the user presses Enter, deletes, opens the font dialog.
  int asked = 0;
  SetDialogResponder([&](const DialogRequest&) {
    if (++asked == 1) {
      Key(kKeyEnter);
      InputClick(C(d::kTextDeleteButton));
      InputClick(C(d::kTextFontButton));
    }
    return DialogAnswer{};  // cancelled
  });
  SaveTemplateCommand();
  // Clears the responder so later dialogs are not answered by this closure.
  SetDialogResponder({});
  // A second call would mean the font dialog or a message box opened during the command.
  EXPECT_EQ(asked, 1);  // no font dialog, no message box
  EXPECT_EQ(FileBytes(Config()), before);
  EXPECT_EQ(Items(d::kTextLayerList), (std::vector<std::string>{"姓名：张三"}));
  EXPECT_EQ(Text(C(d::kTextTitleEdit)), "职务");
  // Afterwards the same Enter inserts.
  Key(kKeyEnter);
  EXPECT_EQ(Value("职务", "文字内容"), "经理");
}

// ---- Through the batch -------------------------------------------------------------

TEST_F(TextLayers, ATemplateMadeHereRunsThroughTheBatchWithEachRowsText) {
  InitGraphics();
  SelectTextTool();
  struct Layer {
    const char* title;
    const char* sample;
    int px, py;
  } layers[] = {{"姓名", "张三", 120, 60}, {"职务", "经理", 120, 140}};
  std::vector<std::pair<int, int>> places;
  // Each layer is placed by the pointer and its real left and top are kept, since the batch must
  // draw at the written place.
  for (const Layer& l : layers) {
    InputEditText(C(d::kTextInputBox), l.sample);
    PlacePreviewAt(l.px, l.py);
    places.emplace_back(Left(C(d::kTextPreview)), Top(C(d::kTextPreview)));
    Title(l.title);
    Key(kKeyEnter);
  }
  ASSERT_EQ(test::SectionsOf(Config()), (std::vector<std::string>{"配置", "姓名", "职务"}));
  {
    ScriptedResponder answers;
    // The save asks for a path and then shows a success box answered with OK; the header sheet
    // written there is then replaced below by one with rows.
    answers.File(files_.file("名单")).Button(kAnswerOk);
    SaveTemplateCommand();
    ASSERT_EQ(answers.Requests().back().text, "导出成功!");
  }
  // The header sheet filled in: two rows.
  const std::vector<std::vector<std::string>> rows = {{"姓名", "职务"}, {"李四", "工程师"}, {"王五", "主任"}};
  std::vector<XlsTextCell> cells;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) cells.push_back({int(r), int(c), rows[r][c]});
  }
  ASSERT_TRUE(WriteXlsWorkbook(files_.file("名单.xls"), cells));

  // The designer window is closed before the batch window runs.
  CloseFormWindow(window_);
  const std::string out = files_.file("out");
  const Control batch = test::RunTableInBatchWindow(files_.file("名单.xls"), out);

  // Row 0 is skipped: it is the header. Each output is named after the row's first cell, e.g.
  // 李四.bmp.
  for (size_t r = 1; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r][0]);
    const Picture output = LoadPicture(ReadAll(out + "/" + rows[r][0] + ".bmp"));
    // The blank page with the row's cells written where the layers stand.
    Canvas expected(968, 688, kWhite);
    expected.SetFont({"微软雅黑", 12, false, 0});
    expected.SetTextColour(kBlack);
    for (size_t l = 0; l < places.size(); ++l)
      expected.DrawText(places[l].first, places[l].second, rows[r][l]);
    EXPECT_EQ(output.width, 968);
    EXPECT_EQ(output.height, 688);
    EXPECT_TRUE(output.pixels == expected.Image().pixels);
  }
  CloseFormWindow(batch);
}

// Bold chosen in the font dialog for the default font: the designer's page
// and a batch's picture show the same pixels, and the bold layer is heavier
// than the regular one beside it, in both.
TEST_F(TextLayers, BoldOfTheDefaultFontIsDrawnAlikeByTheDesignerAndTheBatch) {
  InitGraphics();
  SelectTextTool();
  const std::string sample = "量表示例";
  struct Layer {
    const char* title;
    bool bold;
    int px, py;
  } layers[] = {{"常规", false, 200, 100}, {"加粗", true, 200, 200}};
  std::vector<std::pair<int, int>> places;
  for (const Layer& l : layers) {
    ScriptedResponder answers;
    answers.FontChoice({"微软雅黑", 16, l.bold, 0}, kBlack);
    InputClick(C(d::kTextFontButton));
    InputEditText(C(d::kTextInputBox), sample);
    PlacePreviewAt(l.px, l.py);
    places.emplace_back(Left(C(d::kTextPreview)), Top(C(d::kTextPreview)));
    Title(l.title);
    Key(kKeyEnter);
    EXPECT_EQ(Value(l.title, "文字字体"), "微软雅黑");
    EXPECT_EQ(Value(l.title, "文字加粗"), l.bold ? "1" : "0");
  }
  // Taken before the save, so it is the page the designer itself drew.
  const Picture designed = BoardCanvas(C(d::kPageCanvas)).Image();
  {
    ScriptedResponder answers;
    answers.File(files_.file("名单")).Button(kAnswerOk);
    SaveTemplateCommand();
  }
  // Both cells of row 1 hold the sample, so its picture must match the designer's page; row 2 puts
  // "甲" in the regular column and keeps the sample in the bold one.
  ASSERT_TRUE(WriteXlsWorkbook(files_.file("名单.xls"), {{0, 0, "常规"}, {0, 1, "加粗"}, {1, 0, sample},
                                                          {1, 1, sample}, {2, 0, "甲"}, {2, 1, sample}}));
  CloseFormWindow(window_);
  const std::string out = files_.file("out");
  const Control batch = test::RunTableInBatchWindow(files_.file("名单.xls"), out);
  const Picture output = LoadPicture(ReadAll(out + "/" + sample + ".bmp"));
  ASSERT_EQ(output.width, designed.width);
  ASSERT_EQ(output.height, designed.height);
  EXPECT_TRUE(output.pixels == designed.pixels);
  // The ink of each layer's line, in the designer and in the batch.
  auto ink = [&](const Picture& page, std::pair<int, int> at) {
    int dark = 0;
    for (int y = at.second; y < at.second + 40; ++y) {
      for (int x = at.first; x < at.first + 120; ++x) dark += (ColourFromArgb(page.at(x, y)) & 0xFF) < 128;
    }
    return dark;
  };
  for (const Picture* page : {&designed, &output}) {
    // Bold must have over a fifth more ink: with 500 regular pixels the bold line needs more than
    // 600.
    EXPECT_GT(ink(*page, places[1]), ink(*page, places[0]) * 6 / 5);
  }
  // The second row draws its own regular text and the same bold one.
  const Picture second = LoadPicture(ReadAll(out + "/甲.bmp"));
  ASSERT_EQ(second.width, designed.width);
  EXPECT_EQ(ink(second, places[1]), ink(designed, places[1]));
  // One character in place of four draws less ink, while the bold cell, holding the sample in both
  // rows, matches.
  EXPECT_LT(ink(second, places[0]), ink(designed, places[0]));
  CloseFormWindow(batch);
}

// ---- The Qt view ---------------------------------------------------------------------

// Chinese committed by an input method goes into the hidden input box, shows in
// the preview, and Enter in the title box inserts it.
TEST(TextLayersOnScreen, ChineseFromAnInputMethodIsInserted) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  InputWindowActivated(window, true);
  auto C = [&](const char* name) { return FindControl(window, name); };

  QTest::mouseClick(PeerWidget(C(d::kTextTool)), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ProcessPendingEvents();
  ASSERT_EQ(FocusedControl(window), C(d::kTextInputBox));
  QWidget* windowWidget = PeerWidget(window);
  // The commit string is sent to the window, not to a box, and must land in the hidden input box,
  // which holds the focus.
  QInputMethodEvent typed;
  typed.setCommitString(QStringLiteral("张三"));
  QApplication::sendEvent(windowWidget, &typed);
  ProcessPendingEvents();
  EXPECT_EQ(Text(C(d::kTextInputBox)), "张三");
  EXPECT_EQ(Text(C(d::kTextPreview)), "张三");
  ASSERT_NE(PeerWidget(C(d::kTextPreview)), nullptr);
  // Typing mode: the preview shows and the input box stays hidden.
  EXPECT_TRUE(PeerWidget(C(d::kTextPreview))->isVisible());
  EXPECT_FALSE(PeerWidget(C(d::kTextInputBox))->isVisible());

  // The title, typed into its own box through the input method too.
  auto* title = qobject_cast<QLineEdit*>(PeerWidget(C(d::kTextTitleEdit)));
  ASSERT_NE(title, nullptr);
  QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  ProcessPendingEvents();
  ASSERT_EQ(FocusedControl(window), C(d::kTextTitleEdit));
  QInputMethodEvent titleTyped;
  titleTyped.setCommitString(QStringLiteral("姓名"));
  QApplication::sendEvent(title, &titleTyped);
  ProcessPendingEvents();
  ASSERT_EQ(Text(C(d::kTextTitleEdit)), "姓名");

  // Read before Enter; the file must record where the preview stood.
  const int x = Left(C(d::kTextPreview)), y = Top(C(d::kTextPreview));
  QTest::keyClick(title, Qt::Key_Return);
  ProcessPendingEvents();
  const std::string config = WorkingTemplatePath();
  EXPECT_EQ(ReadIniValue(config, "姓名", "文字内容"), "张三");
  EXPECT_EQ(ReadIniValue(config, "姓名", "文字横坐标"), std::to_string(x));
  EXPECT_EQ(ReadIniValue(config, "姓名", "文字纵坐标"), std::to_string(y));
  EXPECT_EQ(ComboItemText(C(d::kTextLayerList), 0), "姓名：张三");
  EXPECT_EQ(title->text(), QString());
  // After the insert the title box is empty and the focus returns to the hidden input box.
  EXPECT_EQ(FocusedControl(window), C(d::kTextInputBox));
  // The text is on the page where the preview stood.
  const test::InkBox ink = test::InkOtherThan(BoardCanvas(C(d::kPageCanvas)), kWhite);
  EXPECT_GT(ink.count, 0);
  EXPECT_GE(ink.left, x);
  EXPECT_GE(ink.top, y);
}

// A long text's preview on the screen is the layer Enter draws: one line,
// sized to it, pixel for pixel what the page then shows under it.
TEST(TextLayersOnScreen, ALongTextsPreviewIsTheLayerItInserts) {
  test::DesignerOnScreen designer;
  const Control window = designer.window();
  InputWindowActivated(window, true);
  auto C = [&](const char* name) { return FindControl(window, name); };
  QTest::mouseClick(PeerWidget(C(d::kTextTool)), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ProcessPendingEvents();
  ASSERT_EQ(FocusedControl(window), C(d::kTextInputBox));
  QInputMethodEvent typed;
  // Long enough that a narrower box would wrap or cut it; the checks below require one line of its
  // full width.
  typed.setCommitString(QStringLiteral("二零二六年十二月十四日星期一的会议纪要与参会人员名单 Tuvexa"));
  QApplication::sendEvent(PeerWidget(window), &typed);
  ProcessPendingEvents();
  const Control preview = C(d::kTextPreview);
  QWidget* shown = PeerWidget(preview);
  ASSERT_NE(shown, nullptr);
  Canvas measure;
  measure.SetFont({"微软雅黑", 12, false, 0});
  const std::string text = Text(preview);
  ASSERT_EQ(shown->width(), measure.TextWidth(text));
  // The preview is one line high: the height of a single character in the default font.
  ASSERT_EQ(shown->height(), measure.TextHeight("国"));  // one line
  QImage seen(shown->size(), QImage::Format_RGB32);
  seen.fill(Qt::white);
  // The preview as the screen shows it, drawn on white, to compare with what the page draws.
  shown->render(&seen, QPoint(), QRegion(), QWidget::DrawChildren);

  QTest::mouseClick(PeerWidget(C(d::kTextTitleEdit)), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::keyClicks(PeerWidget(C(d::kTextTitleEdit)), "notes");
  QTest::keyClick(PeerWidget(C(d::kTextTitleEdit)), Qt::Key_Return);
  ProcessPendingEvents();
  ASSERT_EQ(ReadIniValue(WorkingTemplatePath(), "notes", "文字内容"), text);
  const Canvas& page = BoardCanvas(C(d::kPageCanvas));
  const int left = Left(preview), top = Top(preview);
  int differ = 0, ink = 0;
  for (int y = 0; y < seen.height(); ++y) {
    for (int x = 0; x < seen.width(); ++x) {
      const Colour drawn = page.PixelAt(left + x, top + y);
      // QImage's RGB32 pixels are ORed with an opaque alpha before comparing with ArgbFromColour's
      // value.
      differ += ArgbFromColour(drawn) != (seen.pixel(x, y) | 0xFF000000u);
      ink += drawn != kWhite;
    }
  }
  // Requires real ink, so an empty page cannot match a blank render.
  EXPECT_GT(ink, 200);
  EXPECT_EQ(differ, 0);
  // Nothing of the layer lies outside the preview's box.
  const test::InkBox all = test::InkOtherThan(page, kWhite);
  EXPECT_GE(all.left, left);
  EXPECT_GE(all.top, top);
  EXPECT_LT(all.right, left + seen.width());
  EXPECT_LT(all.bottom, top + seen.height());
}

}  // namespace
}  // namespace tuvexa
