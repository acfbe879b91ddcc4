/*
 * Tests the template package: building packs a config and its page and picture files into
 * enciphered parts between separators, and unpacking writes them back out under fixed names with
 * the config's picture paths pointed at the new files. The PackageTest fixture gives each test a
 * source folder for the design and an output folder for unpacking; Pack and Unpack wrap the save
 * and unpack calls and record any failure. Further tests cover layer counts that disagree with the
 * sections, empty parts, the blank-canvas case and the pages-only mode. The last tests cover the
 * naming helpers for sheets, previews, extensions and header titles.
 */
#include "template/package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "template/ini_helpers.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

using test::Bytes;
using test::DataPath;
using test::FilesIn;
using test::ReadAll;

// Turns the out-parameter of ListIniSections into a returned list, so section orders can be
// compared in one EXPECT_EQ.
std::vector<std::string> SectionsOf(const std::string& file) {
  std::vector<std::string> sections;
  ListIniSections(file, sections);
  return sections;
}

// Each test gets two fresh temporary folders: src_ holds the design and the packed file, and out_
// receives what Unpack writes.
class PackageTest : public ::testing::Test {
 protected:
  // Builds the package of a working template and writes it into src.
  std::string Pack(const std::string& config, const Bytes& blank = {}) {
    // The package name is fixed, so a second Pack in one test overwrites the first package in
    // src_.
    const std::string package = src_.file("模板.vqd");
    const std::optional<std::string> error = SaveTemplatePackage(config, blank, package);
    // gtest only evaluates the streamed message when the expectation fails, so *error is read only
    // when an error is present.
    EXPECT_FALSE(error.has_value()) << *error;
    return package;
  }

  // Unpacks into out_. On failure the error is reported and an empty UnpackedTemplate comes back,
  // so the test goes on with empty paths.
  UnpackedTemplate Unpack(const std::string& package, PackagePictures which = PackagePictures::kAll) {
    PackageResult<UnpackedTemplate> result = UnpackTemplatePackage(package, out_.str(), which);
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? result.value() : UnpackedTemplate{};
  }

  test::TempDir src_;
  test::TempDir out_;
};

TEST_F(PackageTest, PartsStandInTheirOrderBetweenSeparators) {
  const test::FullDesign design(src_);
  // No blank canvas is given, so the expected front part is the file named by the config's own
  // page path.
  PackageResult<Bytes> package = BuildTemplatePackage(design.config, {});
  ASSERT_TRUE(package.ok()) << package.error();
  // Expected order: config, front page, back page, then the picture layers by number, each
  // enciphered.
  const Bytes expected = test::PackageOf({ReadAll(design.config), ReadAll(design.front), ReadAll(design.back),
                                          ReadAll(design.picture1), ReadAll(design.picture2)});
  EXPECT_EQ(package.value(), expected);
}

TEST_F(PackageTest, TwoPagesWithEveryLayerKindComeBackTheSame) {
  const test::FullDesign design(src_);
  const UnpackedTemplate files = Unpack(Pack(design.config));
  const std::string out = out_.str();
  // Unpacked files get fixed names in out_ and take their extension from the stored picture path,
  // so 底图.png becomes 前页.png and 背面.bmp becomes 后页.bmp.
  EXPECT_EQ(files.config, out + "/config.ini");
  EXPECT_EQ(files.front, out + "/前页.png");
  EXPECT_EQ(files.back, out + "/后页.bmp");
  EXPECT_EQ(files.pictures, (std::vector<std::string>{out + "/插入图片1.gif", out + "/插入图片2.bmp"}));
  // FilesIn is sorted, and no file other than these may appear in out_.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"config.ini", "前页.png", "后页.bmp", "插入图片1.gif",
                                                    "插入图片2.bmp"}));
  EXPECT_EQ(ReadAll(files.front), ReadAll(design.front));
  EXPECT_EQ(ReadAll(files.back), ReadAll(design.back));
  EXPECT_EQ(ReadAll(files.pictures[0]), ReadAll(design.picture1));
  EXPECT_EQ(ReadAll(files.pictures[1]), ReadAll(design.picture2));

  // The same "config.ini", byte for byte, but for the four picture paths.
  const std::string expected = src_.file("expected.ini");
  // The expected config starts as a copy of the source, and only the four path values are replaced
  // with where the pictures were unpacked.
  test::WriteAll(expected, ReadAll(design.config));
  WriteIniValue(expected, "配置", "图片路径", files.front);
  WriteIniValue(expected, "后页图片", "图片路径", files.back);
  WriteIniValue(expected, "插入图片1", "图片路径", files.pictures[0]);
  WriteIniValue(expected, "插入图片2", "图片路径", files.pictures[1]);
  EXPECT_EQ(ReadAll(files.config), ReadAll(expected));
  // Only text and QR layers become header titles, in file order. 配置, 后页图片 and the picture and
  // shape sections do not.
  EXPECT_EQ(HeaderSheetTitles(files.config),
            (std::vector<std::string>{"姓名", "二维码1", "电话", "二维码2"}));

  // Saved again from where it was opened, it opens to the same files.
  test::TempDir again;
  // Packing the unpacked config reads the pictures from out_. A round trip through a second folder
  // must therefore reproduce the original bytes and section order.
  PackageResult<UnpackedTemplate> second =
      UnpackTemplatePackage(Pack(files.config), again.str(), PackagePictures::kAll);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(ReadAll(second.value().pictures[1]), ReadAll(design.picture2));
  EXPECT_EQ(SectionsOf(second.value().config), SectionsOf(design.config));
}

