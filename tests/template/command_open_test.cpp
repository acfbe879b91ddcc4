// "打开模板" on files that are no good packages: an "错误" box, nothing written,
// the design in progress as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "template/ini_helpers.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/template/designer_fixture.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

namespace d = designer;
using test::Bytes;
using test::ReadAll;

// Fixture for the open command. Snapshot gathers everything a failed open must leave unchanged.
class OpenTemplate : public test::DesignerTest {
 protected:
  // What a failed open must leave as it was.
  struct Design {
    // Every file in the run folder with its bytes.
    std::map<std::string, Bytes> files;
    Pixels canvas;
    int width = 0, height = 0;
    std::vector<std::string> sections, texts, qrs;
    // Picture, QR and shape layer counts, in that order.
    int32_t counters[3] = {};
    // The on state of each menu item and the canvas width edit, in the order Snapshot lists them.
    std::vector<bool> items;

    // Member-by-member comparison, so any one difference fails the check.
    bool operator==(const Design&) const = default;
  };
  Design Snapshot() const {
    Design s;
    s.files = test::FolderContents(run_.str());
    s.canvas = Board().Image().pixels;
    s.width = Board().Width();
    s.height = Board().Height();
    s.sections = Globals().SectionList;
    s.texts = Items(d::kTextLayerList);
    s.qrs = Items(d::kQrLayerList);
    s.counters[0] = Globals().PictureLayerCount;
    s.counters[1] = Globals().QrLayerCount;
    s.counters[2] = Globals().ShapeLayerCount;
    for (const char* item : {d::kReplaceFrontPageItem, d::kInsertBackPageItem, d::kDeleteBackPageItem,
                             d::kDesignFrontPageItem, d::kDesignBackPageItem, d::kCanvasWidthEdit})
      s.items.push_back(On(item));
    return s;
  }
};

TEST_F(OpenTemplate, AFileThatIsNoGoodPackageChangesNothing) {
  // The design in progress: a picture with a text and a QR layer.
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}, {"插入二维码数量", "1"}});
  Write("标题", test::TextKeys("你好", 1, 1));
  Write("二维码1", test::QrKeys("内容", 10, 10, 30));
  DrawFrontPageDesign();
  LoadLayerCounters();
  // Set so that an open which resets this item would show up in the snapshot.
  SetOn(d::kCanvasWidthEdit, true);
  const Design before = Snapshot();

  const Bytes config = test::TextBytes("[配置]\r\n图片路径=a.png\r\n");
  const Bytes front = ReadAll(test::DataPath("template/palette.png"));
  struct Hostile {
    const char* what;
    Bytes bytes;
  };
  // Each package is refused at a different check: empty, not a package, too few parts, binary
  // config, an INT32_MAX picture count with no picture parts, and a front part that is not a
  // picture.
  const Hostile cases[] = {
      {"empty file", {}},
      {"not a package", config},
      {"too few pieces", test::PackageOf({config})},
      {"config part not text", test::PackageOf({Bytes{'[', 'a', ']', '\r', '\n', 0, 7, 0xFF}, front, {}})},
      {"picture count 2147483647",
       test::PackageOf(
           {test::TextBytes("[配置]\r\n图片路径=a.png\r\n插入图片数量=2147483647\r\n"), front, {}})},
      {"front part no picture", test::PackageOf({config, test::TextBytes("不是图片"), {}})},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case rewrites the same path.
    const std::string path = files_.file("坏的.vqd");
    test::WriteAll(path, c.bytes);
    ScriptedResponder answers;
    // "No" to the save question, then the file, then "OK" on the box; so the box is the third
    // request.
    answers.Button(kAnswerNo).File(path).Button(kAnswerOk);
    OpenTemplateCommand();
    ASSERT_EQ(answers.Requests().size(), 3u);
    const DialogRequest& box = answers.Requests()[2];
    EXPECT_EQ(box.title, "错误");
    EXPECT_EQ(box.flags, kMessageIconError);
    EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
    // Checked against the first snapshot each time, so a change left by one case also fails the
    // cases after it.
    EXPECT_TRUE(Snapshot() == before);
  }
}

