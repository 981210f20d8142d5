// The Word binary reader's entry: the FIB, the streams, the order of work, the document settings
// of the DOP and the document information.
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordDateTime.h"
#include "formats/doc/WordReader.h"

#include <algorithm>
#include <cstring>

#include "core/CodePages.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/FormatDefaults.h"
#include "document/Section.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "formats/CompoundFile.h"
#include "formats/PropertySet.h"

namespace {


// Text of a property set in its code page: UTF-8 for 65001, UTF-16 (little-endian) for 1200.
WideString PropertyText(const std::string& stored, int32_t codePage) {
  WideString wide;
  if (codePage == 65001) {
    Utf8ToWide(stored, wide);
  } else if (codePage == 1200) {
    // Pairs low byte first: 0x41 0x04 becomes 0x0441. The uint8_t casts keep bytes from 0x80 up
    // from being sign-extended into the result, and an odd last byte is dropped.
    for (size_t i = 0; i + 1 < stored.size(); i += 2)
      wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(stored[i]) | static_cast<uint8_t>(stored[i + 1]) << 8));
  } else {
    AnsiToWideCP(stored, codePage, wide);
  }
  return wide;
}

}  // namespace

// Turns each failure of the read into a message and false: EWordReadError, raised deep inside the
// stream reads, ends in the general handler below. Encryption is tested before a reader exists, so
// no stream is read with it.
bool ReadWordDocument(TLoadState& state) {
  const auto fail = [&state] {
    ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
    return false;
  };
  if (!state.Storage || state.WordStream < 0) return fail();
  if ((state.WordHeader[0x0B] & 1) != 0) {
    ShowInfoMsg(FormatMessage(kMsgEncryptedWord, state.Options.FileName.string()));
    return false;
  }
  try {
    TWordReader reader(state);
    if (!reader.Read()) return fail();
    return true;
  } catch (const ELoadCancelled&) {
    // Cancelling goes on to the caller without the error message. This handler has to stay ahead
    // of the general one, since handlers are tried in order.
    throw;
  } catch (const std::exception&) {
    return fail();
  }
}

// The reader keeps references to the load state and its document, and Fib points at the state's
// header, so the state must outlive the reader.
TWordReader::TWordReader(TLoadState& state)
    : State(state), Doc(state.Doc.Document()), Builder(Doc, DefaultCharAttrs), Fib(state.WordHeader) {}

TWordReader::~TWordReader() = default;

// ---- FIB and streams

uint32_t TWordReader::FibField(TWordFibField field) const {
  // Depends on IsWord97, so Read sets that flag before the first FIB field is asked for.
  const int offset = IsWord97 ? field.Word97 : field.Word6;
  if (offset < 0 || offset + 4 > kWordHeaderSize) return 0;
  return WordGet32(Fib + offset);
}

void TWordReader::ReadMainStream(uint64_t position, void* buffer, int64_t count) {
  if (count <= 0) return;
  // Compares with the bytes left instead of adding, so a huge position cannot overflow: at size
  // 1000, position 990 and count 20, 20 > 10 raises the error. The first test keeps the
  // subtraction from wrapping.
  if (position > MainSize || static_cast<uint64_t>(count) > MainSize - position) throw EWordReadError();
  // A short read counts as an error too, so callers can rely on the buffer being filled.
  if (State.Storage->ReadStream(MainStream, position, buffer, count) != count) throw EWordReadError();
}

void TWordReader::ReadTableStream(uint64_t position, void* buffer, int64_t count) {
  if (count <= 0) return;
  if (position > TableSize || static_cast<uint64_t>(count) > TableSize - position) throw EWordReadError();
  if (State.Storage->ReadStream(TableStream, position, buffer, count) != count) throw EWordReadError();
}

void TWordReader::ReadDataStream(uint64_t position, void* buffer, int64_t count) {
  if (count <= 0) return;
  // A Word 97 file may have no data stream (-1); that becomes an error only here, when something
  // asks for its bytes.
  if (DataStream < 0 || position > DataSize || static_cast<uint64_t>(count) > DataSize - position) throw EWordReadError();
  if (State.Storage->ReadStream(DataStream, position, buffer, count) != count) throw EWordReadError();
}

void TWordReader::ReadTableBlock(std::vector<uint8_t>& block, TWordFibField field) {
  block.clear();
  const uint32_t fc = FibField(field);
  // Taken as signed, so a length with its top bit set turns negative and gives an empty block, as
  // 0 does.
  const auto lcb = static_cast<int32_t>(FibLcb(field));
  if (lcb <= 0) return;
  if (fc > TableSize || static_cast<uint64_t>(lcb) > TableSize - fc) throw EWordReadError();
  block.resize(static_cast<size_t>(lcb));
  ReadTableStream(fc, block.data(), lcb);
}

