// BMP, GIF, TIFF, ICO and CUR through the platform's Windows Imaging Component codecs, which Wine provides
// too. Decoders are created for the format asked for, so a file is never silently read as another format.
#include "kit/image/ByteReader.h"
#include "kit/image/Codecs.h"
#include "kit/image/ColourReduction.h"
#include "kit/image/ImageError.h"

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

namespace kit::image::detail {
namespace {

using Microsoft::WRL::ComPtr;

constexpr UINT kBandRows = 64;

const char* NameOf(FileFormat f) {
  switch (f) {
    case FileFormat::Bmp: return "BMP";
    case FileFormat::Gif: return "GIF";
    case FileFormat::Tiff: return "TIFF";
    case FileFormat::Ico: return "ICO";
    case FileFormat::Cur: return "CUR";
    default: return "image";
  }
}

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

[[noreturn]] void Fail(ImageErrorKind kind, FileFormat f, const char* what, HRESULT hr) {
  throw ImageError(kind, std::string("The ") + NameOf(f) + " image " + what + " (error " + Hex(hr) + ")");
}

// COM for the duration of one call; a thread that already has COM in another mode keeps it and is served.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

ComPtr<IWICImagingFactory> Factory() {
  ComPtr<IWICImagingFactory> factory;
  const HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&factory));
  if (FAILED(hr))
    throw ImageError(ImageErrorKind::Unsupported, "The system's imaging codecs are not available (error " +
                                                      Hex(hr) + ")");
  return factory;
}

const GUID& ContainerOf(FileFormat f) {
  switch (f) {
    case FileFormat::Bmp: return GUID_ContainerFormatBmp;
    case FileFormat::Gif: return GUID_ContainerFormatGif;
    case FileFormat::Tiff: return GUID_ContainerFormatTiff;
    case FileFormat::Ico:
    case FileFormat::Cur: return GUID_ContainerFormatIco;
    default: throw ImageError(ImageErrorKind::Unsupported, "No platform codec for this format");
  }
}

// The platform's icon decoder takes icons only (Wine's and Windows'); a cursor differs from an icon in its
// type word and in its hotspot standing where an icon keeps planes and bit count, which the decoder reads
// from each image's own header instead. So a cursor is read as the icon it would be.
Bytes Decodable(Bytes bytes, FileFormat format, std::vector<std::uint8_t>& holder) {
  if (format != FileFormat::Cur || bytes.size() < 4) return bytes;
  holder.assign(bytes.begin(), bytes.end());
  holder[2] = 1;
  return holder;
}

int BitsOfPixelFormat(IWICImagingFactory* factory, const WICPixelFormatGUID& format) {
  ComPtr<IWICComponentInfo> component;
  ComPtr<IWICPixelFormatInfo> info;
  UINT bits = 0;
  if (SUCCEEDED(factory->CreateComponentInfo(format, &component)) && SUCCEEDED(component.As(&info)) &&
      SUCCEEDED(info->GetBitsPerPixel(&bits)))
    return static_cast<int>(bits);
  return 0;
}

void CheckNotOver(std::int64_t width, std::int64_t height) {
  if (width > 0 && height > 0) CheckDimensions(width, height);
}

std::uint32_t BigU32(Bytes b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Walks a GIF's blocks, checking the size of every frame (the platform's decoder reads them all at once),
// and gives its colour depth: the size of its global colour table, or else of the first frame's own.
int GifBits(Bytes b) {
  if (!Has(b, 0, 13)) return 8;
  CheckNotOver(U16(b, 6), U16(b, 8));
  int bits = b[10] & 0x80 ? (b[10] & 7) + 1 : 0;
  std::size_t at = 13 + (b[10] & 0x80 ? 3u << ((b[10] & 7) + 1) : 0);
  const auto skipSubBlocks = [&] {
    while (Has(b, at, 1) && b[at] != 0) at += 1 + b[at];
    at += 1;
  };
  while (Has(b, at, 1)) {
    if (b[at] == 0x2C) {
      if (!Has(b, at, 10)) break;
      CheckNotOver(U16(b, at + 5), U16(b, at + 7));
      const std::uint8_t packed = b[at + 9];
      if (bits == 0) bits = packed & 0x80 ? (packed & 7) + 1 : 8;
      at += 10 + (packed & 0x80 ? 3u << ((packed & 7) + 1) : 0) + 1;  // descriptor, colour table, code size
      skipSubBlocks();
    } else if (b[at] == 0x21) {
      at += 2;
      skipSubBlocks();
    } else {
      break;
    }
  }
  return bits == 0 ? 8 : bits;
}

