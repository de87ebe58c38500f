// Assembling and checking plain records.
#include "zvutils/SecureRegDataRecord.h"

#include <cstring>
#include <span>

#include "zvutils/RandomData.h"

namespace zvutils {

// Builds the plain record in place: 157 random bytes of 1 to 255, then n as three ASCII digits,
// then the payload at kPayloadOffset, then fresh random filler to byte 1024.
void AssembleRecord(SecureRegDataRecord& record, const unsigned char* payload, std::size_t n) {
  set_random_data(std::span(record.data(), kPrefixSize));
  // The caller keeps n at or below 512, so three digits suffice: n = 20 gives '0', '2', '0'.
  record[kPrefixSize] = static_cast<unsigned char>('0' + n / 100);
  record[kPrefixSize + 1] = static_cast<unsigned char>('0' + n / 10 % 10);
  record[kPrefixSize + 2] = static_cast<unsigned char>('0' + n % 10);
  if (n) std::memcpy(record.data() + kPayloadOffset, payload, n);
  set_random_data(std::span(record.data() + kPayloadOffset + n, kRecordSize - kPayloadOffset - n));
}

std::optional<std::size_t> PayloadLength(const SecureRegDataRecord& record) {
  std::size_t n = 0;
  // Rejects any byte outside '0'-'9', so "0x6" yields nothing, and a value such as "513" fails the
  // bound below.
  for (std::size_t i = kPrefixSize; i < kPayloadOffset; ++i) {
    if (record[i] < '0' || record[i] > '9') return std::nullopt;
    n = n * 10 + (record[i] - '0');
  }
  if (n > kMaxPayload) return std::nullopt;
  return n;
}

}  // namespace zvutils
