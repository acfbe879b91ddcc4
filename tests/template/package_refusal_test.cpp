// What the package writer refuses to write and the reader refuses to open:
// each refusal is an error message, the files on disk stay as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/crypto/rc4.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "template/ini_helpers.h"
#include "template/package.h"
#include "tests/support/write_failure.h"
#include "tests/template/package_test_util.h"

namespace tuvexa {
namespace {

using test::Bytes;
using test::DataPath;
using test::FilesIn;
using test::ReadAll;

// The RC4 key stream under the pass phrase: what enciphering zeros gives.
Bytes KeyStream(size_t n) { return EncryptRc4(Bytes(n, 0), kDefaultTemplatePassPhrase); }

// Bytes that encipher to the separator when they stand at offset.
Bytes SeparatorPlainAt(size_t offset) {
  const Bytes key = KeyStream(offset + 4);
  Bytes plain(4);
  for (size_t i = 0; i < 4; ++i) plain[i] = key[offset + i] ^ static_cast<uint8_t>(kPackageSeparator[i]);
  return plain;
}

class PackageRefusalTest : public ::testing::Test {
 protected:
  // An old package where the new one would go: a refused save leaves it.
  void SetUp() override { test::WriteAll(package_, std::string("old package")); }

  void ExpectRefused(const std::string& config, const std::vector<std::string>& named,
                     const Bytes& blank = {}) {
    const std::optional<std::string> error = SaveTemplatePackage(config, blank, package_);
    ASSERT_TRUE(error.has_value());
    for (const std::string& part : named) EXPECT_NE(error->find(part), std::string::npos) << *error;
    EXPECT_EQ(ReadAll(package_), test::TextBytes("old package"));
  }

