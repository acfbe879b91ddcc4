// Picture layers as a person inserts and deletes them in the picture pane.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/designer_tools.h"
#include "designer/picture_layers.h"
#include "template/package.h"
#include "template/template_commands.h"
#include "tests/designer/colours.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/write_failure.h"
#include "tests/template/unfit_pictures.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::StartFile;

using namespace test::colours;

class PictureLayers : public test::LayerPaneTest {
 protected:
  // Writes a w x h picture of one colour under files_ and returns its path, which the tests hand
  // to the file dialog and compare with stored 图片路径 values.
  std::string Picture(const std::string& name, Colour colour, int w = 20, int h = 10) const {
    return test::WritePicture(files_.file(name), w, h, colour);
  }
  std::string Chosen() const {
    // The dialog's file name property holds the pane's current choice; when it is empty, the next
    // Enter opens the file dialog instead of inserting at once.
    return ReadControlProperty(C(d::kLayerPictureDialog), prop::kDialogFileName).AsText();
  }
  // Each SetText also resizes the input box and the preview, as SizeTextsSizeTheBoxAsNumbers
  // checks, so the size is set before any placing or inserting.
  void SetSize(const std::string& width, const std::string& height) const {
    SetText(C(d::kPictureWidthEdit), width);
    SetText(C(d::kPictureHeightEdit), height);
  }
  // Enter in "图片宽度", the dialog (when it is asked) answered by choosing file.
  void Insert(const std::string& file = "") const {
    // The responder must exist before the key so that a dialog opened by Enter gets the scripted
    // file; with an empty file nothing is scripted.
    ScriptedResponder answers;
    if (!file.empty()) answers.File(file);
    KeyIn(d::kPictureWidthEdit, kKeyEnter);
    // Zero pending means a given file was taken by a dialog, so when a file is passed the Enter
    // must have asked for it.
    EXPECT_EQ(answers.Pending(), 0u);
  }
};

// Builds one section in the CRLF-separated key order the designer writes. Width and height stay
// text because they are stored as typed (e.g. "30.9"), while x and y are whole pixels.
std::string PictureSection(int n, const std::string& path, const std::string& w, const std::string& h, int x,
                           int y) {
  return "[插入图片" + std::to_string(n) + "]\r\n图片路径=" + path + "\r\n图片宽度=" + w + "\r\n图片高度=" + h +
         "\r\n图片横坐标=" + std::to_string(x) + "\r\n图片纵坐标=" + std::to_string(y) + "\r\n";
}

// A one-page design with one picture layer "插入图片1" on show and the
// picture tool selected.
class PictureDelete : public PictureLayers {
 protected:
  // The base SetUp runs first, then Start, then WriteText replaces the config with one picture
  // section. The counter is set by hand to 1 to match that single section, and the picture tool is
  // selected last.
  void SetUp() override {
    PictureLayers::SetUp();
    Start(StartFile::kOnePage);
    WriteText(OnePageText() + PictureSection(1, files_.file("x.png"), "20", "20", 5, 5));
    DrawFrontPageDesign();
    Globals().PictureLayerCount = 1;
    SelectTool(LayerKind::kPicture);
  }
};