// The size the first directory of a TIFF claims, image and tiles, checked before the platform's decoder
// sizes its buffers from it.
void CheckTiffSize(Bytes b) {
  if (!Has(b, 0, 8)) return;
  const bool big = b[0] == 'M';
  const auto u16 = [&](std::size_t at) { return big ? static_cast<std::uint32_t>((b[at] << 8) | b[at + 1]) : U16(b, at); };
  const auto u32 = [&](std::size_t at) { return big ? BigU32(b, at) : U32(b, at); };
  const std::size_t ifd = u32(4);
  if (!Has(b, ifd, 2)) return;
  std::int64_t size[4] = {};  // width, length, tile width, tile length
  for (std::uint32_t i = 0, n = u16(ifd); i < n && Has(b, ifd + 2 + 12 * i, 12); ++i) {
    const std::size_t entry = ifd + 2 + 12 * i;
    const std::uint32_t tag = u16(entry), type = u16(entry + 2);
    const std::int64_t value = type == 3 ? u16(entry + 8) : type == 4 ? u32(entry + 8) : 0;
    if (tag == 256) size[0] = value;
    if (tag == 257) size[1] = value;
    if (tag == 322) size[2] = value;
    if (tag == 323) size[3] = value;
  }
  CheckNotOver(size[0], size[1]);
  CheckNotOver(size[2], size[3]);
}

// The size the first image of an icon or cursor claims in its own header (a DIB's height counts its mask too).
void CheckIconSize(Bytes b) {
  if (!Has(b, 0, 22)) return;
  const std::size_t at = U32(b, 18);
  if (Has(b, at, 24) && std::memcmp(b.data() + at, "\x89PNG", 4) == 0)
    CheckNotOver(BigU32(b, at + 16), BigU32(b, at + 20));
  else if (Has(b, at, 12))
    CheckNotOver(std::abs(static_cast<std::int64_t>(I32(b, at + 4))), std::abs(static_cast<std::int64_t>(I32(b, at + 8))) / 2);
}

// An icon's depth is that of its first image: a DIB header's bit count, or a PNG's depth times channels.
int IconBits(Bytes b) {
  if (!Has(b, 0, 22)) return 0;
  const std::size_t at = U32(b, 18);
  if (Has(b, at, 26) && std::memcmp(b.data() + at, "\x89PNG", 4) == 0) {
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint8_t depth = b[at + 24], type = b[at + 25];
    return type < 7 ? depth * kChannels[type] : 0;
  }
  return Has(b, at, 16) ? U16(b, at + 14) : 0;
}

struct Frame {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
};

// Opens the first frame of the bytes as the format (the bytes must outlive the frame), checking the sizes the
// file claims before the decoder sees them and the frame's size before any pixels are allocated.
Frame OpenFrame(Bytes bytes, FileFormat format) {
  if (format == FileFormat::Bmp) BmpInfo(bytes);
  if (format == FileFormat::Gif) GifBits(bytes);  // for the frame sizes it checks
  if (format == FileFormat::Tiff) CheckTiffSize(bytes);
  if (format == FileFormat::Ico || format == FileFormat::Cur) CheckIconSize(bytes);
  Frame f;
  f.factory = Factory();
  HRESULT hr = f.factory->CreateStream(&f.stream);
  if (FAILED(hr)) throw std::bad_alloc();
  hr = f.stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  if (FAILED(hr)) throw std::bad_alloc();
  hr = f.factory->CreateDecoder(ContainerOf(format), nullptr, &f.decoder);
  if (FAILED(hr)) Fail(ImageErrorKind::Unsupported, format, "cannot be read: this system has no codec for it", hr);
  hr = f.decoder->Initialize(f.stream.Get(), WICDecodeMetadataCacheOnDemand);
  if (FAILED(hr)) Fail(ImageErrorKind::Corrupt, format, "is damaged or not of this format", hr);
  hr = f.decoder->GetFrame(0, &f.frame);
  if (FAILED(hr)) Fail(ImageErrorKind::Corrupt, format, "has no readable frame", hr);
  hr = f.frame->GetSize(&f.width, &f.height);
  if (FAILED(hr)) Fail(ImageErrorKind::Corrupt, format, "has no readable size", hr);
  CheckDimensions(f.width, f.height);
  return f;
}

ImageInfo InfoOf(Bytes bytes, FileFormat format, const Frame& f) {
  ImageInfo info{format, static_cast<int>(f.width), static_cast<int>(f.height), 0, 1};
  if (format == FileFormat::Gif) {
    info.bitsPerPixel = GifBits(bytes);
  } else if (format == FileFormat::Ico || format == FileFormat::Cur) {
    info.bitsPerPixel = IconBits(bytes);
  } else {
    WICPixelFormatGUID pixelFormat;
    if (SUCCEEDED(f.frame->GetPixelFormat(&pixelFormat)))
      info.bitsPerPixel = BitsOfPixelFormat(f.factory.Get(), pixelFormat);
  }
  return info;
}

std::vector<std::uint8_t> StreamBytes(IStream* stream) {
  STATSTG stat{};
  HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) throw ImageError(ImageErrorKind::Io, "The encoded image cannot be read back (" + Hex(hr) + ")");
  std::vector<std::uint8_t> out(static_cast<std::size_t>(stat.cbSize.QuadPart));
  const LARGE_INTEGER start{};
  hr = stream->Seek(start, STREAM_SEEK_SET, nullptr);
  ULONG got = 0;
  if (SUCCEEDED(hr)) hr = stream->Read(out.data(), static_cast<ULONG>(out.size()), &got);
  if (FAILED(hr) || got != out.size())
    throw ImageError(ImageErrorKind::Io, "The encoded image cannot be read back (" + Hex(hr) + ")");
  return out;
}

}  // namespace

