// The commands that start a design and change its pages: "新建图层", "新建图片",
// "更换前页", "插入/更新后页", "删除后页", their questions, waits and menu states,
// and one command at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/designer_menus.h"
#include "platform/text/text.h"
#include "template/ini_helpers.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/template/designer_fixture.h"
#include "tests/template/layer_test_util.h"
#include "tests/template/unfit_pictures.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::SectionsOf;
using Bytes = std::vector<uint8_t>;
using test::ReadAll;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlue = 0xFF0000;
constexpr Colour kGrey = 0xC0C0C0;
constexpr Colour kGreen = 0x00A000;
constexpr Colour kYellow = 0x00FFFF;

// Reads the whole file and converts it from GBK, so file contents can be compared with the UTF-8
// literals below, line endings included.
std::string Text(const std::string& file) {
  const Bytes bytes = ReadAll(file);
  return FromGbk(std::string(bytes.begin(), bytes.end()));
}

// Adds helpers for the page-command tests to the designer fixture: picture files, the delete
// buttons' states and a shared starting design.
class PageCommands : public test::DesignerTest {
 protected:
  // Writes a picture of one solid colour and the given size into the test's files directory and
  // returns what WritePicture gives back, which is the path the tests then expect in the template.
  std::string Picture(const std::string& name, int w, int h, Colour colour) const {
    return test::WritePicture(files_.file(name), w, h, colour);
  }
  // Reads the four delete buttons in a fixed order (text, picture, QR, shape), so tests compare
  // them with one four-element vector.
  std::vector<bool> DeleteButtons() const {
    return {On(d::kTextDeleteButton), On(d::kPictureDeleteButton), On(d::kQrDeleteButton),
            On(d::kShapeDeleteButton)};
  }
  // A picture design with a shape layer, drawn, its delete button enabled.
  void PictureDesign() {
    // The design declares 3 shapes but writes only 形状3; its rectangle covers x 20..60 and y
    // 20..50, so pixel (30,30) is blue and (5,5) is picture. LoadLayerCounters runs before
    // drawing, so ShapeLayerCount starts at 3, which later tests check is kept.
    Write("配置", {{"图片路径", Picture("front.png", 300, 200, kGrey)}, {"插入形状数量", "3"}});
    Write("形状3", test::RectangleKeys(20, 20, 40, 30, kBlue));
    LoadLayerCounters();
    DrawFrontPageDesign();
  }
  // Every pixel of the canvas has this colour.
  bool AllOf(Colour colour) const { return test::InkOtherThan(Board(), colour).count == 0; }
};