// ---- the order of work

bool TWordReader::Read() {
  IsWord97 = WordGet16(Fib) == 0xA5EC;
  IsComplex = (Fib[0x0A] & 4) != 0;
  SprmContext.IsWord97 = IsWord97;
  // The context keeps the address of the map, so fonts put into it later are seen without setting
  // the context again.
  SprmContext.FontMap = &FontMap;
  SprmContext.DefaultFont = DefaultCharAttrs[csFont];
  SprmContext.DefaultLanguage = DefaultCharAttrs[csLanguage];
  Language = WordLanguageId(WordGet16(Fib + 6), DefaultCharAttrs[csLanguage]);
  TCompoundFile& storage = *State.Storage;
  MainStream = State.WordStream;
  MainSize = storage.Entry(MainStream).Size;
  if (IsWord97) {
    // A FIB bit picks the table stream by name; without that stream the read fails, while a
    // missing Data stream is tolerated.
    TableStream = storage.FindStream((Fib[0x0B] & 2) != 0 ? u"1Table" : u"0Table");
    if (TableStream < 0 || storage.Entry(TableStream).Type != TCompoundFile::kStream) throw EWordReadError();
    DataStream = storage.FindStream(u"Data");
    if (DataStream >= 0 && storage.Entry(DataStream).Type != TCompoundFile::kStream) DataStream = -1;
  } else {
    // Word 6/95 keeps tables and picture data in the main stream, so all three indexes name the
    // same one.
    TableStream = DataStream = MainStream;
  }
  // The sizes must be known before the first table read, as the range checks compare with them.
  TableSize = storage.Entry(TableStream).Size;
  DataSize = DataStream >= 0 ? storage.Entry(DataStream).Size : 0;

  ReadWordDop();
  if (State.Doc.HasState(dlsPreviewNoText)) {
    // The information-only preview shows the document's properties.
    ReadWordDocumentInfo();
    return true;
  }
  // The tables read from here on are only kept as raw blocks or lookups; the stories use them
  // afterwards, so they have to be in place before ReadWordStories.
  ReadWordBookmarks();
  ReadTableBlock(FootnoteRefs, wordfib::fcPlcffndRef);
  ReadTableBlock(FootnoteTexts, wordfib::fcPlcffndTxt);
  ReadTableBlock(EndnoteRefs, wordfib::fcPlcfendRef);
  ReadTableBlock(EndnoteTexts, wordfib::fcPlcfendTxt);
  ReadTableBlock(HeaderTexts, wordfib::fcPlcfHdd);
  ReadTableBlock(TextboxTexts, wordfib::fcPlcftxbxTxt);
  ReadTableBlock(HeaderTextboxTexts, wordfib::fcPlcfHdrtxbxTxt);
  ReadWordFonts();
  // Lists before the style sheet: a numbered style names its list by number.
  ReadWordLists();
  // Comes after the fonts because Word 6/95 texts need Word6DocumentCodePage, which looks at the
  // font table.
  ReadWordDocumentInfo();
  ReadWordStyles();
  ReadWordBinTables();
  ReadWordSectionTable();
  ReadWordStories();
  // Waits for the stories, since the bullet pictures are collected from a bookmark in the text.
  FixWordPictureBullets();
  Builder.EndOpenFields();
  return Builder.Finish();
}

// ---- document settings

