// Chooses the reader or writer of a format and turns file and memory failures into ImageError.
#include "kit/image/ImageIo.h"

#include "kit/image/Codecs.h"
#include "kit/image/Dib.h"
#include "kit/image/ImageError.h"
#include "kit/win/WholeFile.h"
#include "kit/win/Win32Error.h"

#include <new>
#include <stdexcept>

namespace kit::image {
namespace {

[[noreturn]] void NoReader(FileFormat format) {
  // Metafiles get their own message; Unknown and any other format get the general one.
  if (format == FileFormat::Wmf || format == FileFormat::Emf)
    throw ImageError(ImageErrorKind::Unsupported, "Metafiles cannot be read as images");
  throw ImageError(ImageErrorKind::Unsupported, "The file is not in a known image format");
}

// Runs a read or write, so that every failure the caller sees is an ImageError.
template <typename Fn>
auto Guarded(Fn&& fn) -> decltype(fn()) {
  try {
    // An ImageError from fn passes through unchanged.
    return fn();
  } catch (const std::bad_alloc&) {
    // Allocation failure is reported as a too-large image, not a crash.
    throw ImageError(ImageErrorKind::TooLarge, "There is not enough memory for this image");
  } catch (const std::length_error& e) {
    throw ImageError(ImageErrorKind::TooLarge, e.what());
  } catch (const Win32Error& e) {
    throw ImageError(ImageErrorKind::Io, e.what());
  }
}

// The size limit is passed to the file reader, so it applies before the file's contents are held
// in memory.
std::vector<std::uint8_t> ReadFile(const std::string& path) { return ReadWholeFile(path, kMaxImageFileBytes); }

}  // namespace

Image ReadImage(std::span<const std::uint8_t> bytes, FileFormat format, const ReadOptions& options) {
  return Guarded([&]() -> Image {
    // Each case returns; the default calls NoReader, which never returns.
    switch (format) {
      case FileFormat::Jpeg: return detail::JpegRead(bytes, options.targetWidth, options.targetHeight);
      case FileFormat::Png: return detail::PngRead(bytes);
      case FileFormat::Bmp: return detail::BmpRead(bytes);
      case FileFormat::Gif:
      case FileFormat::Tiff:
      case FileFormat::Ico:
      case FileFormat::Cur: return detail::WicRead(bytes, format);
      case FileFormat::Pcx: return detail::PcxRead(bytes);
      case FileFormat::Tga: return detail::TgaRead(bytes);
      // The writers-only and metafile formats land here along with Unknown.
      default: NoReader(format);
    }
  });
}

// This uses the same routing as ReadImage, but each case calls the format's header-only reader.
ImageInfo ReadImageInfo(std::span<const std::uint8_t> bytes, FileFormat format) {
  return Guarded([&]() -> ImageInfo {
    switch (format) {
      case FileFormat::Jpeg: return detail::JpegInfo(bytes);
      case FileFormat::Png: return detail::PngInfo(bytes);
      case FileFormat::Bmp: return detail::BmpInfo(bytes);
      case FileFormat::Gif:
      case FileFormat::Tiff:
      case FileFormat::Ico:
      case FileFormat::Cur: return detail::WicInfo(bytes, format);
      case FileFormat::Pcx: return detail::PcxInfo(bytes);
      case FileFormat::Tga: return detail::TgaInfo(bytes);
      default: NoReader(format);
    }
  });
}

Image ReadImageFile(const std::string& path, FileFormat format, const ReadOptions& options) {
  // Reading is guarded apart from decoding, so a Win32Error while reading becomes an Io error;
  // decoding is guarded inside ReadImage.
  const std::vector<std::uint8_t> bytes = Guarded([&] { return ReadFile(path); });
  return ReadImage(bytes, format, options);
}

ImageInfo ReadImageInfoFile(const std::string& path, FileFormat format) {
  const std::vector<std::uint8_t> bytes = Guarded([&] { return ReadFile(path); });
  return ReadImageInfo(bytes, format);
}

std::vector<std::uint8_t> EncodeImage(const Bitmap& bitmap, FileFormat format, const WriteOptions& options) {
  return Guarded([&]() -> std::vector<std::uint8_t> {
    // The check runs before routing because every writer expects a non-empty bitmap.
    if (bitmap.Empty()) throw ImageError(ImageErrorKind::Corrupt, "An empty bitmap cannot be saved");
    switch (format) {
      case FileFormat::Jpeg: return detail::JpegWrite(bitmap, options.jpegQuality);
      case FileFormat::Png: return detail::PngWrite(bitmap);
      // BMP is written here in 24 bits, not through the platform codec.
      case FileFormat::Bmp: return EncodeBmp(bitmap);
      case FileFormat::Gif:
      case FileFormat::Tiff: return detail::WicWrite(bitmap, format);
      case FileFormat::Pcx: return detail::PcxWrite(bitmap);
      case FileFormat::Tga: return detail::TgaWrite(bitmap);
      // ICO, CUR, the metafiles and Unknown have no writer.
      default: throw ImageError(ImageErrorKind::Unsupported, "Images cannot be saved in this format");
    }
  });
}

void WriteImageFile(const std::string& path, const Bitmap& bitmap, FileFormat format, const WriteOptions& options) {
  // Encoding is done in full before the file is touched, so an encoding failure never reaches the
  // target path.
  const std::vector<std::uint8_t> bytes = EncodeImage(bitmap, format, options);
  // A Win32Error from the write becomes an Io error.
  Guarded([&] { WriteFileReplacing(path, bytes); });
}

}  // namespace kit::image