TEST_F(PageCommands, NewLayerOnAPictureDesignAnsweredNoStartsABlankCanvas) {
  PictureDesign();
  // Changing the width edit first shows that the new blank canvas sets its own size and does not
  // keep the typed 500.
  SetText(C(d::kCanvasWidthEdit), "500");
  ScriptedResponder answers;
  // Only one answer is queued; the size check below shows the save question is the only dialog.
  answers.Button(kAnswerNo);
  NewLayerCommand();
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, "是否保存当前设计？");
  EXPECT_EQ(answers.Requests()[0].title, "信息：");
  EXPECT_EQ(answers.Requests()[0].flags, kMessageYesNo);
  // A new working template whose first section is "配置".
  EXPECT_EQ(Text(Config()), "[配置]\r\n图片路径=\r\n");
  const Control board = C(d::kPageCanvas);
  // A new layer canvas goes back to the fixed place and the 968 by 688 size, with no picture
  // property left on the board.
  EXPECT_EQ(Left(board), 128);
  EXPECT_EQ(Top(board), 128);
  EXPECT_EQ(Board().Width(), 968);
  EXPECT_EQ(Board().Height(), 688);
  EXPECT_TRUE(AllOf(kWhite));
  EXPECT_TRUE(PictureBytes(board, prop::kBoardPicture).empty());
  EXPECT_EQ(Text(C(d::kCanvasWidthEdit)), "968");
  EXPECT_EQ(Text(C(d::kCanvasHeightEdit)), "688");
  EXPECT_EQ(Globals().ShapeLayerCount, 0);
  EXPECT_EQ(DeleteButtons(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(On(d::kInsertBackPageItem));
  EXPECT_TRUE(On(d::kReplaceFrontPageItem));
  EXPECT_FALSE(On(d::kDesignBackPageItem));
  EXPECT_TRUE(On(d::kCanvasWidthEdit));
  EXPECT_TRUE(On(d::kCanvasHeightEdit));
}

// A blank design answered No keeps its template byte for byte, and keeps the shape counter at 2
// instead of resetting it.
TEST_F(PageCommands, NewLayerOnABlankDesignAnsweredNoKeepsItsTemplateAndCounters) {
  Write("配置", {{"图片路径", ""}, {"插入形状数量", "2"}});
  Write("形状2", test::RectangleKeys(20, 20, 40, 30, kBlue));
  DrawFrontPageDesign();
  const Bytes config = ReadAll(Config());
  ScriptedResponder answers;
  answers.Button(kAnswerNo);
  NewLayerCommand();
  EXPECT_EQ(ReadAll(Config()), config);
  EXPECT_TRUE(AllOf(kWhite));
  EXPECT_EQ(Globals().ShapeLayerCount, 2);  // the next shape is 形状3, not 形状2 again
}

// With no working template, no question is asked and a template holding only 配置 with an empty 图片路径
// is written.
TEST_F(PageCommands, NewLayerWithoutADesignAsksNothing) {
  ScriptedResponder answers;
  NewLayerCommand();
  EXPECT_TRUE(answers.Requests().empty());
  EXPECT_EQ(SectionsOf(Config()), std::vector<std::string>{"配置"});
  EXPECT_EQ(Value("配置", "图片路径"), "");
}

TEST_F(PageCommands, NewPictureStartsFromTheChosenPictureAfterAWait) {
  // Runs once without a design and once with one; RemoveFile clears the previous pass's template.
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "with a design, answered No" : "without a design");
    RemoveFile(Config());
    if (existed) PictureDesign();
    // These two are switched on first, so the checks below show that the command switches them
    // off.
    SetOn(d::kDesignBackPageItem, true);
    SetOn(d::kCanvasWidthEdit, true);
    const std::string picture = Picture("新.png", 400, 300, kGreen);
    ScriptedResponder answers;
    if (existed) answers.Button(kAnswerNo);
    answers.File(picture);
    // The command must wait at least 500 ms before it returns; the wall clock is read on both
    // sides of the call.
    const int64_t start = ClockMilliseconds();
    NewPictureCommand();
    EXPECT_GE(ClockMilliseconds() - start, 500);
    // The open-file dialog is the last request in both passes, because the save question, when
    // asked, comes before it.
    const DialogRequest& open = answers.Requests().back();
    EXPECT_EQ(open.type, DialogType::OpenFile);
    EXPECT_EQ(open.filter, "所有格式(*.*)");
    EXPECT_EQ(Text(Config()), "[配置]\r\n图片路径=" + picture + "\r\n");
    EXPECT_EQ(Board().Width(), 400);
    EXPECT_EQ(Board().Height(), 300);
    EXPECT_TRUE(AllOf(kGreen));
    EXPECT_EQ(Globals().ShapeLayerCount, 0);
    EXPECT_TRUE(On(d::kInsertBackPageItem));
    EXPECT_TRUE(On(d::kReplaceFrontPageItem));
    EXPECT_FALSE(On(d::kDesignBackPageItem));
    EXPECT_FALSE(On(d::kCanvasWidthEdit));
    EXPECT_EQ(DeleteButtons(), (std::vector<bool>{false, false, false, false}));
  }
}

TEST_F(PageCommands, ACancelledNewPictureKeepsTheDesignButReloadsTheCounters) {
  PictureDesign();
  // The counter is set to a wrong value so that the cancelled dialog visibly reloads it from
  // 插入形状数量=3.
  Globals().ShapeLayerCount = 9;
  const Bytes config = ReadAll(Config());
  ScriptedResponder answers;
  answers.Button(kAnswerNo).Cancel();
  NewPictureCommand();
  EXPECT_EQ(ReadAll(Config()), config);
  EXPECT_EQ(Globals().ShapeLayerCount, 3);
  EXPECT_EQ(DeleteButtons(), (std::vector<bool>{false, false, false, false}));
  // The shape is still drawn, so the design on show was kept.
  EXPECT_EQ(Board().PixelAt(30, 30), kBlue);
}

