#pragma once
// Helpers of the layer drawing tests: working templates written as real GBK
// files, and looks at the pixels of a board.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "tests/support/test_support.h"

namespace tuvexa::test {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Writes the keys into section of the INI file at path through the INI
// functions, and gives the file read back.
inline IniDocument WriteSection(const std::string& path, const std::string& section, const Keys& keys) {
  for (const auto& [key, value] : keys) WriteIniValue(path, section, key, value);
  return IniDocument::Load(path);
}

struct InkBox {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

// The pixels of a board that differ from colour: how many, and their box.
inline InkBox InkOtherThan(const Canvas& board, Colour colour) {
  InkBox ink;
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      if (board.PixelAt(x, y) == colour) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

inline bool SameImage(const Canvas& a, const Canvas& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Image().pixels == b.Image().pixels;
}

}  // namespace tuvexa::test