TEST_F(PictureLayers, EnterInsertsThePictureWhereTheBoxIsOnEveryKindOfPage) {
  for (StartFile start : test::kStartFiles) {
    SCOPED_TRACE(test::StartName(start));
    Start(start);
    const std::string red = Picture("red.png", kRed);
    SelectTool(LayerKind::kPicture);
    SetSize("30.9", "20");
    Place(d::kPictureInputBox, 40, 50);
    // Clearing the choice forces Enter to open the file dialog, so exactly one OpenFile request
    // with the "所有格式(*.*)" filter is expected.
    WriteControlProperty(C(d::kLayerPictureDialog), prop::kDialogFileName, std::string());

    ScriptedResponder answers;
    answers.File(red);
    KeyIn(d::kPictureWidthEdit, kKeyEnter);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].type, DialogType::OpenFile);
    EXPECT_EQ(answers.Requests()[0].filter, "所有格式(*.*)");

    // The size as typed, the place of the box, the counter in "配置".
    EXPECT_EQ(FileText(), Expected(start, "插入图片数量=1", PictureSection(1, red, "30.9", "20", 40, 50)));
    EXPECT_EQ(Globals().PictureLayerCount, 1);
    EXPECT_EQ(Items(d::kPictureLayerList), std::vector<std::string>{"插入图片1"});
    EXPECT_EQ(Current(d::kPictureLayerList), 0);
    EXPECT_TRUE(On(d::kPictureDeleteButton));
    EXPECT_TRUE(Focused(d::kPictureInputBox));
    // A period of 100 shows that the box follows the mouse again after the insert.
    EXPECT_EQ(TimerPeriod(C(d::kPictureFollowTimer)), 100);
    EXPECT_EQ(PictureBytes(C(d::kPicturePreview), prop::kPictureBoxPicture), test::ReadAll(red));
    EXPECT_EQ(Chosen(), red);

    // Drawn 30 x 20 at the box, as a fresh drawing of the page draws it.
    EXPECT_EQ(PixelOf(40, 50), kRed);
    // The typed width "30.9" draws 30 pixels: from x 40 the last red column is 40 + 30 - 1 = 69,
    // and 70 is not red. From y 50 the height 20 gives a last row of 69.
    EXPECT_EQ(PixelOf(69, 69), kRed);
    EXPECT_NE(PixelOf(70, 50), kRed);
    EXPECT_NE(PixelOf(40, 70), kRed);
    const tuvexa::Picture inserted = Page();
    // The page as drawn after the insert must match a full redraw from the file.
    EXPECT_TRUE(test::SamePixels(inserted, FreshPage()));
    Globals().PictureLayerCount = 0;
  }
}

TEST_F(PictureLayers, TheChosenPictureIsInsertedAgainWithoutAskingAndACancelInsertsNothing) {
  Start(StartFile::kOnePage);
  SelectTool(LayerKind::kPicture);
  Place(d::kPictureInputBox, 10, 10);
  {
    ScriptedResponder answers;
    answers.Cancel();
    SetTimerPeriod(C(d::kPictureFollowTimer), 0);
    // Enter in the X edit also inserts, and asks for a file because nothing is chosen yet.
    KeyIn(d::kPictureXEdit, kKeyEnter);
    EXPECT_EQ(answers.Requests().size(), 1u);
  }
  EXPECT_EQ(FileText(), OnePageText());
  EXPECT_EQ(TimerPeriod(C(d::kPictureFollowTimer)), 100);  // following again
  EXPECT_TRUE(Items(d::kPictureLayerList).empty());

  const std::string blue = Picture("blue.png", kBlue);
  // The first insert takes blue from the dialog and keeps it as the choice that the next two
  // Enters reuse.
  Insert(blue);
  Place(d::kPictureInputBox, 100, 10);
  SetVisible(C(d::kPictureInputBox), false);  // a hidden box still places the layer
  Insert();                                   // no dialog: the same picture again
  Insert();
  EXPECT_EQ(Items(d::kPictureLayerList), (std::vector<std::string>{"插入图片1", "插入图片2", "插入图片3"}));
  EXPECT_EQ(Current(d::kPictureLayerList), 2);
  EXPECT_EQ(Value("插入图片3", "图片路径"), blue);
  // The second layer was inserted after the box moved, so it stores x 100.
  EXPECT_EQ(Value("插入图片2", "图片横坐标"), "100");
  EXPECT_EQ(Value("配置", "插入图片数量"), "3");
  EXPECT_EQ(PixelOf(100, 10), kBlue);
}

