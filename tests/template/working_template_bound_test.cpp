// A working template "config.ini" past the bound of INI files is one the
// designer cannot read: each command that would change or save it gives an
// "错误" box naming it, and the file stays as it was, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "template/template_commands.h"
#include "tests/template/designer_fixture.h"

namespace tuvexa {
namespace {

class TooLargeWorkingTemplate : public test::DesignerTest {
 protected:
  // The file's first bytes and its size, which must never change.
  std::string Head() const {
    std::ifstream in(Config(), std::ios::binary);
    std::string head(head_.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return head;
  }
  void ExpectUnchanged() const {
    EXPECT_EQ(std::filesystem::file_size(Config()), kMaxIniFileBytes + 1);
    EXPECT_EQ(Head(), head_);
  }
  // The texts of the "错误" boxes shown.
  static std::vector<std::string> ErrorBoxes(const ScriptedResponder& answers) {
    std::vector<std::string> boxes;
    for (const DialogRequest& q : answers.Requests()) {
      if (q.type == DialogType::MessageBox && q.title == "错误") boxes.push_back(q.text);
    }
    return boxes;
  }

  const std::string head_ = ToGbk("[配置]\r\n图片路径=\r\n[标题]\r\n文字内容=你好\r\n");
};

TEST_F(TooLargeWorkingTemplate, IsNeverWrittenOverAndEveryChangeSaysSo) {
  test::WriteSparse(Config(), head_, kMaxIniFileBytes + 1);  // a hole of zeros: no disk is taken
  const std::string picture = test::WritePicture(files_.file("页.png"), 40, 30, 0x00FF00);

  ScriptedResponder answers;
  answers.File(picture).Button(kAnswerOk);
  ReplaceFrontPageCommand();
  answers.File(files_.file("名单.xls")).Button(kAnswerOk);
  SaveTemplateCommand();
  const std::vector<std::string> boxes = ErrorBoxes(answers);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find(Config()), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("「" + Config() + "」超过 64 MB，太大"), std::string::npos) << boxes[1];
  ExpectUnchanged();
  EXPECT_FALSE(FileExists(files_.file("名单.vqd")));
}

}  // namespace
}  // namespace tuvexa
