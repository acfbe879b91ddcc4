// A QR content far longer than any QR code holds, pasted into "二维码内容"
// and entered: refused at once with the too-long box, nothing written. Run
// in a child process with a hang guard and a memory bound.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/designer_names.h"
#include "designer/designer_tools.h"
#include "designer/qr_layers.h"
#include "platform/image/image.h"
#include "platform/ini/ini.h"
#include "platform/sys/files.h"
#include "platform/ui/toolkit.h"
#include "template/page_drawing.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

namespace d = designer;

// The content of a kind: "ascii" 1 MB of letters, "chinese" 350,000 Chinese
// characters, "short" a few letters.
std::string Content(const std::string& kind) {
  if (kind == "ascii") return std::string(1 << 20, 'a');
  if (kind == "chinese") {
    std::string s;
    s.reserve(350000 * 3);
    for (int i = 0; i < 350000; ++i) s += "码";
    return s;
  }
  return "Tuvexa";
}

// qr-content RUN KIND: Enter in the QR pane of a one-page design with the content of KIND.
int QrContentChild(const std::vector<std::string>& args) {
  const Control window = test::OpenDesignerInChild(args.at(0), "");
  const std::string config = JoinPath(args.at(0), "config.ini");
  const std::string front = JoinPath(args.at(0), "front.bmp");
  WriteFileBytes(front, EncodePicture(Picture(300, 200, 0xFFFFFFFFu), ImageFileType::kBmp));
  WriteIniValue(config, "配置", "图片路径", front);
  DrawFrontPageDesign();
  InputClick(FindControl(window, LayerToolOf(LayerKind::kQr)->button));
  const Control edit = FindControl(window, d::kQrContentEdit);
  InputEditText(edit, Content(args.at(1)));
  FocusControl(edit);
  InputKey(window, kKeyEnter);
  ProcessPendingEvents();
  std::printf("open %s\n", IsOpen(window) ? "yes" : "no");
  std::printf("layers %s\n", ReadIniValue(config, "配置", "插入二维码数量").c_str());
  return 0;
}

const test::ChildRegistration kChild("qr-content", QrContentChild);

TEST(QrLongContent, ContentFarPastTheLargestCodeIsRefusedAtOnce) {
  for (const char* kind : {"ascii", "chinese"}) {
    SCOPED_TRACE(kind);
    test::TempDir run, baselineRun;
    long baselineKiB = 0;
    if (!test::UnderSanitizer()) {
      const test::ChildResult baseline = test::RunChild("qr-content", {baselineRun.str(), "short"});
      ASSERT_TRUE(baseline.Lived()) << baseline.Describe();
      EXPECT_NE(baseline.output.find("layers 1\n"), std::string::npos) << baseline.output;
      baselineKiB = baseline.peakKiB;
    }
    test::ChildLimits limits;
    limits.seconds = 60;
    const test::ChildResult r = test::RunChild("qr-content", {run.str(), kind}, limits);
    ASSERT_TRUE(r.Lived()) << r.Describe();
    EXPECT_NE(r.output.find(std::string("box 错误: ") + kQrContentTooLong + "\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("open yes\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("layers \n"), std::string::npos) << r.output;  // nothing written
    // A few copies of the text's megabyte, no more.
    if (baselineKiB > 0) {
      EXPECT_LE(r.peakKiB, baselineKiB + 32 * 1024) << r.Describe();
    }
    std::printf("%s: %.2f s, %ld KiB at most (a short content: %ld KiB)\n", kind, r.seconds, r.peakKiB,
                baselineKiB);
  }
}

}  // namespace
}  // namespace tuvexa
