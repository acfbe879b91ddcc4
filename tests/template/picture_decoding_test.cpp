/*
 * Tests DecodeInRuns, which splits indices into runs by the bytes each holds, decodes each index
 * once and calls a finish callback after each run, and stops when that callback returns false or a
 * decode throws. It also tests PictureFilesAhead, which hands out pictures by index from a list of
 * paths: a picture given in the known map comes from there, while blank, missing or undecodable
 * paths and indices past the list come back empty.
 */
#include "template/picture_decoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "tests/support/test_support.h"

namespace tuvexa {
namespace {

using Runs = std::vector<std::pair<size_t, size_t>>;

// The runs DecodeInRuns forms for what each index holds.
Runs RunsFor(const std::vector<uint64_t>& held, size_t stopAfter = 1000) {
  Runs runs;
  // Counts decodes per index, so each finish can check that every index in its run was decoded
  // exactly once before the run closes.
  std::vector<int> decoded(held.size(), 0);
  DecodeInRuns(
      held.size(), [&](size_t i) { return held[i]; }, [&](size_t i) { ++decoded[i]; },
      [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) EXPECT_EQ(decoded[i], 1) << i;
        runs.emplace_back(first, end);
        // Returning false once stopAfter runs are recorded tells DecodeInRuns to start no further
        // run.
        return runs.size() < stopAfter;
      });
  return runs;
}

TEST(DecodeInRuns, RunsHoldNoMoreThanTheBoundAndALargePictureRunsAlone) {
  constexpr uint64_t third = kBytesDecodedAtOnce / 3 + 1;
  EXPECT_EQ(RunsFor({}), Runs{});
  EXPECT_EQ(RunsFor({1, 2, 3}), (Runs{{0, 3}}));
  // Three thirds come to 3 * (B / 3 + 1), which is more than the bound B, so at most two fit in a
  // run: {0,2}, {2,4}, {4,5}.
  EXPECT_EQ(RunsFor({third, third, third, third, third}), (Runs{{0, 2}, {2, 4}, {4, 5}}));
  // A picture four times the bound takes a run of its own, and the two one-byte pictures after it
  // share the next run.
  EXPECT_EQ(RunsFor({1, kBytesDecodedAtOnce * 4, 1, 1}), (Runs{{0, 1}, {1, 2}, {2, 4}}));
  EXPECT_EQ(RunsFor({kBytesDecodedAtOnce, 0, 1}), (Runs{{0, 1}, {1, 3}}));
  // A run whose finish says no is the last.
  EXPECT_EQ(RunsFor({third, third, third, third, third}, 1), (Runs{{0, 2}}));
}

TEST(DecodeInRuns, AFailedDecodeIsThrownAndNoLaterRunStarts) {
  std::vector<size_t> finished;
  EXPECT_THROW(DecodeInRuns(
                   5, [](size_t) { return kBytesDecodedAtOnce / 2; },
                   [](size_t i) {
                     if (i == 3) throw std::bad_alloc();
                   },
                   [&](size_t first, size_t) {
                     finished.push_back(first);
                     return true;
                   }),
               std::bad_alloc);
  // Each index holds half the bound, so the runs are {0,2}, {2,4} and {4,5}; index 3 throws inside
  // the second run, so only the first run is finished.
  EXPECT_EQ(finished, (std::vector<size_t>{0}));
}

class PictureFiles : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const Picture& p, ImageFileType type) {
    const std::string path = dir_.file(name);
    test::WriteAll(path, EncodePicture(p, type));
    return path;
  }
  static Picture Solid(int w, int h, uint32_t argb) { return Picture(w, h, argb); }
  test::TempDir dir_;
};

TEST_F(PictureFiles, EachPathGivesItsPictureInOrder) {
  const std::string red = Put("红.png", Solid(3, 2, 0xFFFF0000u), ImageFileType::kPng);
  const std::string blue = Put("蓝.bmp", Solid(2, 5, 0xFF0000FFu), ImageFileType::kBmp);
  const std::string damaged = dir_.file("坏.png");
  test::WriteAll(damaged, std::string("不是图片"));
  KnownPictures known;
  const std::string given = dir_.file("已解码.png");  // no file: only known
  known[given] = Solid(4, 4, 0xFF00FF00u);

  // The known path stands at indices 4 and 6; its picture must stay in the map after the first
  // take and leave it at the last.
  PictureFilesAhead ahead({red, "", dir_.file("没有.png"), damaged, given, blue, given, red}, &known);
  EXPECT_EQ(ahead.Take(0).pixels, Solid(3, 2, 0xFFFF0000u).pixels);
  EXPECT_TRUE(ahead.Take(1).empty());
  EXPECT_TRUE(ahead.Take(2).empty());
  EXPECT_TRUE(ahead.Take(3).empty());
  EXPECT_EQ(ahead.Take(4).width, 4);
  EXPECT_TRUE(known.contains(given));  // used once more below
  EXPECT_EQ(ahead.Take(5).pixels, Solid(2, 5, 0xFF0000FFu).pixels);
  EXPECT_EQ(ahead.Take(6).pixels, Solid(4, 4, 0xFF00FF00u).pixels);
  EXPECT_FALSE(known.contains(given));  // moved out at its last use
  EXPECT_EQ(ahead.Take(7).height, 2);
  EXPECT_TRUE(ahead.Take(8).empty());  // past the list
}

TEST_F(PictureFiles, ManyFilesComeInMoreThanOneWindow) {
  std::vector<std::string> paths;
  // The width, height and first pixel of each picture follow from i, so a picture handed out at
  // the wrong index fails the checks.
  for (int i = 0; i < 2500; ++i) {
    paths.push_back(Put("图" + std::to_string(i) + ".png", Solid(1 + i % 7, 1 + i % 5, 0xFF000000u | uint32_t(i)),
                        ImageFileType::kPng));
  }
  PictureFilesAhead ahead(paths);
  for (int i = 0; i < 2500; ++i) {
    const Picture p = ahead.Take(static_cast<size_t>(i));
    ASSERT_EQ(p.width, 1 + i % 7) << i;
    ASSERT_EQ(p.height, 1 + i % 5) << i;
    ASSERT_EQ(p.pixels.data()[0], 0xFF000000u | uint32_t(i)) << i;
  }
}

}  // namespace
}  // namespace tuvexa
