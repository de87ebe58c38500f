// Writing and reading the binary archive of pending-transaction files.
#include "zvcomm/Archive.h"

#include "zvcomm/CommError.h"

#include <cstring>

namespace {

constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// Indexes from here on need the archive's long tags, which a transaction of a few operations never reaches.
constexpr DWORD kMaxIndex = 0x7FFE;

// Least significant byte first: U16(0x1234) appends 0x34, then 0x12.
template <typename T>
void PutLe(std::vector<BYTE>& data, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) data.push_back(static_cast<BYTE>(value >> (8 * i)));
}

template <typename T>
T GetLe(const BYTE* bytes) {
  T value = 0;
  // Each byte is widened to T before shifting, so shifts of 8 or more into a ULONGLONG do not
  // overflow int.
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
  return value;
}

}  // namespace

void ArchiveWriter::U16(WORD value) { PutLe(data_, value); }
void ArchiveWriter::U32(DWORD value) { PutLe(data_, value); }
void ArchiveWriter::U64(ULONGLONG value) { PutLe(data_, value); }

void ArchiveWriter::Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  data_.insert(data_.end(), bytes, bytes + size);
}

// No terminator is written, and a null text gets length 0 like an empty one.
void ArchiveWriter::Text(const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  U32(static_cast<DWORD>(length));
  Bytes(text, length);
}

// Classes and objects share one counter from 1. A first A gives the class index 1 and the object
// 2. A first B then takes 3 and 4. A second A writes 0x8001 and its object takes 5.
void ArchiveWriter::ClassTag(const char* name, WORD schema) {
  // Checked before any byte is written. A new class takes nextIndex_ and its object nextIndex_ +
  // 1, and neither may pass kMaxIndex.
  if (nextIndex_ + 1 > kMaxIndex) ThrowHr(E_UNEXPECTED);
  if (const auto known = classes_.find(name); known != classes_.end()) {
    U16(static_cast<WORD>(kClassTag | known->second));
  } else {
    const size_t length = std::strlen(name);
    U16(kNewClassTag);
    U16(schema);
    U16(static_cast<WORD>(length));
    Bytes(name, length);
    classes_.emplace(name, static_cast<WORD>(nextIndex_++));
  }
  ++nextIndex_;  // the object itself
}

const BYTE* ArchiveReader::Take(size_t size) {
  // Comparing against Remaining rather than computing at_ + size cannot wrap. The returned pointer
  // aims into the caller's buffer and lives only as long as that buffer.
  if (size > Remaining()) ThrowHr(kDamagedArchive);
  const BYTE* at = data_ + at_;
  at_ += size;
  return at;
}

WORD ArchiveReader::U16() { return GetLe<WORD>(Take(2)); }
DWORD ArchiveReader::U32() { return GetLe<DWORD>(Take(4)); }
ULONGLONG ArchiveReader::U64() { return GetLe<ULONGLONG>(Take(8)); }

void ArchiveReader::Bytes(void* out, size_t size) { std::memcpy(out, Take(size), size); }

std::string ArchiveReader::Text() {
  const DWORD length = U32();
  // A declared length larger than the bytes left is refused before any string is allocated.
  const BYTE* bytes = Take(length);
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::string ArchiveReader::ClassTag(WORD schema) {
  // Numbers classes exactly as the writer does, so each back-reference resolves to the class
  // registered at that index.
  if (nextIndex_ + 1 > kMaxIndex) ThrowHr(kDamagedArchive);
  const WORD tag = U16();
  std::string name;
  if (tag == kNewClassTag) {
    if (U16() != schema) ThrowHr(kDamagedArchive);
    const WORD length = U16();
    const BYTE* bytes = Take(length);
    name.assign(reinterpret_cast<const char*>(bytes), length);
    classes_[static_cast<WORD>(nextIndex_++)] = name;
  } else {
    // Only a class may be referred to: a transaction's file never holds one object twice.
    const auto known = (tag & kClassTag) ? classes_.find(static_cast<WORD>(tag & ~kClassTag)) : classes_.end();
    if (known == classes_.end()) ThrowHr(kDamagedArchive);
    name = known->second;
  }
  ++nextIndex_;
  return name;
}