TEST_F(OpenTemplate, StoredPathsNameFilesInTheRunDirectoryOnly) {
  // The stored paths climb out with "..", mixing separators.
  const std::string config =
      "[配置]\r\n图片路径=..\\..\\evil/..\r\n插入图片数量=1\r\n[插入图片1]\r\n图片路径=x.gif/../../../y\r\n"
      "图片宽度=5\r\n图片高度=5\r\n";
  const std::string path = files_.file("路径.vqd");
  test::WriteAll(path, test::PackageOf({test::TextBytes(config),
                                        ReadAll(test::DataPath("template/palette.png")),
                                        {},
                                        ReadAll(test::DataPath("template/anim.gif"))}));
  // The folder holding the package; the open must write nothing beside it.
  const auto outside = test::FolderContents(files_.str());
  ScriptedResponder answers;
  answers.File(path);
  OpenTemplateCommand();
  // One request only: with no design in progress, no save question is asked.
  EXPECT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(test::FilesIn(run_.str()),
            (std::vector<std::string>{"config.ini", "settings.ini", "前页.bmp", "插入图片1.bmp"}));
  EXPECT_EQ(test::FolderContents(files_.str()), outside);
  EXPECT_EQ(Value("插入图片1", "图片路径"), run_.file("插入图片1.bmp"));
  // 64 is the width the board takes from palette.png in the other tests too.
  EXPECT_EQ(Board().Width(), 64);
}

TEST_F(OpenTemplate, APackageMadeElsewhereOpensOnItsFrontPage) {
  // golden.vqd was made with iconv and OpenSSL from a design saved on Windows.
  SetOn(d::kDesignFrontPageItem, true);
  ScriptedResponder answers;
  answers.File(test::DataPath("template/golden.vqd"));
  OpenTemplateCommand();
  EXPECT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].filter, "*.vqd|*.vqd");
  std::vector<std::string> sections;
  // The golden package's sections must match those in its config, in order.
  ListIniSections(test::DataPath("template/golden-config.ini"), sections);
  EXPECT_EQ(Globals().SectionList, sections);
  EXPECT_EQ(Board().Width(), 64);
  EXPECT_EQ(Board().Height(), 48);
  EXPECT_EQ(Value("二维码1", "二维码内容"), "https://example.com/张三");
  EXPECT_FALSE(On(d::kDesignFrontPageItem));
  EXPECT_TRUE(On(d::kDesignBackPageItem));
  EXPECT_TRUE(On(d::kDeleteBackPageItem));
}

TEST_F(OpenTemplate, ACancelledDialogChangesNothing) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  DrawFrontPageDesign();
  const Design before = Snapshot();
  ScriptedResponder answers;
  // "No" to the save question, then the file dialog is cancelled.
  answers.Button(kAnswerNo).Cancel();
  OpenTemplateCommand();
  EXPECT_TRUE(Snapshot() == before);
}

// A design in progress is offered a save before another template replaces
// it, by the menu and by Ctrl+O alike.
class OpenOverADesign : public OpenTemplate {
 protected:
  void SetUp() override {
    OpenTemplate::SetUp();
    Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
    Write("我的标题", test::TextKeys("我的设计", 3, 3));
    // Drawing a design makes the open ask the save question.
    DrawFrontPageDesign();
  }
  // The question comes first, as "新建图片" asks it.
  static void ExpectTheQuestion(const DialogRequest& q) {
    EXPECT_EQ(q.type, DialogType::MessageBox);
    EXPECT_EQ(q.text, "是否保存当前设计？");
    EXPECT_EQ(q.title, "信息：");
    EXPECT_EQ(q.flags, kMessageYesNo);
  }
  // The golden package's QR content marks that it was the one opened.
  bool OpenedGolden() const { return Value("二维码1", "二维码内容") == "https://example.com/张三"; }
  std::string golden_ = test::DataPath("template/golden.vqd");
};

TEST_F(OpenOverADesign, YesSavesTheDesignThenOpens) {
  const std::string sheet = files_.file("我的设计.xls");
  ScriptedResponder answers;
  // Yes, the sheet path, OK on the success box, then the package to open.
  answers.Button(kAnswerYes).File(sheet).Button(kAnswerOk).File(golden_);
  OpenTemplateCommand();
  // Every scripted answer was used.
  EXPECT_EQ(answers.Pending(), 0u);
  ASSERT_EQ(answers.Requests().size(), 4u);
  ExpectTheQuestion(answers.Requests()[0]);
  EXPECT_EQ(answers.Requests()[1].type, DialogType::SaveFile);
  EXPECT_EQ(answers.Requests()[2].text, "导出成功!");
  EXPECT_EQ(answers.Requests()[3].filter, "*.vqd|*.vqd");
  EXPECT_TRUE(OpenedGolden());
  // The saved package holds the design that was replaced: opened again, its layer is back.
  ASSERT_TRUE(FileExists(files_.file("我的设计.vqd")));
  ScriptedResponder again;
  // The golden design is now in progress, so the question comes again.
  again.Button(kAnswerNo).File(files_.file("我的设计.vqd"));
  OpenTemplateCommand();
  EXPECT_EQ(Value("我的标题", "文字内容"), "我的设计");
}

