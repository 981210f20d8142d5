/*
 * Builds the clip thumbnails and keeps them in a vector of entries, with a map from each path to
 * its entry's position. GetThumbnail looks in the map first; on a miss BuildPicture decodes,
 * scales and centres a picture, or BuildDocument loads a document silently and draws its first
 * character. An entry is stored when it was built and its file's time of day could be read. Vector
 * and map must agree at all times, so Remove rewrites the position of the entry it moves.
 * DropStale walks the library tree and removes entries whose stored time differs from the tree's.
 */
#include "window/InlinePreviewCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>

#include "core/Colors.h"
#include "core/FontManager.h"
#include "core/Messages.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "pictures/Bitmap.h"
#include "pictures/MetafilePlayer.h"
#include "platform/FileService.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureFormats.h"
#include "platform/FontSystem.h"
#include "platform/GlyphRaster.h"
#include "window/ClipLibrary.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// A document clip larger than this is no fragment to show a first character of.
constexpr uint64_t kMaxDocumentClipBytes = 64u << 20;

// Halves to even, as the thumbnail sizes have always been rounded.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

// A pixel takes four bytes: blue, green, red, and a fourth set to 255; rows follow each other
// without padding. Points outside the picture are ignored, so callers such as the underline in
// BuildDocument need no clipping of their own.
void PutPixel(TDecodedPicture& picture, int32_t x, int32_t y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= picture.Width || y >= picture.Height) return;
  uint8_t* p = picture.Pixels.data() + (static_cast<size_t>(y) * picture.Width + x) * 4;
  p[0] = static_cast<uint8_t>(rgb);
  p[1] = static_cast<uint8_t>(rgb >> 8);
  p[2] = static_cast<uint8_t>(rgb >> 16);
  p[3] = 255;
}

// Blends a colour over the pixel by coverage (0..255).
void BlendPixel(TDecodedPicture& picture, int32_t x, int32_t y, uint32_t rgb, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= picture.Width || y >= picture.Height || alpha == 0) return;
  uint8_t* p = picture.Pixels.data() + (static_cast<size_t>(y) * picture.Width + x) * 4;
  const uint8_t colour[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16)};
  // The 127 rounds the division by 255 to the nearest value. Black over white at alpha 128 gives
  // (0 * 128 + 255 * 127 + 127) / 255 = 127.
  for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((colour[i] * alpha + p[i] * (255 - alpha) + 127) / 255);
  p[3] = 255;
}

// A Windows colour (0x00BBGGRR) as 0xRRGGBB.
uint32_t RgbOfWindowsColor(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  // Red and blue change places and green stays: 0x00FF8000 (blue 255, green 128, red 0) becomes
  // 0x0080FF.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The whole file, when it is a regular file no larger than the picture memory allows.
bool ReadClipFile(const std::string& fileName, std::vector<uint8_t>& data, uint64_t limit) {
  std::error_code error;
  const fs::file_status status = fs::status(fileName, error);
  if (error || !fs::is_regular_file(status)) return false;
  const auto size = fs::file_size(fileName, error);
  // An empty file counts as unreadable, so the decoders are handed at least one byte. The limit is
  // checked before the buffer is sized.
  if (error || size == 0 || size > limit) return false;
  data.resize(static_cast<size_t>(size));
  std::ifstream in(fileName, std::ios::binary);
  // A file that became shorter since its size was taken makes the read come up short, which also
  // gives false.
  return static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())));
}

}  // namespace

bool DecodeClipPicture(const std::string& fileName, TDecodedPicture& picture) {
  std::vector<uint8_t> data;
  if (!ReadClipFile(fileName, data, static_cast<uint64_t>(PictureMemory().Limit))) return false;
  const std::span<const uint8_t> bytes(data);
  // A negative result means that no kind was recognised. The detected kind is tried first and left
  // out of the loop that adds the others, so no reader runs twice.
  const int32_t first = DetectPictureFileKind(bytes, fileName);
  std::vector<int32_t> kinds;
  if (first >= 0) kinds.push_back(first);
  for (int32_t kind = 0; kind <= pfkTarga; ++kind)
    if (kind != first) kinds.push_back(kind);
  for (int32_t kind : kinds) {
    if (kind == pfkWindowsMetafile || kind == pfkEnhancedMetafile) {
      // A metafile is played at its frame's size on the screen (at most 22 inches a side).
      int32_t width = 0, height = 0;
      if (!MetafileFrameTwips(kind, bytes, width, height)) continue;
      // Twips become pixels at 96 to the inch, where adding 720 rounds to the nearest: 100 twips
      // give (9600 + 720) / 1440 = 7. A frame too small for one pixel is played at 1.
      std::unique_ptr<TDecodedPicture> played =
          PlayMetafile(data.data(), data.size(), std::max(1, (width * 96 + 720) / 1440), std::max(1, (height * 96 + 720) / 1440));
      if (!played || played->Width <= 0 || played->Height <= 0) continue;
      picture = std::move(*played);
      return true;
    }
    // A reader that aborts or runs out of memory moves the search on to the next kind. The first
    // kind that yields a bitmap which is not empty settles the answer, and no later kind is tried.
    try {
      std::unique_ptr<TBitmap> bitmap = LoadPictureOfKind(kind, bytes);
      if (!bitmap || bitmap->Empty()) continue;
      bitmap->ConvertTo24Bits();
      bitmap->ToDecoded(picture);
      return picture.Width > 0 && picture.Height > 0;
    } catch (const EPictureAbort&) {
    } catch (const std::bad_alloc&) {
    }
  }
  return false;
}