TEST_F(PictureLayers, ChoosingAPictureSizesTheBoxAndItsPreview) {
  struct Case {
    std::string file;
    std::string width, height;
  };
  // A 300 x 200 picture differs from the default size, so the resize on choosing is visible.
  const std::string good = Picture("wide.png", kBlue, 300, 200);
  const std::string bad = CopyData("images/garbage.png", "garbage.png");
  SelectTool(LayerKind::kPicture);
  for (const Case& c : {Case{good, "300", "200"}}) {
    SCOPED_TRACE(c.file);
    SetTimerPeriod(C(d::kPictureFollowTimer), 0);
    ScriptedResponder answers;
    answers.File(c.file);
    InputClick(C(d::kChoosePictureButton));
    EXPECT_EQ(Text(C(d::kPictureWidthEdit)), c.width);
    EXPECT_EQ(Text(C(d::kPictureHeightEdit)), c.height);
    for (const char* box : {d::kPictureInputBox, d::kPicturePreview}) {
      // Both the input box and the preview take the picture's own pixel size: std::stoi("300") is
      // 300.
      EXPECT_EQ(Width(C(box)), std::stoi(c.width));
      EXPECT_EQ(Height(C(box)), std::stoi(c.height));
    }
    EXPECT_EQ(PictureBytes(C(d::kPicturePreview), prop::kPictureBoxPicture), test::ReadAll(c.file));
    EXPECT_EQ(Chosen(), c.file);
    EXPECT_EQ(TimerPeriod(C(d::kPictureFollowTimer)), 100);
  }
  // A file that is no picture is refused at once, as a cancel keeps the
  // former choice, its size and its preview.
  ScriptedResponder answers;
  SetTimerPeriod(C(d::kPictureFollowTimer), 0);
  // Two answers: the file for the open dialog, then OK for the error box, which is therefore
  // request 1.
  answers.File(bad).Button(kAnswerOk);
  InputClick(C(d::kChoosePictureButton));
  ASSERT_EQ(answers.Requests().size(), 2u);
  EXPECT_EQ(answers.Requests()[1].title, "错误");
  EXPECT_EQ(answers.Requests()[1].text, "文件「" + bad + "」不是可以识别的图片，没有选用这个文件。");
  EXPECT_EQ(Chosen(), good);
  EXPECT_EQ(Text(C(d::kPictureWidthEdit)), "300");
  EXPECT_EQ(Width(C(d::kPictureInputBox)), 300);
  EXPECT_EQ(PictureBytes(C(d::kPicturePreview), prop::kPictureBoxPicture), test::ReadAll(good));
  EXPECT_EQ(TimerPeriod(C(d::kPictureFollowTimer)), 100);
  // A cancel keeps the choice.
  answers.Cancel();
  // A third click on the same responder is answered with its Cancel.
  InputClick(C(d::kChoosePictureButton));
  EXPECT_EQ(Chosen(), good);
  EXPECT_EQ(TimerPeriod(C(d::kPictureFollowTimer)), 100);
}

