#include <gtest/gtest.h>

#include "platform/image/bmp.h"

namespace tuvexa {
namespace {

TEST(EncodeBmp24, WritesBottomUpPaddedRows) {
  Picture p(3, 2, 0xFF0A141Eu);  // rgb(10,20,30)
  p.set(0, 0, 0xFFC86432u);      // rgb(200,100,50) top-left
  const std::vector<uint8_t> bmp = EncodeBmp24(p);
  ASSERT_EQ(bmp.size(), 54u + 2 * 12u);  // 3*3 = 9 bytes padded to 12
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24);
  // The top row is stored last; its first pixel is blue, green, red.
  const size_t top = 54 + 12;
  EXPECT_EQ(bmp[top], 50);
  EXPECT_EQ(bmp[top + 1], 100);
  EXPECT_EQ(bmp[top + 2], 200);
  EXPECT_EQ(bmp[54], 30);
}

TEST(EncodeBmp24, EmptyPictureGivesNothing) { EXPECT_TRUE(EncodeBmp24(Picture()).empty()); }

}  // namespace
}  // namespace tuvexa
