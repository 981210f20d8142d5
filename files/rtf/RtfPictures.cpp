// Pictures and OLE objects of the RTF reader. PNG and JPEG data are kept as read and decoded
// through the picture services; metafiles are kept byte for byte so that they are written back
// as they came. Hex data is bounded by what the input can hold and by the picture budget.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/DataLocations.h"
#include "core/Types.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "files/LoadFixups.h"
#include "files/LoadState.h"
#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfReaderState.h"
#include "platform/WholeFiles.h"

namespace {

// Gives 0 to 15 for a digit of either case and -1 for any other byte. ReadHexData skips the bytes
// that give -1, and ReadPicture uses the sign to tell where picture data starts.
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Picture kinds as the group names them.
enum class TRtfPictKind { None, Emf, Wmf, Jpeg, Png };

}  // namespace

// What a "\pict" group says about its picture.
struct TRtfPictureRead {
  // The kind stays None until a kind word or a \jpegdata group turns up, and ReadPicture refuses a
  // picture that ends with None.
  TRtfPictKind Kind = TRtfPictKind::None;
  int32_t MappingMode = 8;
  int32_t NaturalWidth = 0;
  int32_t NaturalHeight = 0;
  // Display size in twips; zero or less in either direction makes ReadPicture work out the size
  // from the picture itself.
  int32_t GoalWidth = 0;
  int32_t GoalHeight = 0;
  // Percentages, so 100 leaves the goal size as it is when the file gives no scale.
  int32_t ScaleX = 100;
  int32_t ScaleY = 100;
  bool FitToPage = false;
  // Filled by hex digits standing directly in the group, or by \bin bytes that arrive through
  // BinTarget.
  std::vector<uint8_t> Data;
  // Filled from a \jpegdata group. When it holds anything it is stored instead of Data, whatever
  // kind the other words named.
  std::vector<uint8_t> Jpeg;
};

// Appends the bytes written as hex digits to the buffer. True means the closing brace was reached
// and consumed, so the caller must not look for it again; false means a control word stopped the
// read or the input ran out.
bool TRtfReader::ReadHexData(std::vector<uint8_t>& buffer, bool stopAtWord) {
  // Two digits make a byte, so the data can never exceed half the input; the picture budget
  // bounds it further. Data beyond either bound is read past and the buffer is dropped.
  const int64_t inputLeft = State.FileSize > 0 ? State.FileSize - State.Position() : State.Limit - State.Pos;
  // Counts what the buffer already holds, because one picture's digits may come in several runs
  // with words between them. An empty buffer with 1000 bytes of input left gets 0 + 1000 / 2 + 1 =
  // 501, unless the picture budget is smaller.
  const int64_t limit = std::min<int64_t>(static_cast<int64_t>(buffer.size()) + std::max<int64_t>(inputLeft, 0) / 2 + 1,
                                          PictureMemory().Limit);
  bool overflow = false;
  bool ended = false;
  // Kept outside the window loop so that a byte split between two windows is still joined: a "4"
  // ending one window and an "A" starting the next give 0x4A. A single digit left at the end is
  // dropped.
  int high = -1;
  while (!ended && More()) {
    const uint8_t* data = State.Buffer + State.Pos;
    const int32_t count = State.Limit - State.Pos;
    int32_t i = 0;
    // Reserved window by window and capped at the limit, so memory follows the data actually
    // present.
    if (!overflow) buffer.reserve(std::min<size_t>(static_cast<size_t>(limit), buffer.size() + static_cast<size_t>(count) / 2));
    for (; i < count; ++i) {
      const uint8_t c = data[i];
      if (c == '}') {
        ended = true;
        ++i;
        break;
      }
      // A control word inside the data is the caller's.
      if (c == '\\' && stopAtWord) break;
      const int value = HexValue(c);
      // Line breaks and spaces between digits are passed over without disturbing a half-read byte.
      if (value < 0) continue;
      if (high < 0) {
        high = value;
        continue;
      }
      // After an overflow the digits are still paired and passed, so that the position reaches the
      // end of the data, but nothing is stored.
      if (!overflow) {
        if (static_cast<int64_t>(buffer.size()) >= limit) {
          overflow = true;
          buffer.clear();
          buffer.shrink_to_fit();
        } else {
          buffer.push_back(static_cast<uint8_t>(high << 4 | value));
        }
      }
      high = -1;
    }
    // The closing brace is inside this count, a stopping backslash is not, so the caller finds the
    // control word intact.
    Advance(i);
    if (i < count && !ended) break;  // stopped at a word
  }
  if (overflow) {
    buffer.clear();
    // An empty buffer alone could also mean a group without data. The flag tells the two apart,
    // and the caller that sees it must reset it.
    HexOverflow = true;
  }
  return ended;
}