TEST_F(PageCommands, ReplaceFrontPageChangesOnlyThePictureUnderTheLayers) {
  PictureDesign();
  const std::string before = Text(Config());
  ScriptedResponder answers;
  // A cancelled dialog must leave the template text unchanged.
  answers.Cancel();
  ReplaceFrontPageCommand();
  EXPECT_EQ(Text(Config()), before);

  const std::string picture = Picture("另.png", 250, 150, kGreen);
  answers.File(picture);
  ReplaceFrontPageCommand();
  // Only the front picture's path changes in the text; every layer section stays as it was.
  EXPECT_EQ(Text(Config()), ReplaceText(before, files_.file("front.png"), picture));
  EXPECT_EQ(Board().Width(), 250);
  // (5,5) lies outside the rectangle and shows the new picture, while (30,30) still shows the
  // shape over it.
  EXPECT_EQ(Board().PixelAt(5, 5), kGreen);
  EXPECT_EQ(Board().PixelAt(30, 30), kBlue);
  EXPECT_TRUE(On(d::kInsertBackPageItem));
  EXPECT_TRUE(On(d::kReplaceFrontPageItem));
}

TEST_F(PageCommands, InsertBackPageWhileTheFrontIsShownAppendsItAndShowsItBare) {
  PictureDesign();
  const std::string back = Picture("back.png", 320, 240, kYellow);
  ScriptedResponder answers;
  answers.File(back);
  InsertBackPageCommand();
  EXPECT_EQ(answers.Requests()[0].filter, "所有格式(*.*)");
  // 后页图片 is added after the existing sections. The board shows the back picture alone, all yellow,
  // without the front page's shape.
  EXPECT_EQ(SectionsOf(Config()), (std::vector<std::string>{"配置", "形状3", "后页图片"}));
  EXPECT_EQ(Value("后页图片", "图片路径"), back);
  EXPECT_EQ(Board().Width(), 320);
  EXPECT_TRUE(AllOf(kYellow));
  EXPECT_TRUE(On(d::kDesignFrontPageItem));
  EXPECT_TRUE(On(d::kDeleteBackPageItem));
}

TEST_F(PageCommands, InsertBackPageWhileTheBackIsShownRedrawsItsLayers) {
  PictureDesign();
  Write("后页图片", {{"图片路径", Picture("back.png", 320, 240, kYellow)}});
  Write("形状4", test::RectangleKeys(100, 100, 20, 20, kBlue));
  DrawBackPageDesign();
  ScriptedResponder answers;
  answers.File(Picture("新背面.png", 200, 200, kGreen));
  InsertBackPageCommand();
  // With the back page on show, layers after 后页图片 (形状4 at 100..120) are drawn over the new
  // picture. (30,30) is green because the front page's 形状3 is not drawn.
  EXPECT_EQ(SectionsOf(Config()), (std::vector<std::string>{"配置", "形状3", "后页图片", "形状4"}));
  EXPECT_EQ(Board().Width(), 200);
  EXPECT_EQ(Board().PixelAt(110, 110), kBlue);
  EXPECT_EQ(Board().PixelAt(30, 30), kGreen);
}

TEST_F(PageCommands, InsertBackPageIntoNoDesignStartsWithTheSettingsSection) {
  ScriptedResponder answers;
  answers.File(Picture("back.png", 32, 24, kYellow));
  InsertBackPageCommand();
  // With no template, 配置 is written before the back-page section.
  EXPECT_EQ(SectionsOf(Config()), (std::vector<std::string>{"配置", "后页图片"}));
}

