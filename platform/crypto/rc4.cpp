/*
 * Runs the RC4 key schedule over the key's bytes, then XORs each data byte with the next keystream
 * byte; the copying functions wrap the in-place one.
 */
#include "platform/crypto/rc4.h"

#include <array>
#include <utility>

namespace tuvexa {

void ApplyRc4(std::span<uint8_t> data, std::string_view key) {
  // Returning here leaves the data untouched and keeps the key index below from taking a remainder
  // by zero.
  if (key.empty()) return;
  std::array<uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    // The uint8_t cast wraps j modulo 256, and the key repeats: a 5-byte key feeds bytes 0 to 4,
    // then 0 again at i = 5.
    j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[static_cast<size_t>(i) % key.size()]));
    std::swap(s[i], s[j]);
  }
  uint8_t a = 0;
  uint8_t b = 0;
  for (uint8_t& byte : data) {
    a = static_cast<uint8_t>(a + 1);
    b = static_cast<uint8_t>(b + s[a]);
    std::swap(s[a], s[b]);
    byte ^= s[static_cast<uint8_t>(s[a] + s[b])];
  }
}

std::vector<uint8_t> EncryptRc4(std::span<const uint8_t> data, std::string_view key) {
  std::vector<uint8_t> out(data.begin(), data.end());
  ApplyRc4(out, key);
  return out;
}

std::vector<uint8_t> DecryptRc4(std::span<const uint8_t> data, std::string_view key) {
  // XOR with the same keystream undoes itself, so deciphering is enciphering again.
  return EncryptRc4(data, key);
}

}  // namespace tuvexa
