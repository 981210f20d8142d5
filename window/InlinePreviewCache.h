#pragma once
// The clip library's thumbnails: 40 x 40 pixel pictures of clips, built once per file and kept
// until the file's last-write time of day changes. A picture clip shows itself scaled down (to
// 30 pixels at most in the Symbols folder); a document clip shows its first character in the
// font, size 18 points, and style of that character. The picture's size is kept for the hint.
//
// Clip files are outside input: pictures go through the picture readers with their size caps,
// documents through the document readers under their limits, and anything that fails gives a
// white thumbnail that is not cached (the next request tries again).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/PictureServices.h"

class TClipLibFolder;

inline constexpr int32_t kClipThumbnailSide = 40;
inline constexpr int32_t kSymbolThumbnailLimit = 30;
// The hint of a cached picture clip: its file name, a line break, its width and height.
inline constexpr const char* kClipSizeHint = "%s\nSize: %dx%d pixels";

// The size of a picture of width x height scaled to fit limit x limit: each side divided by the
// larger of width / limit and height / limit, rounded to the nearest whole pixel (halves to
// even), at least 2; unchanged when it fits already.
void FitClipPicture(int32_t width, int32_t height, int32_t limit, int32_t& outWidth, int32_t& outHeight);
// Scales pixels to another size, every target pixel the average of the source area it covers
// (a halftone stretch).
TDecodedPicture StretchHalftone(const TDecodedPicture& source, int32_t width, int32_t height);
// Copies source onto target with its top-left corner at (x, y), clipped to the target.
void BlitPicture(const TDecodedPicture& source, TDecodedPicture& target, int32_t x, int32_t y);
// A picture clip's pixels through the picture readers, each checking its sizes against the caps
// (the kind its bytes or its name tell first, then every other bitmap kind); false when none
// reads it or the file is larger than the picture memory.
bool DecodeClipPicture(const std::string& fileName, TDecodedPicture& picture);
// A picture of the size filled with one colour (0xRRGGBB).
TDecodedPicture FilledPicture(int32_t width, int32_t height, uint32_t rgb);

class TInlinePreviewCache {
public:
  // Puts the clip's thumbnail into bitmap (40 x 40), building and caching it when needed; folder
  // is the clip's library folder (the Symbols folder scales to a smaller size), may be nullptr.
  // False when the clip could not be read: the bitmap is white and nothing was cached.
  bool GetThumbnail(const std::string& fileName, const TClipLibFolder* folder, TDecodedPicture& bitmap);
  // The size hint (kClipSizeHint) for a cached picture clip; empty otherwise.
  std::string GetHint(const std::string& fileName) const;
  // Drops the thumbnails of the tree's files whose last-write time of day changed. A file of the
  // tree that is the clip whose preview the clip page shows empties PreviewClip, so that the page
  // builds its preview again.
  void DropStale(const TClipLibFolder& root);
  bool Cached(const std::string& fileName) const { return FIndex.count(fileName) != 0; }
  size_t Count() const { return FEntries.size(); }

  // The clip whose preview the clip page shows (the page sets it).
  std::string PreviewClip;

private:
  struct TEntry {
    std::string Path;
    uint32_t Size = 0;  // width in the low 16 bits, height in the high 16 bits; 0 for documents
    int32_t TimeOfDay = 0;
    TDecodedPicture Image;
  };
  bool BuildPicture(const std::string& fileName, int32_t limit, TEntry& entry);
  bool BuildDocument(const std::string& fileName, TEntry& entry);
  void Remove(const std::string& fileName);
  void DropStaleIn(const TClipLibFolder& folder);

  // Paths compare exactly: file names on this system tell case apart, so two clips whose names
  // differ only in case keep thumbnails of their own.
  std::vector<TEntry> FEntries;
  std::unordered_map<std::string, size_t> FIndex;
};

// The process-wide cache (made on first use, lives until the program ends).
TInlinePreviewCache& InlinePreviewCache();
