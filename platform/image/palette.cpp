/*
 * Builds a palette of at most 256 colours for a picture and maps its rows to palette indices,
 * ignoring alpha. If the picture has at most 256 distinct RGB colours, CollectExact stores them in
 * an open-addressing hash table and MapRow looks each pixel up exactly. Otherwise MedianCut bins
 * the pixels into a 15-bit histogram and splits boxes of bins until there are up to 256. Each
 * box's mean becomes a colour, and each used bin's nearest colour is precomputed for MapRow.
 */
#include "platform/image/palette.h"

#include <algorithm>
#include <array>

namespace tuvexa::image {

namespace {

// A power of two, so linear probing wraps with a mask.
constexpr size_t kExactSlots = 1024;  // a quarter full at 256 colours

// Keeps the top 10 bits of the wrapped 32-bit product, an index from 0 to 1023.
size_t Slot(uint32_t colour) { return (colour * 2654435761u) >> 22; }

// The 15-bit histogram bin of a pixel: 5 bits each of red, green and blue.
uint32_t Bin(Argb p) { return ((p >> 9) & 0x7C00u) | ((p >> 6) & 0x03E0u) | ((p >> 3) & 0x001Fu); }
// Channel 0 is red (bits 10 to 14), 1 green and 2 blue. For example, Bin(0xFFFF8040) is 0x7E08,
// whose channels are 31, 16 and 8.
int BinChannel(uint32_t bin, int channel) { return static_cast<int>(bin >> (10 - 5 * channel)) & 31; }

struct Bucket {
  uint16_t bin;
  uint32_t count;
};

// Buckets [begin, end) stay contiguous because sorting happens only within one box.
struct Box {
  size_t begin, end;  // buckets
  uint64_t pixels;
  int longestChannel;
  int longestRange;
};

Box MakeBox(const std::vector<Bucket>& buckets, size_t begin, size_t end) {
  Box box{begin, end, 0, 0, 0};
  int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
  for (size_t i = begin; i < end; ++i) {
    box.pixels += buckets[i].count;
    for (int c = 0; c < 3; ++c) {
      const int v = BinChannel(buckets[i].bin, c);
      lo[c] = std::min(lo[c], v);
      hi[c] = std::max(hi[c], v);
    }
  }
  // Only a strictly wider range wins, so ties keep the lower channel.
  for (int c = 0; c < 3; ++c) {
    if (hi[c] - lo[c] > box.longestRange) {
      box.longestRange = hi[c] - lo[c];
      box.longestChannel = c;
    }
  }
  return box;
}

}  // namespace

PaletteMapper::PaletteMapper(const Picture& picture) {
  exact_ = CollectExact(picture);
  if (!exact_) MedianCut(picture);
  // Only a picture with no pixels leaves no colours; a single black entry keeps the palette
  // non-empty.
  if (colours_.empty()) colours_.push_back(0);
}

bool PaletteMapper::CollectExact(const Picture& picture) {
  keys_.assign(kExactSlots, 0);
  values_.assign(kExactSlots, 0);
  colours_.clear();
  // Lies above every 24-bit value, so the first pixel is always looked up, while runs of one
  // colour skip the table.
  uint32_t last = 0xFFFFFFFFu;  // no 24-bit colour
  for (Argb p : picture.pixels) {
    const uint32_t c = p & 0xFFFFFFu;
    if (c == last) continue;
    last = c;
    size_t slot = Slot(c);
    while (keys_[slot] != 0 && keys_[slot] != c + 1) slot = (slot + 1) & (kExactSlots - 1);
    // Keys hold colour + 1, so 0 marks an empty slot even for black.
    if (keys_[slot] == 0) {
      // A 257th distinct colour abandons the exact table; the constructor then runs MedianCut,
      // which clears it.
      if (colours_.size() == 256) return false;
      keys_[slot] = c + 1;
      values_[slot] = static_cast<uint8_t>(colours_.size());
      colours_.push_back(c);
    }
  }
  return true;
}

void PaletteMapper::MedianCut(const Picture& picture) {
  keys_.clear();
  values_.clear();
  colours_.clear();
  constexpr size_t kBins = 1 << 15;
  // Both tables have 32768 entries whatever the picture's size.
  std::vector<uint32_t> counts(kBins, 0);
  std::vector<std::array<uint64_t, 3>> sums(kBins, {0, 0, 0});
  for (Argb p : picture.pixels) {
    const uint32_t bin = Bin(p);
    ++counts[bin];
    sums[bin][0] += (p >> 16) & 0xFF;
    sums[bin][1] += (p >> 8) & 0xFF;
    sums[bin][2] += p & 0xFF;
  }
  std::vector<Bucket> buckets;
  for (uint32_t bin = 0; bin < kBins; ++bin) {
    if (counts[bin]) buckets.push_back({static_cast<uint16_t>(bin), counts[bin]});
  }

  // Split the box with the most pixels times its longest side at the pixel
  // median of that side, until there are 256 boxes or none can be split.
  std::vector<Box> boxes{MakeBox(buckets, 0, buckets.size())};
  while (boxes.size() < 256) {
    Box* pick = nullptr;
    uint64_t best = 0;
    for (Box& box : boxes) {
      // A box of one bucket, or a box whose longest range is 0, never scores above best, so when
      // every box is like that the splitting stops.
      const uint64_t score = box.pixels * static_cast<uint64_t>(box.longestRange);
      if (box.end - box.begin > 1 && score > best) {
        best = score;
        pick = &box;
      }
    }
    if (!pick) break;
    // Copied because *pick is overwritten before the second half is built from box.end.
    const Box box = *pick;
    const int channel = box.longestChannel;
    std::sort(buckets.begin() + box.begin, buckets.begin() + box.end,
              [channel](const Bucket& a, const Bucket& b) {
                return BinChannel(a.bin, channel) < BinChannel(b.bin, channel);
              });
    uint64_t running = 0;
    size_t cut = box.begin + 1;
    // The loop stops one short of end so both halves keep at least one bucket. For counts 5, 1, 1
    // (7 pixels), 10 >= 7 after the first bucket gives cut = begin + 1.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      running += buckets[i].count;
      cut = i + 1;
      if (running * 2 >= box.pixels) break;
    }
    *pick = MakeBox(buckets, box.begin, cut);
    boxes.push_back(MakeBox(buckets, cut, box.end));
  }