// A file that can be no picture, chosen with "图形按钮15" or by the dialog of
// a first Enter, is refused at once with a box naming it and what is wrong:
// the former choice, the size, the preview, the page and "config.ini" stay.
TEST_F(PictureLayers, UnfitPicturesAreRefusedWhenChosen) {
  test::TempDir dir;
  // The unfit pictures are written into dir, which lives for the whole test.
  const std::vector<test::UnfitPicture> unfit = test::UnfitPictures(dir);
  Start(StartFile::kFrontOfTwo);
  SelectTool(LayerKind::kPicture);
  const std::string good = Picture("good.png", kBlue, 30, 20);
  for (bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "图形按钮15");
    for (const test::UnfitPicture& c : unfit) {
      SCOPED_TRACE(c.what);
      // By Enter the dialog only opens when nothing is chosen, so the former choice is empty
      // there; by button the good picture stands as the choice the refusal must keep.
      const std::string former = byEnter ? std::string() : good;
      WriteControlProperty(C(d::kLayerPictureDialog), prop::kDialogFileName, former);
      SetSize("30", "20");
      // The preview, file text and page are captured before the refusal and compared after it.
      const Bytes preview = PictureBytes(C(d::kPicturePreview), prop::kPictureBoxPicture);
      const std::string before = FileText();
      const tuvexa::Picture page = Page();
      SetTimerPeriod(C(d::kPictureFollowTimer), 0);
      ScriptedResponder answers;
      answers.File(c.path).Button(kAnswerOk);
      if (byEnter) {
        KeyIn(d::kPictureWidthEdit, kKeyEnter);
      } else {
        InputClick(C(d::kChoosePictureButton));
      }
      ASSERT_EQ(answers.Pending(), 0u);
      ASSERT_EQ(answers.Requests().size(), 2u);
      const DialogRequest& box = answers.Requests()[1];
      EXPECT_EQ(box.title, "错误");
      const std::string named = "文件「" + c.path + "」" + c.fault;
      // Only the prefix naming the file and its fault, and the fixed ending, are checked; the text
      // between them may differ from case to case.
      EXPECT_EQ(box.text.substr(0, named.size()), named) << box.text;
      EXPECT_TRUE(box.text.ends_with("，没有选用这个文件。")) << box.text;
      EXPECT_EQ(Chosen(), former);
      EXPECT_EQ(Text(C(d::kPictureWidthEdit)), "30");
      EXPECT_EQ(Height(C(d::kPictureInputBox)), 20);
      EXPECT_EQ(PictureBytes(C(d::kPicturePreview), prop::kPictureBoxPicture), preview);
      EXPECT_EQ(FileText(), before);
      EXPECT_TRUE(test::SamePixels(Page(), page));
      EXPECT_EQ(Globals().PictureLayerCount, 0);
      EXPECT_TRUE(Items(d::kPictureLayerList).empty());
      EXPECT_EQ(TimerPeriod(C(d::kPictureFollowTimer)), 100);
    }
  }
  // A sound picture is still taken, and inserted.
  ScriptedResponder answers;
  answers.File(good);
  // After all the refusals the 30 x 20 picture still sets width 30 and can be inserted as layer 1.
  InputClick(C(d::kChoosePictureButton));
  EXPECT_EQ(Text(C(d::kPictureWidthEdit)), "30");
  KeyIn(d::kPictureWidthEdit, kKeyEnter);
  EXPECT_EQ(Globals().PictureLayerCount, 1);
  EXPECT_EQ(Items(d::kPictureLayerList), std::vector<std::string>{"插入图片1"});
}

// The texts are read as a leading whole number: "150.9" gives 150 and "12ab" gives 12; letters,
// empty text and "-7" give 0, and "99999" is held at 16384.
TEST_F(PictureLayers, SizeTextsSizeTheBoxAsNumbers) {
  struct Case {
    const char* text;
    int side;
  } cases[] = {{"150.9", 150}, {"abc", 0}, {"12ab", 12}, {"-7", 0}, {"99999", 16384}, {"", 0}};
  // One side at a time, the other kept small (a board of 16384 x 16384 would
  // take a gigabyte).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The other side is kept at 10, so the largest case builds a board of only 16384 x 10.
    SetText(C(d::kPictureHeightEdit), "10");
    SetText(C(d::kPictureWidthEdit), c.text);
    for (const char* box : {d::kPictureInputBox, d::kPicturePreview}) EXPECT_EQ(Width(C(box)), c.side);
    SetText(C(d::kPictureWidthEdit), "10");
    SetText(C(d::kPictureHeightEdit), c.text);
    for (const char* box : {d::kPictureInputBox, d::kPicturePreview}) EXPECT_EQ(Height(C(box)), c.side);
  }
}

