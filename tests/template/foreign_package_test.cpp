// Template packages made without any of the program's code (the working
// template written as GBK text by iconv, every part enciphered by an RC4 of
// the test's own, pictures by ImageMagick), in the forms other tools and
// older designers leave: each opens in the designer and loads in the batch
// into the working copy the designer keeps, the designer's page equals the
// batch's picture of a one-row table, and a save reopens and saves again to
// the same package.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/windows.h"
#include "batch/batch_session.h"
#include "platform/image/image.h"
#include "platform/sheet/xls_writer.h"
#include "template/package.h"
#include "template/page_drawing.h"
#include "template/template_commands.h"
#include "tests/support/batch_run.h"
#include "tests/template/designer_fixture.h"

namespace tuvexa {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- Making packages by hand --------------------------------------------------------------

// UTF-8 text as code page 936 (GBK) bytes, by the C library's iconv.
std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = utf8;
  std::string out(in.size() * 2 + 16, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t left = in.size(), room = out.size();
  EXPECT_NE(iconv(cd, &src, &left, &dst, &room), static_cast<size_t>(-1)) << utf8;
  iconv_close(cd);
  out.resize(out.size() - room);
  return out;
}

// RC4 keyed with "wokd", the published algorithm written out here.
Bytes Rc4(const Bytes& in) {
  const char key[] = "wokd";
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + static_cast<uint8_t>(key[i % 4])) & 255;
    std::swap(s[i], s[j]);
  }
  Bytes out(in.size());
  for (size_t n = 0, i = 0, j = 0; n < in.size(); ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    out[n] = in[n] ^ s[(s[i] + s[j]) & 255];
  }
  return out;
}

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// "wokd", then each part enciphered and followed by "wokd".
Bytes Package(const std::vector<Bytes>& plainParts) {
  Bytes out = AsBytes("wokd");
  for (const Bytes& part : plainParts) {
    const Bytes c = Rc4(part);
    out.insert(out.end(), c.begin(), c.end());
    out.insert(out.end(), {'w', 'o', 'k', 'd'});
  }
  return out;
}

Bytes Data(const std::string& name) { return test::ReadAll(test::DataPath("template/" + name)); }

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The keys of a text layer, one per line, each line ended by eol.
std::string TextLayer(const std::string& content, int x, int y, const std::string& eol) {
  const std::pair<const char*, std::string> keys[] = {
      {"横向居中", "0"},           {"文字加粗", "0"},         {"文字横坐标", std::to_string(x)},
      {"文字纵坐标", std::to_string(y)}, {"文字内容", content},    {"文字字体", "微软雅黑"},
      {"文字字体大小", "14"},      {"文字字体颜色", "255"},   {"文字旋转角度", "0"},
      {"文字换行字数", "0"},       {"文字换行字号", "0"}};
  std::string out;
  for (const auto& [key, value] : keys) out += std::string(key) + "=" + value + eol;
  return out;
}

std::string PictureLayer(const std::string& path, int x, const std::string& eol) {
  return "图片路径=" + path + eol + "图片宽度=20" + eol + "图片高度=20" + eol + "图片横坐标=" +
         std::to_string(x) + eol + "图片纵坐标=40" + eol;
}

// One package made elsewhere and what opening it must give.
struct Variant {
  const char* what = "";
  // "config.ini" as UTF-8 text ({F}: the folder of the user's files); written
  // in GBK, after a byte-order mark when bom.
  std::string config;
  bool bom = false;
  // The parts after "config.ini": front, back, picture layers 1, 2, ...
  std::vector<Bytes> pictures;
  // The designer's working copy ({R}: the run directory), and the batch's
  // ({T}: its folder), as UTF-8 text.
  std::string designerCopy;
  std::string batchCopy;
  // The one-row table: titles and cells.
  std::vector<std::string> titles, row;
  // The picture library's files: name and bytes.
  std::vector<std::pair<std::string, Bytes>> library;
  bool backPage = false;
};

const std::string kCrLf = "\r\n";

