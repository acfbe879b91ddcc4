/*
 * Checks the RC4 helpers against published vectors, then checks that encrypting, decrypting and
 * the in-place form agree on one buffer. It also covers empty data, an empty key and an over-long
 * key.
 */
#include "platform/crypto/rc4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tuvexa {
namespace {

// Copies the characters as bytes, without a terminating NUL.
std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The published test vectors of RC4.
TEST(Rc4, MatchesPublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    std::vector<uint8_t> cipher;
  };
  const Case cases[] = {
      {"Key", "Plaintext", {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3}},
      {"Wiki", "pedia", {0x10, 0x21, 0xBF, 0x04, 0x20}},
      {"Secret",
       "Attack at dawn",
       {0x45, 0xA0, 0x1F, 0x64, 0x5F, 0xC3, 0x5B, 0x38, 0x35, 0x52, 0x54, 0x4B, 0x9B, 0xF5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(EncryptRc4(Bytes(c.plain), c.key), c.cipher);
    // RC4 XORs a keystream, so the same key turns the cipher back into the plaintext.
    EXPECT_EQ(DecryptRc4(c.cipher, c.key), Bytes(c.plain));
  }
}

TEST(Rc4, EachCallStartsAfreshAndKeepsTheLength) {
  std::vector<uint8_t> data(100000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const auto once = EncryptRc4(data, "wokd");
  EXPECT_EQ(once.size(), data.size());
  EXPECT_NE(once, data);
  // A second call with the same key gives the same bytes, so no keystream state carries over
  // between calls.
  EXPECT_EQ(EncryptRc4(data, "wokd"), once);
  EXPECT_EQ(DecryptRc4(once, "wokd"), data);
  std::vector<uint8_t> inPlace = data;
  ApplyRc4(inPlace, "wokd");
  EXPECT_EQ(inPlace, once);
}

TEST(Rc4, EmptyInputsDoNotFail) {
  EXPECT_TRUE(EncryptRc4({}, "wokd").empty());
  // An empty key leaves the data unchanged rather than failing.
  EXPECT_EQ(EncryptRc4(Bytes("abc"), ""), Bytes("abc"));
  // A key of more than 256 bytes uses its first 256.
  const std::string longKey(300, 'k');
  EXPECT_EQ(EncryptRc4(Bytes("abc"), longKey), EncryptRc4(Bytes("abc"), longKey.substr(0, 256)));
}

}  // namespace
}  // namespace tuvexa