// Reads the group to its closing brace, collecting everything in a local record, and fills the
// picture only afterwards, because size, scale and kind words may stand before or after the data.
// False means there is no usable picture, though the group has been consumed all the same.
bool TRtfReader::ReadPicture(TDocPicture& picture) {
  TRtfPictureRead read;
  TDepthCounter depth(*this);
  std::vector<uint8_t>* const savedBin = BinTarget;
  // ScanWord hands \bin bytes to SkipBytes, which copies them to this target. The earlier target
  // is put back after the loop, before the first return, since this one points at a local.
  BinTarget = &read.Data;
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      bool ignorable = false;
      const int destination = FindDestination(ignorable);
      if (destination == rw_jpegdata) {
        EnterDestination(ignorable);
        // A later \jpegdata group replaces an earlier one.
        read.Jpeg.clear();
        ReadHexData(read.Jpeg, false);
        read.Kind = TRtfPictKind::Jpeg;
      } else if (destination == rw_picprop && !depth.TooDeep()) {
        EnterDestination(ignorable);
        ReadPictureProps(&picture);
      } else {
        SkipGroup();
      }
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      // A \bin word is dealt with inside this call, so its bytes are already in read.Data when the
      // switch falls to the default case.
      const int index = ScanWord();
      const int32_t n = Param();
      switch (index) {
        case rw_emfblip: read.Kind = TRtfPictKind::Emf; break;
        case rw_wmetafile:
          read.Kind = TRtfPictKind::Wmf;
          read.MappingMode = n;
          break;
        case rw_jpegblip: read.Kind = TRtfPictKind::Jpeg; break;
        case rw_pngblip: read.Kind = TRtfPictKind::Png; break;
        case rw_picw: read.NaturalWidth = n; break;
        case rw_pich: read.NaturalHeight = n; break;
        case rw_picwgoal: read.GoalWidth = n; break;
        case rw_pichgoal: read.GoalHeight = n; break;
        case rw_picscalex: read.ScaleX = n; break;
        case rw_picscaley: read.ScaleY = n; break;
        case rw_zoomtofitpage: read.FitToPage = true; break;
        default: break;
      }
    } else if (HexValue(c) >= 0) {
      // On true the closing brace is gone and the loop must stop here, or it would go on into the
      // enclosing group.
      if (ReadHexData(read.Data, true)) break;
    } else {
      // An escape such as "\~" is passed as a pair, so that an escaped brace is not taken for the
      // end of the group.
      Advance(c == '\\' ? 2 : 1);
    }
  }
  BinTarget = savedBin;
  // Cleared before returning, or the next picture would be refused for this one's size.
  if (HexOverflow) {
    HexOverflow = false;
    return false;
  }
  // Embedded JPEG data decides the kind even if a metafile word came after it.
  if (!read.Jpeg.empty()) read.Kind = TRtfPictKind::Jpeg;
  if (read.Kind == TRtfPictKind::None || (read.Data.empty() && read.Jpeg.empty())) return false;
  TDocObjectImage& image = *picture.Image;
  const std::vector<uint8_t>& bytes = read.Kind == TRtfPictKind::Jpeg && !read.Jpeg.empty() ? read.Jpeg : read.Data;
  if (bytes.empty()) return false;
  switch (read.Kind) {
    case TRtfPictKind::Emf:
    case TRtfPictKind::Wmf:
      image.Kind = pkMetafile;
      image.WindowsMetafile = read.Kind == TRtfPictKind::Wmf;
      image.MetafileHeader.MappingMode = read.MappingMode;
      image.MetafileHeader.ExtentX = read.NaturalWidth;
      image.MetafileHeader.ExtentY = read.NaturalHeight;
      break;
    case TRtfPictKind::Jpeg: image.Kind = pkJpeg; break;
    default: image.Kind = pkPng; break;
  }
  // Size and scale are set only once the image has accepted the bytes.
  if (!image.StoreData({}, bytes.data(), bytes.size())) return false;
  picture.Width = read.GoalWidth;
  picture.Height = read.GoalHeight;
  picture.HScale = read.ScaleX;
  picture.VScale = read.ScaleY;
  picture.FitToPage = read.FitToPage;
  // One missing direction is enough to discard both goal values together with the scale read from
  // the file.
  if (picture.Width <= 0 || picture.Height <= 0) {
    // No display size: the picture's own size at 100 %.
    picture.HScale = picture.VScale = 100;
    int32_t width = 0;
    int32_t height = 0;
    if (image.Kind == pkMetafile) {
      // Hundredths of a millimetre.
      width = static_cast<int32_t>(static_cast<int64_t>(read.NaturalWidth) * 1440 / 2540);
      height = static_cast<int32_t>(static_cast<int64_t>(read.NaturalHeight) * 1440 / 2540);
    } else {
      // The file's \picw and \pich count as pixels here and are the starting values handed to
      // ReadDeclaredSize.
      int32_t pixelsX = read.NaturalWidth;
      int32_t pixelsY = read.NaturalHeight;
      PictureServices().ReadDeclaredSize(image.Kind, bytes.data(), bytes.size(), pixelsX, pixelsY);
      width = Doc->DevToTwips(pixelsX);
      height = Doc->DevToTwips(pixelsY);
    }
    // The scan limits cover the words, not a size calculated from them: a metafile \picw of 65535
    // comes to 37153 twips and is held to 31680.
    picture.Width = std::clamp(width, 0, 31680);
    picture.Height = std::clamp(height, 0, 31680);
  }
  return true;
}

