// From the designer to the batch: a picture, a QR code and a shape inserted
// through the panes, the template saved, a table filled beside it, and the
// batch run gives pictures with each layer in its place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows.h"
#include "platform/canvas/canvas.h"
#include "platform/image/image.h"
#include "platform/sheet/xls_writer.h"
#include "template/template_commands.h"
#include "tests/designer/colours.h"
#include "tests/designer/layer_pane_fixture.h"
#include "tests/support/batch_run.h"
#include "tests/support/qr_decode.h"

namespace tuvexa {
namespace {

namespace d = designer;

using namespace test::colours;

class LayersToBatch : public test::LayerPaneTest {};

TEST_F(LayersToBatch, ATemplateOfAllThreeKindsRendersEachLayerInPlace) {
  InitGraphics();
  test::WritePicture(Front(), 300, 200, test::kFrontGrey);
  WriteText("[配置]\r\n图片路径=" + Front() + "\r\n");
  DrawFrontPageDesign();

  // The picture layer: the designer's own picture, a batch takes the library's.
  SelectTool(LayerKind::kPicture);
  {
    ScriptedResponder answers;
    answers.File(test::WritePicture(files_.file("own.png"), 8, 8, kBlack));
    InputClick(C(d::kChoosePictureButton));
  }
  SetText(C(d::kPictureWidthEdit), "60");
  SetText(C(d::kPictureHeightEdit), "40");
  Place(d::kPictureInputBox, 20, 20);
  KeyIn(d::kPictureInputBox, kKeyEnter);

  SelectTool(LayerKind::kQr);
  SetText(C(d::kQrSizeEdit), "120");
  SetText(C(d::kQrContentEdit), "示例");
  Place(d::kQrInputBox, 160, 20);
  KeyIn(d::kQrContentEdit, kKeyEnter);

  SelectTool(LayerKind::kShape);
  InputSelectComboItem(C(d::kShapeKindList), 1);
  SetPicker(d::kShapeColourPicker1, kBlue);
  SetText(C(d::kShapeWidthEdit), "100");
  SetText(C(d::kShapeHeightEdit), "30");
  Place(d::kShapeInputBox, 20, 150);
  KeyIn(d::kShapeWidthEdit, kKeyEnter);
  ASSERT_EQ(test::SectionsOf(Config()), (std::vector<std::string>{"配置", "插入图片1", "二维码1", "形状1"}));

  const std::string folder = files_.str();
  {
    ScriptedResponder answers;
    answers.File(folder + "/名单.xls").Button(kAnswerOk);
    SaveTemplateCommand();
    ASSERT_EQ(answers.Pending(), 0u);
  }
  ASSERT_TRUE(FileExists(folder + "/名单.vqd"));
  // The table filled in: one row per picture, named by the QR column.
  std::string error;
  ASSERT_TRUE(WriteXlsWorkbook(folder + "/名单.xls", {{0, 0, "二维码1"}, {1, 0, "A01"}, {2, 0, "B02"}}, &error))
      << error;
  test::WritePicture(folder + "/图片库/A011.png", 10, 10, kRed);
  test::WritePicture(folder + "/图片库/B021.png", 10, 10, kGreen);

  CloseFormWindow(window_);
  const std::string out = files_.file("out");
  test::RunTableInBatchWindow(folder + "/名单.xls", out);

  const struct {
    const char* name;
    Colour picture;
  } rows[] = {{"A01", kRed}, {"B02", kGreen}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Picture page = LoadPicture(ReadFileBytes(out + "/" + row.name + ".bmp"));
    ASSERT_EQ(page.width, 300);
    ASSERT_EQ(page.height, 200);
    auto at = [&](int x, int y) { return ColourFromArgb(page.at(x, y)); };
    // The library picture fills the picture layer's box.
    EXPECT_EQ(at(20, 20), row.picture);
    EXPECT_EQ(at(79, 59), row.picture);
    EXPECT_EQ(at(80, 20), test::kFrontGrey);
    // The shape fills its box.
    EXPECT_EQ(at(20, 150), kBlue);
    EXPECT_EQ(at(119, 179), kBlue);
    EXPECT_EQ(at(120, 150), test::kFrontGrey);
    // The code at its place says the row's cell.
    EXPECT_EQ(test::DecodeQrTexts(test::Crop(page, 160, 20, 120, 120)), std::vector<std::string>{row.name});
  }
}

}  // namespace
}  // namespace tuvexa
