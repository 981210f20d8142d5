#pragma once
// The Picture dialog's state over one or more selected pictures: their scales (in thousandths of a
// percent; kUndefined where the pictures differ), the lock-aspect and fit-to-page flags, whether
// they share one original size, and what the Info group tells of them (kinds, the size of their
// files, the pixel size). Values that differ stay each picture's own unless the user sets them.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TDocObject;

// One picture's format record: what the dialog reads and writes of it.
struct TPictureFormatRecord {
  int32_t Width = 0, Height = 0;        // original size, twips
  int32_t HScale = 100, VScale = 100;   // percent
  uint8_t LockAspect = 1;
  uint8_t FitToPage = 0;
};

// The record of a picture as it stands.
TPictureFormatRecord PictureFormatOf(const TDocObject& object);

// What the Info group shows of the pictures.
struct TPictureInfo {
  int32_t Count[3] = {};       // by picture kind: 0 metafile, 1 PNG, 2 JPEG
  int64_t FileBytes = 0;       // their backing files together
  bool PixelsKnown = false;    // every one a PNG or JPEG of one pixel size
  int32_t PixelWidth = 0, PixelHeight = 0;
};
// Counts the kinds, sums the file sizes and takes the pixel size of PNG and JPEG pictures (a
// picture loaded for it is unloaded again when the pictures of all documents take too much).
TPictureInfo ReadPictureInfo(const std::vector<TDocObject*>& objects);

class TObjectFormatModel {
public:
  TObjectFormatModel(const std::vector<TPictureFormatRecord>& records, const TPictureInfo& info);

  // Thousandths of a percent; kUndefined while the pictures differ.
  int32_t ScaleX = kUndefined, ScaleY = kUndefined;
  bool LockAspect = true;
  // 0, 1 or kUndefined (the pictures differ).
  int32_t FitToPage = 0;
  bool SameSize() const { return FSameSize; }
  // The first record's original size, twips.
  int32_t OriginalWidth() const { return FFirst.Width; }
  int32_t OriginalHeight() const { return FFirst.Height; }

  // Typed values: a size in twips, a scale in percent. With the lock the other scale follows.
  void SetWidth(int32_t twips);
  void SetHeight(int32_t twips);
  void SetZoomWidth(int32_t percent);
  void SetZoomHeight(int32_t percent);

  // The sizes the edits show (original size x scale); kUndefined shows an empty edit.
  int32_t ShownWidth() const;
  int32_t ShownHeight() const;
  // The ranges of the size edits: 5 % to 1000 % of the first picture's original size.
  int32_t MinWidth() const { return FFirst.Width * 5 / 100; }
  int32_t MaxWidth() const { return FFirst.Width * 10; }
  int32_t MinHeight() const { return FFirst.Height * 5 / 100; }
  int32_t MaxHeight() const { return FFirst.Height * 10; }
  static constexpr int32_t kMinScale = 5, kMaxScale = 1000;

  bool SizeEnabled() const { return FSameSize && FitToPage == 0; }
  bool ScaleEnabled() const { return FitToPage == 0; }

  // "Graphic format: %s", "Graphic file size: %s bytes", "Original size in pixels: %s x %s"
  // (empty when the pixel size is unknown: the label is hidden).
  AnsiString FormatText() const;
  AnsiString FileSizeText() const;
  AnsiString PixelSizeText() const;

  // OK: the scales that do not differ (the dialog's value / 1000), the lock and, where it does not
  // differ, the fit flag into every record.
  void Accept(std::vector<TPictureFormatRecord>& records) const;

private:
  TPictureFormatRecord FFirst;
  bool FSameSize = true;
  TPictureInfo FInfo;
};
