// The Windows Write reader: the file, its font table, its property runs, its text and its
// metafile pictures.
#include "formats/wri/WriteReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Messages.h"
#include "core/TabTables.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "platform/FileService.h"

namespace {

// The image NextFod lays a run's bytes over. A run that stores only its first two bytes keeps the
// 24 at index 2, which becomes its size in half points.
constexpr uint8_t kDefaultChp[kWriteChpSize] = {1, 0, 24, 0, 0, 0};

// The default paragraph image: byte 0 = 61, byte 2 = 30, single line spacing (240) at byte 10.
const uint8_t* DefaultPap() {
  // Built once on first use. The array is static, so the returned pointer stays valid after the
  // call.
  static const auto image = [] {
    std::array<uint8_t, kWritePapSize> bytes{};
    bytes[0] = 61;
    bytes[2] = 30;
    bytes[10] = 240;
    return bytes;
  }();
  return image.data();
}

// Header fields.
constexpr int kFcMacAt = 14;
// The kPn fields hold 16-bit page numbers, to be multiplied by kWritePageSize, while kFcMacAt
// holds a 32-bit byte offset.
constexpr int kPnParaAt = 18;
constexpr int kPnFfntbAt = 28;
constexpr int kPnMacAt = 96;
// The longest font name an entry gives.
constexpr int kMaxFontName = 33;

constexpr int32_t kWriteFontCharset = 1;  // any character set

}  // namespace

// Returns true without reading anything when the load state asks for a preview without text.
// Failures inside the reader end here as a message and false.
bool ReadWriteDocument(TLoadState& state) {
  if (state.Doc.HasState(dlsPreviewNoText)) return true;
  try {
    TWriteReader reader(state);
    reader.Read();
    return true;
  } catch (const ELoadCancelled&) {
    // Cancelling is no error and goes on to the caller without a message. Handlers are tried in
    // order, so this one has to stand before the general one.
    throw;
  } catch (const std::exception&) {
    ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
    return false;
  }
}

TWriteReader::TWriteReader(TLoadState& state)
    : State(state), Doc(state.Doc.Document()), Builder(Doc, DefaultCharAttrs) {}

// Reads low byte first and throws when either byte lies outside the file. The negative case is
// tested before the cast, which would turn it into a huge number. Get32 is built on this and has
// the same check for both of its halves.
uint16_t TWriteReader::Get16(int64_t at) const {
  if (at < 0 || static_cast<uint64_t>(at) + 2 > File.size()) throw EWriteReadError();
  return static_cast<uint16_t>(File[static_cast<size_t>(at)] | File[static_cast<size_t>(at) + 1] << 8);
}

uint32_t TWriteReader::Get32(int64_t at) const {
  return static_cast<uint32_t>(Get16(at)) | static_cast<uint32_t>(Get16(at + 2)) << 16;
}

// The order is fixed: the font table needs PageCount from the first step, and the text needs
// FontList for its runs and FcMac for its end.
void TWriteReader::Read() {
  ReadWholeFile();
  ReadWriteFonts();
  ReadWriteText();
}

