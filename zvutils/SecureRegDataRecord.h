// The plain layout of one stored value: random prefix, three length digits, payload, random filler.
#pragma once

#include <cstddef>
#include <optional>

#include "zvutils/SecretArray.h"

namespace zvutils {

inline constexpr std::size_t kRecordSize = 1024;
inline constexpr std::size_t kPrefixSize = 157;
inline constexpr std::size_t kLengthDigits = 3;
inline constexpr std::size_t kPayloadOffset = kPrefixSize + kLengthDigits;
inline constexpr std::size_t kMaxPayload = 512;
static_assert(kPayloadOffset + kMaxPayload <= kRecordSize);

using SecureRegDataRecord = SecretArray<unsigned char, kRecordSize>;

// Lays out a record around n payload bytes (n at most kMaxPayload) with fresh random filler.
void AssembleRecord(SecureRegDataRecord& record, const unsigned char* payload, std::size_t n);

// The payload length the record's digits give; nothing when they are not three decimal digits or
// exceed kMaxPayload (a damaged record).
std::optional<std::size_t> PayloadLength(const SecureRegDataRecord& record);

}  // namespace zvutils