TEST_F(PageCommands, DeleteBackPageRemovesTheBackPagesSectionsOnly) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"two back-page layers",
       "[配置]\r\n图片路径=P\r\n[标题]\r\n文字内容=你好\r\n[后页图片]\r\n图片路径=B\r\n[形状1]\r\n形状="
       "矩形\r\n"
       "[背注]\r\n文字内容=背面\r\n",
       "[配置]\r\n图片路径=P\r\n[标题]\r\n文字内容=你好\r\n"},
      {"no back page", "[配置]\r\n图片路径=P\r\n[标题]\r\n文字内容=见[后页图片]\r\n",
       "[配置]\r\n图片路径=P\r\n[标题]\r\n文字内容=见[后页图片]\r\n"},
      {"a header's text inside a value",
       "[配置]\r\n图片路径=P\r\n[标题]\r\n文字内容=见[后页图片]背面\r\n[后页图片]\r\n图片路径=B\r\n[背注]\r\n"
       "文字内容=x\r\n",
       "[配置]\r\n图片路径=P\r\n[标题]\r\n文字内容=见[后页图片]背面\r\n"},
      {"settings written while the back page was shown",
       "[标题]\r\n文字内容=你好\r\n[后页图片]\r\n图片路径=B\r\n[形状1]\r\n形状=矩形\r\n[配置]"
       "\r\n插入形状数量=1\r\n"
       "字体名称=宋体\r\n[背注]\r\n文字内容=x",
       "[配置]\r\n插入形状数量=1\r\n字体名称=宋体\r\n[标题]\r\n文字内容=你好\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is written in GBK with =P and =B replaced by real picture paths, so drawing after
    // the delete can load them.
    test::WriteAll(Config(),
                   ToGbk(ReplaceText(ReplaceText(c.before, "=P", "=" + Picture("p.png", 30, 20, kGrey)), "=B",
                                     "=" + Picture("b.png", 40, 30, kYellow))));
    // Switched on first, so the check below shows the command turns it off.
    SetOn(d::kDeleteBackPageItem, true);
    DeleteBackPageCommand();
    // Sections from a real [后页图片] header onward are dropped; header text inside a value does not
    // count. In the last case a 配置 found after the back page is kept and moved first.
    EXPECT_EQ(Text(Config()), ReplaceText(c.after, "=P", "=" + files_.file("p.png")));
    EXPECT_FALSE(On(d::kDeleteBackPageItem));
    EXPECT_EQ(Globals().SectionList, SectionsOf(Config()));  // the front page was drawn
    // 40 is the back picture's width, so the board is not showing the back page.
    EXPECT_NE(Board().Width(), 40);
  }
}

// What a refused page picture must leave as it was: the working template,
// the page and the window around it.
struct PageState {
  Bytes config;
  Bytes picture;
  std::vector<int> places;  // the canvas's and the viewport's left, top, width, height
  Pixels pixels;
  std::vector<bool> enabled;
  std::vector<std::string> sections;
  std::vector<std::string> lists;
  // The defaulted equality compares every field, so one check covers the file, the board, the
  // window places, the menu states and the lists.
  bool operator==(const PageState&) const = default;
};

class UnfitPagePictures : public PageCommands {
 protected:
  // Takes a snapshot of everything a refused picture must leave alone: template bytes, board
  // picture, places, pixels, six item states, section list and every item of the three layer
  // lists.
  PageState State() const {
    PageState s;
    s.config = ReadAll(Config());
    const Control board = C(d::kPageCanvas);
    const Control viewport = C(d::kViewport);
    s.picture = PictureBytes(board, prop::kBoardPicture);
    // Adds four numbers per control, the board's first and then the viewport's.
    for (Control c : {board, viewport}) s.places.insert(s.places.end(), {Left(c), Top(c), Width(c), Height(c)});
    s.pixels = Board().Image().pixels;
    for (const char* name : {d::kDesignFrontPageItem, d::kDesignBackPageItem, d::kInsertBackPageItem,
                             d::kDeleteBackPageItem, d::kReplaceFrontPageItem, d::kCanvasWidthEdit}) {
      s.enabled.push_back(On(name));
    }
    s.sections = Globals().SectionList;
    for (const char* list : {d::kTextLayerList, d::kPictureLayerList, d::kShapeLayerList}) {
      for (const std::string& item : Items(list)) s.lists.push_back(item);
    }
    return s;
  }
};