  for (const Box& box : boxes) {
    uint64_t total[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) total[c] += sums[buckets[i].bin][c];
    }
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
      // The rounded mean per channel, for example a total of 7 over 2 pixels gives (7 + 1) / 2 =
      // 4.
      colour = colour << 8 | static_cast<uint32_t>((total[c] + box.pixels / 2) / box.pixels);
    }
    colours_.push_back(colour);
  }

  // Each bin goes to the palette colour nearest to the mean of its pixels,
  // which need not be the colour of its own box.
  nearest_.assign(kBins, 0);
  // Only bins the picture used get an entry; the rest stay at index 0.
  for (const Bucket& bucket : buckets) {
    int mean[3];
    for (int c = 0; c < 3; ++c) {
      mean[c] = static_cast<int>((sums[bucket.bin][c] + bucket.count / 2) / bucket.count);
    }
    int bestIndex = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < colours_.size(); ++i) {
      const int dr = static_cast<int>(colours_[i] >> 16) - mean[0];
      const int dg = static_cast<int>((colours_[i] >> 8) & 0xFF) - mean[1];
      const int db = static_cast<int>(colours_[i] & 0xFF) - mean[2];
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        bestIndex = static_cast<int>(i);
      }
    }
    nearest_[bucket.bin] = static_cast<uint8_t>(bestIndex);
  }
}

void PaletteMapper::MapRow(const Argb* row, int width, uint8_t* out) const {
  if (!exact_) {
    // Pixels in one bin always share an index.
    for (int x = 0; x < width; ++x) out[x] = nearest_[Bin(row[x])];
    return;
  }
  uint32_t last = 0xFFFFFFFFu;
  uint8_t lastIndex = 0;
  for (int x = 0; x < width; ++x) {
    const uint32_t c = row[x] & 0xFFFFFFu;
    if (c != last) {
      // The same probe as in CollectExact; the last colour and index are reused across runs of
      // equal pixels.
      size_t slot = Slot(c);
      while (keys_[slot] != 0 && keys_[slot] != c + 1) slot = (slot + 1) & (kExactSlots - 1);
      last = c;
      lastIndex = values_[slot];  // 0 for a colour the picture did not have
    }
    out[x] = lastIndex;
  }
}

}  // namespace tuvexa::image