void TWriteReader::ReadWholeFile() {
  // A Write file addresses at most 65535 pages: bytes beyond them are no part of it.
  if (State.FromFile()) {
    TOpenFile& file = *State.SourceFile();
    const int64_t size = std::min(file.Size(), kWriteMaxFileSize);
    // At least one full page is demanded, which holds the header fields read below.
    if (size < kWritePageSize) throw EWriteReadError();
    File.resize(static_cast<size_t>(size));
    if (file.ReadAt(0, File.data(), size) != size) throw EWriteReadError();
  } else {
    // A memory source: the window holds all of it.
    const int64_t size = std::min<int64_t>(State.Limit, kWriteMaxFileSize);
    if (size < kWritePageSize) throw EWriteReadError();
    File.assign(State.Buffer, State.Buffer + size);
  }
  const int64_t pages = static_cast<int64_t>(File.size() / kWritePageSize);
  // Write leaves the page count 0 in some files: the file's size counts them then.
  const int64_t filePages = pages + (File.size() % kWritePageSize != 0 ? 1 : 0);
  const int64_t pnMac = Get16(kPnMacAt);
  PageCount = pnMac == 0 ? filePages : std::min(pnMac, filePages);
  // The text ends at fcMac, and never past the file.
  FcMac = static_cast<uint32_t>(std::min<uint64_t>(Get32(kFcMacAt), File.size()));
  // Text begins at the second page, so an end before that is raised to it. The text loop then
  // finds nothing to read instead of an end before its start.
  if (FcMac < kWritePageSize) FcMac = kWritePageSize;

  // Rounds up to the first page boundary at or after the text's end. With pages of 128 bytes an
  // FcMac of 300 gives (300 + 127) / 128 = 3.
  CharWalk.FirstPage = (static_cast<int64_t>(FcMac) + kWritePageSize - 1) / kWritePageSize;
  ParaWalk.FirstPage = Get16(kPnParaAt);
  // Character pages lie between the text and the paragraph pages; paragraph pages below pnMac.
  CharWalk.LimitPage = ParaWalk.FirstPage > CharWalk.FirstPage ? std::min(ParaWalk.FirstPage, PageCount) : PageCount;
  ParaWalk.LimitPage = PageCount;
  for (TWriteRunWalk* walk : {&CharWalk, &ParaWalk}) {
    walk->Page = walk->FirstPage;
    walk->Index = 0;
  }
}

// Fills FontList so that a font's index is the number the character runs use. A missing table
// leaves it empty, and the text then keeps the default font.
void TWriteReader::ReadWriteFonts() {
  FontList.clear();
  const int64_t table = Get16(kPnFfntbAt);
  if (table <= 0 || table >= PageCount) return;
  int64_t page = table;
  // Two bytes at the start of the table are stepped over. Pages the table continues on have no
  // such bytes and are read from their beginning.
  int64_t at = page * kWritePageSize + 2;
  const auto fileEnd = static_cast<int64_t>(File.size());
  while (at + 2 <= fileEnd) {
    const uint16_t cbFfn = Get16(at);
    if (cbFfn == 0) break;
    if (cbFfn == 0xFFFF) {
      // The table goes on in the next page.
      if (++page >= PageCount) break;
      at = page * kWritePageSize;
      continue;
    }
    std::string name;
    // The name starts after the two length bytes and one further byte. It ends at a zero byte, at
    // the entry's end, at the file's end or after kMaxFontName characters, whichever comes first.
    for (int64_t c = at + 3; c < at + 3 + kMaxFontName && c < fileEnd && c < at + 2 + cbFfn; ++c) {
      const auto ch = static_cast<char>(File[static_cast<size_t>(c)]);
      if (ch == '\0') break;
      name.push_back(ch);
    }
    int32_t font = DefaultCharAttrs[csFont];
    if (FontManager != nullptr && !name.empty()) {
      font = FontManager->IndexOfFont(name);
      if (font < 0) font = FontManager->GetFontIndex(name, kWriteFontCharset, true);
    }
    // An entry without a usable name is added as well, with the default font; leaving it out would
    // shift the numbers of all fonts after it.
    FontList.push_back(font);
    at += static_cast<int64_t>(cbFfn) + 2;
  }
}

