/*
 * Builds a click sound as an in-memory RIFF/WAVE file and hands it to PlaySoundData. MakeClick
 * writes the 44-byte header and then every sample in little-endian order through Put16 and Put32.
 * ClickSound builds the bytes on its first call and returns that same vector on every later call.
 */
#include "app/click_sound.h"

#include <cmath>
#include <numbers>

#include "platform/sys/sound.h"

namespace tuvexa {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBits = 16;
constexpr size_t kFileSize = 299824;
// The 44 header bytes precede the samples: 299,824 - 44 = 299,780 data bytes, which at 4 bytes per
// stereo frame is 74,945 frames, about 1.7 s.
constexpr size_t kDataSize = kFileSize - 44;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

std::vector<uint8_t> MakeClick() {
  std::vector<uint8_t> b;
  b.reserve(kFileSize);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, static_cast<uint32_t>(kFileSize - 8));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, kChannels);
  Put32(b, kRate);
  Put32(b, kRate * kChannels * kBits / 8);
  Put16(b, kChannels * kBits / 8);
  Put16(b, kBits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, static_cast<uint32_t>(kDataSize));
  const size_t frames = kDataSize / (kChannels * kBits / 8);
  for (size_t i = 0; i < frames; ++i) {
    // A soft wooden tick: two decaying tones in the first 60 ms, then silence.
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    if (t < 0.06) {
      // The exponential decays the tick, and the second factor ramps it from 0 to full over the
      // first 0.5 ms, since t * 2000 reaches 1 at t = 0.0005 s.
      const double envelope = std::exp(-t * 90.0) * std::min(1.0, t * 2000.0);
      v = envelope * (0.55 * std::sin(2 * std::numbers::pi * 1850.0 * t) +
                      0.35 * std::sin(2 * std::numbers::pi * 620.0 * t));
    }
    // The tone weights sum to at most 0.9, so a sample stays within ±18,000 and fits int16; each
    // frame repeats the value on both channels.
    const auto s = static_cast<int16_t>(std::lround(v * 20000.0));
    for (int c = 0; c < kChannels; ++c) Put16(b, static_cast<uint16_t>(s));
  }
  return b;
}

}  // namespace

const std::vector<uint8_t>& ClickSound() {
  static const std::vector<uint8_t> sound = MakeClick();
  return sound;
}

void PlayClickSound() { PlaySoundData(ClickSound()); }

}  // namespace tuvexa