// Sends a picture to one of three places: the object being read, the list of bullet pictures, or
// the text at the current position.
void TRtfReader::ReadPictureGroup() {
  if ((Flags & rfInObject) && Object != nullptr) {
    TDocPicture image(Doc);
    if (ReadPicture(image)) {
      // The object takes over the picture's image and size.
      std::swap(Object->Image, image.Image);
      // The swapped image still names the local picture as its owner, and that picture is
      // destroyed on return.
      Object->Image->Owner = Object;
      Object->Width = image.Width;
      Object->Height = image.Height;
      Object->HScale = image.HScale;
      Object->VScale = image.VScale;
    }
    return;
  }
  auto picture = std::make_unique<TDocPicture>(Doc);
  // ReadPicture runs even where text is skipped, because it is what moves the position past the
  // group; the result is then discarded.
  if (!ReadPicture(*picture) || (Flags & rfSkipText)) return;
  // The builder takes ownership of the picture; BulletPictures holds plain pointers, in the order
  // the file gives the pictures.
  if (Flags & rfListPictures)
    BulletPictures.push_back(static_cast<TDocPicture*>(Builder.AddObject(std::move(picture))));
  else Builder.PlacePicture(std::move(picture));
}

// Looks for \sp groups directly inside the property group and passes each to ReadShapeProperty;
// other groups are skipped whole.
void TRtfReader::ReadPictureProps(TDocObject* target) {
  TDepthCounter depth(*this);
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      bool ignorable = false;
      if (FindDestination(ignorable) == rw_sp && !depth.TooDeep()) {
        EnterDestination(ignorable);
        ReadShapeProperty(target);
      } else {
        SkipGroup();
      }
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      ScanWord();  // steps over \bin data
    } else {
      Advance(c == '\\' ? 2 : 1);
    }
  }
}

// Collects the name (\sn) and value (\sv) of one property and acts after the closing brace, so the
// two may come in either order. A single property name is recognised, and it sets the target's
// Inline; a null target just has the group read past.
void TRtfReader::ReadShapeProperty(TDocObject* target) {
  AnsiString name;
  AnsiString value;
  bool valued = false;
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      // The brace is stepped over first, so each branch below has to consume the rest of the inner
      // group, closing brace included.
      Advance(1);
      int word = -1;
      if (At() == '\\' && IsAsciiLetter(At(1))) {
        Advance(1);
        word = ScanWord();
      }
      if (word == rw_sn) {
        name = ReadDestinationText();
      } else if (word == rw_sv) {
        value = ReadDestinationText();
        valued = true;
      } else {
        SkipRest();
      }
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      ScanWord();
    } else {
      Advance(c == '\\' ? 2 : 1);
    }
  }
  if (target == nullptr || !valued) return;
  const std::string_view lock = kRtfShapePropNames[0];
  const auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
  const std::string_view read(name.data(), name.size());
  if (read.size() != lock.size() || !std::equal(read.begin(), read.end(), lock.begin(), sameLetter)) return;
  // The value as a whole number; anything else counts as set.
  int32_t number = 0;
  const char* first = value.data();
  const char* last = first + value.size();
  while (first < last && *first == ' ') ++first;
  // "0" and " 0" clear Inline and "1" sets it. An empty value, "true" or a number too large for 32
  // bits fails to convert and therefore counts as set.
  const auto [end, error] = std::from_chars(first, last, number);
  if (error != std::errc() || end == first) number = 1;
  target->Inline = number != 0 ? 1 : 0;
}