void TWordReader::ReadWordDop() {
  const uint32_t fc = FibField(wordfib::fcDop);
  const auto lcb = static_cast<int32_t>(FibLcb(wordfib::fcDop));
  if (lcb <= 0) return;
  // A DOP may be shorter than the image: with 84 bytes stored, the words at 0x1EC and 0x1EE read
  // as 0. A longer one is cut to the image's size.
  std::memset(DopImage, 0, sizeof DopImage);
  ReadTableStream(fc, DopImage, std::min<int32_t>(lcb, sizeof DopImage));
  const uint8_t* dop = DopImage;

  TSection* first = Doc.SectionAt(0);
  // These settings go to the first section only.
  if (first != nullptr) {
    first->Page.DiffOddEven = dop[0] & 1;
    first->Page.MirrorMargins = (dop[6] >> 5) & 1;
    TNoteOptions& footnotes = first->Footnotes;
    TNoteOptions& endnotes = first->Endnotes;
    footnotes.Position = (dop[0] >> 5) & 3;
    const uint16_t ftn = WordGet16(dop + 2);
    footnotes.Restart = static_cast<uint8_t>(ftn & 3);
    // The low two bits are the restart rule and the upper 14 the first number: 21 gives restart 1
    // and number 5. A stored 0 becomes 1.
    footnotes.FirstNumber = std::clamp<int32_t>(ftn >> 2, 1, 16383);
    const uint16_t edn = WordGet16(dop + 0x34);
    endnotes.Restart = static_cast<uint8_t>(edn & 3);
    endnotes.FirstNumber = std::clamp<int32_t>(edn >> 2, 1, 16383);
    const uint16_t position = WordGet16(dop + 0x36);
    endnotes.Position = position & 3;
    // Number formats the model knows: arabic, Roman, letters and symbols.
    const auto format = [](int32_t nfc, int32_t fallback) { return (nfc >= 0 && nfc <= 4) || nfc == 9 ? nfc : fallback; };
    if (IsWord97) {
      // The cast makes 0xFFFF a -1, which the format check turns into the section's present
      // format.
      footnotes.NumberFormat = format(static_cast<int16_t>(WordGet16(dop + 0x1EC)), footnotes.NumberFormat);
      endnotes.NumberFormat = format(static_cast<int16_t>(WordGet16(dop + 0x1EE)), endnotes.NumberFormat);
    } else {
      // Word 6/95 packs both formats into the word that holds the endnote position: 0x87 gives
      // position 3, footnote format 1 and endnote format 2.
      footnotes.NumberFormat = format((position >> 2) & 15, footnotes.NumberFormat);
      endnotes.NumberFormat = format((position >> 6) & 15, endnotes.NumberFormat);
    }
  }
  Doc.HyphenateCaps = (dop[5] >> 3) & 1;
  Doc.AutoHyphenation = (dop[5] >> 4) & 1;
  const uint16_t tab = WordGet16(dop + 0x0A);
  // A stored 0 keeps the document's present tab width.
  if (tab > 0) Doc.DefaultTabWidth = tab;
  Doc.HyphenationZone = WordGet16(dop + 0x0E);
  Doc.ConsecutiveHyphens = WordGet16(dop + 0x10);
  // The document's own default language, which this program's writer keeps in the spare word
  // after the hyphenation limit (other writers leave it 0).
  if (const uint16_t language = WordGet16(dop + 0x12); language != 0) Doc.DefaultAttrs[csLanguage] = language;
  TDocProperties& properties = Doc.Properties;
  properties.Created = WordDttmToDateTime(WordGet32(dop + 0x14));
  properties.Revised = WordDttmToDateTime(WordGet32(dop + 0x18));
  properties.Printed = WordDttmToDateTime(WordGet32(dop + 0x1C));
  const uint16_t view = WordGet16(dop + 0x52);
  // Nine bits of zoom percentage lie below the two bits of the zoom kind: 0x2320 gives 100 percent
  // and kind 2, page width. Values outside 10 to 500, including the 0 of a short DOP, become 100.
  const int32_t zoom = (view >> 3) & 0x1FF;
  Doc.SavedView.Scale = zoom < 10 || zoom > 500 ? 100 : zoom;
  // Word's zoom kinds: 1 whole page, 2 page width, 3 text width.
  switch ((view >> 12) & 3) {
    case 1: Doc.SavedView.Fit = zmWholePage; break;
    case 2: Doc.SavedView.Fit = zmPageWidth; break;
    case 3: Doc.SavedView.Fit = zmTextWidth; break;
    default: Doc.SavedView.Fit = zmFixed; break;
  }
}

