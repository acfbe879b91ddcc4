// The picture library: which file a row's key and a layer's number find.

#include "batch/picture_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

class Library : public ::testing::Test {
 protected:
  void SetUp() override { MakeDirectory(folder_); }
  void Add(const std::string& name) { test::WriteAll(folder_ + "/" + name, std::string("x")); }
  std::string Found(const std::string& key, const std::string& number) {
    PictureLibrary library(folder_);
    const std::string path = library.Find(key, number);
    return path.empty() ? std::string() : LastPathComponent(path);
  }
  test::TempDir dir_;
  std::string folder_ = dir_.file("图片库");
};

TEST_F(Library, TakesTheFirstOfJpgPngGifBmp) {
  Add("王五2.png");
  Add("王五2.jpg");
  Add("王五2.bmp");
  EXPECT_EQ(Found("王五", "2"), "王五2.jpg");
  Add("李四1.gif");
  Add("李四1.bmp");
  EXPECT_EQ(Found("李四", "1"), "李四1.gif");
  EXPECT_EQ(Found("张三", "1"), "");
  EXPECT_EQ(Found("王五", "3"), "");
}

TEST_F(Library, FindsAnExtensionInAnotherLetterCase) {
  Add("王五2.JPG");
  Add("赵六1.Png");
  Add("赵六1.BMP");
  EXPECT_EQ(Found("王五", "2"), "王五2.JPG");
  EXPECT_EQ(Found("赵六", "1"), "赵六1.Png");
  // Only the extension's case is free: the name itself must match.
  Add("Tom1.jpg");
  EXPECT_EQ(Found("tom", "1"), "");
  // A name in its own case comes first, whatever the order of the extensions.
  Add("孙七1.JPG");
  Add("孙七1.bmp");
  EXPECT_EQ(Found("孙七", "1"), "孙七1.bmp");
}

TEST_F(Library, KeysNeverReachOutsideTheLibrary) {
  test::WriteAll(dir_.file("secret1.jpg"), std::string("x"));
  MakeDirectory(folder_ + "/sub");
  test::WriteAll(folder_ + "/sub/a1.jpg", std::string("x"));
  Add("..1.jpg");
  for (const std::string& key :
       std::vector<std::string>{"../secret", "sub/a", "sub\\a", "..", std::string("a\0b", 3)}) {
    EXPECT_EQ(Found(key, "1"), "") << key;
  }
  PictureLibrary none("");
  EXPECT_EQ(none.Find("secret", "1"), "");
}

}  // namespace
}  // namespace tuvexa
