// LayoutSettings in their two files: what a stored layout reads as, and what
// a save writes and keeps.

#include "batch/layout_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

class LayoutSettingsFiles : public ::testing::Test {
 protected:
  std::string Type() const { return dir_.file("type.ini"); }
  std::string Config() const { return dir_.file("config.ini"); }
  test::TempDir dir_;
};

// Each row writes the flag and the page places to Type() and the sizes to Config(). Read values
// stay within plus or minus 16384, so "1e12" reads as 16384. Text that is not a number reads 0, an
// empty width reads 0, and "7.9" is cut to 7.
TEST_F(LayoutSettingsFiles, StoredValuesReadBounded) {
  const struct {
    std::string flag, width, height, frontX, backY;
    bool on;
    // Only width, height, front.x and back.y are compared; the other fields of each expected value
    // are just filler.
    LayoutSettings read;
  } cases[] = {
      {"1", "1000", "600", "10", "20", true, {1000, 600, {10, 0}, {0, 20}}},
      {"1", "99999", "1e12", "1e9", "-1e9", true, {16384, 16384, {16384, 0}, {0, -16384}}},
      {"1", "", "-5", "abc", "7.9", true, {0, -5, {0, 0}, {0, 7}}},
      {"", "1000", "600", "1", "2", false, {1000, 600, {1, 0}, {0, 2}}},
      {"0", "1000", "600", "1", "2", false, {1000, 600, {1, 0}, {0, 2}}},
      {"11", "1000", "600", "1", "2", false, {1000, 600, {1, 0}, {0, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag + " " + c.width + " " + c.height);
    WriteIniValue(Type(), "配置", "设置排版", c.flag);
    WriteIniValue(Type(), "前页图片", "图片横坐标", c.frontX);
    WriteIniValue(Type(), "后页图片", "图片纵坐标", c.backY);
    WriteIniValue(Config(), "配置", "排版宽度", c.width);
    WriteIniValue(Config(), "配置", "排版高度", c.height);
    const LayoutSettings read = ReadLayoutSettings(dir_.str());
    EXPECT_EQ(read.width, c.read.width);
    EXPECT_EQ(read.height, c.read.height);
    EXPECT_EQ(read.front.x, c.read.front.x);
    EXPECT_EQ(read.back.y, c.read.back.y);
    // In these rows only the flag "1" switches the layout on; "", "0" and "11" all read as off.
    EXPECT_EQ(LayoutSwitchedOn(dir_.str()), c.on);
    // In the third row the layout is in force even though the width is 0, so a size that is not
    // usable has to be caught separately.
    EXPECT_EQ(ReadLayoutInForce(dir_.str()).has_value(), c.on);
    // Both sides must be at least 1 to be usable, so a height of -5 or a width of 0 makes the size
    // unusable.
    EXPECT_EQ(LayoutSizeUsable(read), c.read.width >= 1 && c.read.height >= 1);
  }
  // No files at all: no layout.
  test::TempDir empty;
  EXPECT_FALSE(ReadLayoutInForce(empty.str()));
  EXPECT_EQ(ReadLayoutSettings(empty.str()).width, 0);
}

TEST_F(LayoutSettingsFiles, ASaveKeepsTheDesignersWorkingTemplateAndPutsTheLayoutInForce) {
  const std::string design =
      "[配置]\r\n图片路径=D:\\卡片\\正面.jpg\r\n排版宽度=5\r\n[姓名]\r\n文字横坐标=10\r\n"
      "[后页图片]\r\n图片路径=D:\\卡片\\反面.png\r\n";
  test::WriteAll(Config(), ToGbk(design));
  // A negative place and a place exactly at the bound of 16384 both come back unchanged.
  const LayoutSettings layout{1000, 600, {-20, 30}, {500, 16384}};
  // An empty result means success; on failure the result holds the path that could not be written.
  EXPECT_FALSE(SaveLayoutSettings(dir_.str(), layout).has_value());
  const auto read = ReadLayoutInForce(dir_.str());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width, 1000);
  EXPECT_EQ(read->height, 600);
  EXPECT_EQ(read->front.x, -20);
  EXPECT_EQ(read->front.y, 30);
  EXPECT_EQ(read->back.x, 500);
  EXPECT_EQ(read->back.y, 16384);
  // Only the two size keys of the working template change.
  const std::string after = ReadGbkTextFile(Config()).value_or("");
  // The width is rewritten in place, and the missing height key is added right after it in the
  // same section. Every other key, the CRLF line endings and the GBK encoding are kept.
  EXPECT_EQ(after,
            "[配置]\r\n图片路径=D:\\卡片\\正面.jpg\r\n排版宽度=1000\r\n排版高度=600\r\n[姓名]\r\n"
            "文字横坐标=10\r\n[后页图片]\r\n图片路径=D:\\卡片\\反面.png\r\n");

  // Switched off, the places and the size stay for the window to show again.
  EXPECT_TRUE(SwitchLayoutOff(dir_.str()));
  EXPECT_FALSE(ReadLayoutInForce(dir_.str()));
  EXPECT_EQ(ReadLayoutSettings(dir_.str()).back.x, 500);
}

TEST_F(LayoutSettingsFiles, ASaveThatCannotWriteNamesTheFileAndLeavesNoLayoutInForce) {
  MakeDirectory(Config());  // no file can stand there
  const auto failed = SaveLayoutSettings(dir_.str(), {1000, 600, {1, 2}, {3, 4}});
  ASSERT_TRUE(failed);
  EXPECT_EQ(*failed, Config());
  EXPECT_FALSE(LayoutSwitchedOn(dir_.str()));
  ASSERT_TRUE(RemoveFile(Type()));
  // A directory in place of type.ini makes switching off fail, so the call reports false.
  MakeDirectory(Type());
  EXPECT_FALSE(SwitchLayoutOff(dir_.str()));
}

}  // namespace
}  // namespace tuvexa