// Steps a walk to its next run and sets its limit, image and key. It returns false once the pages
// are used up; the last image then stays in force up to the end of the text.
bool TWriteReader::NextFod(TWriteRunWalk& walk, const uint8_t* defaultImage, int32_t imageSize) {
  while (!walk.Exhausted) {
    const int64_t pageStart = walk.Page * kWritePageSize;
    if (walk.Page >= walk.LimitPage || pageStart + kWritePageSize > static_cast<int64_t>(File.size())) {
      walk.Exhausted = true;
      break;
    }
    // The last byte of a page counts its FODs. It is held to kWriteMaxFods, so that a wrong count
    // does not lead past the page.
    const int32_t count = std::min<int32_t>(File[static_cast<size_t>(pageStart + kWritePageSize - 1)], kWriteMaxFods);
    if (walk.Index >= count) {
      ++walk.Page;
      walk.Index = 0;
      // A page without FODs ends the walk.
      if (count == 0) walk.Exhausted = true;
      continue;
    }
    // FODs take six bytes each from offset 4, so index 2 lies at offset 16: four bytes for the
    // run's limit, then two for the place of its properties.
    const int64_t fod = pageStart + 4 + 6 * static_cast<int64_t>(walk.Index);
    ++walk.Index;
    walk.Limit = Get32(fod);
    const uint16_t bfprop = Get16(fod + 4);
    // An FPROP outside its page gives the defaults.
    const bool defaults = bfprop == 0xFFFF || 4 + static_cast<int64_t>(bfprop) >= kWritePageSize;
    // The same FPROP as the run before changes nothing.
    const int64_t key = defaults ? 0xFFFF : walk.Page * 0x10000 + bfprop;
    // The limit has been updated before this return, so the run still moves on although its image
    // and key stay the same.
    if (key == walk.PreviousKey) return true;
    walk.PreviousKey = key;
    walk.Defaults = defaults;
    // The image goes back to the defaults first, because an FPROP may store fewer bytes than the
    // image has and the rest must not come from the run before.
    walk.Image.assign(defaultImage, defaultImage + imageSize);
    if (!defaults) {
      const int64_t prop = pageStart + 4 + bfprop;
      const int32_t cch = File[static_cast<size_t>(prop)];
      const int32_t room = static_cast<int32_t>(pageStart + kWritePageSize - (prop + 1));
      // Held to the image and to the rest of the page. With 128-byte pages and a bfprop of 100 the
      // count byte is at 104, which leaves room for 23 bytes.
      const int32_t taken = std::min({cch, imageSize, room});
      std::memcpy(walk.Image.data(), &File[static_cast<size_t>(prop + 1)], static_cast<size_t>(taken));
    }
    return true;
  }
  walk.Limit = FcMac;
  // A walk that never met a FOD still needs an image, since its caller goes on to decode it.
  if (walk.Image.empty()) walk.Image.assign(defaultImage, defaultImage + imageSize);
  return false;
}

void TWriteReader::NextWriteCharacterRun() {
  const int64_t before = CharWalk.PreviousKey;
  NextFod(CharWalk, kDefaultChp, kWriteChpSize);
  // An unchanged key means the same properties, so CharFormat can stand. A key of -1 before the
  // call marks the first run, which has to be decoded in any case.
  if (CharWalk.PreviousKey == before && before != -1) return;
  CharFormat = DefaultCharAttrs;
  if (CharWalk.Defaults) return;
  const uint8_t* chp = CharWalk.Image.data();
  // The font number has nine bits, the low six in chp[1] above the bold and italic bits, the high
  // three in chp[4]. With chp[1] = 13 and chp[4] = 1 it is 64 + 3 = 67, and the run is bold but
  // not italic. A number beyond the table keeps the default font.
  const size_t fontNumber = static_cast<size_t>((chp[4] & 7) * 64 + (chp[1] >> 2));
  if (fontNumber < FontList.size()) CharFormat[csFont] = FontList[fontNumber];
  CharFormat[csSize] = chp[2];
  CharFormat[csBold] = chp[1] & 1;
  CharFormat[csItalic] = (chp[1] >> 1) & 1;
  CharFormat[csUnderline] = (chp[3] & 1) != 0 ? usSingle : usNone;
  // The byte is signed: 6 raises the text, while 250 reads as -6 and lowers it.
  const auto position = static_cast<int8_t>(chp[5]);
  CharFormat[csVertPos] = position > 0 ? 1 : position < 0 ? 2 : 0;
}