  test::TempDir src_;
  std::string package_ = src_.file("模板.vqd");
};

TEST_F(PackageRefusalTest, APictureThatCannotBeReadRefusesTheSave) {
  const test::FullDesign design(src_);
  const struct {
    const char* section;
    const char* file;  // what the layer's picture path names
    const char* why;
  } cases[] = {
      {"配置", "没有这个文件.png", "无法读取"},
      {"后页图片", "", "无法读取"},  // a folder
      {"插入图片2", "text.png", "不是可以识别的图片"},
      {"插入图片1", "empty.gif", "无法读取"},
  };
  test::WriteAll(src_.file("text.png"), std::string("这不是图片"));
  test::WriteAll(src_.file("empty.gif"), std::string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string config = src_.file(std::string("refused-") + c.section + ".ini");
    test::WriteAll(config, ReadAll(design.config));
    const std::string path = src_.file(c.file);
    WriteIniValue(config, c.section, "图片路径", path);
    ExpectRefused(config, {path, c.why});
  }
}

TEST_F(PackageRefusalTest, PicturesOfMoreThanThePixelBudgetRefuseTheSave) {
  const test::FullDesign design(src_);
  const std::string big = src_.file("大.gif");
  test::WriteAll(big, test::ScreenGif(16384, 16384));
  for (int k = 1; k <= 5; ++k) WriteIniValue(design.config, "插入图片" + std::to_string(k), "图片路径", big);
  WriteIniValue(design.config, "配置", "插入图片数量", "5");
  ExpectRefused(design.config, {"1342177280 像素", "上限"});
  // Four are what a package can hold.
  DeleteIniSection(design.config, "插入图片5");
  WriteIniValue(design.config, "配置", "插入图片数量", "4");
  EXPECT_FALSE(SaveTemplatePackage(design.config, {}, package_).has_value());
}

TEST_F(PackageRefusalTest, APartThatEnciphersToHoldTheSeparatorRefusesTheSave) {
  const test::FullDesign design(src_);
  // The fixture's first four bytes encipher to the separator.
  const std::string head = test::CopyData("separator-head.bin", src_, "开头.bmp");
  ASSERT_EQ(test::Cipher(ReadAll(head)).size(), 60u);
  const std::string config1 = src_.file("c1.ini");
  test::WriteAll(config1, ReadAll(design.config));
  WriteIniValue(config1, "插入图片1", "图片路径", head);
  ExpectRefused(config1, {head, "插入图片1", "分隔符"});

  // A real picture that holds such bytes further in.
  Bytes bmp = ReadAll(DataPath("template/odd7x5.bmp"));
  const Bytes plain = SeparatorPlainAt(100);
  std::copy(plain.begin(), plain.end(), bmp.begin() + 100);
  const std::string inside = src_.file("里面.bmp");
  test::WriteAll(inside, bmp);
  const std::string config2 = src_.file("c2.ini");
  test::WriteAll(config2, ReadAll(design.config));
  WriteIniValue(config2, "配置", "图片路径", inside);
  ExpectRefused(config2, {inside, "前页图片", "分隔符"});

  // The working template itself: a font name whose bytes encipher so.
  const std::string prefix = "[配置]\r\n字体名称=";
  const size_t start = test::TextBytes(prefix).size();
  const Bytes key = KeyStream(start + 4096);
  for (size_t at = start; at + 4 < key.size(); ++at) {
    Bytes name(4);
    bool printable = true;
    for (size_t i = 0; i < 4; ++i) {
      name[i] = key[at + i] ^ static_cast<uint8_t>(kPackageSeparator[i]);
      printable = printable && name[i] > 0x20 && name[i] < 0x7F && name[i] != '[' && name[i] != ']';
    }
    if (!printable) continue;
    Bytes text = test::TextBytes(prefix);
    text.resize(at, 'a');
    text.insert(text.end(), name.begin(), name.end());
    const Bytes end = test::TextBytes("\r\n");
    text.insert(text.end(), end.begin(), end.end());
    const std::string config3 = src_.file("c3.ini");
    test::WriteAll(config3, text);
    ExpectRefused(config3, {config3, "分隔符"}, Canvas(10, 10).GetPictureBytes());
    return;
  }
  FAIL() << "no printable font name found";
}

TEST_F(PackageRefusalTest, AWorkingTemplateThatIsNoTemplateRefusesTheSave) {
  const std::string empty = src_.file("empty.ini");
  test::WriteAll(empty, std::string());
  const std::string binary = src_.file("binary.ini");
  test::WriteAll(binary, Bytes{'[', 'a', ']', 0, 1, 2});
  const std::string huge = src_.file("huge.ini");
  WriteIniValue(huge, "配置", "插入图片数量", "2147483647");
  const std::string blank = src_.file("blank.ini");
  WriteIniValue(blank, "标题", "文字内容", "空白画布");
  const struct {
    std::string config;
    std::string named;
  } cases[] = {{src_.file("missing.ini"), "missing.ini"},
               {empty, "empty.ini"},
               {binary, "binary.ini"},
               {huge, "2147483647"},
               {blank, "空白画布"}};  // no picture of the blank canvas handed in
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    ExpectRefused(c.config, {c.named});
  }
}

// A working template past the bound of INI files is not read (the designer
// reads it as unreadable too), however it starts.
TEST_F(PackageRefusalTest, AWorkingTemplatePastItsBoundRefusesTheSave) {
  const test::FullDesign design(src_);
  std::filesystem::resize_file(design.config, kMaxIniFileBytes + 1);  // a hole of zeros: no disk is taken
  ExpectRefused(design.config, {design.config, "超过 64 MB，太大"});
}

// A template package and how opening it must fail.
struct Hostile {
  const char* what;
  Bytes bytes;
  std::string passPhrase = std::string(kDefaultTemplatePassPhrase);
};

TEST(PackageOpening, AFileThatIsNoPackageOpensNothing) {
  test::TempDir src;
  const test::FullDesign design(src);
  const Bytes config = ReadAll(design.config);
  const Bytes front = ReadAll(design.front);
  const Bytes back = ReadAll(design.back);
  const Bytes gif = ReadAll(design.picture1);
  const Bytes good = test::PackageOf({config, front, back, gif, gif});
  ASSERT_TRUE(ReadTemplatePackage(good).ok());
  const auto text = test::TextBytes;

  // The front part with a separator in its middle: its bytes split in two.
  Bytes split = good;
  const size_t frontAt = 4 + test::Cipher(config).size() + 4;
  split.insert(split.begin() + static_cast<long>(frontAt + front.size() / 2), kPackageSeparator.begin(),
               kPackageSeparator.end());

  const std::string oneLayer =
      "[配置]\r\n图片路径=a.png\r\n插入图片数量=1\r\n[插入图片1]\r\n图片路径=b.gif\r\n";
  const Hostile cases[] = {
      {"empty file", {}},
      {"only the separator", test::Separator()},
      {"too few pieces", test::PackageOf({config})},
      {"no leading separator", test::Concat({text("x"), good})},
      {"not a package at all", text("[配置]\r\n图片路径=a.png\r\n")},
      {"config part not text", test::PackageOf({Bytes{'[', 'a', ']', '\r', '\n', 0, 7, 0xFF}, front, {}})},
      {"config part without a section", test::PackageOf({text("图片路径=a.png\r\n"), front, {}})},
      {"config part cut inside a character",
       test::PackageOf({Bytes{'[', 'a', ']', '\r', '\n', 'k', '=', 0xBA}, front, {}})},
      {"picture count 2147483647",
       test::PackageOf({text("[配置]\r\n图片路径=a.png\r\n插入图片数量=2147483647\r\n"), front, {}, gif})},
      {"fewer pictures than counted",
       test::PackageOf({text("[配置]\r\n图片路径=a.png\r\n插入图片数量=2\r\n"), front, {}, gif})},
      {"separator inside a part", split},
      {"front part empty", test::PackageOf({config, {}, back})},
      {"front part no picture", test::PackageOf({config, text("不是图片"), back})},
      {"back page named but missing", test::PackageOf({config, front})},
      {"back page named but empty", test::PackageOf({config, front, {}, gif, gif})},
      {"back part no picture", test::PackageOf({config, front, text("坏的"), gif, gif})},
      {"picture layer no picture", test::PackageOf({text(oneLayer), front, {}, text("坏的")})},
      {"another pass phrase", good, "abcd"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    PackageResult<TemplatePackageContents> read =
        ReadTemplatePackage(c.bytes, PackagePictures::kAll, c.passPhrase);
    EXPECT_FALSE(read.ok());
    // Unpacking writes nothing: the folder keeps its earlier design.
    test::TempDir out;
    test::WriteAll(out.file("config.ini"), text("[配置]\r\n图片路径=earlier.png\r\n"));
    const std::string path = src.file("hostile.vqd");
    test::WriteAll(path, c.bytes);
    PackageResult<UnpackedTemplate> unpacked =
        UnpackTemplatePackage(path, out.str(), PackagePictures::kAll, c.passPhrase);
    ASSERT_FALSE(unpacked.ok());
    EXPECT_NE(unpacked.error().find(path), std::string::npos) << unpacked.error();
    EXPECT_EQ(FilesIn(out.str()), std::vector<std::string>{"config.ini"});
    EXPECT_EQ(ReadAll(out.file("config.ini")), text("[配置]\r\n图片路径=earlier.png\r\n"));
  }
}

// A "config.ini" that, unpacked, the designer and the batch would read as
// unreadable is refused before it is deciphered.
TEST(PackageOpening, AConfigPartPastTheBoundOfIniFilesOpensNothing) {
  // Its size is all that is looked at: the part is left as it is, not enciphered.
  const Bytes package = test::Concat({test::Separator(), Bytes(kMaxIniFileBytes + 1, ' '), test::Separator(),
                                      test::Cipher(ReadAll(DataPath("template/palette.png"))),
                                      test::Separator(), test::Separator()});
  const PackageResult<TemplatePackageContents> read = ReadTemplatePackage(package);
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.error().find("config.ini 超过 64 MB，太大"), std::string::npos) << read.error();
}

// A package whose picture layers hold the given pictures.
Bytes PackageWithPictures(const std::vector<Bytes>& pictures) {
  std::string config = "[配置]\r\n图片路径=a.png\r\n插入图片数量=" + std::to_string(pictures.size()) + "\r\n";
  for (size_t k = 1; k <= pictures.size(); ++k) {
    config += "[插入图片" + std::to_string(k) + "]\r\n图片路径=p.gif\r\n";
  }
  std::vector<Bytes> parts = {test::TextBytes(config), ReadAll(DataPath("template/palette.png")), {}};
  parts.insert(parts.end(), pictures.begin(), pictures.end());
  return test::PackageOf(parts);
}

TEST(PackageOpening, NoMorePartsThanThePictureLayersAllow) {
  const Bytes sound = test::PackageOf(
      {test::TextBytes("[配置]\r\n图片路径=a.png\r\n"), ReadAll(DataPath("template/palette.png")), {}});
  for (const size_t pictures :
       {size_t{kMaxPictureLayers}, size_t{kMaxPictureLayers} + 1, size_t{1'000'000}}) {
    SCOPED_TRACE(pictures);
    Bytes package = sound;
    for (size_t i = 0; i < pictures; ++i)
      package.insert(package.end(), kPackageSeparator.begin(), kPackageSeparator.end());
    for (const PackagePictures which : {PackagePictures::kAll, PackagePictures::kPagesOnly}) {
      const PackageResult<TemplatePackageContents> read = ReadTemplatePackage(package, which);
      if (pictures <= static_cast<size_t>(kMaxPictureLayers)) {
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value().pictures.size(), pictures);
      } else {
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find("多于 16384 张"), std::string::npos) << read.error();
      }
    }
  }
}