TEST_F(OpenOverADesign, NoOpensWithoutSaving) {
  ScriptedResponder answers;
  answers.Button(kAnswerNo).File(golden_);
  OpenTemplateCommand();
  ASSERT_EQ(answers.Requests().size(), 2u);
  ExpectTheQuestion(answers.Requests()[0]);
  EXPECT_TRUE(OpenedGolden());
  EXPECT_FALSE(FileExists(files_.file("我的设计.vqd")));
}

TEST_F(OpenOverADesign, ASaveCancelledOrFailedOpensNothing) {
  const Design before = Snapshot();
  {
    ScriptedResponder answers;
    answers.Button(kAnswerYes).Cancel();
    OpenTemplateCommand();
    // Only the question and the save dialog; no open dialog follows.
    EXPECT_EQ(answers.Requests().size(), 2u);
    EXPECT_TRUE(Snapshot() == before);
  }
  {
    // The sheet's folder is gone: the save fails with its box, and nothing opens.
    ScriptedResponder answers;
    answers.Button(kAnswerYes).File(files_.file("没有的文件夹/设计.xls")).Button(kAnswerOk);
    OpenTemplateCommand();
    ASSERT_EQ(answers.Requests().size(), 3u);
    EXPECT_EQ(answers.Requests()[2].title, "错误");
    EXPECT_TRUE(Snapshot() == before);
  }
}

TEST_F(OpenOverADesign, CtrlOAsksTheSameQuestion) {
  ScriptedResponder answers;
  answers.Button(kAnswerNo).File(golden_);
  // Ctrl+O must take the same path as the menu command.
  InputKey(window_, 'O', kModCtrl);
  ASSERT_EQ(answers.Requests().size(), 2u);
  ExpectTheQuestion(answers.Requests()[0]);
  EXPECT_TRUE(OpenedGolden());
}

// The page of an opened package is drawn from the pictures the package
// check decoded, while their files are still being written: it must be the
// page the files themselves give.
class OpenPictureLayers : public OpenTemplate {
 protected:
  // A package of picture layers: each (section, picture bytes, x, y, width,
  // height); a picture part left empty for empty bytes.
  struct Layer {
    std::string section;
    Bytes picture;
    int x, y, width, height;
  };
  std::string PackageWith(const std::vector<Layer>& layers, const std::string& name) const {
    std::string config = "[配置]\r\n图片路径=D:\\模板\\底图.png\r\n插入图片数量=" + std::to_string(layers.size()) +
                         "\r\n[标题]\r\n文字内容=标题\r\n文字横坐标=2\r\n文字纵坐标=2\r\n";
    std::vector<Bytes> parts = {{}, ReadAll(test::DataPath("template/palette.png")), {}};
    for (const Layer& l : layers) {
      config += "[" + l.section + "]\r\n图片路径=D:\\照片\\" + l.section + ".gif\r\n图片横坐标=" +
                std::to_string(l.x) + "\r\n图片纵坐标=" + std::to_string(l.y) + "\r\n图片宽度=" +
                std::to_string(l.width) + "\r\n图片高度=" + std::to_string(l.height) + "\r\n";
      parts.push_back(l.picture);
    }
    // The config goes in last, once the loop has added every section.
    parts[0] = test::TextBytes(config);
    const std::string path = files_.file(name);
    test::WriteAll(path, test::PackageOf(parts));
    return path;
  }
  void Open(const std::string& package) const {
    ScriptedResponder answers;
    answers.File(package);
    OpenTemplateCommand();
    // Only the file dialog: any question or box would raise the count.
    EXPECT_EQ(answers.Requests().size(), 1u);
  }
};