void TWriteReader::NextWriteParagraphRun() {
  const int64_t before = ParaWalk.PreviousKey;
  NextFod(ParaWalk, DefaultPap(), kWritePapSize);
  if (ParaWalk.PreviousKey == before && before != -1) return;
  ParaFormat = DefaultParFormat;
  if (ParaWalk.Defaults) return;
  const uint8_t* pap = ParaWalk.Image.data();
  // Indents may be negative, as with a hanging first line: the bytes 0x30 0xFD give -720.
  const auto s16 = [pap](int at) { return static_cast<int32_t>(static_cast<int16_t>(pap[at] | pap[at + 1] << 8)); };
  ParaFormat[psAlignment] = pap[1] & 3;
  ParaFormat[psRightIndent] = s16(4);
  ParaFormat[psLeftIndent] = s16(6);
  ParaFormat[psFirstIndent] = s16(8);
  ParaFormat[psLineSpacing] = s16(10);
  // Tab stops take four bytes each from byte 22, and a position of 0 ends the list. A first
  // position of 0 therefore means no tabs of its own.
  if ((pap[22] | pap[23]) != 0 && TabManager != nullptr) {
    TTabTable tabs;
    for (int32_t i = 0; i < kWriteMaxTabs; ++i) {
      const int at = 22 + 4 * i;
      const int32_t position = pap[at] | pap[at + 1] << 8;
      if (position == 0) break;
      tabs.AddTab(PackTabStop(position, (pap[at + 2] & 7) != 0 ? tkDecimal : tkLeft, tlNone));
    }
    tabs.Sort();
    ParaFormat[psTabs] = TabManager->FindOrAdd(tabs);
  }
}

bool TWriteReader::SpecialParagraph() const {
  return !ParaWalk.Defaults && !ParaWalk.Image.empty() && (ParaWalk.Image[16] & (kWriteRunningHeadBits | kWritePictureBit)) != 0;
}

void TWriteReader::EmitCharFormat() { Builder.RestoreChar(CharFormat); }

// Sends a format to the builder only when the position has reached a new run. The loop passes over
// several runs at once if they end before the position, as happens after a skipped paragraph.
void TWriteReader::AdvanceWriteCharacterRun() {
  if (Position < CharWalk.Limit || CharWalk.Limit >= FcMac) return;
  while (Position >= CharWalk.Limit && CharWalk.Limit < FcMac) {
    const uint32_t before = CharWalk.Limit;
    NextWriteCharacterRun();
    // Limits that do not grow end the walk: the rest of the text keeps the properties.
    if (CharWalk.Limit <= before) CharWalk.Limit = FcMac;
  }
  EmitCharFormat();
}

// Nothing is sent to the builder here: ParaFormat is picked up when the paragraph's end is
// reached.
void TWriteReader::AdvanceWriteParagraphRun() {
  while (Position >= ParaWalk.Limit && ParaWalk.Limit < FcMac) {
    const uint32_t before = ParaWalk.Limit;
    NextWriteParagraphRun();
    if (ParaWalk.Limit <= before) ParaWalk.Limit = FcMac;
  }
}

// Leaves out running heads and places pictures, for as many such paragraphs as follow one another.
// It must be called at the start of a paragraph, with the paragraph walk already advanced.
void TWriteReader::SkipWriteSpecialParagraphs() {
  while (Position < FcMac && SpecialParagraph()) {
    if ((ParaWalk.Image[16] & kWritePictureBit) != 0) ReadWritePicture();
    // The paragraph's own run ends it; a run that ends before the position moves on by one.
    Position = std::max<int64_t>(Position + 1, ParaWalk.Limit);
    if (ParaWalk.Limit >= FcMac) Position = FcMac;
    AdvanceWriteParagraphRun();
    AdvanceWriteCharacterRun();
  }
}

