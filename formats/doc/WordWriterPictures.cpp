// Pictures of the Word writer: each picture a special character whose properties point into the
// Data stream, where a PICF, an OfficeArt shape and the BLIP with the picture's bytes stand.
// Picture bullets are written hidden inside the bookmark "_PictureBullets" at the end of the
// range; the caret position is kept as an empty bookmark. Both exist only in the file.
#include <cstdio>

#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "files/SaveContext.h"
#include "formats/doc/WordWriter.h"
#include "platform/ByteOrder.h"

namespace {

void RecordHeader(std::vector<uint8_t>& out, uint16_t verInstance, uint16_t type, uint32_t length) {
  AppendWord(out, verInstance);
  AppendWord(out, type);
  AppendLong(out, length);
}

// The picture's bytes as stored: a metafile rendered to PNG, PNG and JPEG as they are. Empty
// when the picture has no readable data.
std::vector<uint8_t> PictureBytes(TDocObject& object, bool& jpeg) {
  jpeg = false;
  std::vector<uint8_t> bytes;
  if (!object.Image) return bytes;
  TDocObjectImage& image = *object.Image;
  if (image.Kind == pkMetafile) return image.BuildPNGCache();
  if (!image.ReadData(bytes)) bytes.clear();
  jpeg = image.Kind == pkJpeg;
  return bytes;
}

}  // namespace

void TWordWriter::BuildPictureData(TDocObject& object, std::vector<uint8_t>& out) {
  out.clear();
  bool jpeg = false;
  const std::vector<uint8_t> bytes = PictureBytes(object, jpeg);
  if (bytes.empty()) return;
  // An object whose aspect ratio is not locked says so in its shape properties.
  const bool keepsProportions = object.Inline != 0;
  const uint32_t properties = keepsProportions ? 2 : 3;
  const uint32_t spContainer = 8 + 36 + 6 * properties;
  const uint32_t bse = 8 + 61 + static_cast<uint32_t>(bytes.size());
  const uint32_t total = 68 + spContainer + bse;

  out.resize(68, 0);
  WriteLE32(out.data(), total);
  WriteLE16(out.data() + 4, 0x44);
  WriteLE16(out.data() + 6, 0x64);
  WriteLE16(out.data() + 28, static_cast<uint16_t>(object.Width));
  WriteLE16(out.data() + 30, static_cast<uint16_t>(object.Height));
  if (object.FitToPage && object.FitScale != 0) {
    WriteLE16(out.data() + 32, static_cast<uint16_t>(object.FitScale * 10));
    WriteLE16(out.data() + 34, static_cast<uint16_t>(object.FitScale * 10));
    WriteLE16(out.data() + 44, 1);
  } else {
    WriteLE16(out.data() + 32, static_cast<uint16_t>(object.HScale * 10));
    WriteLE16(out.data() + 34, static_cast<uint16_t>(object.VScale * 10));
  }

  RecordHeader(out, 0x000F, 0xF004, 36 + 6 * properties);
  // Each shape its own id, counted from the first id of a drawing (1025): other programs take a
  // shape without an id for none and size the picture by its pixels, scales left out.
  RecordHeader(out, 0x04B2, 0xF00A, 8);
  AppendLong(out, FNextShapeId++);
  AppendLong(out, 0x00000A00);
  RecordHeader(out, static_cast<uint16_t>(3 | (properties << 4)), 0xF00B, 6 * properties);
  if (!keepsProportions) {
    AppendWord(out, 0x007F);
    AppendLong(out, 0x00800000);
  }
  AppendWord(out, 0x4104);
  AppendLong(out, 1);
  AppendWord(out, 0x01FF);
  AppendLong(out, 0x00080000);
  RecordHeader(out, 0x0000, 0xF010, 4);
  AppendLong(out, 0);

  const uint8_t blipType = jpeg ? 5 : 6;
  RecordHeader(out, static_cast<uint16_t>(2 | (blipType << 4)), 0xF007, 61 + static_cast<uint32_t>(bytes.size()));
  AppendByte(out, blipType);
  AppendByte(out, blipType);
  out.insert(out.end(), 16, 0);
  AppendWord(out, 0);
  AppendLong(out, static_cast<uint32_t>(bytes.size()) + 25);
  AppendLong(out, 0);
  AppendLong(out, 0);
  AppendLong(out, 0);
  RecordHeader(out, jpeg ? 0x46A0 : 0x6E00, jpeg ? 0xF01D : 0xF01E, static_cast<uint32_t>(bytes.size()) + 17);
  out.insert(out.end(), 17, 0);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void TWordWriter::WritePicture(TDocObject& object, bool bullet) {
  std::vector<uint8_t> data;
  BuildPictureData(object, data);
  if (data.empty()) return;
  FlushChpxRun();
  PutChar(1);
  TWordStream& stream = DataStream();
  stream.SeekToEnd();
  std::vector<uint8_t> extra;
  AppendWord(extra, 0x6A03);
  AppendLong(extra, stream.Position());
  AppendWord(extra, 0x0855);
  AppendByte(extra, 1);
  if (bullet) {
    AppendWord(extra, 0x083C);
    AppendByte(extra, 1);
  }
  stream.Write(data);
  OneCharRun(extra, FCur);
  FFib[wfFlags] |= 0x08;  // fHasPic
  if (!bullet && object.Image && PictureMemory().Exceeded()) object.Image->SetUnloaded(true);
}

void TWordWriter::CollectPictureBullets() {
  FPictureBullets.clear();
  FBulletIndex.clear();
  for (const TAutoList* list : Context.UsedLists)
    for (int32_t level = 0; level < list->CountedLevels(); ++level) {
      TDocObject* picture = list->Levels[level].BulletPicture;
      if (picture == nullptr || FBulletIndex.count(picture) != 0) continue;
      FBulletIndex[picture] = static_cast<int32_t>(FPictureBullets.size());
      FPictureBullets.push_back(picture);
    }
}

void TWordWriter::WriteHiddenBookmarks() {
  const auto bookmark = [&](const AnsiString& name) {
    FBookmarkStarts.push_back(Cp());
    FBookmarkNames.push_back(name);
    FBookmarkEndIndex.push_back(-1);
    return FBookmarkNames.size() - 1;
  };
  const auto end = [&](size_t index) {
    FBookmarkEndIndex[index] = static_cast<int32_t>(FBookmarkEnds.size());
    FBookmarkEnds.push_back(Cp());
  };
  const bool keepCaret = Context.Situation(ssSafeCopy) ||
                         (Context.Services.Settings.SaveCaretPos && !Context.Flag(sfCopy));
  if (keepCaret) {
    const TDocPos& caret = Doc.IsEditingHeaderFooter() ? Doc.Edit.HeaderFooterSavedCaret : Doc.Edit.Caret;
    if (caret.Par > 0 || caret.Char > 0) {
      char name[64];
      std::snprintf(name, sizeof name, "_CursorPos_%d_%d", caret.Par, caret.Char);
      const bool used = std::find(FBookmarkNames.begin(), FBookmarkNames.end(), AnsiString(name)) != FBookmarkNames.end() ||
                        Doc.FindBookmark(name) != nullptr;
      if (!used) end(bookmark(name));
    }
  }
  if (!FPictureBullets.empty()) {
    const size_t index = bookmark("_PictureBullets");
    for (TDocObject* picture : FPictureBullets) WritePicture(*picture, true);
    FlushChpxRun();
    end(index);
  }
}