// Builds a one-inch picture from the built-in placeholder image by way of a temporary file. Null
// means that no name, no file or no stored image could be had.
std::unique_ptr<TDocPicture> TRtfReader::MakePlaceholderPicture() {
  // The file is created exclusively in the private temporary folder.
  const std::string name = UniqueTempFileName(".png");
  if (name.empty()) return nullptr;
  size_t size = 0;
  const uint8_t* png = PlaceholderPng(size);
  bool ok = WriteWholeFile(name, png, size, TWholeFileOpen::Existing);
  if (!ok) {
    ::unlink(name.c_str());
    return nullptr;
  }
  auto picture = std::make_unique<TDocPicture>(Doc);
  picture->Image->Kind = pkPng;
  // Changed for the single StoreData call below and put back before its result is looked at, so
  // the setting is restored on failure too.
  const bool adopt = PictureMemory().AdoptFiles;
  PictureMemory().AdoptFiles = true;
  ok = picture->Image->StoreData(name, nullptr, 0);
  PictureMemory().AdoptFiles = adopt;
  if (!ok) {
    ::unlink(name.c_str());
    return nullptr;
  }
  picture->Width = 1440;
  picture->Height = 1440;
  return picture;
}

// Reads an object group to its end and places the object if it has a picture to show. While it
// runs, Object and rfInObject direct any \pict group met inside to this object instead of the
// text.
void TRtfReader::ReadObject() {
  // Objects can nest through the result group, so the outer object and flag are kept and put back
  // afterwards.
  TDocOLEObject* const savedObject = Object;
  const uint16_t savedFlag = Flags & rfInObject;
  auto object = std::make_unique<TDocOLEObject>(Doc);
  Object = object.get();
  Flags |= rfInObject;
  TDepthCounter depth(*this);
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      bool ignorable = false;
      const int destination = FindDestination(ignorable);
      if (depth.TooDeep()) {
        SkipGroup();
      } else if (destination == rw_objclass || destination == rw_objname) {
        EnterDestination(ignorable);
        // The text is read to get past the group and then dropped.
        ReadDestinationText();
      } else if (destination == rw_objdata) {
        EnterDestination(ignorable);
        Object->NativeData.clear();
        ReadHexData(Object->NativeData, false);
        HexOverflow = false;  // data beyond the budget is dropped; the object keeps its picture
        Object->NativeData.shrink_to_fit();
      } else if (destination == rw_result) {
        EnterDestination(ignorable);
        // Inside the result only destinations count (the picture among them).
        int level = 1;
        // Groups are counted here instead of parsed, so the result's plain text adds nothing to
        // the document. For "{\result {x}}" the level goes 1, 2, 1, 0, and the last brace taken is
        // the result's own.
        while (More() && level > 0) {
          const uint8_t b = At();
          if (b == '{') {
            bool inner = false;
            const int nested = FindDestination(inner);
            // A dispatched group is taken as a whole and leaves the level alone. Past the depth
            // limit groups are merely counted, which stops further recursion.
            if (nested >= 0 && level < kRtfMaxGroupDepth) {
              DispatchDestination(nested, inner);
            } else {
              ++level;
              Advance(1);
            }
          } else if (b == '}') {
            --level;
            Advance(1);
          } else if (b == '\\') {
            if (IsAsciiLetter(At(1))) {
              Advance(1);
              ScanWord();
            } else {
              Advance(2);
            }
          } else {
            Advance(1);
          }
        }
      } else {
        SkipGroup();
      }
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      ApplyWord(ScanWord());
    } else {
      Advance(c == '\\' ? 2 : 1);
    }
  }
  // Puts back this one bit; other flags changed while reading the group keep their new state.
  Flags = static_cast<uint16_t>((Flags & ~rfInObject) | savedFlag);
  Object = savedObject;
  // An object that shows no picture cannot be shown at all.
  if (!object->Image || !object->Image->HasBackingFile() || (Flags & rfSkipText)) return;
  // Ownership passes to the builder. In the other cases the object is destroyed on return, after
  // Object has stopped pointing at it.
  Builder.PlaceObject(std::move(object));
}
