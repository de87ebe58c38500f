// MD5 and RC4 written here from their published descriptions, so the store's records are checked
// against a cipher that shares no code with CryptoAPI or the store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

using Bytes = std::vector<std::uint8_t>;

std::array<std::uint8_t, 16> Md5(std::string_view message);
Bytes Rc4(const Bytes& key, const Bytes& data);

// The store's 40-bit key as RC4 sees it: the first five MD5 bytes of the phrase, then eleven zero bytes.
Bytes StoreKey(std::string_view phrase);

// RC4 under the store's key from the start of its stream (enciphering and deciphering alike).
Bytes StoreCipher(std::string_view phrase, const Bytes& data);

// The registry value name the store must use for a value name (cipher text over the name's length).
std::string EncipheredName(std::string_view phrase, std::string_view valueName);

Bytes ToBytes(std::string_view text);

}  // namespace reference
