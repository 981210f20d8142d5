#include "pictures/PictureFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "pictures/ByteReader.h"
#include "pictures/ColorReduction.h"
#include "pictures/JpegImage.h"
#include "pictures/PictureFormats.h"
#include "pictures/PngImage.h"

namespace {

const uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// A picture file loaded as one kind: what the document keeps of it.
struct TLoadedPicture {
  TPictureKind Kind = pkPng;
  bool WindowsMetafile = false;
  std::vector<uint8_t> Data;  // empty: the file itself
  // The pixels of the picture as held, decoded once while loading.
  std::unique_ptr<TDecodedPicture> Decoded;
  int32_t Width = 0;          // twips
  int32_t Height = 0;
};

bool IsPng(std::span<const uint8_t> data) { return data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0; }

// Metafiles are kept as read: a Windows metafile (placeable or plain) or an enhanced metafile.
bool LoadMetafile(int32_t kind, std::span<const uint8_t> data, TLoadedPicture& loaded) {
  if (!MetafileFrameTwips(kind, data, loaded.Width, loaded.Height)) return false;
  loaded.WindowsMetafile = kind != pfkEnhancedMetafile;
  loaded.Kind = pkMetafile;
  loaded.Data.assign(data.begin(), data.end());
  return true;
}

// Loads the bytes as one kind; false when they are not one.
bool LoadAsKind(TDoc& doc, int32_t kind, std::span<const uint8_t> data, bool reference, bool keepPng,
                TLoadedPicture& loaded) {
  try {
    if (kind == pfkWindowsMetafile || kind == pfkEnhancedMetafile) return LoadMetafile(kind, data, loaded);
    std::unique_ptr<TBitmap> bitmap = LoadPictureOfKind(kind, data);
    loaded.Width = doc.DevToTwips(bitmap->Width());
    loaded.Height = doc.DevToTwips(bitmap->Height());
    // A PNG or JPEG kept as read keeps the pixels just decoded (a reference keeps nothing).
    const auto keepAsRead = [&] {
      if (reference) return;
      loaded.Data.assign(data.begin(), data.end());
      loaded.Decoded = std::make_unique<TDecodedPicture>();
      bitmap->ToDecoded(*loaded.Decoded);
    };
    if (kind == pfkJpeg) {
      loaded.Kind = pkJpeg;
      keepAsRead();
      return true;
    }
    loaded.Kind = pkPng;
    const bool wasPalette = bitmap->PixelBits() != 24;
    if (kind == pfkPng && (wasPalette || reference || keepPng)) {
      keepAsRead();
      return true;
    }
    // Everything else is held as PNG, as a palette picture when it has at most 256 colours.
    ReduceBitmapToPalette(*bitmap);
    if (kind == pfkPng && bitmap->PixelBits() == 24) {
      keepAsRead();
      return true;
    }
    TPNGImage png;
    static_cast<TBitmap&>(png) = *bitmap;
    png.SaveToStream(loaded.Data);
    // The PNG holds these pixels exactly: they need no decoding either.
    loaded.Decoded = std::make_unique<TDecodedPicture>();
    png.ToDecoded(*loaded.Decoded);
    return true;
  } catch (const EPictureAbort&) {
    return false;
  }
}

}  // namespace

bool MetafileFrameTwips(int32_t kind, std::span<const uint8_t> data, int32_t& width, int32_t& height) {
  if (kind == pfkEnhancedMetafile) {
    if (data.size() < 88 || ReadU32LE(data.data()) != 1 || std::memcmp(data.data() + 40, " EMF", 4) != 0) return false;
    // The frame, hundredths of a millimetre.
    const int64_t w = static_cast<int32_t>(ReadU32LE(data.data() + 32)) - static_cast<int32_t>(ReadU32LE(data.data() + 24));
    const int64_t h = static_cast<int32_t>(ReadU32LE(data.data() + 36)) - static_cast<int32_t>(ReadU32LE(data.data() + 28));
    width = static_cast<int32_t>(std::clamp<int64_t>(w * 1440 / 2540, 1, 31680));
    height = static_cast<int32_t>(std::clamp<int64_t>(h * 1440 / 2540, 1, 31680));
    return true;
  }
  if (data.size() < 22 || ReadU32LE(data.data()) != 0x9AC6CDD7u) return false;
  // The placeable header's bounding box in units per inch.
  const int32_t units = ReadU16LE(data.data() + 14);
  if (units == 0) return false;
  const int64_t w = static_cast<int16_t>(ReadU16LE(data.data() + 10)) - static_cast<int16_t>(ReadU16LE(data.data() + 6));
  const int64_t h = static_cast<int16_t>(ReadU16LE(data.data() + 12)) - static_cast<int16_t>(ReadU16LE(data.data() + 8));
  width = static_cast<int32_t>(std::clamp<int64_t>(w * 1440 / units, 1, 31680));
  height = static_cast<int32_t>(std::clamp<int64_t>(h * 1440 / units, 1, 31680));
  return true;
}