// Insert three, delete the first and a middle one, insert again: no layer is
// ever overwritten, the counter counts the layers, and a saved template opened
// again shows every picture.
TEST_F(PictureLayers, NumberingAfterDeletesAndEveryPictureSurvivesSaveAndOpen) {
  Start(StartFile::kOnePage);
  SelectTool(LayerKind::kPicture);
  SetSize("20", "20");
  // Each picture has its own colour, so a pixel on the page shows which file a layer came from.
  const Colour colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
  std::vector<std::string> files;
  // The pictures are only 4 x 4; choosing one resets the size edits to 4, hence the SetSize after
  // each choice in insert.
  for (int i = 0; i < 5; ++i) files.push_back(Picture("p" + std::to_string(i) + ".png", colours[i], 4, 4));
  auto insert = [&](int i, int x) {
    ScriptedResponder answers;
    answers.File(files[i]);
    InputClick(C(d::kChoosePictureButton));
    SetSize("20", "20");
    Place(d::kPictureInputBox, x, 100);
    // Enter on the input box inserts with the choice just made and opens no dialog.
    KeyIn(d::kPictureInputBox, kKeyEnter);
  };
  auto deleteItem = [&](const std::string& name) {
    const std::vector<std::string> items = Items(d::kPictureLayerList);
    const auto at = std::find(items.begin(), items.end(), name);
    ASSERT_NE(at, items.end()) << name;
    InputSelectComboItem(C(d::kPictureLayerList), static_cast<int>(at - items.begin()));
    InputClick(C(d::kPictureDeleteButton));
  };
  insert(0, 0);
  insert(1, 30);
  insert(2, 60);
  // Deleting layers 1 and 2 leaves 3, and the counter then holds the number of layers (1), not the
  // highest number.
  deleteItem("插入图片1");
  deleteItem("插入图片2");
  EXPECT_EQ(Items(d::kPictureLayerList), std::vector<std::string>{"插入图片3"});
  EXPECT_EQ(Value("配置", "插入图片数量"), "1");
  EXPECT_EQ(Globals().PictureLayerCount, 1);
  // The first layer sat at x 0, so once it is deleted the page colour shows there again.
  EXPECT_EQ(PixelOf(0, 100), test::kFrontGrey);
  insert(3, 90);
  insert(4, 120);
  // The new layers reuse the freed numbers 1 and 2, lowest first, and are appended after 插入图片3, so
  // file order is not number order.
  EXPECT_EQ(test::SectionsOf(Config()),
            (std::vector<std::string>{"配置", "标题", "插入图片3", "插入图片1", "插入图片2"}));
  EXPECT_EQ(Value("插入图片3", "图片路径"), files[2]);
  EXPECT_EQ(Value("插入图片1", "图片路径"), files[3]);
  EXPECT_EQ(Value("插入图片2", "图片路径"), files[4]);
  EXPECT_EQ(Value("配置", "插入图片数量"), "3");

  {
    ScriptedResponder answers;
    // The save is answered with a path under files_ and with OK for the closing message box, whose
    // text is the last request.
    answers.File(files_.file("模板.xls")).Button(kAnswerOk);
    SaveTemplateCommand();
    ASSERT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(answers.Requests().back().text, "导出成功!");
  }
  // With the pictures and the config removed, only the package can give them back on opening.
  for (const std::string& f : files) RemoveFile(f);  // the package carries them
  RemoveFile(Config());
  {
    ScriptedResponder answers;
    answers.File(files_.file("模板.vqd"));
    OpenTemplateCommand();
  }
  DrawFrontPageDesign();
  EXPECT_EQ(Items(d::kPictureLayerList), (std::vector<std::string>{"插入图片3", "插入图片1", "插入图片2"}));
  EXPECT_EQ(Globals().PictureLayerCount, 3);
  // A layer placed at x 60 with width 20 covers columns 60 to 79 on rows 100 to 119, so 65,105
  // shows colours[2]; 95 and 125 fall likewise in the layers at 90 and 120.
  EXPECT_EQ(PixelOf(65, 105), colours[2]);
  EXPECT_EQ(PixelOf(95, 105), colours[3]);
  EXPECT_EQ(PixelOf(125, 105), colours[4]);
}

