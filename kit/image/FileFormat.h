// Image file formats, numbered as the program stores and shows them, recognised by extension or by content.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kit::image {

enum class FileFormat : int {
  Unknown = 0,
  Tiff = 1,
  Gif = 2,
  Jpeg = 3,
  Pcx = 4,
  Bmp = 5,
  Ico = 6,
  Cur = 7,
  Png = 8,
  Wmf = 9,
  Emf = 10,
  Tga = 11,
};

// By the file name's extension, without regard to case (".jpg", ".jpeg", ".jpe", ".jfif" are JPEG, ".tif"
// and ".tiff" TIFF, ".bmp" and ".dib" BMP); Unknown for any other or no extension.
FileFormat FormatFromExtension(std::string_view fileName);

// By the first bytes of the file (the signatures of JPEG, PNG, GIF, BMP, TIFF, ICO, CUR and PCX, then the
// TGA footer or a plausible TGA header); Unknown when none fits. Metafiles are not recognised by content.
FileFormat FormatFromContent(std::span<const std::uint8_t> bytes);

}  // namespace kit::image
