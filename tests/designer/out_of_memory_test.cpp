// An insert that runs out of memory while it draws: the program goes on with
// an "错误" box, and the layer it had written is in the file, listed and
// counted, so the file, the list and the counter agree. Once in this process
// with large allocations made to fail, once in a child whose address space
// is limited, with the largest QR code a user can ask for.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/start.h"
#include "designer/designer_tools.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/toolkit.h"
#include "template/layer_editing.h"
#include "template/template_commands.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/allocation_hooks.h"
#include "tests/support/child_process.h"

namespace tuvexa {
namespace {

namespace d = designer;

class InsertOutOfMemory : public test::LayerPaneTest {
 protected:
  // The file, the pane's list, the counter and the delete button agree on
  // the QR layers.
  void ExpectQrLayersAgree(const std::vector<std::string>& layers) const {
    EXPECT_EQ(Items(d::kQrLayerList), layers);
    EXPECT_EQ(Globals().QrLayerCount, static_cast<int>(layers.size()));
    EXPECT_EQ(Value("配置", "插入二维码数量"), std::to_string(layers.size()));
    for (const std::string& section : layers) EXPECT_FALSE(Value(section, "二维码内容").empty()) << section;
    EXPECT_EQ(On(d::kQrDeleteButton), !layers.empty());
  }
};

TEST_F(InsertOutOfMemory, AQrLayerWhoseDrawingFailsIsWrittenListedAndCounted) {
  Start(test::StartFile::kOnePage);
  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrSizeEdit), "4000");  // the box takes the size while memory lasts
  SetText(C(d::kQrContentEdit), "BIG");
  ScriptedResponder answers;
  answers.Button(kAnswerOk);
  {
    // The code's picture (48 MB) cannot be had.
    test::AllocationCeiling ceiling(32 << 20);
    KeyIn(d::kQrContentEdit, kKeyEnter);
  }
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_EQ(answers.Requests()[0].text, "内存不足，操作没有完成。");
  EXPECT_EQ(answers.Requests()[0].title, "错误");
  ExpectQrLayersAgree({"二维码1"});
  EXPECT_EQ(Value("二维码1", "二维码大小"), "4000");

  // The designer goes on: a small code inserts, and a redraw shows both.
  SetText(C(d::kQrSizeEdit), "60");
  SetText(C(d::kQrContentEdit), "small");
  KeyIn(d::kQrContentEdit, kKeyEnter);
  EXPECT_EQ(answers.Requests().size(), 1u);
  ExpectQrLayersAgree({"二维码1", "二维码2"});
  DrawFrontPageDesign();
  ExpectQrLayersAgree({"二维码1", "二维码2"});
}

// qr RUN: the designer on a fresh design, the QR pane at the largest size,
// Enter with the address space limited; prints what the file, the list and
// the counter hold after.
int InsertLargestQr(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), "");
  const Control tool = FindControl(window, LayerToolOf(LayerKind::kQr)->button);
  InputClick(tool);
  const Control size = FindControl(window, d::kQrSizeEdit);
  SetText(size, "99999");  // bounded to 16,384
  SetText(FindControl(window, d::kQrContentEdit), "BIG");
  if (!test::LimitAddressSpace(768)) return 2;
  FocusControl(FindControl(window, d::kQrContentEdit));
  InputKey(window, kKeyEnter);
  ProcessPendingEvents();
  const std::string config = GetRunDirectory() + "/config.ini";
  const Control list = FindControl(window, d::kQrLayerList);
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("listed %d %s\n", ComboItemCount(list), ComboItemCount(list) ? ComboItemText(list, 0).c_str() : "");
  std::printf("counted %d %s\n", Globals().QrLayerCount, ReadIniValue(config, "配置", "插入二维码数量").c_str());
  std::printf("file %s\n", ReadIniValue(config, "二维码1", "二维码内容").c_str());
  FreeProgramGlobals();
  return 0;
}

const test::ChildRegistration kChild("insert-largest-qr", InsertLargestQr);

TEST(InsertOutOfMemoryInAChild, TheLargestQrCodeEndsWithABoxAndTheLayerKept) {
  if (test::UnderSanitizer())
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit leaves";
  test::TempDir run;
  const test::ChildResult r = test::RunChild("insert-largest-qr", {run.str()});
  ASSERT_TRUE(r.Lived()) << r.Describe();
  EXPECT_NE(r.output.find("box 错误: 内存不足，操作没有完成。\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("open yes\nlisted 1 二维码1\ncounted 1 1\nfile BIG\n"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace tuvexa