std::vector<Variant> Variants() {
  std::vector<Variant> v;
  {
    // A blank canvas whose first key went to a text layer: "[配置]" follows it.
    Variant a;
    a.what = "a text layer before [配置] on a blank canvas";
    const std::string layer = "[标题]\r\n" + TextLayer("张三", 10, 10, kCrLf);
    a.config = layer + "[配置]\r\n字体名称=宋体\r\n字体大小=12\r\n";
    a.pictures = {Data("blank200x80.bmp"), {}};
    a.designerCopy = "[配置]\r\n字体名称=宋体\r\n字体大小=12\r\n图片路径={R}/前页.bmp\r\n" + layer;
    a.batchCopy = ReplaceAll(a.designerCopy, "{R}", "{T}");
    a.titles = {"标题"};
    a.row = {"张三"};
    v.push_back(std::move(a));
  }
  {
    // Layers 2, 4, 5 and 6 deleted, parts for the three the counter covers;
    // layer 7 names a Windows path and layer 9 a picture of the user's own.
    Variant b;
    b.what = "picture layers past their parts";
    const std::string head = "[配置]\r\n图片路径=C:\\模板\\底图.png\r\n插入图片数量=3\r\n[名字]\r\n" +
                             TextLayer("甲", 5, 5, kCrLf);
    const auto layers = [&](const std::string& one, const std::string& three, const std::string& seven,
                            const std::string& nine) {
      return "[插入图片1]\r\n" + PictureLayer(one, 10, kCrLf) + "[插入图片3]\r\n" + PictureLayer(three, 40, kCrLf) +
             "[插入图片7]\r\n" + PictureLayer(seven, 70, kCrLf) + "[插入图片9]\r\n" + PictureLayer(nine, 100, kCrLf);
    };
    b.config = head + layers("C:\\p\\1.png", "C:\\p\\3.gif", "C:\\p\\7.jpg", "{F}/photo.png");
    b.pictures = {Data("page160x100.png"), {}, Data("red8.png"), {}, Data("blue8.gif")};
    b.designerCopy = ReplaceAll(head, "C:\\模板\\底图.png", "{R}/前页.png") +
                     layers("{R}/插入图片1.png", "{R}/插入图片3.gif", "", "");
    b.batchCopy = ReplaceAll(head, "C:\\模板\\底图.png", "{T}/前页.png") +
                  layers("C:\\p\\1.png", "C:\\p\\3.gif", "C:\\p\\7.jpg", "{F}/photo.png");
    b.titles = {"名字"};
    b.row = {"甲"};
    b.library = {{"甲1.png", Data("red8.png")}, {"甲3.gif", Data("blue8.gif")}};
    v.push_back(std::move(b));
  }
  {
    Variant c;
    c.what = "LF line ends";
    const auto text = [](const std::string& eol, const std::string& front) {
      return "[配置]" + eol + "图片路径=" + front + eol + "插入二维码数量=1" + eol + "[编号]" + eol +
             TextLayer("A01", 5, 5, eol) + "[二维码1]" + eol + "二维码内容=A01" + eol + "二维码颜色=0" + eol +
             "二维码背景色=16777215" + eol + "二维码背景透明=0" + eol + "二维码大小=60" + eol +
             "二维码横坐标=90" + eol + "二维码纵坐标=30" + eol;
    };
    c.config = text("\n", "D:\\图\\底图.png");
    c.pictures = {Data("page160x100.png"), {}};
    c.designerCopy = text(kCrLf, "{R}/前页.png");
    c.batchCopy = text(kCrLf, "{T}/前页.png");
    c.titles = {"编号", "二维码1"};
    c.row = {"A01", "A01"};
    v.push_back(std::move(c));
  }
  {
    Variant d;
    d.what = "CR LF, LF and CR mixed, the last line without a line end";
    const auto text = [](const std::string& a, const std::string& b, const std::string& front) {
      return "[配置]" + a + "图片路径=" + front + b + "插入形状数量=1" + a + "[标签]" + b +
             TextLayer("乙", 5, 60, a) + "[形状1]" + b + "形状=矩形" + a + "形状颜色=16711680" + b +
             "形状宽度=30" + a + "形状高度=20" + b + "形状横坐标=100" + a + "形状纵坐标=50";
    };
    d.config = text("\n", "\r", "D:\\底图.png");
    d.pictures = {Data("page160x100.png"), {}};
    d.designerCopy = text(kCrLf, kCrLf, "{R}/前页.png") + kCrLf;
    d.batchCopy = text(kCrLf, kCrLf, "{T}/前页.png") + kCrLf;
    d.titles = {"标签"};
    d.row = {"乙"};
    v.push_back(std::move(d));
  }
  {
    Variant e;
    e.what = "a UTF-8 byte-order mark before GBK text";
    const std::string tail = "[姓名]\r\n" + TextLayer("李四", 20, 20, kCrLf);
    e.config = "[配置]\r\n图片路径=C:\\图\\前.jpg\r\n" + tail;
    e.bom = true;
    e.pictures = {Data("page160x100.jpg"), {}};
    e.designerCopy = "[配置]\r\n图片路径={R}/前页.jpg\r\n" + tail;
    e.batchCopy = "[配置]\r\n图片路径={T}/前页.jpg\r\n" + tail;
    e.titles = {"姓名"};
    e.row = {"李四"};
    v.push_back(std::move(e));
  }
  {
    // Settings first written while the back page was on show.
    Variant f;
    f.what = "[配置] after the back page";
    const std::string front = "[标题]\r\n" + TextLayer("丙", 5, 5, kCrLf);
    const auto back = [](const std::string& path) {
      return "[后页图片]\r\n图片路径=" + path + "\r\n";
    };
    const auto settings = [](const std::string& path) {
      return "[配置]\r\n图片路径=" + path + "\r\n插入形状数量=1\r\n";
    };
    const std::string backLayers = "[电话]\r\n" + TextLayer("123", 10, 30, kCrLf) +
                                   "[形状1]\r\n形状=矩形\r\n形状颜色=65280\r\n形状宽度=30\r\n形状高度=20\r\n"
                                   "形状横坐标=100\r\n形状纵坐标=50\r\n";
    f.config = front + back("C:\\背.jpg") + settings("C:\\前.png") + backLayers;
    f.pictures = {Data("page160x100.png"), Data("page160x100.jpg")};
    f.designerCopy = settings("{R}/前页.png") + front + back("{R}/后页.jpg") + backLayers;
    f.batchCopy = settings("{T}/前页.png") + front + back("{T}/后页.jpg") + backLayers;
    f.titles = {"标题", "电话"};
    f.row = {"丙", "123"};
    f.backPage = true;
    v.push_back(std::move(f));
  }
  return v;
}