TEST_F(OpenPictureLayers, ThePageDrawnAtTheOpenIsThePageItsFilesGive) {
  const Bytes gif = ReadAll(test::DataPath("template/anim.gif"));
  const Bytes bmp = ReadAll(test::DataPath("template/odd7x5.bmp"));
  const Bytes png = ReadAll(test::DataPath("template/red8.png"));
  std::vector<Layer> layers = {
      {"插入图片1", gif, 3, 4, 20, 12},   // stretched
      {"插入图片2", bmp, 30, 20, 7, 5},   // at its own size
      {"插入图片3", {}, 0, 0, 10, 10},    // no picture
      {"插入图片4", png, -4, 40, 8, 8},   // partly off the page
      {"插入图片5", bmp, 10, 10, 0, 5},   // no width: not drawn
      {"插入图片6", png, 50, 2, 30, 30},  // over the edge
  };
  // Layers 7 to 300 use GIF for odd k and PNG for even k, placed by k % 60 and k % 45; k = 61 is a
  // GIF at (1, 16).
  for (int k = 7; k <= 300; ++k) layers.push_back({"插入图片" + std::to_string(k), k % 2 ? gif : png, k % 60, k % 45, 5, 4});
  Open(PackageWith(layers, "图层.vqd"));
  ASSERT_EQ(Globals().PictureLayerCount, 300);
  EXPECT_EQ(Items(d::kPictureLayerList).size(), 300u);
  const Pixels opened = Board().Image().pixels;
  EXPECT_EQ(opened.size(), 64u * 48u);

  // Redrawn from the files the open wrote; it must match pixel for pixel.
  DrawFrontPageDesign();  // from the files
  EXPECT_TRUE(Board().Image().pixels == opened);
  EXPECT_EQ(Value("插入图片300", "图片路径"), run_.file("插入图片300.gif"));
  // An empty picture part leaves the path empty.
  EXPECT_EQ(Value("插入图片3", "图片路径"), "");
}

TEST_F(OpenPictureLayers, PicturesTooLargeToKeepAreDrawnFromTheirWrittenFiles) {
  // Three 6000 x 6000 pictures decode to more than the check keeps; each
  // has one black pixel at its top left, the rest clear.
  const Bytes screen = test::ScreenGif(6000, 6000);
  Open(PackageWith({{"插入图片1", screen, 1, 1, 6000, 6000},
                    {"插入图片2", screen, 3, 3, 6000, 6000},
                    {"插入图片3", screen, 5, 5, 6000, 6000}},
                   "大图.vqd"));
  ASSERT_EQ(Globals().PictureLayerCount, 3);
  // Each later layer starts past the earlier black pixels, and its clear pixels leave what lies
  // below it.
  for (const int at : {1, 3, 5}) EXPECT_EQ(Board().PixelAt(at, at), RgbColour(0, 0, 0)) << at;
  const Pixels opened = Board().Image().pixels;
  DrawFrontPageDesign();
  EXPECT_TRUE(Board().Image().pixels == opened);
}

TEST_F(OpenPictureLayers, AWriteThatFailsAfterThePageWasDrawnLeavesTheDesignAsItWas) {
  Write("配置", {{"图片路径", CopyData("template/palette.png", "底图.png")}});
  Write("我的标题", test::TextKeys("我的设计", 3, 3));
  DrawFrontPageDesign();
  LoadLayerCounters();
  const Design before = Snapshot();
  const Bytes config = ReadAll(Config());
  // Where the second picture goes stands a folder.
  ASSERT_TRUE(MakeDirectory(run_.file("插入图片2.gif")));

  const Bytes gif = ReadAll(test::DataPath("template/anim.gif"));
  const std::string package = PackageWith({{"插入图片1", gif, 1, 1, 9, 9}, {"插入图片2", gif, 20, 1, 9, 9}}, "坏.vqd");
  ScriptedResponder answers;
  answers.Button(kAnswerNo).File(package).Button(kAnswerOk);
  OpenTemplateCommand();
  ASSERT_EQ(answers.Requests().size(), 3u);
  EXPECT_EQ(answers.Requests()[2].text, "无法写入文件「" + run_.file("插入图片2.gif") + "」。");
  // The config is byte for byte as before.
  EXPECT_EQ(ReadAll(Config()), config);
  Design after = Snapshot();
  // Only the run folder's files may differ, by the first picture the open wrote.
  after.files = before.files;  // the pictures written before the failure stay
  EXPECT_TRUE(after == before);
}

}  // namespace
}  // namespace tuvexa
