/*
 * Checks that LayerKindOf sorts a layer name into its kind and IsVariableLayer flags the names
 * that vary, and that each numbered section-name builder gives a name that LayerKindOf reads back
 * as that builder's kind.
 */
#include "template/working_template.h"

#include <gtest/gtest.h>

#include <string>

namespace tuvexa {
namespace {

TEST(WorkingTemplate, TheNameTellsTheKind) {
  struct Case {
    const char* name;
    LayerKind kind;
    bool variable;
  };
  // Only the bare 配置 counts as config, so 配置1 and the empty name fall to text. 图片 alone is text,
  // unlike the 插入图片 names. A QR name holding 形状 stays QR but is not variable.
  const Case cases[] = {
      {"配置", LayerKind::kConfig, false},       {"后页图片", LayerKind::kBackPage, false},
      {"插入图片1", LayerKind::kPicture, false}, {"插入图片12", LayerKind::kPicture, false},
      {"二维码3", LayerKind::kQr, true},         {"形状2", LayerKind::kShape, false},
      {"姓名", LayerKind::kText, true},          {"图片", LayerKind::kText, true},
      {"我的二维码", LayerKind::kQr, true},   // holding the word is enough
      {"二维码形状", LayerKind::kQr, false},  // a QR name holding "形状" is no variable layer
      {"配置1", LayerKind::kText, true},         {"", LayerKind::kText, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayerKindOf(c.name), c.kind);
    EXPECT_EQ(IsVariableLayer(c.name), c.variable);
  }
}

TEST(WorkingTemplate, NumberedSectionNames) {
  EXPECT_EQ(PictureSectionName(3), "插入图片3");
  EXPECT_EQ(QrSectionName(10), "二维码10");
  EXPECT_EQ(ShapeSectionName(1), "形状1");
  EXPECT_EQ(LayerKindOf(PictureSectionName(2)), LayerKind::kPicture);
  EXPECT_EQ(LayerKindOf(QrSectionName(2)), LayerKind::kQr);
  EXPECT_EQ(LayerKindOf(ShapeSectionName(2)), LayerKind::kShape);
}

}  // namespace
}  // namespace tuvexa