// Reads from Position without moving it. The caller steps over the whole paragraph afterwards,
// whether or not a picture could be placed.
void TWriteReader::ReadWritePicture() {
  const int64_t at = Position;
  if (at + kWritePictureHeaderSize > static_cast<int64_t>(FcMac)) return;
  const int32_t mappingMode = Get16(at);
  if (mappingMode == kWriteBitmapPicture || mappingMode == kWriteOlePicture) return;
  const uint32_t size = Get32(at + 16);
  // The data lie inside the picture's paragraph and the text.
  const int64_t dataStart = at + kWritePictureHeaderSize;
  const int64_t end = std::min<int64_t>(FcMac, ParaWalk.Limit);
  if (size == 0 || static_cast<int64_t>(size) > end - dataStart) return;
  auto picture = std::make_unique<TDocPicture>(&Doc);
  picture->Width = Get16(at + 10);
  picture->Height = Get16(at + 12);
  // The scale is stored in tenths of a percent: 1000 gives 100, 5 is raised to 1, and 0 counts as
  // unscaled.
  const auto scale = [](uint16_t tenths) { return tenths == 0 ? 100 : std::clamp<int32_t>(tenths / 10, 1, 1000); };
  picture->HScale = scale(Get16(at + 36));
  picture->VScale = scale(Get16(at + 38));
  TDocObjectImage& image = *picture->Image;
  image.Kind = pkMetafile;
  image.WindowsMetafile = 1;
  image.MetafileHeader.MappingMode = mappingMode & 15;
  image.MetafileHeader.ExtentX = Get16(at + 2);
  image.MetafileHeader.ExtentY = Get16(at + 4);
  if (!image.StoreData({}, &File[static_cast<size_t>(dataStart)], size)) return;
  Builder.PlacePicture(std::move(picture));
}

void TWriteReader::ReadWriteText() {
  if (State.ProgressShown) State.Ui.StartProgress(FcMac, State.StatusText);
  // Both walks load their first run before the position is set, so that the limits compared with
  // it are real ones.
  NextWriteParagraphRun();
  NextWriteCharacterRun();
  Position = kWritePageSize;
  AdvanceWriteParagraphRun();
  SkipWriteSpecialParagraphs();
  EmitCharFormat();
  while (Position < FcMac) {
    const uint8_t c = File[static_cast<size_t>(Position)];
    if (c == 9 || c == 11 || c == 12) {
      // Byte 11 breaks the line inside its paragraph, as in Word.
      Builder.AppendSpecial(c == 9 ? ccTab : c == 11 ? ccLineBreak : ccPageBreak);
      ++Position;
    } else if (c == 13) {
      // A paragraph gets its format at its end. This has to happen before the walk advances below,
      // as ParaFormat then belongs to the next paragraph.
      Builder.PendingParFormat() = ParaFormat;
      Builder.AppendSpecial(ccParMark);
      Builder.StartParagraph(DefaultParFormat);
      // Over the line feed after it.
      Position += 2;
      AdvanceWriteParagraphRun();
      AdvanceWriteCharacterRun();
      SkipWriteSpecialParagraphs();
      // Sent again even if the run has not changed, since AdvanceWriteCharacterRun is silent in
      // that case and a new paragraph has begun.
      EmitCharFormat();
      if (State.ProgressShown) State.Ui.SetProgress(Position);
    } else if (c >= 32) {
      // Text is taken in one piece up to the end of the character run. At least one byte is taken
      // even if the limit lies behind the position, so the loop moves on.
      const int64_t end = std::min<int64_t>(FcMac, std::max<int64_t>(CharWalk.Limit, Position + 1));
      int64_t stop = Position + 1;
      while (stop < end && File[static_cast<size_t>(stop)] >= 32) ++stop;
      Builder.AppendText(std::string_view(reinterpret_cast<const char*>(&File[static_cast<size_t>(Position)]),
                                          static_cast<size_t>(stop - Position)));
      Position = stop;
    } else {
      // A lone line feed or another control byte is no text.
      ++Position;
    }
    AdvanceWriteCharacterRun();
  }
  // The last paragraph may lack a carriage return, so its format is handed over here before the
  // builder finishes.
  Builder.PendingParFormat() = ParaFormat;
  if (!Builder.Finish()) throw EWriteReadError();
}