TEST_F(PackageTest, APackageWrittenElsewhereOpens) {
  // golden.vqd was made with iconv and OpenSSL from a design saved on Windows.
  const Bytes golden = ReadAll(DataPath("template/golden.vqd"));
  // ReadTemplatePackage deciphers in memory and returns the parts as bytes, writing no files.
  PackageResult<TemplatePackageContents> read = ReadTemplatePackage(golden);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().config, ReadAll(DataPath("template/golden-config.ini")));
  EXPECT_EQ(read.value().front, ReadAll(DataPath("template/palette.png")));
  EXPECT_EQ(read.value().back, ReadAll(DataPath("template/odd7x5.bmp")));
  // The golden package carries exactly one picture layer.
  ASSERT_EQ(read.value().pictures.size(), 1u);
  EXPECT_EQ(read.value().pictures[0], ReadAll(DataPath("template/anim.gif")));

  const UnpackedTemplate files = Unpack(DataPath("template/golden.vqd"));
  const std::string out = out_.str();
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"config.ini", "前页.png", "后页.bmp", "插入图片1.gif"}));
  const IniDocument doc = IniDocument::Load(files.config);
  // Stored paths from the other system are replaced by paths in out_, while other values such as
  // the QR content keep their written text.
  EXPECT_EQ(doc.Value("配置", "图片路径"), out + "/前页.png");
  EXPECT_EQ(doc.Value("后页图片", "图片路径"), out + "/后页.bmp");
  EXPECT_EQ(doc.Value("插入图片1", "图片路径"), out + "/插入图片1.gif");
  EXPECT_EQ(doc.Value("二维码1", "二维码内容"), "https://example.com/张三");
  EXPECT_EQ(SectionsOf(files.config), SectionsOf(DataPath("template/golden-config.ini")));
  EXPECT_EQ(ReadAll(files.pictures[0]), ReadAll(DataPath("template/anim.gif")));
}

TEST_F(PackageTest, WithoutABackPageTheBackPartIsEmptyAndPicturesKeepTheirNumbers) {
  const std::string config = src_.file("config.ini");
  const std::string p1 = test::CopyData("anim.gif", src_, "一.gif");
  const std::string p2 = test::CopyData("odd7x5.bmp", src_, "二.bmp");
  // This config has no 后页图片 section, so the back part is expected to be empty.
  WriteIniValue(config, "配置", "图片路径", test::CopyData("palette.png", src_, "底图.png"));
  WriteIniValue(config, "插入图片1", "图片路径", p1);
  WriteIniValue(config, "插入图片2", "图片路径", p2);
  WriteIniValue(config, "配置", "插入图片数量", "2");
  PackageResult<Bytes> package = BuildTemplatePackage(config, {});
  ASSERT_TRUE(package.ok()) << package.error();
  // The leading separator yields an empty first part. Then config, front, the empty back and the
  // two pictures make six parts.
  const std::vector<Bytes> parts = SplitBytes(package.value(), kPackageSeparator);
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_TRUE(parts[0].empty());
  EXPECT_TRUE(parts[3].empty());  // no back page
  EXPECT_EQ(parts[4], test::Cipher(ReadAll(p1)));
  EXPECT_EQ(parts[5], test::Cipher(ReadAll(p2)));

  const UnpackedTemplate files = Unpack(Pack(config));
  // No back file is written and the unpacked back path is empty, while the pictures keep their
  // numbers 1 and 2.
  EXPECT_EQ(files.back, "");
  EXPECT_EQ(ReadAll(files.pictures[0]), ReadAll(p1));
  EXPECT_EQ(ReadAll(files.pictures[1]), ReadAll(p2));
  EXPECT_EQ(FilesIn(out_.str()),
            (std::vector<std::string>{"config.ini", "前页.png", "插入图片1.gif", "插入图片2.bmp"}));
}

