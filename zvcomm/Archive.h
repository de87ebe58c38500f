// The binary archive that pending-transaction files are written in: little-endian integers, texts with
// a 32-bit length prefix, and object records that name their class the first time and refer back to it
// afterwards.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// What a reader raises for bytes that are not a well-formed archive of what it expects.
constexpr HRESULT kDamagedArchive = HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);

class ArchiveWriter {
 public:
  void U16(WORD value);
  void U32(DWORD value);
  void U64(ULONGLONG value);
  void Bytes(const void* data, size_t size);
  // An absent text is written like an empty one.
  void Text(const char* text);
  // The class part of an object record: a new-class tag with schema and name for the first object of
  // a class, a back-reference to the class for later ones.
  void ClassTag(const char* name, WORD schema);

  const std::vector<BYTE>& Data() const { return data_; }

 private:
  std::vector<BYTE> data_;
  std::map<std::string, WORD> classes_;  // name -> index
  DWORD nextIndex_ = 1;                  // classes and objects are numbered together
};

// Reads an archive held in memory; every read past the end or of a malformed record raises
// kDamagedArchive.
class ArchiveReader {
 public:
  ArchiveReader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  WORD U16();
  DWORD U32();
  ULONGLONG U64();
  void Bytes(void* out, size_t size);
  std::string Text();  // empty for an absent text
  // The class name of the next object record, which must have the given schema.
  std::string ClassTag(WORD schema);

  size_t Remaining() const { return size_ - at_; }

 private:
  const BYTE* Take(size_t size);

  const BYTE* data_;
  size_t size_;
  size_t at_ = 0;
  std::map<WORD, std::string> classes_;  // index -> name
  DWORD nextIndex_ = 1;
};