// Refusals: an "错误" box, and the file, the counter, the list and the page
// stay as they were.
TEST_F(PictureLayers, RefusedInsertsLeaveEverythingAsItWas) {
  const std::string good = Picture("good.png", kRed);
  const std::string garbage = CopyData("images/garbage.png", "garbage.png");
  const std::string trailingBlank = test::WritePicture(files_.file("blank end.png "), 4, 4, kRed);
  const std::string lineBreak = test::WritePicture(files_.file("two\nlines.png"), 4, 4, kRed);
  const std::string missing = files_.file("missing.png");
  struct Case {
    const char* name;
    std::string file;
    bool failWrite;
    std::string message;  // part of the box's text
    bool forgotten;       // the choice is dropped: the next Enter asks
  } cases[] = {
      {"failed write", good, true, "无法写入文件「" + Config() + "」", false},
      {"no picture", garbage, false, "文件「" + garbage + "」不是可以识别的图片，图片没有插入。", true},
      {"missing", missing, false, "文件「" + missing + "」不存在，图片没有插入。", true},
      {"blank at the end", trailingBlank, false, trailingBlank, true},
      {"line break", lineBreak, false, lineBreak, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case restarts, so the counter and the layer list begin empty.
    Start(StartFile::kFrontOfTwo);
    const std::string before = FileText();
    const tuvexa::Picture page = Page();
    SelectTool(LayerKind::kPicture);
    // The choice is set directly, so Enter inserts without any dialog and the only request is the
    // error box.
    WriteControlProperty(C(d::kLayerPictureDialog), prop::kDialogFileName, c.file);
    {
      ScriptedResponder answers;
      answers.Button(kAnswerOk);
      // A 1-byte file size limit makes rewriting the config fail in the failed-write case. The
      // limit ends with the block, before the file is read back.
      test::FileSizeLimit limit(c.failWrite ? 1 : RLIM_INFINITY);
      KeyIn(d::kPictureWidthEdit, kKeyEnter);
      ASSERT_EQ(answers.Requests().size(), 1u);
      EXPECT_EQ(answers.Requests()[0].title, "错误");
      EXPECT_NE(answers.Requests()[0].text.find(c.message), std::string::npos) << answers.Requests()[0].text;
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Globals().PictureLayerCount, 0);
    EXPECT_TRUE(Items(d::kPictureLayerList).empty());
    EXPECT_FALSE(On(d::kPictureDeleteButton));
    EXPECT_TRUE(test::SamePixels(Page(), page));
    // After a failed write the picture itself was fine and stays chosen; every other refusal drops
    // the choice.
    EXPECT_EQ(Chosen(), c.forgotten ? "" : c.file);
    if (c.forgotten) {
      ScriptedResponder answers;
      answers.Cancel();
      KeyIn(d::kPictureWidthEdit, kKeyEnter);
      EXPECT_EQ(answers.Requests().size(), 1u);  // the dialog asks again
    }
  }
}

TEST_F(PictureLayers, TheLayerAfterTheLastAPackageCarriesIsRefused) {
  // The file holds kMaxPictureLayers empty picture sections and a counter at that maximum, so one
  // more layer must be refused.
  std::string text = "[配置]\r\n图片路径=\r\n插入图片数量=" + std::to_string(kMaxPictureLayers) + "\r\n";
  for (int n = 1; n <= kMaxPictureLayers; ++n) text += "[插入图片" + std::to_string(n) + "]\r\n";
  WriteText(text);
  Globals().PictureLayerCount = kMaxPictureLayers;
  WriteControlProperty(C(d::kLayerPictureDialog), prop::kDialogFileName, Picture("good.png", kRed));
  SelectTool(LayerKind::kPicture);
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  // Enter in the height edit also inserts.
  KeyIn(d::kPictureHeightEdit, kKeyEnter);
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].title, "错误");
  EXPECT_NE(answers.Requests()[0].text.find("16384"), std::string::npos);
  EXPECT_EQ(FileText(), text);
  EXPECT_EQ(Globals().PictureLayerCount, kMaxPictureLayers);
  EXPECT_TRUE(Items(d::kPictureLayerList).empty());
}