// One row for a page command, so a single loop can test all three in the same way.
struct PageCommand {
  const char* name;
  void (*run)();
  bool asks;          // "是否保存当前设计？" comes first
  std::string undone;  // what the box says was not done
};

// Only 新建图片 asks the save question first; undone is the closing clause that its error box must end
// with.
const PageCommand kPageCommands[] = {
    {"新建图片", NewPictureCommand, true, "新设计没有开始。"},
    {"更换前页", ReplaceFrontPageCommand, false, "前页没有更换。"},
    {"插入/更新后页", InsertBackPageCommand, false, "后页没有改动。"},
};

// Each page command on each file that can be no picture: an "错误" box names
// the file and what is wrong, and nothing changes; a sound picture then
// still works.
TEST_F(UnfitPagePictures, AreRefusedAtOnceAndChangeNothing) {
  test::TempDir dir;
  std::vector<test::UnfitPicture> unfit = test::UnfitPictures(dir);
  // Its header passes; it is refused once it does not decode.
  unfit.push_back({"damaged past its header", test::WriteDamagedPastHeader(dir.file("坏数据.png")), "已损坏，无法读取"});
  for (const PageCommand& command : kPageCommands) {
    SCOPED_TRACE(command.name);
    // Each command starts again from a fresh PictureDesign, so an earlier command cannot change
    // what the next one sees.
    RemoveFile(Config());
    PictureDesign();
    for (const test::UnfitPicture& c : unfit) {
      SCOPED_TRACE(c.what);
      const PageState before = State();
      ScriptedResponder answers;
      if (command.asks) answers.Button(kAnswerNo);
      // Queued in order: an optional No, the unfit file, then OK for the error box. Pending()==0
      // shows no answer was left over.
      answers.File(c.path).Button(kAnswerOk);
      command.run();
      ASSERT_EQ(answers.Pending(), 0u);
      const DialogRequest& box = answers.Requests().back();
      EXPECT_EQ(box.type, DialogType::MessageBox);
      EXPECT_EQ(box.title, "错误");
      EXPECT_EQ(box.flags, kMessageIconError);
      // The message must begin with the quoted path and the fault, and end with the command's own
      // clause after a Chinese comma.
      const std::string named = "文件「" + c.path + "」" + c.fault;
      EXPECT_EQ(box.text.substr(0, named.size()), named) << box.text;
      EXPECT_TRUE(box.text.ends_with("，" + command.undone)) << box.text;
      EXPECT_TRUE(State() == before);
      EXPECT_EQ(Globals().ShapeLayerCount, 3);
    }
    // A sound picture is taken as before.
    ScriptedResponder answers;
    if (command.asks) answers.Button(kAnswerNo);
    // (100,70) lies outside the shape, so it shows the new picture once the command takes a sound
    // file.
    answers.File(Picture("好.png", 120, 80, kGreen));
    command.run();
    EXPECT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(Board().Width(), 120);
    EXPECT_EQ(Board().PixelAt(100, 70), kGreen);
    EXPECT_NE(ReadAll(Config()), Bytes());
  }
}

// A picture that does not decode past a sound header, given to the back page
// on show or to its front: everything is put back as it was, the back page
// on show again.
TEST_F(UnfitPagePictures, APictureDamagedPastItsHeaderPutsTheBackPageBack) {
  PictureDesign();
  Write("后页图片", {{"图片路径", Picture("back.png", 320, 240, kYellow)}});
  Write("形状4", test::RectangleKeys(100, 100, 20, 20, kBlue));
  // Front then back is drawn, so the back page is on show when the commands run.
  DrawFrontPageDesign();
  DrawBackPageDesign();
  SetOn(d::kDeleteBackPageItem, true);
  const std::string damaged = test::WriteDamagedPastHeader(files_.file("坏数据.png"));
  for (const PageCommand& command : kPageCommands) {
    // 新建图片 is skipped because it asks the save question and would not act on the shown back page.
    if (command.asks) continue;
    SCOPED_TRACE(command.name);
    const PageState before = State();
    ScriptedResponder answers;
    answers.File(damaged).Button(kAnswerOk);
    command.run();
    ASSERT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(answers.Requests().back().text, "文件「" + damaged + "」已损坏，无法读取，" + command.undone);
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(Board().PixelAt(110, 110), kBlue);
    // (110,110) lies inside 形状4 and (300,5) is on the 320-wide yellow picture, so the back page is
    // still on show.
    EXPECT_EQ(Board().PixelAt(300, 5), kYellow);
  }
}

