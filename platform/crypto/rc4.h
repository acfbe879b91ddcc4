#pragma once
// RC4, the published stream cipher, keyed with the bytes of a text. The same
// operation enciphers and deciphers; every call starts the key schedule afresh.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tuvexa {

// The bytes enciphered (or deciphered) with RC4 under key; the result has the
// length of data. An empty key enciphers nothing: the bytes come back as they are.
std::vector<uint8_t> EncryptRc4(std::span<const uint8_t> data, std::string_view key);
std::vector<uint8_t> DecryptRc4(std::span<const uint8_t> data, std::string_view key);

// The same, in place.
void ApplyRc4(std::span<uint8_t> data, std::string_view key);

}  // namespace tuvexa
