// The Word binary reader's inline pictures: the PICF in the data stream, the metafile it holds or
// the OfficeArt records behind it, and the BLIP (metafile, JPEG or PNG) of an OfficeArt picture.
#include "formats/doc/WordPictures.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "document/Doc.h"
#include "document/DocObject.h"
#include "files/LoadState.h"
#include "pictures/MetafilePlayer.h"
#include "pictures/PictureFormatServices.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {

// OfficeArt record types.
constexpr uint16_t kPictureSpContainer = 0xF004;
constexpr uint16_t kPictureFopt = 0xF00B;
constexpr uint16_t kPictureFbse = 0xF007;
constexpr uint16_t kBlipEmf = 0xF01A;
constexpr uint16_t kBlipWmf = 0xF01B;
constexpr uint16_t kBlipJpeg = 0xF01D;
constexpr uint16_t kBlipPng = 0xF01E;
constexpr uint16_t kBlipDib = 0xF01F;
constexpr size_t kPictureRecordHeader = 8;
// Counted from the end of the UIDs: the uncompressed size stands at 0 and the compression byte at
// 32. The metafile's data start right after these bytes.
constexpr size_t kMetafileHeader = 34;
constexpr size_t kUidSize = 16;
constexpr uint16_t kProtectionBooleans = 0x007F;
// The shortest PICF: up to the scale word at 44.
constexpr size_t kPicfMinimum = 46;

struct TRecord {
  uint16_t Instance;
  uint16_t Type;
  size_t Body;    // offset of the body
  size_t Length;  // body bytes, within the buffer
};

// Reads the record header at an offset and cuts the body length to the buffer, so Body + Length
// never passes size. The instance is the upper 12 bits of the first word: 0x46A0 gives 0x46A. It
// fails when fewer than eight bytes remain, which is how the loops over records end.
bool RecordAt(const uint8_t* data, size_t size, size_t at, TRecord& record) {
  if (at > size || size - at < kPictureRecordHeader) return false;
  record.Instance = static_cast<uint16_t>(WordGet16(data + at) >> 4);
  record.Type = WordGet16(data + at + 2);
  record.Body = at + kPictureRecordHeader;
  record.Length = std::min<size_t>(WordGet32(data + at + 4), size - record.Body);
  return true;
}

}  // namespace