TEST(PackageOpening, ThePicturesOfPictureLayersHaveOnePixelBudgetCheckedBeforeAnyIsDecoded) {
  const Bytes sound = test::ScreenGif(16384, 16384);  // decodes
  const Bytes cut =
      ReadAll(DataPath("hostile/png-74-bytes-1GiB.png"));  // states 16384 x 16384, then breaks off
  ASSERT_EQ(LoadPicture(sound).width, 16384);
  ASSERT_TRUE(LoadPicture(cut).empty());
  const struct {
    const char* what;
    std::vector<Bytes> pictures;
    const char* error;  // "" when it opens
  } cases[] = {
      {"four of the largest size: the whole budget", {sound, sound, sound, sound}, ""},
      {"five", {sound, sound, sound, sound, sound}, "共有 1342177280 像素，超过了 1073741824 像素的上限"},
      {"four and a bit", {sound, sound, sound, sound, test::ScreenGif(1, 1)}, "超过了 1073741824 像素的上限"},
      // Refused by the sizes alone: none of them is decoded.
      {"five that break off", {cut, cut, cut, cut, cut}, "超过了 1073741824 像素的上限"},
      {"four that break off", {cut, cut, cut, cut}, "「插入图片1」的图片已损坏"},
      {"a picture without a readable size", {sound, test::TextBytes("GIF8")}, "「插入图片2」的图片已损坏"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes package = PackageWithPictures(c.pictures);
    const PackageResult<TemplatePackageContents> read = ReadTemplatePackage(package);
    if (*c.error) {
      ASSERT_FALSE(read.ok());
      EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
    } else {
      EXPECT_TRUE(read.ok()) << read.error();
    }
    // A batch takes only the page pictures.
    EXPECT_TRUE(ReadTemplatePackage(package, PackagePictures::kPagesOnly).ok());
  }
}

// The pictures are checked many at once; the damaged one told is the first
// in the package's order, and the ones the check decoded are kept for the
// page, at their places.
TEST(PackageOpening, TheFirstDamagedPictureInOrderIsTold) {
  const Bytes sound = test::ScreenGif(4, 4);
  Bytes damaged = EncodePicture(Picture(8, 8, 0xFF123456u), ImageFileType::kPng);
  damaged.resize(damaged.size() - 20);  // the size is read; the pixels break off
  ASSERT_EQ(ReadPictureSize(damaged).width, 8);
  ASSERT_TRUE(LoadPicture(damaged).empty());
  std::vector<Bytes> pictures(200, sound);
  for (int round = 0; round < 5; ++round) {
    pictures[150] = damaged;
    pictures[2] = damaged;
    PackageResult<TemplatePackageContents> read = ReadTemplatePackage(PackageWithPictures(pictures));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("「插入图片3」的图片已损坏"), std::string::npos) << read.error();
    pictures[2] = sound;
    read = ReadTemplatePackage(PackageWithPictures(pictures));
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("「插入图片151」的图片已损坏"), std::string::npos) << read.error();
    pictures[150] = sound;
  }
  const PackageResult<TemplatePackageContents> read = ReadTemplatePackage(PackageWithPictures(pictures));
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read.value().decodedPictures.size(), 200u);
  for (const Picture& p : read.value().decodedPictures) EXPECT_EQ(p.width, 4);
}