namespace {

// The place of an STTB's string: its first byte, its length in characters and whether it is
// UTF-16 (an extended table) or 8-bit.
struct TSttbEntry {
  // Points into the table's own buffer, so an entry is valid only while that vector lives
  // unchanged.
  const uint8_t* Data = nullptr;
  size_t Count = 0;
  bool Extended = false;
};

// Strings vary in length, so the search steps over each one before the index. It ends at the
// buffer's end and does not consult the table's stored count; a string that would run past the end
// gives false.
bool FindSttbEntry(const std::vector<uint8_t>& sttb, int32_t index, bool word97, TSttbEntry& entry) {
  if (index < 0 || sttb.size() < 2) return false;
  const size_t size = sttb.size();
  const uint8_t* data = sttb.data();
  bool extended = false;
  size_t at = 2;
  size_t extra = 0;
  if (word97) {
    // 0xFFFF marks an extended table, whose strings start at byte 6 after the marker, the count
    // and the extra size. Other Word 97 tables start them at byte 4, and Word 6/95 ones at byte 2
    // with no extra size.
    extended = WordGet16(data) == 0xFFFF;
    const size_t extraAt = extended ? 4 : 2;
    if (extraAt + 2 > size) return false;
    extra = WordGet16(data + extraAt);
    at = extended ? 6 : 4;
  }
  for (int32_t i = 0; at < size; ++i) {
    size_t count;
    if (extended) {
      if (at + 2 > size) return false;
      count = WordGet16(data + at);
      at += 2;
      if (count * 2 > size - at) return false;
    } else {
      count = data[at];
      at += 1;
      if (count > size - at) return false;
    }
    if (i == index) {
      entry = {data + at, count, extended};
      return true;
    }
    // Steps over the text and the extra bytes that follow it: five UTF-16 characters at byte 8
    // with 2 extra bytes put the next length at 8 + 10 + 2 = 20. A step past the end stops the
    // loop.
    at += (extended ? 2 * count : count) + extra;
  }
  return false;
}

// For extended entries only, as it reads two bytes per character; FindSttbEntry has already
// checked that they lie in the buffer.
WideString SttbEntryText(const TSttbEntry& entry) {
  WideString wide(entry.Count, u'\0');
  for (size_t c = 0; c < entry.Count; ++c) wide[c] = static_cast<char16_t>(WordGet16(entry.Data + 2 * c));
  return wide;
}

}  // namespace

AnsiString TWordReader::ReadSttbString(const std::vector<uint8_t>& sttb, int32_t index) const {
  TSttbEntry entry;
  if (!FindSttbEntry(sttb, index, IsWord97, entry)) return {};
  if (!entry.Extended) return AnsiString(reinterpret_cast<const char*>(entry.Data), entry.Count);
  AnsiString text;
  // Code page 0 stands for the user's, the same one 8-bit entries are taken to be in.
  WideToAnsiCP(SttbEntryText(entry), 0, text);
  return text;
}

WideString TWordReader::ReadSttbStringW(const std::vector<uint8_t>& sttb, int32_t index, int32_t codePage) const {
  TSttbEntry entry;
  if (!FindSttbEntry(sttb, index, IsWord97, entry)) return {};
  if (entry.Extended) return SttbEntryText(entry);
  const AnsiString bytes(reinterpret_cast<const char*>(entry.Data), entry.Count);
  if (codePage == 0) return UserAnsiToWide(bytes);
  WideString text;
  AnsiToWideCP(bytes, codePage, text);
  return text;
}

// Fills the properties from the associated-strings table first, then for Word 97 files from the
// summary property set, whose texts replace the earlier ones.
void TWordReader::ReadWordDocumentInfo() {
  TDocProperties& properties = Doc.Properties;
  std::vector<uint8_t> assoc;
  ReadTableBlock(assoc, wordfib::fcSttbfAssoc);
  if (!assoc.empty()) {
    // The position in this array is the string's index in the table. The first two have no
    // property, so the loop must start at 2, and its limit must match the array's length.
    WideString* const byIndex[] = {nullptr, nullptr, &properties.Title, &properties.Subject, &properties.Keywords,
                                   &properties.Comments, &properties.Author, &properties.LastSavedBy};
    // Word 6/95 keeps them in the document's code page.
    const int32_t codePage = IsWord97 ? 0 : Word6DocumentCodePage();
    for (int32_t index = 2; index < 8; ++index) {
      WideString text = ReadSttbStringW(assoc, index, codePage);
      // An empty or absent string leaves the property as it was.
      if (!text.empty()) *byIndex[index] = std::move(text);
    }
  }
  if (!IsWord97) return;
  TPropertySetTexts set;
  if (!ReadPropertySet(*State.Storage, u"\x05SummaryInformation", set)) return;
  // Other code pages, such as 932, end the work here and leave the texts of the table in force.
  if (!((set.CodePage >= 1250 && set.CodePage <= 1257) || set.CodePage == 65001 || set.CodePage == 1200)) return;
  // The property identifiers follow another order than the table: author is 4 and keywords 5 here,
  // but keywords come at 4 and author at 6 there.
  const std::pair<uint32_t, WideString*> byId[] = {{2, &properties.Title},    {3, &properties.Subject},
                                                    {4, &properties.Author},   {5, &properties.Keywords},
                                                    {6, &properties.Comments}, {8, &properties.LastSavedBy}};
  for (const auto& [id, property] : byId) {
    const auto found = set.Texts.find(id);
    // Unlike above, a text that is present replaces the property even when it is empty.
    if (found != set.Texts.end()) *property = PropertyText(found->second, set.CodePage);
  }
}

