/*
 * Merges the format records of the selected pictures into one editable state and writes the result
 * back. PictureFormatOf and ReadPictureInfo gather the input, the constructor reduces the records
 * to common values, the setters change the two scales, and the Shown methods derive sizes in twips
 * from them. The scales are the only size state: a typed width or height is converted at once and
 * not kept. kUndefined marks a value on which the pictures differ, and Accept leaves such a value
 * alone in every record.
 */
#include "dialogs/ObjectFormatModel.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/TextRoutines.h"
#include "document/DocObject.h"

namespace {

// value x numerator / denominator, rounded half away from zero (as MulDiv).
int32_t ScaleMulDiv(int64_t value, int64_t numerator, int64_t denominator) {
  if (denominator == 0) return kUndefined;
  // The product needs 64 bits: 31680 twips x 100000 is 3168000000, beyond the range of int32_t.
  const int64_t product = value * numerator;
  const int64_t half = std::llabs(denominator) / 2;
  const int64_t rounded = (product >= 0) == (denominator > 0) ? (product + (product >= 0 ? half : -half)) / denominator
                                                                : (product - (product >= 0 ? half : -half)) / denominator;
  return static_cast<int32_t>(rounded);
}

}  // namespace

TPictureFormatRecord PictureFormatOf(const TDocObject& object) {
  TPictureFormatRecord record;
  record.Width = object.Width;
  record.Height = object.Height;
  record.HScale = object.HScale;
  record.VScale = object.VScale;
  record.LockAspect = object.Inline;
  record.FitToPage = object.FitToPage;
  return record;
}

// PixelsKnown starts true for a non-empty list and can only be cleared in the loop, so a single
// picture without an image, of another kind, undecodable or of another size hides the pixel size.
// The kind counts and the byte total still take in the remaining pictures.
TPictureInfo ReadPictureInfo(const std::vector<TDocObject*>& objects) {
  TPictureInfo info;
  bool first = true;
  info.PixelsKnown = !objects.empty();
  for (TDocObject* object : objects) {
    TDocObjectImage* image = object->Image.get();
    if (!image) {
      info.PixelsKnown = false;
      continue;
    }
    // The bound keeps the index inside the three entries of Count; a kind above pkJpeg goes
    // uncounted.
    if (image->Kind <= pkJpeg) ++info.Count[image->Kind];
    if (image->HasBackingFile()) {
      // The error_code overload does not throw, so a file whose size cannot be read adds nothing
      // to the total.
      std::error_code error;
      const auto bytes = std::filesystem::file_size(image->BackingFile(), error);
      if (!error) info.FileBytes += static_cast<int64_t>(bytes);
    }
    if (image->Kind != pkPng && image->Kind != pkJpeg) {
      info.PixelsKnown = false;
      continue;
    }
    // The state is noted before loading so that the end of the loop body can tell pictures loaded
    // only for this measurement from those that were loaded already, which stay loaded.
    const bool wasUnloaded = image->Unloaded != 0;
    image->SetUnloaded(false);
    const TDecodedPicture* decoded = image->Decoded();
    if (!decoded) {
      info.PixelsKnown = false;
    } else if (first) {
      // The first picture that decodes sets the size with which the later ones are compared.
      info.PixelWidth = decoded->Width;
      info.PixelHeight = decoded->Height;
      first = false;
    } else if (decoded->Width != info.PixelWidth || decoded->Height != info.PixelHeight) {
      info.PixelsKnown = false;
    }
    if (wasUnloaded && PictureMemory().Exceeded()) image->SetUnloaded(true);
  }
  return info;
}

// Without records the scales stay kUndefined and the original size stays 0, which makes SetWidth
// and SetHeight do nothing. Otherwise each record is compared with the first; the lock is taken
// from the first alone, even where the others differ.
TObjectFormatModel::TObjectFormatModel(const std::vector<TPictureFormatRecord>& records, const TPictureInfo& info)
    : FInfo(info) {
  if (records.empty()) return;
  FFirst = records.front();
  // Whole percents become thousandths, so 50 % is held as 50000.
  ScaleX = FFirst.HScale * 1000;
  ScaleY = FFirst.VScale * 1000;
  LockAspect = FFirst.LockAspect != 0;
  FitToPage = FFirst.FitToPage;
  for (const TPictureFormatRecord& record : records) {
    if (record.HScale != FFirst.HScale) ScaleX = kUndefined;
    if (record.VScale != FFirst.VScale) ScaleY = kUndefined;
    if (record.FitToPage != FFirst.FitToPage) FitToPage = kUndefined;
    if (record.Width != FFirst.Width || record.Height != FFirst.Height) FSameSize = false;
  }
}