TEST(PackageOpening, StoredPathsNeverNameFilesOutsideTheFolder) {
  test::TempDir src;
  const std::string config =
      "[配置]\r\n图片路径=D:\\设计.稿/../../evil\r\n插入图片数量=1\r\n[后页图片]\r\n图片路径=x.png/..\r\n"
      "[插入图片1]\r\n图片路径=../../../tmp/y.gif/../../z\r\n";
  const Bytes gif = ReadAll(DataPath("template/anim.gif"));
  const std::string path = src.file("paths.vqd");
  test::WriteAll(path, test::PackageOf({test::TextBytes(config), ReadAll(DataPath("template/palette.png")),
                                        ReadAll(DataPath("template/odd7x5.bmp")), gif}));
  test::TempDir parent;
  const std::string out = parent.file("run");
  PackageResult<UnpackedTemplate> unpacked = UnpackTemplatePackage(path, out);
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  EXPECT_EQ(FilesIn(parent.str()), std::vector<std::string>{"run"});
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"config.ini", "前页.bmp", "后页.bmp", "插入图片1.bmp"}));
  EXPECT_EQ(ReadAll(out + "/插入图片1.bmp"), gif);  // the name does not change what the file holds
}

TEST(PackageOpening, AFailedWriteIsReportedAndTheWorkingTemplateKept) {
  test::TempDir src;
  const test::FullDesign design(src);
  const std::string package = src.file("模板.vqd");
  ASSERT_FALSE(SaveTemplatePackage(design.config, {}, package).has_value());
  test::TempDir out;
  const std::string earlier = "[配置]\r\n图片路径=earlier.png\r\n";
  test::WriteAll(out.file("config.ini"), test::TextBytes(earlier));
  PackageResult<UnpackedTemplate> unpacked = [&] {
    test::FileSizeLimit limit(300);  // palette.png, the front picture, is 627 bytes
    return UnpackTemplatePackage(package, out.str());
  }();
  ASSERT_FALSE(unpacked.ok());
  EXPECT_NE(unpacked.error().find(out.file("前页.png")), std::string::npos) << unpacked.error();
  EXPECT_EQ(ReadAll(out.file("config.ini")), test::TextBytes(earlier));
  EXPECT_EQ(FilesIn(out.str()), std::vector<std::string>{"config.ini"});

  // Saving a package runs into the same limit and says so.
  test::FileSizeLimit limit(100);
  const std::optional<std::string> error = SaveTemplatePackage(design.config, {}, package);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(package), std::string::npos) << *error;
}

}  // namespace
}  // namespace tuvexa
