#pragma once
// Pictures of Word binary documents: the values of a PICF, the OfficeArt records and BLIPs that
// hold a picture, and the inflating of compressed metafiles. Sizes come from files: every record
// is read within its buffer, and inflating stops at the declared size and at a cap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TDoc;
class TDocObject;
class TDocPicture;

// An FBSE without its name.
inline constexpr size_t kWordFbseSize = 36;

// A compressed metafile inflates to at most this.
inline constexpr size_t kWordInflateCap = size_t{64} << 20;

// The picture values of a PICF (or of a drawn object's anchor).
struct TWordPicValues {
  int32_t MappingMode = 0;
  int32_t ExtentX = 0;
  int32_t ExtentY = 0;
  int32_t GoalWidth = 0;   // twips
  int32_t GoalHeight = 0;
  int32_t ScaleX = 1000;   // tenths of a percent
  int32_t ScaleY = 1000;
  bool Uniform = false;    // scaled alike both ways (the low four bits of the word at 44 are 1)
};

// Inflates zlib data in chunks up to declared bytes (and the cap); false when nothing inflates.
bool InflateWordMetafile(const uint8_t* data, size_t size, size_t declared, std::vector<uint8_t>& out);
// Width and height at least 1, scales in percent from 1 to 1000, and the uniform scale.
void SetWordPictureSize(TDocObject& picture, const TWordPicValues& values);
// The picture of a BLIP record (metafile, JPEG, PNG, or a bitmap stored as PNG); false for other
// kinds or damaged records.
bool ReadWordBlip(const uint8_t* data, size_t size, const TWordPicValues& values, TDoc& doc,
                  std::unique_ptr<TDocPicture>& result);
// Walks OfficeArt records to the picture: a shape container's protection property tells whether
// the aspect is locked, an FBSE gives the BLIP after it.
bool ReadWordOfficeArtPicture(const uint8_t* data, size_t size, const TWordPicValues& values, TDoc& doc,
                              std::unique_ptr<TDocPicture>& result, bool& lockAspect);
