// Recognising an image file's format from its name or from its first bytes.
#include "kit/image/FileFormat.h"

#include "kit/image/ByteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace kit::image {
namespace {

using detail::Has;
using detail::U16;
using detail::U32;

// An empty magic always matches; a span shorter than the magic never does.
bool StartsWith(std::span<const std::uint8_t> b, std::string_view magic) {
  return b.size() >= magic.size() && std::memcmp(b.data(), magic.data(), magic.size()) == 0;
}

// An icon or cursor directory: the type word, at least one entry, and a first entry that lies in the file.
bool IsIconDirectory(std::span<const std::uint8_t> b, std::uint16_t type) {
  // The directory is the 6-byte header (reserved 0, type, entry count), then 16-byte entries; the
  // first entry is at byte 6.
  if (!Has(b, 0, 22) || U16(b, 0) != 0 || U16(b, 2) != type || U16(b, 4) == 0) return false;
  const std::uint32_t size = U32(b, 14), offset = U32(b, 18);
  // The first entry's reserved byte must be 0, and its data must start past the whole directory
  // and inside the file; for example, 2 entries need an offset of at least 38.
  return b[9] == 0 && size > 0 && offset >= 6 + 16u * U16(b, 4) && Has(b, offset, 1);
}

bool IsPcx(std::span<const std::uint8_t> b) {
  // A PCX header is 128 bytes and starts with the byte 0x0A.
  if (!Has(b, 0, 128) || b[0] != 0x0A) return false;
  const std::uint8_t version = b[1], encoding = b[2], bits = b[3];
  // Each maximum coordinate must be at least its minimum; the plane count must be 1 to 4, and the
  // bytes per line must be non-zero.
  return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1 &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8) && U16(b, 8) >= U16(b, 4) && U16(b, 10) >= U16(b, 6) &&
         b[65] >= 1 && b[65] <= 4 && U16(b, 66) > 0;
}

// TGA has no signature: a version 2 file ends in a footer; an older one is judged by its header's fields.
bool IsTga(std::span<const std::uint8_t> b) {
  static constexpr char kFooter[] = "TRUEVISION-XFILE.";
  // sizeof counts the terminating NUL, so the last 18 bytes must match the signature exactly. The
  // size test leaves room for an 18-byte header before the 26-byte footer.
  if (b.size() >= 18 + 26 && std::memcmp(b.data() + b.size() - 18, kFooter, sizeof kFooter) == 0) return true;
  if (!Has(b, 0, 18)) return false;
  const std::uint8_t mapType = b[1], type = b[2], mapEntry = b[7], depth = b[16], descriptor = b[17];
  const bool mapped = type == 1 || type == 9;
  const bool known = mapped || type == 2 || type == 3 || type == 10 || type == 11;
  // A colour map must be non-empty with a known entry size; without one, the image type must not
  // be a mapped one.
  const bool mapOk = mapType == 1 ? (U16(b, 5) > 0 && (mapEntry == 15 || mapEntry == 16 || mapEntry == 24 ||
                                                       mapEntry == 32))
                                  : (mapType == 0 && !mapped);
  const bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  // The width and height must be non-zero, and the descriptor's two top bits must be clear.
  return known && mapOk && depthOk && U16(b, 12) > 0 && U16(b, 14) > 0 && (descriptor & 0xC0) == 0;
}

}  // namespace

FileFormat FormatFromExtension(std::string_view fileName) {
  // Only the last path component is searched, so a dot in a folder name is never taken for an
  // extension.
  const size_t slash = fileName.find_last_of("\\/:");
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return FileFormat::Unknown;
  // A name ending in a dot gives an empty extension, which matches no entry.
  std::string ext(name.substr(dot + 1));
  // ASCII-only lowering keeps the result independent of the locale; for example, "Photo.JPG"
  // becomes "jpg", which is Jpeg.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  struct Entry {
    std::string_view ext;
    FileFormat format;
  };
  static constexpr std::array<Entry, 16> kTable{{
      {"jpg", FileFormat::Jpeg}, {"jpeg", FileFormat::Jpeg}, {"jpe", FileFormat::Jpeg},
      {"jfif", FileFormat::Jpeg}, {"tif", FileFormat::Tiff}, {"tiff", FileFormat::Tiff},
      {"gif", FileFormat::Gif},   {"pcx", FileFormat::Pcx},  {"bmp", FileFormat::Bmp},
      {"dib", FileFormat::Bmp},   {"ico", FileFormat::Ico},  {"cur", FileFormat::Cur},
      {"png", FileFormat::Png},   {"wmf", FileFormat::Wmf},  {"emf", FileFormat::Emf},
      {"tga", FileFormat::Tga},
  }};
  for (const Entry& e : kTable)
    if (e.ext == ext) return e.format;
  return FileFormat::Unknown;
}

FileFormat FormatFromContent(std::span<const std::uint8_t> b) {
  // Fixed signatures come first; PCX and TGA are judged last because they are recognised only by
  // plausible header fields.
  if (StartsWith(b, "\xFF\xD8\xFF")) return FileFormat::Jpeg;
  if (StartsWith(b, "\x89PNG\r\n\x1A\n")) return FileFormat::Png;
  if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return FileFormat::Gif;
  // Besides "BM", the 4-byte DIB header size at offset 14 must be one of the known sizes, so other
  // data starting with "BM" is not taken for a bitmap.
  if (StartsWith(b, "BM") && Has(b, 14, 4)) {
    const std::uint32_t header = U32(b, 14);
    if (header == 12 || header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
        header == 124)
      return FileFormat::Bmp;
  }
  // An explicit length keeps the embedded NUL as part of the magic.
  if (StartsWith(b, std::string_view("II*\0", 4)) || StartsWith(b, std::string_view("MM\0*", 4)))
    return FileFormat::Tiff;
  if (IsIconDirectory(b, 1)) return FileFormat::Ico;
  if (IsIconDirectory(b, 2)) return FileFormat::Cur;
  if (IsPcx(b)) return FileFormat::Pcx;
  if (IsTga(b)) return FileFormat::Tga;
  return FileFormat::Unknown;
}

}  // namespace kit::image