// "新建图片" answered Yes saves the design, then a picture refused for the new
// page keeps the saved design on show with its working template.
TEST_F(UnfitPagePictures, AfterASaveTheRefusedPictureKeepsTheSavedDesign) {
  PictureDesign();
  const PageState before = State();
  const std::string text = files_.file("文字.png");
  test::WriteAll(text, std::string("not a picture"));
  ScriptedResponder answers;
  // Requests in order: question, save dialog, picture dialog, error box, then the "导出成功!" box,
  // which comes after the refusal.
  answers.Button(kAnswerYes).File(files_.file("表.xls")).File(text).Button(kAnswerOk).Button(kAnswerOk);
  NewPictureCommand();
  ASSERT_EQ(answers.Pending(), 0u);
  const std::vector<DialogRequest>& asked = answers.Requests();
  EXPECT_EQ(asked[3].text, "文件「" + text + "」不是可以识别的图片，新设计没有开始。");
  EXPECT_EQ(asked[4].text, "导出成功!");
  EXPECT_TRUE(FileExists(files_.file("表.vqd")));
  EXPECT_EQ(Globals().SaveThenNewFlag, 0);
  PageState after = State();
  EXPECT_EQ(after.config, before.config);
  EXPECT_TRUE(after.picture == before.picture);
  // 300 is the saved design's front picture width, so that design is still on show.
  EXPECT_EQ(Board().Width(), 300);
}

// No command runs inside another: neither during a command's wait nor from
// inside its dialog.
TEST_F(PageCommands, WhileACommandRunsOtherCommandsAreIgnored) {
  PictureDesign();
  const std::string picture = Picture("另.png", 250, 150, kGreen);
  int nested = 0;
  // Each call tries a menu click, Ctrl+S, a direct save, a new layer, a back-page delete and a
  // menu popup; any of them that ran would add dialogs or change the template.
  auto tryOthers = [&] {
    ++nested;
    InputClick(C(d::kFileMenuButton));
    InputKey(window_, 'S', kModCtrl);
    SaveTemplateCommand();
    NewLayerCommand();
    DeleteBackPageCommand();
    PopupDesignerMenu(window_, d::kEditMenu);
  };
  // During the wait of "更换前页".
  ScriptedResponder answers;
  answers.File(picture);
  // Posted to the window thread, so it runs during the replace command's wait, not before it.
  PostToWindowThread(tryOthers);
  ReplaceFrontPageCommand();
  EXPECT_EQ(nested, 1);
  // Only the file dialog was asked, and the template still has 形状3, so none of the nested commands
  // ran.
  EXPECT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(Value("配置", "图片路径"), picture);
  EXPECT_EQ(SectionsOf(Config()), (std::vector<std::string>{"配置", "形状3"}));

  // From inside the question of "新建图层".
  std::vector<DialogType> asked;
  // This responder calls the other commands from inside the question dialog and then answers No.
  SetDialogResponder([&](const DialogRequest& q) {
    asked.push_back(q.type);
    tryOthers();
    DialogAnswer a;
    a.button = kAnswerNo;
    return a;
  });
  NewLayerCommand();
  SetDialogResponder(nullptr);
  // Only the one question was asked, and the template holds only 配置, so only the outer new-layer
  // command acted, and the running flag is cleared once it returns.
  EXPECT_EQ(asked, std::vector<DialogType>{DialogType::MessageBox});
  EXPECT_EQ(SectionsOf(Config()), std::vector<std::string>{"配置"});
  EXPECT_FALSE(TemplateCommandRunning());
}

}  // namespace
}  // namespace tuvexa