// ---- The test ----------------------------------------------------------------------------

class ForeignPackage : public test::DesignerTest, public ::testing::WithParamInterface<size_t> {
 protected:
  std::string Folder() const { return files_.str(); }
  std::string Fill(const std::string& text) const {
    return ReplaceAll(ReplaceAll(text, "{R}", run_.str()), "{F}", Folder());
  }
  // Opens a package as the user does; the boxes the open showed.
  std::vector<DialogRequest> Open(const std::string& package) {
    ScriptedResponder answers;
    // A design in progress is offered a save first: not kept here.
    const bool design = FileExists(Config());
    if (design) answers.Button(kAnswerNo);
    answers.File(package).Button(kAnswerOk);
    OpenTemplateCommand();
    std::vector<DialogRequest> asked = answers.Requests();
    if (design && !asked.empty()) asked.erase(asked.begin());
    return asked;
  }
  // Saves beside sheet; the package's bytes.
  Bytes Save(const std::string& sheet) {
    ScriptedResponder answers;
    answers.File(sheet).Button(kAnswerOk);
    SaveTemplateCommand();
    EXPECT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(answers.Requests().back().text, "导出成功!");
    return test::ReadAll(PackagePathForSheet(sheet));
  }
};

// RGB of every pixel, row by row.
std::vector<uint32_t> Rgb(const Picture& p) {
  std::vector<uint32_t> out;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) out.push_back(p.at(x, y) & 0xFFFFFF);
  return out;
}

