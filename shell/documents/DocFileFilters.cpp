/*
 * Builds the filter strings of the file dialogs and translates between a chosen filter index and a
 * format id or picture kind. One table, ordered by format id, feeds both document filters. An open
 * index is therefore the id plus one, while a save index also has to skip the formats that
 * CanSaveDocFormat refuses.
 */
#include "shell/documents/DocFileFilters.h"

#include <iterator>

#include "files/DocFormats.h"
#include "pictures/PictureFiles.h"
#include "pictures/PictureFormats.h"

namespace {

constexpr int32_t kFormatCount = 7;
// The position in this table is the format id, so reordering entries would shift the meaning of
// the dialog indexes.
constexpr const char* kFilters[kFormatCount] = {
    "Rich Text Format (*.rtf)|*.rtf", "MS Word DOC (*.doc)|*.doc",      "MS Word DOCX (*.docx)|*.docx",
    "OpenDocument ODF (*.odt)|*.odt", "Encrypted Documents (*.cod)|*.cod", "Windows Write (*.wri)|*.wri",
    "Text Files (*.txt)|*.txt"};

}  // namespace

std::string OpenDocFilter() {
  std::string filter;
  for (const char* entry : kFilters) filter += std::string(entry) + "|";
  return filter + "All Document Types|*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt|All Files (*.*)|*.*";
}

std::string SaveDocFilter() {
  std::string filter;
  for (int32_t format = 0; format < kFormatCount; ++format) {
    if (!CanSaveDocFormat(format)) continue;
    if (!filter.empty()) filter += "|";
    filter += kFilters[format];
  }
  return filter;
}

bool CanSaveDocFormat(int32_t format) { return format != kFormatOdt && format != kFormatWrite; }

int32_t SaveFilterIndexOfFormat(int32_t format) {
  int32_t unsavable = 0;
  // Each unsavable format below the given one moves it up a place: plain text is 6, ODT (3) and
  // Write (5) lie below, so 6 + 1 - 2 = 5.
  for (int32_t below = 0; below < format && below < kFormatCount; ++below) unsavable += !CanSaveDocFormat(below);
  return format + 1 - unsavable;
}

int32_t FormatOfSaveFilterIndex(int32_t index) {
  // ODT (3) and encrypted (4) both compute to index 4; testing for savable formats first makes the
  // answer encrypted.
  for (int32_t format = 0; format < kFormatCount; ++format)
    if (CanSaveDocFormat(format) && SaveFilterIndexOfFormat(format) == index) return format;
  return kFormatRtf;
}

int32_t FormatOfOpenFilterIndex(int32_t index) {
  if (index >= 1 && index <= kFormatCount) return index - 1;
  return kFormatDetect;
}

const char* PictureOpenFilter() {
  return "Bitmaps (*.bmp)|*.bmp|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|JPEG Images (*.jpg;*.jpeg)|"
         "*.jpg;*.jpeg|GIF Images (*.gif)|*.gif|PNG Images (*.png)|*.png|TIFF Images (*.tif;*.tiff)|*.tif;*.tiff|"
         "Photo CD Images (*.pcd)|*.pcd|PCX Images (*.pcx)|*.pcx|Targa Images (*.tga)|*.tga|"
         "All Pictures|*.bmp;*.emf;*.wmf;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcd;*.pcx;*.tga|All Files (*.*)|*";
}

int32_t PictureKindOfOpenFilterIndex(int32_t index) {
  // In the filter's order.
  constexpr int32_t kinds[] = {pfkBmp,  pfkEnhancedMetafile, pfkWindowsMetafile, pfkJpeg, pfkGif,
                               pfkPng,  pfkTiff,             pfkPhotoCd,         pfkPcx,  pfkTarga};
  // The ten single types answer here; 11 and 12, the "All" entries, fall through to detection.
  if (index >= 1 && index <= static_cast<int32_t>(std::size(kinds))) return kinds[index - 1];
  return kDetectPictureKind;
}
