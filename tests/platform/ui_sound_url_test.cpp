// WAVE parsing and web-address checks.

#include <gtest/gtest.h>

#include "platform/sys/sound.h"
#include "platform/sys/url.h"

namespace tuvexa {
namespace {

// Builds a little-endian RIFF WAVE in this order: a three-byte LIST chunk with its pad byte, a
// 16-byte fmt chunk, then a data chunk. The data header says dataSize, while actualData bytes of
// 0x11 follow, so a header can claim more than is there.
std::vector<uint8_t> Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize,
                          size_t actualData) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int n) {
    // Writes the low n bytes of v, least significant first.
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put(36 + dataSize, 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
  put(3, 4);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // an odd chunk, padded
  b.insert(b.end(), {'f', 'm', 't', ' '});
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(rate, 4);
  // Byte rate and block align follow from the other fields; for 2 channels of 16 bits at 44100 Hz
  // they are 176400 and 4.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put(dataSize, 4);
  b.resize(b.size() + actualData, 0x11);
  return b;
}

TEST(Sound, ParsesPcmWavesAndRefusesOthers) {
  const auto ok = ParseWave(Wave(1, 2, 44100, 16, 40, 40));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->channels, 2);
  EXPECT_EQ(ok->dataSize, 40u);
  // The offset adds the RIFF header (12), the LIST chunk (8 + 3 + 1 pad), the fmt chunk (8 + 16)
  // and the data header (8), so the samples start at byte 56.
  EXPECT_EQ(ok->dataOffset, 12u + 12u + 24u + 8u);
  // A data chunk cut short plays the whole frames that are there.
  const auto cut = ParseWave(Wave(1, 2, 44100, 16, 400, 42));
  ASSERT_TRUE(cut);
  // 42 bytes with 4-byte frames hold 10 whole frames, so 40 bytes count and the last 2 are
  // dropped.
  EXPECT_EQ(cut->dataSize, 40u);

  // The last two entries are a RIFF of another form type and no bytes at all.
  const std::vector<uint8_t> refused[] = {
      Wave(3, 2, 44100, 16, 40, 40),  // floating point
      Wave(1, 6, 44100, 16, 40, 40),  // six channels
      Wave(1, 2, 44100, 12, 40, 40),  // 12 bits
      Wave(1, 2, 0, 16, 40, 40),      // no rate
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
      {},
  };
  for (const auto& w : refused) EXPECT_FALSE(ParseWave(w));
  // PlaySoundData refuses what ParseWave refuses, here the floating-point wave.
  EXPECT_FALSE(PlaySoundData(refused[0]));
}

// One channel of 8 bits at 8000 Hz, so 800 bytes last a tenth of a second.
TEST(Sound, PlayingReturnsAtOnceWithOrWithoutADevice) {
  // Where there is no sound device this starts a playback that ends silently.
  EXPECT_TRUE(PlaySoundData(Wave(1, 1, 8000, 8, 800, 800)));
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHost) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"https://example.org/guide", true},
      {"HTTP://example.org", true},
      {"http://host:8080/a?b=c#d", true},
      {"https://", false},
      {"http:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://example.org", false},
      {"ftp://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--option", false},
      {"", false},
  };
  // Streaming the address names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.ok) << c.address;
  // A refused address is not opened, and OpenWebAddress returns false.
  EXPECT_FALSE(OpenWebAddress("file:///etc/passwd"));
}

}  // namespace
}  // namespace tuvexa
