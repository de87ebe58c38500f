// The tests' own MD5 and RC4 against published test vectors, so they can be trusted as a reference.
#include "ReferenceCipher.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Formats bytes as lowercase hex, two digits each; b holds two digits and snprintf's terminating
// zero.
std::string Hex(const std::uint8_t* p, std::size_t n) {
  std::string s;
  char b[3];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// The 80-byte message pads to two 64-byte chunks, so the chunk loop and the carrying of state
// between chunks are exercised.
TEST(ReferenceCipher, Md5MatchesPublishedDigests) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},  // more than one block
  };
  for (const auto& c : cases) {
    const auto d = reference::Md5(c.message);
    EXPECT_EQ(Hex(d.data(), d.size()), c.digest) << c.message;
  }
}

// Keys of three, four and six bytes check that the schedule repeats the key by its length, and
// every output starts at the stream's first byte.
TEST(ReferenceCipher, Rc4MatchesPublishedKeyStreams) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const auto& c : cases) {
    const auto out = reference::Rc4(reference::ToBytes(c.key), reference::ToBytes(c.plain));
    EXPECT_EQ(Hex(out.data(), out.size()), c.cipher) << c.key;
  }
}

}  // namespace