ImageInfo WicInfo(Bytes original, FileFormat format) {
  ComScope com;
  std::vector<std::uint8_t> holder;
  const Bytes bytes = Decodable(original, format, holder);
  return InfoOf(bytes, format, OpenFrame(bytes, format));
}

Image WicRead(Bytes original, FileFormat format) {
  ComScope com;
  std::vector<std::uint8_t> holder;
  const Bytes bytes = Decodable(original, format, holder);
  Frame f = OpenFrame(bytes, format);
  Image image{Bitmap(static_cast<int>(f.width), static_cast<int>(f.height)), InfoOf(bytes, format, f)};

  ComPtr<IWICFormatConverter> converter;
  HRESULT hr = f.factory->CreateFormatConverter(&converter);
  if (SUCCEEDED(hr))
    hr = converter->Initialize(f.frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                               WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) Fail(ImageErrorKind::Unsupported, format, "has a pixel format that cannot be converted", hr);

  Bitmap& out = image.bitmap;
  const UINT stride = f.width * 4;
  std::vector<std::uint8_t> band(static_cast<std::size_t>(stride) * kBandRows);
  for (UINT top = 0; top < f.height; top += kBandRows) {
    const UINT rows = std::min(kBandRows, f.height - top);
    const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(f.width), static_cast<INT>(rows)};
    hr = converter->CopyPixels(&rect, stride, stride * rows, band.data());
    if (FAILED(hr)) Fail(ImageErrorKind::Corrupt, format, "cannot be decoded", hr);
    for (UINT r = 0; r < rows; ++r) {
      const std::uint8_t* s = band.data() + static_cast<std::size_t>(stride) * r;
      std::uint8_t* t = out.Row(static_cast<int>(top + r));
      for (UINT x = 0; x < f.width; ++x, s += 4, t += 3) {
        t[0] = OverWhite(s[0], s[3]);
        t[1] = OverWhite(s[1], s[3]);
        t[2] = OverWhite(s[2], s[3]);
      }
    }
  }
  return image;
}

std::vector<std::uint8_t> WicWrite(const Bitmap& bitmap, FileFormat format) {
  if (format != FileFormat::Gif && format != FileFormat::Tiff)
    throw ImageError(ImageErrorKind::Unsupported, std::string("Saving as ") + NameOf(format) + " is not supported");
  ComScope com;
  ComPtr<IWICImagingFactory> factory = Factory();
  ComPtr<IStream> stream;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  if (FAILED(hr)) throw std::bad_alloc();
  ComPtr<IWICBitmapEncoder> encoder;
  hr = factory->CreateEncoder(ContainerOf(format), nullptr, &encoder);
  if (FAILED(hr)) Fail(ImageErrorKind::Unsupported, format, "cannot be written: this system has no codec for it", hr);
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
  if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(&frame, &options);
  if (SUCCEEDED(hr)) hr = frame->Initialize(options.Get());
  if (SUCCEEDED(hr)) hr = frame->SetSize(static_cast<UINT>(bitmap.Width()), static_cast<UINT>(bitmap.Height()));
  if (FAILED(hr)) Fail(ImageErrorKind::Io, format, "cannot be written", hr);

  const UINT height = static_cast<UINT>(bitmap.Height());
  if (format == FileFormat::Gif) {
    const IndexedImage indexed = QuantizeColours(bitmap);
    std::vector<WICColor> colours;
    for (const Bgr& c : indexed.palette) colours.push_back(0xFF000000u | (c.r << 16) | (c.g << 8) | c.b);
    ComPtr<IWICPalette> palette;
    WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat8bppIndexed;
    hr = factory->CreatePalette(&palette);
    if (SUCCEEDED(hr)) hr = palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()));
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&pixelFormat);
    if (SUCCEEDED(hr) && pixelFormat != GUID_WICPixelFormat8bppIndexed) hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (SUCCEEDED(hr)) hr = frame->SetPalette(palette.Get());
    const UINT stride = static_cast<UINT>(indexed.width);
    if (SUCCEEDED(hr))
      hr = frame->WritePixels(height, stride, static_cast<UINT>(indexed.indices.size()),
                              const_cast<BYTE*>(indexed.indices.data()));
  } else {
    WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat24bppBGR;
    hr = frame->SetPixelFormat(&pixelFormat);
    if (SUCCEEDED(hr) && pixelFormat != GUID_WICPixelFormat24bppBGR) hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (SUCCEEDED(hr))
      hr = frame->WritePixels(height, static_cast<UINT>(bitmap.Stride()),
                              static_cast<UINT>(bitmap.Stride() * height), const_cast<BYTE*>(bitmap.Bits()));
  }
  if (SUCCEEDED(hr)) hr = frame->Commit();
  if (SUCCEEDED(hr)) hr = encoder->Commit();
  if (FAILED(hr)) Fail(ImageErrorKind::Io, format, "cannot be written", hr);
  return StreamBytes(stream.Get());
}

}  // namespace kit::image::detail