TEST_P(ForeignPackage, OpensDrawsBatchesAndSavesAsTheDesignersOwn) {
  InitGraphics();
  const Variant v = Variants()[GetParam()];
  SCOPED_TRACE(v.what);
  test::WriteAll(files_.file("photo.png"), Data("red8.png"));  // a picture of the user's own
  std::string config = Gbk(Fill(v.config));
  if (v.bom) config = "\xEF\xBB\xBF" + config;
  std::vector<Bytes> parts{AsBytes(config)};
  parts.insert(parts.end(), v.pictures.begin(), v.pictures.end());
  const std::string package = files_.file("名单.vqd");
  test::WriteAll(package, Package(parts));

  // The designer.
  ASSERT_EQ(Open(package).size(), 1u) << "the open asked or told nothing";
  EXPECT_EQ(test::ReadAll(Config()), AsBytes(Gbk(Fill(v.designerCopy))));
  DrawFrontPageDesign();
  const Picture page = Board().Image();
  Picture backPage;
  if (v.backPage) {
    DrawBackPageDesign();
    backPage = Board().Image();
  }

  const Bytes saved = Save(files_.file("存.xls"));
  const Bytes copy = test::ReadAll(Config());
  ASSERT_EQ(Open(files_.file("存.vqd")).size(), 1u);
  EXPECT_EQ(test::ReadAll(Config()), copy);
  EXPECT_EQ(Save(files_.file("再存.xls")), saved);
  CloseFormWindow(window_);
  ProcessPendingEvents();

  // The batch, on a one-row table beside the package.
  std::vector<XlsTextCell> cells;
  for (size_t i = 0; i < v.titles.size(); ++i) {
    cells.push_back({0, static_cast<int>(i), v.titles[i]});
    cells.push_back({1, static_cast<int>(i), v.row[i]});
  }
  ASSERT_TRUE(WriteXlsWorkbook(files_.file("名单.xls"), cells));
  MakeDirectory(files_.file("图片库"));
  for (const auto& [name, bytes] : v.library) test::WriteAll(files_.file("图片库/" + name), bytes);
  const std::string out = files_.file("出");
  test::RunTableInBatchWindow(files_.file("名单.xls"), out);
  const std::string batchConfig = BatchTemplateConfigPath();
  const std::string batchFolder = batchConfig.substr(0, batchConfig.rfind('/'));
  EXPECT_EQ(test::ReadAll(batchConfig), AsBytes(Gbk(ReplaceAll(Fill(v.batchCopy), "{T}", batchFolder))));

  const auto same = [&](const std::string& suffix, const Picture& designed, const Bytes& background) {
    SCOPED_TRACE(suffix);
    const Picture picture = LoadPicture(test::ReadAll(out + "/" + v.row[0] + suffix + ".bmp"));
    ASSERT_EQ(picture.width, designed.width);
    ASSERT_EQ(picture.height, designed.height);
    EXPECT_TRUE(Rgb(picture) == Rgb(designed)) << "the batch's picture differs from the designer's page";
    // The page is more than its background: the layers are on it.
    EXPECT_FALSE(Rgb(designed) == Rgb(LoadPicture(background)));
  };
  if (!v.backPage) {
    same("", page, v.pictures[0]);
  } else {
    same("前页", page, v.pictures[0]);
    same("后页", backPage, v.pictures[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, ForeignPackage, ::testing::Range<size_t>(0, Variants().size()));

// Packages whose working template or pictures the program cannot take: the
// designer and the batch refuse them saying why, and nothing is unpacked.
class ForeignPackageRefused : public test::DesignerTest {};

TEST_F(ForeignPackageRefused, TheDesignerAndTheBatchSayWhy) {
  const std::string text = "[配置]\r\n图片路径=C:\\a.png\r\n[标题]\r\n" + TextLayer("张三", 1, 1, kCrLf);
  const std::string twoPages = "[配置]\r\n图片路径=C:\\a.png\r\n[后页图片]\r\n图片路径=C:\\b.png\r\n";
  const std::string onePicture = "[配置]\r\n图片路径=C:\\a.png\r\n插入图片数量=1\r\n[插入图片1]\r\n" +
                                 PictureLayer("C:\\p.png", 1, kCrLf);
  const Bytes page = Data("page160x100.png");
  const Bytes wide = test::ScreenGif(16385, 1), tall = test::ScreenGif(1, 16385);
  const struct {
    const char* what;
    Bytes package;
    std::string message;  // part of the box's text
    bool batch;           // the batch checks it too (it never reads the picture layers)
  } cases[] = {
      {"UTF-8 text after a byte-order mark", Package({AsBytes("\xEF\xBB\xBF" + text), page, {}}),
       "其中的 config.ini 不是模板文本", true},
      {"a front picture 16385 x 1", Package({AsBytes(Gbk(text)), wide, {}}),
       "模板中的前页图片有 16385 × 1 像素，超过了图片每边 16384 像素的上限。", true},
      {"a back picture 1 x 16385", Package({AsBytes(Gbk(twoPages)), page, tall}),
       "模板中的后页图片有 1 × 16385 像素，超过了图片每边 16384 像素的上限。", true},
      {"a picture layer's picture 16385 x 1", Package({AsBytes(Gbk(onePicture)), page, {}, wide}),
       "模板中图片图层「插入图片1」的图片有 16385 × 1 像素，超过了图片每边 16384 像素的上限。", false},
  };
  std::string error;
  ASSERT_TRUE(WriteXlsWorkbook(files_.file("表.xls"), {{0, 0, "标题"}, {1, 0, "张三"}}, &error)) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string package = files_.file("表.vqd");
    test::WriteAll(package, c.package);
    {
      ScriptedResponder answers;
      answers.File(package).Button(kAnswerOk);
      OpenTemplateCommand();
      ASSERT_EQ(answers.Requests().size(), 2u);
      EXPECT_NE(answers.Requests()[1].text.find(c.message), std::string::npos) << answers.Requests()[1].text;
      EXPECT_EQ(answers.Requests()[1].text.find("已损坏"), std::string::npos);
      EXPECT_FALSE(FileExists(Config()));
    }
    if (!c.batch) continue;
    CloseFormWindow(window_);
    const Control batch = LoadFormWindow(kBatchWindow);
    ProcessPendingEvents();
    {
      ScriptedResponder answers;
      answers.File(files_.file("表.xls")).Button(kAnswerOk);
      InputClick(FindControl(batch, "图形按钮3"));
      ASSERT_EQ(answers.Requests().size(), 2u);
      EXPECT_EQ(answers.Requests()[1].title, "错误");
      EXPECT_NE(answers.Requests()[1].text.find(c.message), std::string::npos) << answers.Requests()[1].text;
      EXPECT_EQ(Globals().TemplateLoadedFlag, 0);
    }
    CloseFormWindow(batch);
    window_ = OpenDesignerWindow();
    ProcessPendingEvents();
  }
}

// The working template's text as the designer keeps it: CR LF line ends and
// "[配置]" first, every other byte as it was.
TEST(NormaliseTemplateText, LineEndsAndTheSettingsSection) {
  const struct {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"already kept so", "[配置]\r\n图片路径=a\r\n[标题]\r\n文字内容=甲\r\n",
       "[配置]\r\n图片路径=a\r\n[标题]\r\n文字内容=甲\r\n"},
      {"LF", "[配置]\n图片路径=a\n[标题]\n", "[配置]\r\n图片路径=a\r\n[标题]\r\n"},
      {"CR alone, blank lines kept", "[配置]\ra=1\r\rb=2", "[配置]\r\na=1\r\n\r\nb=2"},
      {"a layer first", "[标题]\r\n文字内容=甲\r\n[配置]\r\n插入图片数量=0\r\n[形状1]\r\n形状=矩形\r\n",
       "[配置]\r\n插入图片数量=0\r\n[标题]\r\n文字内容=甲\r\n[形状1]\r\n形状=矩形\r\n"},
      {"settings last without a line end", "[标题]\r\n文字内容=甲\r\n[配置]\r\n字体大小=12",
       "[配置]\r\n字体大小=12\r\n[标题]\r\n文字内容=甲\r\n"},
      {"settings after the back page",
       "[标题]\r\n[后页图片]\r\n图片路径=b\r\n[配置]\r\n图片路径=a\r\n; 注\r\n\r\n[电话]\r\n文字内容=1\r\n",
       "[配置]\r\n图片路径=a\r\n; 注\r\n\r\n[标题]\r\n[后页图片]\r\n图片路径=b\r\n[电话]\r\n文字内容=1\r\n"},
      {"lines before the first section stay on top", "; 模板\r\n[标题]\r\n[配置]\r\na=1\r\n",
       "; 模板\r\n[配置]\r\na=1\r\n[标题]\r\n"},
      {"no settings: made first", "[标题]\r\n文字内容=甲\r\n", "[配置]\r\n[标题]\r\n文字内容=甲\r\n"},
      {"only the first of two moves", "[标题]\r\n[配置]\r\na=1\r\n[配置]\r\nb=2\r\n",
       "[配置]\r\na=1\r\n[标题]\r\n[配置]\r\nb=2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NormaliseTemplateText(Gbk(c.in)), Gbk(c.out));
  }
}

// A save of a design whose picture is too large says so too.
TEST(ForeignPackageSave, APictureTooLargeIsNamedWithItsSize) {
  test::TempDir folder;
  const std::string wide = folder.file("宽.gif");
  test::WriteAll(wide, test::ScreenGif(16385, 1));
  const std::string config = folder.file("config.ini");
  ASSERT_TRUE(WriteIniValue(config, "配置", "图片路径", wide));
  const PackageResult<Bytes> package = BuildTemplatePackage(config, {});
  ASSERT_FALSE(package.ok());
  EXPECT_EQ(package.error(),
            "前页图片「" + wide + "」有 16385 × 1 像素，超过了图片每边 16384 像素的上限，模板没有保存。");
}

}  // namespace
}  // namespace tuvexa
