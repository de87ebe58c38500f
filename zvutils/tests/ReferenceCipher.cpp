// MD5 (RFC 1321) and RC4, kept plain and byte-oriented.
#include "ReferenceCipher.h"

#include <cmath>

namespace reference {
namespace {

// Rotates a 32-bit word left by c bits; MD5 only passes shifts from 4 to 23, so neither shift here
// reaches 32.
std::uint32_t RotateLeft(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

// Pads the message, runs each 64-byte chunk through 64 steps in four rounds of 16, adds each
// chunk's result into the running state, then emits the four state words as little-endian bytes.
std::array<std::uint8_t, 16> Md5(std::string_view message) {
  static const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  std::uint32_t table[64];
  // The step constants are rebuilt on each call as floor(|sin(i + 1)| × 2^32) rather than kept as
  // a table.
  for (int i = 0; i < 64; ++i)
    table[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));

  Bytes data(message.begin(), message.end());
  const std::uint64_t bitLength = static_cast<std::uint64_t>(data.size()) * 8;
  // Padding: one 0x80 byte, zeros until the size is 56 mod 64, then the bit length over eight
  // little-endian bytes; "abc" becomes 3 + 1 + 52 + 8 = 64 bytes, one chunk.
  data.push_back(0x80);
  while (data.size() % 64 != 56) data.push_back(0);
  for (int i = 0; i < 8; ++i) data.push_back(static_cast<std::uint8_t>(bitLength >> (8 * i)));

  std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
  for (std::size_t chunk = 0; chunk < data.size(); chunk += 64) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t* p = &data[chunk + 4 * i];
      // Words are read little-endian; p[3] is widened before the shift by 24 so its top bit stays
      // out of a signed int.
      m[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::uint32_t a = a0, b = b0, c = c0, d = d0;
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f;
      int g;
      // Each round has its own mixing function f and its own order g in which the 16 message words
      // are taken.
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The four state words rotate one place each step, with the new value entering at b.
      const std::uint32_t next = b + RotateLeft(a + f + table[i] + m[g], kShift[i]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  }
  std::array<std::uint8_t, 16> digest{};
  const std::uint32_t words[4] = {a0, b0, c0, d0};
  for (int w = 0; w < 4; ++w)
    for (int i = 0; i < 4; ++i) digest[4 * w + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
  return digest;
}

// Key scheduling uses the key cyclically, then each output byte is the input XORed with the next
// stream byte, so the same call enciphers and deciphers.
Bytes Rc4(const Bytes& key, const Bytes& data) {
  std::uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % key.size()]) & 0xff;
    std::swap(s[i], s[j]);
  }
  Bytes out(data.size());
  for (std::size_t n = 0, i = 0, j = 0; n < data.size(); ++n) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    out[n] = data[n] ^ s[(s[i] + s[j]) & 0xff];
  }
  return out;
}

Bytes StoreKey(std::string_view phrase) {
  const auto digest = Md5(phrase);
  // The key is padded with zeros to 16 bytes; RC4's schedule repeats key bytes by key.size(), so a
  // bare five-byte key would give a different stream.
  Bytes key(digest.begin(), digest.begin() + 5);
  key.resize(16, 0);
  return key;
}

Bytes StoreCipher(std::string_view phrase, const Bytes& data) { return Rc4(StoreKey(phrase), data); }

// The name is enciphered from the stream's start, as the store does; the cipher text may hold zero
// bytes, which std::string keeps.
std::string EncipheredName(std::string_view phrase, std::string_view valueName) {
  const Bytes cipher = StoreCipher(phrase, ToBytes(valueName));
  return std::string(cipher.begin(), cipher.end());
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace reference