void FitClipPicture(int32_t width, int32_t height, int32_t limit, int32_t& outWidth, int32_t& outHeight) {
  outWidth = width;
  outHeight = height;
  if (width <= limit && height <= limit) return;
  // With limit 40, a 100 x 50 picture has factor 2.5 and becomes 40 x 20. A 1000 x 3 picture has
  // factor 25, where the height would round to 0; the least of 2 keeps a strip that can be seen.
  const double factor = std::max(static_cast<double>(width) / limit, static_cast<double>(height) / limit);
  outWidth = std::max(2, RoundHalfEven(width / factor));
  outHeight = std::max(2, RoundHalfEven(height / factor));
}

TDecodedPicture StretchHalftone(const TDecodedPicture& source, int32_t width, int32_t height) {
  TDecodedPicture target(width, height);
  if (source.Width <= 0 || source.Height <= 0 || width <= 0 || height <= 0) return target;
  for (int32_t y = 0; y < height; ++y) {
    const int64_t y0 = int64_t{y} * source.Height / height;
    // A target row covers at least one source row, which matters when enlarging. From 3 rows to 6,
    // target row 0 gets y0 = 0 and a computed end of 0, raised to 1, and row 1 also runs from 0 to
    // 1, so both repeat source row 0. Without the raise, count would be 0 and the division below
    // would fail. The products are 64-bit so that large sizes do not overflow.
    const int64_t y1 = std::max(y0 + 1, (int64_t{y} + 1) * source.Height / height);
    for (int32_t x = 0; x < width; ++x) {
      const int64_t x0 = int64_t{x} * source.Width / width;
      const int64_t x1 = std::max(x0 + 1, (int64_t{x} + 1) * source.Width / width);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int64_t sy = y0; sy < y1; ++sy) {
        const uint8_t* row = source.Pixels.data() + static_cast<size_t>(sy) * source.Width * 4;
        for (int64_t sx = x0; sx < x1; ++sx)
          for (int i = 0; i < 4; ++i) sum[i] += row[sx * 4 + i];
      }
      const uint64_t count = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
      uint8_t* out = target.Pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
      // Half the count is added so that the average rounds to the nearest: a sum of 5 over 2
      // pixels gives 3.
      for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>((sum[i] + count / 2) / count);
    }
  }
  return target;
}

void BlitPicture(const TDecodedPicture& source, TDecodedPicture& target, int32_t x, int32_t y) {
  for (int32_t row = 0; row < source.Height; ++row) {
    const int32_t ty = y + row;
    if (ty < 0 || ty >= target.Height) continue;
    // The source columns that land inside the target. With x = -3 the copy starts at column 3;
    // with x = 30, a source 20 wide and a target 40 wide, it ends before column 10.
    const int32_t from = std::max(0, -x), to = std::min(source.Width, target.Width - x);
    if (from >= to) continue;
    std::copy_n(source.Pixels.data() + (static_cast<size_t>(row) * source.Width + from) * 4, static_cast<size_t>(to - from) * 4,
                target.Pixels.data() + (static_cast<size_t>(ty) * target.Width + x + from) * 4);
  }
}

TDecodedPicture FilledPicture(int32_t width, int32_t height, uint32_t rgb) {
  TDecodedPicture picture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) PutPixel(picture, x, y, rgb);
  return picture;
}