bool InflateWordMetafile(const uint8_t* data, size_t size, size_t declared, std::vector<uint8_t>& out) {
  out.clear();
  // The declared size comes from the file, so it is only an upper limit together with
  // kWordInflateCap. A declared size of 0 gives no output and thus false.
  const size_t limit = std::min(declared, kWordInflateCap);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(std::min<size_t>(size, UINT32_MAX));
  constexpr size_t kChunk = 65536;
  int result = Z_OK;
  while (result == Z_OK && out.size() < limit) {
    const size_t at = out.size();
    // The buffer grows by what is really unpacked and not by the declared size at once. A limit of
    // 100000 is filled in steps of 65536 and at most 34464 bytes.
    out.resize(at + std::min(kChunk, limit - at));
    stream.next_out = out.data() + at;
    stream.avail_out = static_cast<uInt>(out.size() - at);
    result = inflate(&stream, Z_NO_FLUSH);
    // What the chunk did not fill goes (erased: the vector only shrinks).
    const size_t unused = std::min<size_t>(stream.avail_out, out.size() - at);
    out.erase(out.end() - static_cast<std::ptrdiff_t>(unused), out.end());
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  // Output that stops early is accepted, whether the limit was reached or the input ended. Damaged
  // data give another result code and fail, even if some bytes were unpacked before.
  return !out.empty() && (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR);
}

void SetWordPictureSize(TDocObject& picture, const TWordPicValues& values) {
  picture.Width = std::max(values.GoalWidth, 1);
  picture.Height = std::max(values.GoalHeight, 1);
  // The scales are in tenths of a percent: 1000 becomes 100, and 855 becomes 85. Both the sizes
  // and the scales are kept at 1 or more, so a zero or negative value from the file cannot make an
  // empty picture.
  picture.HScale = std::clamp(values.ScaleX / 10, 1, 1000);
  picture.VScale = std::clamp(values.ScaleY / 10, 1, 1000);
  // A picture scaled alike both ways keeps that scale until the layout fits it again.
  picture.FitToPage = values.Uniform ? 1 : 0;
  picture.FitScale = values.Uniform ? picture.HScale : 0;
}

bool ReadWordBlip(const uint8_t* data, size_t size, const TWordPicValues& values, TDoc& doc,
                  std::unique_ptr<TDocPicture>& result) {
  TRecord blip;
  if (!RecordAt(data, size, 0, blip)) return false;
  bool metafile = false;
  TPictureKind kind = pkPng;
  // The instance number says how many UIDs stand before the picture: the number set here means one
  // of 16 bytes, any other means two. A wrong choice would shift the start of the data by 16
  // bytes.
  uint16_t oneUid = 0;
  switch (blip.Type) {
    case kBlipEmf: metafile = true, oneUid = 0x3D4; break;
    case kBlipWmf: metafile = true, oneUid = 0x216; break;
    case kBlipJpeg: kind = pkJpeg, oneUid = 0x46A; break;
    case kBlipPng: oneUid = 0x6E0; break;
    case kBlipDib: oneUid = 0x7A8; break;
    default: return false;
  }
  // JPEG instances of CMYK pictures carry the next instance number.
  const bool oneUidInstance = blip.Instance == oneUid || (blip.Type == kBlipJpeg && blip.Instance == 0x6E2);
  size_t at = blip.Body + (oneUidInstance ? kUidSize : 2 * kUidSize);
  const size_t end = blip.Body + blip.Length;
  // Between the UIDs and the data lies the metafile header or, for bitmaps, a single byte.
  const size_t skip = metafile ? kMetafileHeader : 1;
  if (at > end || end - at < skip) return false;
  auto picture = std::make_unique<TDocPicture>(&doc);
  TDocObjectImage& image = *picture->Image;
  std::vector<uint8_t> inflated;
  std::vector<uint8_t> converted;
  const uint8_t* bytes = data + at + skip;
  size_t count = end - at - skip;
  if (metafile) {
    const uint8_t* header = data + at;
    image.Kind = pkMetafile;
    image.WindowsMetafile = blip.Type == kBlipWmf;
    image.MetafileHeader.MappingMode = 8;
    image.MetafileHeader.ExtentX = values.GoalWidth;
    image.MetafileHeader.ExtentY = values.GoalHeight;
    // Compression 0 means deflated, with the unpacked size in the header's first four bytes; with
    // any other value the bytes are stored as they are. The vector must outlive StoreData, since
    // bytes points into it, so it is declared outside this block.
    if (header[32] == 0) {
      if (!InflateWordMetafile(bytes, count, WordGet32(header), inflated)) return false;
      bytes = inflated.data();
      count = inflated.size();
    }
  } else if (blip.Type == kBlipDib) {
    // A bitmap without its file header: kept as PNG.
    TDecodedPicture decoded;
    if (!DecodeDib(bytes, count, nullptr, 0, decoded) || !PictureFormatServices().EncodePng(decoded, converted))
      return false;
    image.Kind = pkPng;
    bytes = converted.data();
    count = converted.size();
  } else {
    image.Kind = kind;
  }
  if (count == 0 || !image.StoreData({}, bytes, count)) return false;
  SetWordPictureSize(*picture, values);
  // The result is handed over only at the end; on each failure before this the caller's pointer is
  // unchanged and the unfinished picture is freed.
  result = std::move(picture);
  return true;
}

bool ReadWordOfficeArtPicture(const uint8_t* data, size_t size, const TWordPicValues& values, TDoc& doc,
                              std::unique_ptr<TDocPicture>& result, bool& lockAspect) {
  lockAspect = true;
  size_t at = 0;
  TRecord record;
  // Shape containers are read for the aspect lock and stepped over, and the first FBSE decides the
  // result. Any other record type at this level ends the search with false. Each step moves on by
  // at least the eight header bytes, so the loop ends.
  while (RecordAt(data, size, at, record)) {
    if (record.Type == kPictureSpContainer) {
      // Its first FOPT: the protection booleans say whether the aspect is locked.
      size_t child = record.Body;
      TRecord inner;
      const size_t end = record.Body + record.Length;
      while (child < end && RecordAt(data, end, child, inner)) {
        if (inner.Type == kPictureFopt) {
          // The property table; complex data follow it.
          const size_t table = inner.Body + inner.Length;
          size_t property = inner.Body;
          // For this record the instance is the number of properties, each a two-byte id and a
          // four-byte value. The loop also stops at the end of the body, so too large a count does
          // no harm. The top two bits of the id are flags and are masked off.
          for (uint16_t i = 0; i < inner.Instance && property + 6 <= table; ++i, property += 6) {
            const uint16_t id = WordGet16(data + property);
            const uint32_t value = WordGet32(data + property + 2);
            if ((id & 0x3FFF) == kProtectionBooleans && (value & 0x80) == 0) lockAspect = false;
          }
          break;
        }
        // The next child begins right after this one's body. Children are bounded by the
        // container's end, not by the buffer.
        child = inner.Body + inner.Length;
      }
      at = end;
      continue;
    }
    if (record.Type == kPictureFbse) {
      if (record.Length < kWordFbseSize) return false;
      // The byte at 33 is the length of a name between the fixed part and the BLIP, so the BLIP's
      // start moves by it. From there ReadWordBlip is bounded by the end of the buffer, not by the
      // FBSE's length.
      const size_t name = data[record.Body + 33];
      const size_t blip = record.Body + kWordFbseSize + name;
      if (blip >= size) return false;
      return ReadWordBlip(data + blip, size - blip, values, doc, result);
    }
    return false;
  }
  return false;
}

// ---- the reader's inline pictures

void TWordReader::ReadWordInlinePicture() {
  if (CharExtras.IsOle2 > 0 || CharExtras.PictureLocation < 0 || DataStream < 0) return;
  const auto location = static_cast<uint64_t>(static_cast<uint32_t>(CharExtras.PictureLocation));
  // The first test keeps the subtraction in the second from wrapping; four bytes are needed for
  // the length alone.
  if (location > DataSize || DataSize - location < 4) return;
  uint8_t lcbBytes[4];
  ReadDataStream(location, lcbBytes, 4);
  const uint64_t lcb = WordGet32(lcbBytes);
  // The PICF and its data lie in the stream.
  if (lcb < kPicfMinimum || lcb > DataSize - location) return;
  // The buffer is reused and only grows, so bytes of an earlier, larger picture may follow this
  // one. All later bounds therefore use lcb and not the buffer's size.
  PictureBuffer.resize(std::max<size_t>(PictureBuffer.size(), static_cast<size_t>(lcb)));
  uint8_t* picf = PictureBuffer.data();
  // The length bytes are put back in front so that the offsets below count from the start of the
  // PICF; lcb includes them too.
  std::copy(std::begin(lcbBytes), std::end(lcbBytes), picf);
  ReadDataStream(location + 4, picf + 4, static_cast<int64_t>(lcb - 4));
  const size_t cbHeader = WordGet16(picf + 4);
  // With at least 46 header bytes, each field read below lies inside the header. The upper bound
  // keeps lcb - cbHeader from wrapping.
  if (cbHeader < kPicfMinimum || cbHeader > lcb) return;
  TWordPicValues values;
  values.MappingMode = static_cast<int16_t>(WordGet16(picf + 6));
  values.ExtentX = static_cast<int16_t>(WordGet16(picf + 8));
  values.ExtentY = static_cast<int16_t>(WordGet16(picf + 10));
  values.GoalWidth = static_cast<int16_t>(WordGet16(picf + 28));
  values.GoalHeight = static_cast<int16_t>(WordGet16(picf + 30));
  values.ScaleX = WordGet16(picf + 32);
  values.ScaleY = WordGet16(picf + 34);
  values.Uniform = cbHeader >= 46 && (picf[44] & 0x0F) == 1;
  // A scale the piece's modifiers give replaces the PICF's.
  int32_t scaleX = 0, scaleY = 0;
  PiecePictureScale(scaleX, scaleY);
  // A 0 means that the modifiers give no scale for this direction, so each direction is replaced
  // on its own.
  if (scaleX != 0) values.ScaleX = scaleX;
  if (scaleY != 0) values.ScaleY = scaleY;
  std::unique_ptr<TDocPicture> picture;
  const uint8_t* data = picf + cbHeader;
  const size_t size = static_cast<size_t>(lcb) - cbHeader;
  // Mapping modes 1 to 8 mean that a plain metafile follows the header. Modes 98 and 99 are passed
  // over without a picture, and what remains is read as OfficeArt records, in Word 97 files only.
  if (values.MappingMode >= 1 && values.MappingMode <= 8) {
    if (size == 0) return;
    picture = std::make_unique<TDocPicture>(&Doc);
    TDocObjectImage& image = *picture->Image;
    image.Kind = pkMetafile;
    image.WindowsMetafile = 1;
    image.MetafileHeader.MappingMode = values.MappingMode;
    image.MetafileHeader.ExtentX = values.ExtentX;
    image.MetafileHeader.ExtentY = values.ExtentY;
    if (!image.StoreData({}, data, size)) return;
    SetWordPictureSize(*picture, values);
  } else if (values.MappingMode == 98 || values.MappingMode == 99 || !IsWord97) {
    return;
  } else {
    bool lockAspect = true;
    if (!ReadWordOfficeArtPicture(data, size, values, Doc, picture, lockAspect)) return;
    picture->Inline = lockAspect ? 1 : 0;
  }
  // While bullet pictures are being read, the picture is added to the document's objects but not
  // placed in the text, and the character progress is not advanced. BulletPictures keeps a plain
  // pointer, as ownership goes to the builder.
  if (BulletBookmarkEnd >= 0) {
    BulletPictures.push_back(static_cast<TDocPicture*>(Builder.AddObject(std::move(picture))));
    return;
  }
  Builder.PlacePicture(std::move(picture));
  WordProgressAfterCharacter();
}