// The cases cover every pairing of the page shown with the page that holds the layer.
TEST_F(PictureLayers, DeletingTheOnlyLayerRedrawsThePageShownAndDisablesTheButton) {
  struct Case {
    bool backShown;
    const char* layer;  // on the front or the back page
  } cases[] = {{false, "front"}, {false, "back"}, {true, "front"}, {true, "back"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.backShown ? "back shown, " : "front shown, ") + c.layer + " layer");
    const std::string red = Picture("red.png", kRed);
    const std::string section = PictureSection(1, red, "20", "20", 100, 100);
    const std::string front = OnePageText() + (std::string(c.layer) == "front" ? section : "");
    const std::string back = BackPageText() + (std::string(c.layer) == "back" ? section : "");
    // The front page is 300 wide and the back 320, so the canvas width shows which page was
    // redrawn.
    test::WritePicture(Front(), 300, 200, test::kFrontGrey);
    test::WritePicture(Back(), 320, 240, test::kBackGreen);
    WriteText(front + back);
    // The written text has no counter key, so the counter loads as 0 although one layer exists,
    // and the delete must leave it at 0.
    LoadLayerCounters();  // no counter key: 0, less than the layers there are
    DrawFrontPageDesign();
    if (c.backShown) DrawBackPageDesign();
    ASSERT_EQ(Items(d::kPictureLayerList), std::vector<std::string>{"插入图片1"});
    SetOn(d::kPictureDeleteButton, true);
    SelectTool(LayerKind::kPicture);

    InputClick(C(d::kPictureDeleteButton));
    // Whichever page held the section, the result is the same text: the section is gone and
    // 插入图片数量=0 is written into [配置].
    EXPECT_EQ(FileText(), "[配置]\r\n图片路径=" + Front() + "\r\n插入图片数量=0\r\n[标题]\r\n文字内容=你好\r\n" +
                              BackPageText());
    EXPECT_EQ(Globals().PictureLayerCount, 0);  // never below 0
    EXPECT_TRUE(Items(d::kPictureLayerList).empty());
    EXPECT_FALSE(On(d::kPictureDeleteButton));
    EXPECT_EQ(Width(C(d::kPageCanvas)), c.backShown ? 320 : 300);
    // The deleted layer covered 100..119, so 110,110 now shows the colour of the page on show.
    EXPECT_EQ(PixelOf(110, 110), c.backShown ? test::kBackGreen : test::kFrontGrey);
  }
}

TEST_F(PictureDelete, ADeleteWithNothingToDeleteChangesNothing) {
  const std::string before = FileText();
  struct Case {
    const char* name;
    std::vector<std::string> items;
    int current;
  } cases[] = {{"no current item", {"插入图片1"}, -1},
               {"a name that is no section", {"插入图片1", "插入图片9"}, 1},
               {"another kind's name", {"标题"}, 0}};
  // In each case nothing can be deleted: no current item, a current name with no section, or the
  // name of a section of another kind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Control list = C(d::kPictureLayerList);
    ComboClear(list);
    for (const std::string& item : c.items) ComboAddItem(list, item);
    // The current index is written straight into the combo, without any selection event.
    WriteControlProperty(list, prop::kComboCurrent, c.current);
    SetOn(d::kPictureDeleteButton, true);
    InputClick(C(d::kPictureDeleteButton));  // no box is asked for
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Globals().PictureLayerCount, 1);
    EXPECT_EQ(Items(d::kPictureLayerList), c.items);
    EXPECT_TRUE(On(d::kPictureDeleteButton));
  }
}

TEST_F(PictureDelete, AFailedDeleteIsReportedAndChangesNothing) {
  const std::string before = FileText();
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  // With a 1-byte limit the rewrite fails; the error box must name the config path, and the file,
  // counter and list stay as they were.
  test::FileSizeLimit limit(1);
  InputClick(C(d::kPictureDeleteButton));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].title, "错误");
  EXPECT_NE(answers.Requests()[0].text.find(Config()), std::string::npos);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(Globals().PictureLayerCount, 1);
  EXPECT_EQ(Items(d::kPictureLayerList), std::vector<std::string>{"插入图片1"});
}

}  // namespace
}  // namespace tuvexa