TEST_F(PackageTest, ABlankCanvasTravelsAsTheClearedCanvasPicture) {
  const std::string config = src_.file("config.ini");
  // A blank-canvas design whose first key went to a text layer: no "配置" yet.
  WriteIniValue(config, "标题", "文字内容", "空白画布");
  // A 968 x 688 canvas whose picture bytes are passed as the blank and travel as the front part.
  const Bytes blank = Canvas(968, 688, 0xF0E0D0).GetPictureBytes();
  PackageResult<Bytes> package = BuildTemplatePackage(config, blank);
  ASSERT_TRUE(package.ok()) << package.error();
  // Three parts: config, the canvas picture and an empty back; no picture parts follow.
  EXPECT_EQ(package.value(), test::PackageOf({ReadAll(config), blank, {}}));

  const UnpackedTemplate files = Unpack(Pack(config, blank));
  // The config holds no page path, and PictureExtension of an empty path gives bmp, so the front
  // is unpacked as 前页.bmp.
  EXPECT_EQ(files.front, out_.str() + "/前页.bmp");
  EXPECT_EQ(ReadAll(files.front), blank);
  // "配置" comes first, so drawing the page starts from the canvas.
  EXPECT_EQ(SectionsOf(files.config), (std::vector<std::string>{"配置", "标题"}));
  // The added 配置 section points at the unpacked canvas picture, whose size is checked next.
  EXPECT_EQ(ReadIniValue(files.config, "配置", "图片路径"), files.front);
  EXPECT_EQ(GetImageFileWidth(files.front), 968);
  EXPECT_EQ(GetImageFileHeight(files.front), 688);
}

TEST_F(PackageTest, WithoutPictureLayersThePackageEndsWithTheBackPart) {
  // A count of "0", an empty count and a negative count must each give no picture parts after the
  // back part.
  for (const char* count : {"0", "", "-3"}) {
    SCOPED_TRACE(count);
    // A separate config file per count keeps the cases apart, and the trace names the failing
    // count.
    const std::string config = src_.file(std::string("c") + count + ".ini");
    WriteIniValue(config, "配置", "图片路径", test::CopyData("palette.png", src_, "底图.png"));
    WriteIniValue(config, "配置", "插入图片数量", count);
    WriteIniValue(config, "后页图片", "图片路径", test::CopyData("odd7x5.bmp", src_, "背面.bmp"));
    PackageResult<Bytes> package = BuildTemplatePackage(config, {});
    ASSERT_TRUE(package.ok()) << package.error();
    EXPECT_EQ(package.value(), test::PackageOf({ReadAll(config), ReadAll(src_.file("底图.png")),
                                                ReadAll(src_.file("背面.bmp"))}));
  }
}

TEST_F(PackageTest, APictureLayerAboveTheCountIsNotLost) {
  // Layers 1 and 2 were inserted, then 1 deleted: the count went down to 1,
  // and "插入图片2" is the one picture layer left.
  const std::string config = src_.file("config.ini");
  const std::string picture = test::CopyData("anim.gif", src_, "照片.gif");
  WriteIniValue(config, "配置", "图片路径", test::CopyData("palette.png", src_, "底图.png"));
  // Only layer 2 exists, so the count of 1 is below the highest layer number.
  WriteIniValue(config, "插入图片2", "图片路径", picture);
  WriteIniValue(config, "插入图片2", "图片宽度", "40");
  WriteIniValue(config, "配置", "插入图片数量", "1");
  PackageResult<Bytes> package = BuildTemplatePackage(config, {});
  ASSERT_TRUE(package.ok()) << package.error();
  // Part 5 is the counted one (empty: no layer 1), part 6 layer 2.
  EXPECT_EQ(package.value(),
            test::PackageOf({ReadAll(config), ReadAll(src_.file("底图.png")), {}, {}, ReadAll(picture)}));

  const UnpackedTemplate files = Unpack(Pack(config));
  // The pictures list keeps positions: an empty path for the absent layer 1 and the unpacked file
  // for layer 2.
  EXPECT_EQ(files.pictures, (std::vector<std::string>{"", out_.str() + "/插入图片2.gif"}));
  EXPECT_EQ(ReadAll(files.pictures[1]), ReadAll(picture));
  EXPECT_EQ(ReadIniValue(files.config, "插入图片2", "图片路径"), files.pictures[1]);
  EXPECT_EQ(SectionsOf(files.config), SectionsOf(config));  // no "插入图片1" added
}