// The scale is found from the first picture's original width: 720 twips typed for an original of
// 1440 give 720 x 100000 / 1440 = 50000, or 50 %. With the lock the vertical scale is overwritten
// too, even if it was kUndefined.
void TObjectFormatModel::SetWidth(int32_t twips) {
  if (FFirst.Width <= 0) return;
  ScaleX = ScaleMulDiv(twips, 100000, FFirst.Width);
  if (LockAspect) ScaleY = ScaleX;
}

void TObjectFormatModel::SetHeight(int32_t twips) {
  if (FFirst.Height <= 0) return;
  ScaleY = ScaleMulDiv(twips, 100000, FFirst.Height);
  if (LockAspect) ScaleX = ScaleY;
}

void TObjectFormatModel::SetZoomWidth(int32_t percent) {
  ScaleX = percent * 1000;
  if (LockAspect) ScaleY = ScaleX;
}

void TObjectFormatModel::SetZoomHeight(int32_t percent) {
  ScaleY = percent * 1000;
  if (LockAspect) ScaleX = ScaleY;
}

// One width can stand for all pictures only if they share the original size and the scale. An
// original of 1440 at 50000 shows 1440 x 50000 / 100000 = 720.
int32_t TObjectFormatModel::ShownWidth() const {
  if (!FSameSize || !IsDefined(ScaleX)) return kUndefined;
  return ScaleMulDiv(FFirst.Width, ScaleX, 100000);
}

int32_t TObjectFormatModel::ShownHeight() const {
  if (!FSameSize || !IsDefined(ScaleY)) return kUndefined;
  return ScaleMulDiv(FFirst.Height, ScaleY, 100000);
}

// A single kind is named without its count; several are listed as in "JPEG (2), PNG (1)". With
// nothing counted the label stands alone.
AnsiString TObjectFormatModel::FormatText() const {
  static constexpr const char* kNames[] = {"metafile", "PNG", "JPEG"};
  static constexpr int kOrder[] = {2, 1, 0};  // JPEG, PNG, metafile
  int kinds = 0, only = 0;
  for (int kind = 0; kind < 3; ++kind)
    if (FInfo.Count[kind] > 0) {
      ++kinds;
      only = kind;
    }
  AnsiString text = "Graphic format: ";
  if (kinds == 1) return text + kNames[only];
  AnsiString list;
  for (int kind : kOrder) {
    if (FInfo.Count[kind] == 0) continue;
    if (!list.empty()) list += ", ";
    list += AnsiString(kNames[kind]) + " (" + std::to_string(FInfo.Count[kind]) + ")";
  }
  return text + list;
}

AnsiString TObjectFormatModel::FileSizeText() const {
  return "Graphic file size: " + FormatGroupedNumber(static_cast<double>(FInfo.FileBytes)) + " bytes";
}

AnsiString TObjectFormatModel::PixelSizeText() const {
  if (!FInfo.PixelsKnown) return {};
  return "Original size in pixels: " + FormatGroupedNumber(FInfo.PixelWidth) + " x " +
         FormatGroupedNumber(FInfo.PixelHeight);
}

// The division drops the fraction of a percent: a scale of 33333 is stored as 33. The lock has no
// undefined state, so it is written to every record.
void TObjectFormatModel::Accept(std::vector<TPictureFormatRecord>& records) const {
  for (TPictureFormatRecord& record : records) {
    if (IsDefined(ScaleX)) record.HScale = ScaleX / 1000;
    if (IsDefined(ScaleY)) record.VScale = ScaleY / 1000;
    record.LockAspect = LockAspect ? 1 : 0;
    if (IsDefined(FitToPage)) record.FitToPage = static_cast<uint8_t>(FitToPage != 0);
  }
}