bool TInlinePreviewCache::GetThumbnail(const std::string& fileName, const TClipLibFolder* folder, TDecodedPicture& bitmap) {
  if (const auto found = FIndex.find(fileName); found != FIndex.end()) {
    // A hit does not look at the file again; finding out that it changed is left to DropStale.
    bitmap = FEntries[found->second].Image;
    return true;
  }
  TEntry entry;
  entry.Path = fileName;
  const bool built = IsPictureClip(fileName)
                         ? BuildPicture(fileName, IsSymbolsFolder(folder) ? kSymbolThumbnailLimit : kClipThumbnailSide, entry)
                         : BuildDocument(fileName, entry);
  entry.TimeOfDay = ClipTimeOfDay(fileName);
  // A negative time of day means it could not be read. Such an entry could not be compared later,
  // so it is treated like a failed build.
  if (!built || entry.TimeOfDay < 0) {
    bitmap = FilledPicture(kClipThumbnailSide, kClipThumbnailSide, kWhite);
    return false;
  }
  bitmap = entry.Image;
  // The position is taken before the entry is appended, so it is the one the entry will get.
  FIndex[fileName] = FEntries.size();
  FEntries.push_back(std::move(entry));
  return true;
}

bool TInlinePreviewCache::BuildPicture(const std::string& fileName, int32_t limit, TEntry& entry) {
  TDecodedPicture picture;
  if (!DecodeClipPicture(fileName, picture)) return false;
  // Both sides are capped at 65535 so that the width cannot spill into the height's bits. A 640 x
  // 480 picture is stored as 0x01E00280, which GetHint takes apart again.
  entry.Size = static_cast<uint32_t>(std::min(picture.Width, 0xFFFF)) | (static_cast<uint32_t>(std::min(picture.Height, 0xFFFF)) << 16);
  entry.Image = FilledPicture(kClipThumbnailSide, kClipThumbnailSide, kWhite);
  int32_t width = 0, height = 0;
  FitClipPicture(picture.Width, picture.Height, limit, width, height);
  // A picture that fits is moved instead of copied, so picture must not be used after this. The
  // entry's size has been taken from it by now.
  const TDecodedPicture shown = width == picture.Width && height == picture.Height ? std::move(picture)
                                                                                  : StretchHalftone(picture, width, height);
  BlitPicture(shown, entry.Image, (kClipThumbnailSide - shown.Width) / 2, (kClipThumbnailSide - shown.Height) / 2);
  return true;
}

bool TInlinePreviewCache::BuildDocument(const std::string& fileName, TEntry& entry) {
  std::error_code error;
  const auto size = fs::file_size(fileName, error);
  if (error || !fs::is_regular_file(fileName, error) || size > kMaxDocumentClipBytes) return false;
  auto doc = std::make_unique<TDoc>(true);
  {
    // As a preview: no question and no message for a clip that cannot be read (every question
    // is answered Cancel, which ends the load).
    const bool suppressed = MessagesSuppressed;
    MessagesSuppressed = true;
    TSilentLoadUi ui;
    TLoadServices services;
    services.Ui = &ui;
    TDocLoadTarget target(*doc);
    target.SetState(dlsPreview, true);
    TDocOpeningOptions options;
    options.FileName = fileName;
    options.Format = kFormatDetect;
    const bool loaded = LoadDocument(target, options, services);
    MessagesSuppressed = suppressed;
    if (!loaded) return false;
  }
  doc->File.reset();
  TPar* par = doc->ParCount() > 0 ? doc->ParAt(0) : nullptr;
  // The first paragraph must hold more than one character before its first is drawn; otherwise the
  // clip counts as unreadable.
  if (!par || par->CharCount() <= 1) return false;
  // The character the model shows at the first position (a special character as its display
  // character); a control character shows as a space.
  const WideString first = GetRangeTextW(*doc, TDocRange{{0, 0, 0, 0}, {0, 1, 0, 0}}, true);
  char32_t ch = first.empty() ? u' ' : first[0];
  // A surrogate pair is joined into one code point: 0xD83D and 0xDE00 give 0x10000 + 0xF400 +
  // 0x200 = 0x1F600. A lone half stays as it is.
  if (first.size() >= 2 && ch >= 0xD800 && ch < 0xDC00 && first[1] >= 0xDC00 && first[1] < 0xE000)
    ch = 0x10000 + ((ch - 0xD800) << 10) + (first[1] - 0xDC00);
  if (ch < 32) ch = u' ';
  TCharFormat attrs;
  GetParCharAttrs(*doc, *par, 0, attrs);
  const uint32_t page = ColorManager ? RgbOfWindowsColor(ColorManager->ActivePalette()[cePageBackground]) : kWhite;
  const uint32_t text = static_cast<uint32_t>(attrs[csColor]) == kAutoColor || attrs[csColor] == kUndefined
                            ? (ColorManager ? RgbOfWindowsColor(ColorManager->ActivePalette()[ceAutoText]) : 0)
                            : RgbOfWindowsColor(attrs[csColor]);
  entry.Image = FilledPicture(kClipThumbnailSide, kClipThumbnailSide, page);
  TFontRequest request;
  if (FontManager && attrs[csFont] != kUndefined) request.FaceName = FontManager->FontName(attrs[csFont]);
  // The height is 18 points turned into pixels, and its negative sign asks for the character
  // height without the internal leading; at 96 pixels to the inch it would be -24.
  request.Height = -(18 * kScreenDpi / 72);
  request.Weight = attrs[csBold] > 0 ? 700 : 400;
  request.Italic = attrs[csItalic] > 0;
  const std::unique_ptr<TPlatformFont> font = ProcessFontSystem().CreateFont(request);
  const TFontMetrics& metrics = font->Metrics();
  const uint32_t glyph = font->GlyphOfChar(ch);
  TGlyphCoverage coverage;
  const bool drawn = RenderGlyphCoverage(font->OutlineSource(), glyph, 0, coverage);
  // Without an outline the glyph is not drawn, but the font's own character width still places the
  // underline.
  const int32_t advance = drawn ? static_cast<int32_t>(std::lround(coverage.AdvanceX)) : font->CharWidth(ch);
  const int32_t penX = (kClipThumbnailSide - advance) / 2;
  // The font's line height is centred in the square, and the ascent then leads to the baseline:
  // height 28 and ascent 22 give 6 + 22 = 28.
  const int32_t baseline = (kClipThumbnailSide - metrics.Height) / 2 + metrics.Ascent;
  if (drawn)
    for (int32_t y = 0; y < coverage.Height; ++y)
      for (int32_t x = 0; x < coverage.Width; ++x)
        BlendPixel(entry.Image, penX + coverage.Left + x, baseline - coverage.Top + y, text,
                   coverage.Alpha[static_cast<size_t>(y) * coverage.Width + x]);
  if (attrs[csUnderline] > 0 && attrs[csUnderline] != kUndefined)
    for (int32_t x = penX; x < penX + advance; ++x) PutPixel(entry.Image, x, baseline + 2, text);
  return true;
}