TEST_F(PackageTest, ACountAboveTheLayersAddsNoSection) {
  const std::string config = src_.file("config.ini");
  WriteIniValue(config, "配置", "图片路径", test::CopyData("palette.png", src_, "底图.png"));
  WriteIniValue(config, "插入图片1", "图片路径", test::CopyData("anim.gif", src_, "照片.gif"));
  // The count claims three layers while only 插入图片1 exists.
  WriteIniValue(config, "配置", "插入图片数量", "3");
  PackageResult<Bytes> package = BuildTemplatePackage(config, {});
  ASSERT_TRUE(package.ok()) << package.error();
  EXPECT_EQ(SplitBytes(package.value(), kPackageSeparator).size(), 7u);  // "", config, front, back, 1, 2, 3
  // Unpacking writes only the one real picture and adds no 插入图片2 or 插入图片3 section to the config.
  const UnpackedTemplate files = Unpack(Pack(config));
  EXPECT_EQ(SectionsOf(files.config), SectionsOf(config));
  EXPECT_EQ(FilesIn(out_.str()), (std::vector<std::string>{"config.ini", "前页.png", "插入图片1.gif"}));
}

TEST_F(PackageTest, APictureLayerWithAnEmptyPartIsLeftWithoutAPicture) {
  // A package from a writer that stored an unreadable picture as an empty part.
  const std::string config =
      "[配置]\r\n图片路径=D:\\底图.png\r\n插入图片数量=1\r\n[插入图片1]\r\n图片路径=D:\\丢失.jpg\r\n";
  const std::string package = src_.file("old.vqd");
  // The config goes in as GBK bytes through TextBytes. After the front come an empty back and an
  // empty part for 插入图片1.
  test::WriteAll(
      package, test::PackageOf({test::TextBytes(config), ReadAll(DataPath("template/palette.png")), {}, {}}));
  const UnpackedTemplate files = Unpack(package);
  // An empty picture part clears the layer's stored path, and no 插入图片1 file is written.
  EXPECT_EQ(ReadIniValue(files.config, "插入图片1", "图片路径"), "");
  EXPECT_EQ(FilesIn(out_.str()), (std::vector<std::string>{"config.ini", "前页.png"}));
}

TEST_F(PackageTest, TheBatchTakesOnlyThePagePictures) {
  const test::FullDesign design(src_);
  // kPagesOnly writes only the config and the two page pictures, and leaves the pictures list
  // empty.
  const UnpackedTemplate files = Unpack(Pack(design.config), PackagePictures::kPagesOnly);
  EXPECT_EQ(FilesIn(out_.str()), (std::vector<std::string>{"config.ini", "前页.png", "后页.bmp"}));
  EXPECT_TRUE(files.pictures.empty());
  const IniDocument doc = IniDocument::Load(files.config);
  EXPECT_EQ(doc.Value("配置", "图片路径"), files.front);
  EXPECT_EQ(doc.Value("后页图片", "图片路径"), files.back);
  EXPECT_EQ(doc.Value("插入图片1", "图片路径"), design.picture1);  // untouched: the batch never reads it
}

// Going by this table, PictureExtension reads only the text after the last slash or backslash. It
// keeps the text after the last dot, case unchanged, when that text is one to eight characters
// with no space and no characters like 图片; otherwise it gives bmp.
TEST(PackageNames, ExtensionsComeFromTheLastComponentOnly) {
  const struct {
    const char* stored;
    const char* extension;
  } cases[] = {
      {"D:\\设计\\底图.png", "png"},
      {"/home/u/照片.JPG", "JPG"},
      {"C:\\a.b\\无扩展名", "bmp"},  // the dot stands in a folder name
      {"/a.b/c", "bmp"},
      {"D:\\x.jpg/../../evil", "bmp"},
      {"前页../../../home/u/.bashrc", "bashrc"},  // only the last component's text counts
      {"x.j/g", "bmp"},
      {"x.tar.gz", "gz"},
      {"x.", "bmp"},
      {"x.abcdefgh", "abcdefgh"},
      {"x.abcdefghi", "bmp"},  // more than 8
      {"x.jp g", "bmp"},
      {"x.图片", "bmp"},
      {"", "bmp"},
  };
  // The stored path is streamed on failure to name the case.
  for (const auto& c : cases) EXPECT_EQ(PictureExtension(c.stored), c.extension) << c.stored;
}

