// A whole file into memory, and a file's contents replaced so that a failed write never loses the original.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit {

// The file's bytes. Throws Win32Error when it cannot be read, std::length_error when it is larger than
// maxBytes (checked before anything is allocated).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uint64_t maxBytes);

// Writes the bytes to a temporary file in the target's folder, flushes it and only then puts it in the
// target's place (an existing target keeps its attributes). On any failure the target
// is as it was and no temporary file is left behind; throws Win32Error.
void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace kit