std::string TInlinePreviewCache::GetHint(const std::string& fileName) const {
  const auto found = FIndex.find(fileName);
  if (found == FIndex.end()) return {};
  const TEntry& entry = FEntries[found->second];
  if (entry.Size == 0) return {};  // a document clip
  const std::string name = fs::path(fileName).filename().string();
  // The 64 extra bytes hold the fixed text and two numbers of at most five digits.
  std::vector<char> hint(name.size() + 64);
  std::snprintf(hint.data(), hint.size(), kClipSizeHint, name.c_str(), static_cast<int>(entry.Size & 0xFFFF),
                static_cast<int>(entry.Size >> 16));
  return hint.data();
}

void TInlinePreviewCache::Remove(const std::string& fileName) {
  const auto found = FIndex.find(fileName);
  if (found == FIndex.end()) return;
  const size_t index = found->second;
  FIndex.erase(found);
  // The last entry fills the hole so that no other position shifts: removing entry 0 of three
  // moves entry 2 to 0 and rewrites its position. When the removed entry is itself the last, this
  // step must be skipped, or the map would get the erased path back.
  if (index + 1 != FEntries.size()) {
    FEntries[index] = std::move(FEntries.back());
    FIndex[FEntries[index].Path] = index;
  }
  FEntries.pop_back();
}

void TInlinePreviewCache::DropStale(const TClipLibFolder& root) { DropStaleIn(root); }

void TInlinePreviewCache::DropStaleIn(const TClipLibFolder& folder) {
  for (auto it = folder.Folders.rbegin(); it != folder.Folders.rend(); ++it) DropStaleIn(**it);
  for (auto file = folder.Files.rbegin(); file != folder.Files.rend(); ++file) {
    // Path and name are joined with nothing between them, so the folder's path must end in its
    // separator. The result has to equal the name given to GetThumbnail, as the map compares paths
    // exactly.
    const std::string path = folder.Path + file->Name;
    if (path == PreviewClip) PreviewClip.clear();
    const auto found = FIndex.find(path);
    if (found != FIndex.end() && FEntries[found->second].TimeOfDay != file->TimeOfDay) Remove(path);
  }
}

TInlinePreviewCache& InlinePreviewCache() {
  static TInlinePreviewCache cache;
  return cache;
}