int32_t DetectPictureFileKind(std::span<const uint8_t> data, const std::string& fileName) {
  const std::span<const uint8_t> head = data.first(std::min<size_t>(data.size(), 24));
  if (IsPng(head)) return pfkPng;
  if (head.size() >= 3 && std::memcmp(head.data(), "GIF", 3) == 0) return pfkGif;
  if (head.size() >= 10 && (std::memcmp(head.data() + 6, "JFIF", 4) == 0 || std::memcmp(head.data() + 6, "Exif", 4) == 0))
    return pfkJpeg;
  std::string extension = std::filesystem::path(fileName).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  return PictureKindOfExtension(extension);
}

TDocPicture* CreatePictureFromFile(TDoc& doc, const std::string& fileName, int32_t kind, uint32_t flags) {
  const bool silent = flags & cpfSilent;
  std::string name = fileName;
  AdjustPortablePath(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) {
    if (!silent) ShowErrorMsg("Cannot open file \"" + RichLiteral(name) + "\".");
    return nullptr;
  }
  const auto fail = [&]() -> TDocPicture* {
    if (!silent) ShowErrorMsg("Error opening picture \"" + RichLiteral(name) + "\".");
    return nullptr;
  };
  // The whole file is read: a file larger than the picture memory is no picture to load.
  const auto size = std::filesystem::file_size(name, error);
  if (error || size == 0 || size > static_cast<uint64_t>(PictureMemory().Limit)) return fail();
  std::vector<uint8_t> data(static_cast<size_t>(size));
  std::ifstream in(name, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return fail();
  const std::span<const uint8_t> bytes(data);

  const bool detect = kind == kDetectPictureKind || kind == kDetectPictureKindToo;
  const bool reference = flags & cpfReference;
  auto picture = std::make_unique<TDocPicture>(&doc);
  TLoadedPicture loaded;
  if (detect) kind = DetectPictureFileKind(bytes, name);
  if (reference && detect && IsPng(bytes)) {
    // The file itself backs the picture, undecoded; the size comes from its header.
    int32_t width = 0, height = 0;
    if (!ReadPngDeclaredSize(bytes, width, height)) return fail();
    loaded.Kind = pkPng;
    loaded.Width = doc.DevToTwips(width);
    loaded.Height = doc.DevToTwips(height);
  } else {
    const bool keepPng = flags & cpfKeepPng;
    bool done = kind >= 0 && LoadAsKind(doc, kind, bytes, reference, keepPng, loaded);
    for (int32_t other = 0; !done && other <= pfkTarga; ++other)
      if (other != kind) done = LoadAsKind(doc, other, bytes, reference, keepPng, loaded);
    if (!done) return fail();
  }
  TDocObjectImage& image = *picture->Image;
  image.Kind = loaded.Kind;
  image.WindowsMetafile = loaded.WindowsMetafile;
  const bool fromFile = loaded.Data.empty();
  if (!image.StoreData(fromFile ? std::filesystem::path(name) : std::filesystem::path(), loaded.Data.data(), loaded.Data.size()))
    return fail();
  picture->Width = loaded.Width;
  picture->Height = loaded.Height;
  // A picture that only references its file stays unloaded; the others are loaded now, with the
  // pixels decoded above when there are some.
  if (!fromFile) {
    if (loaded.Decoded) image.SetDecoded(std::move(loaded.Decoded));
    image.SetUnloaded(false);
    if (image.Unloaded) return fail();
  }
  return static_cast<TDocPicture*>(doc.AddObject(std::move(picture)));
}