// Package, previews and the 图片库 folder all derive from the sheet path. Any extension of its last
// component is dropped before .vqd or a preview suffix is appended, and the library sits in the
// sheet's folder.
TEST(PackageNames, PackagePreviewsAndPictureLibraryLieBesideTheSheet) {
  const struct {
    const char* sheet;
    const char* package;
    const char* previewBase;
    const char* library;
  } cases[] = {
      {"/home/u/名单.xls", "/home/u/名单.vqd", "/home/u/名单", "/home/u/图片库"},
      {"/home/u/v1.2/名单.xls", "/home/u/v1.2/名单.vqd", "/home/u/v1.2/名单", "/home/u/v1.2/图片库"},
      {"/home/u/v1.2/名单", "/home/u/v1.2/名单.vqd", "/home/u/v1.2/名单", "/home/u/v1.2/图片库"},
      {"/home/u/a.b.xls", "/home/u/a.b.vqd", "/home/u/a.b", "/home/u/图片库"},
      {"/home/u/a\\b.xls", "/home/u/a\\b.vqd", "/home/u/a\\b", "/home/u/图片库"},  // "\" is a name's byte
      {"/名单.xls", "/名单.vqd", "/名单", "/图片库"},
      {"名单.xls", "名单.vqd", "名单", "图片库"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    EXPECT_EQ(PackagePathForSheet(c.sheet), c.package);
    const std::string base = c.previewBase;
    // A one-page template gets one preview; a two-page one gets front and back previews, in that
    // order.
    EXPECT_EQ(PreviewPathsForSheet(c.sheet, false), std::vector<std::string>{base + "效果图.bmp"});
    EXPECT_EQ(PreviewPathsForSheet(c.sheet, true),
              (std::vector<std::string>{base + "效果图前页.bmp", base + "效果图后页.bmp"}));
    EXPECT_EQ(PictureLibraryForSheet(c.sheet), c.library);
  }
}

// HeaderSheetPathFor keeps an .xls extension in any letter case. It replaces any other extension,
// .xlsx included, and appends .xls when there is none.
TEST(PackageNames, TheSheetIsAlwaysAnXlsOfTheTypedName) {
  const struct {
    const char* typed;
    const char* sheet;
  } cases[] = {
      {"/u/x.xls", "/u/x.xls"},     {"/u/x.XLS", "/u/x.XLS"},
      {"/u/x.Xls", "/u/x.Xls"},     {"/u/x.vqd", "/u/x.xls"},
      {"/u/x.png", "/u/x.xls"},     {"/u/x", "/u/x.xls"},
      {"/u/x.", "/u/x.xls"},        {"/u/x.xlsx", "/u/x.xls"},
      {"/u/a.b/x", "/u/a.b/x.xls"}, {"/u/名单.2024.vqd", "/u/名单.2024.xls"},
      {"名单", "名单.xls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string sheet = HeaderSheetPathFor(c.typed);
    EXPECT_EQ(sheet, c.sheet);
    // Sheet, package and previews: never one path twice.
    std::vector<std::string> paths = PreviewPathsForSheet(sheet, true);
    paths.push_back(sheet);
    paths.push_back(PackagePathForSheet(sheet));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
  }
}

TEST(PackageNames, HeaderSheetTitlesAreTheVariableLayersInFileOrder) {
  test::TempDir dir;
  const std::string config = dir.file("config.ini");
  // expected collects only the text titles and 二维码1, in the order written. The picture, back-page
  // and shape sections added after 标题10 must be left out.
  std::vector<std::string> expected;
  WriteIniValue(config, "配置", "插入图片数量", "1");
  for (int i = 1; i <= 30; ++i) {  // past "z"
    const std::string title = "标题" + std::to_string(i);
    WriteIniValue(config, title, "文字内容", "x");
    expected.push_back(title);
    if (i == 10) {
      WriteIniValue(config, "插入图片1", "图片宽度", "1");
      WriteIniValue(config, "二维码1", "二维码内容", "q");
      expected.push_back("二维码1");
      WriteIniValue(config, "后页图片", "图片路径", "b.png");
      WriteIniValue(config, "形状1", "形状", "矩形");
    }
  }
  EXPECT_EQ(HeaderSheetTitles(config), expected);
  // A missing config yields no titles.
  EXPECT_TRUE(HeaderSheetTitles(dir.file("missing.ini")).empty());
  // TemplateHasPictureLayers follows the 插入图片数量 count: 1 reads as having picture layers and 0 as
  // none, though the 插入图片1 section is still there.
  EXPECT_TRUE(TemplateHasPictureLayers(IniDocument::Load(config)));
  WriteIniValue(config, "配置", "插入图片数量", "0");
  EXPECT_FALSE(TemplateHasPictureLayers(IniDocument::Load(config)));
}

}  // namespace
}  // namespace tuvexa
