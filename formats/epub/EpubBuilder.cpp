// The e-book builder: the units of the document, the division into page files, the package
// document, the navigation and the archive.
#include "formats/epub/EpubBuilder.h"

#include <algorithm>
#include <exception>

#include "core/CodePages.h"
#include "core/Drawing.h"
#include "core/GlobalObjects.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/DeviceUnits.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "core/MeasureUnits.h"
#include "core/RichMessage.h"
#include "editing/WordFrequencies.h"
#include "files/SaveOutput.h"
#include "formats/epub/EpubBook.h"
#include "formats/zip/ZipFile.h"
#include "document/PictureServices.h"
#include "pictures/JpegImage.h"
#include "platform/WholeFiles.h"

namespace {

// Characters go through UserAnsiCodePage, so the result depends on that setting. IsEmptyField
// relies on it: a field counts as empty when nothing is left after this conversion.
AnsiString ToAnsi(const WideString& text) {
  AnsiString out;
  WideToAnsiCP(text, UserAnsiCodePage, out);
  return out;
}

bool IsEmptyField(const WideString& text) { return ToAnsi(text).empty(); }

// "Error writing file ..." with the system's reason, as every save says it.
std::string WriteErrorText(const std::filesystem::path& file, int error) { return WriteErrorMessage(file, error); }

std::string Xml(const WideString& text) { return EpubXmlText(text); }

// 96-dpi pixels of a picture's displayed size.
void DisplayedPixels(const TDocObject& object, int32_t& width, int32_t& height) {
  // Scales are percentages, and 100 stands for the unscaled size. Sizes are in twips, 1440 to the
  // inch: a displayed width of 3000 gives 96 * 3000 / 1440 = 200 pixels, just enough for
  // IsEpubCoverPicture.
  int32_t h = 100;
  int32_t v = 100;
  object.GetScale(h, v);
  width = MulDiv(96, PercentOf(object.Width, h), 1440);
  height = MulDiv(96, PercentOf(object.Height, v), 1440);
}

// A picture file as the JPEG of a cover: a JPEG as it is, a PNG converted; empty when it is
// neither or cannot be read.
std::string CoverFileJpeg(const std::filesystem::path& file) {
  std::string bytes;
  // Anything under 8 bytes is turned away here, so the signature tests below can index the first
  // bytes without checking again.
  if (file.empty() || !ReadWholeFile(file, 64 << 20, bytes) || bytes.size() < 8) return {};
  // The casts matter where char is signed: the byte FF would otherwise compare as -1 and never
  // equal 0xFF.
  if (static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8) return bytes;
  // Only the first four bytes of the PNG signature are compared; a damaged file that passes is
  // caught by the null check after decoding.
  if (bytes.compare(0, 4, "\x89PNG") != 0) return {};
  const std::unique_ptr<TDecodedPicture> decoded =
      PictureServices().Decode(pkPng, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!decoded) return {};
  TJpegImage jpeg;
  jpeg.AssignDecoded(*decoded);
  std::vector<uint8_t> out;
  jpeg.SaveToStream(out);
  return std::string(out.begin(), out.end());
}

}  // namespace

// A cover candidate: fit to the page, or at least 200 pixels both ways at 96 dpi.
bool IsEpubCoverPicture(const TDocObject* object) {
  // FitToPage wins over any size, so a small picture set to fit the page is still a candidate.
  // Both sides must reach the minimum: 400 by 150 pixels is refused.
  if (object == nullptr) return false;
  if (object->FitToPage) return true;
  int32_t width = 0;
  int32_t height = 0;
  DisplayedPixels(*object, width, height);
  return width >= 200 && height >= 200;
}

// Linear search with an exact, case-sensitive name. The pointer refers into Entries and stays
// valid only until that vector is changed or destroyed.
const std::string* TEpubFiles::Find(const std::string& name) const {
  for (const auto& entry : Entries)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

// Turns the stored options into settings and clamps the two enumerated values to the ranges 0 to 5
// and 0 to 2. The cover choice with its position or file, and the Guid source, are not set here; a
// caller that wants them fills them in afterwards.
TEpubSettings TEpubSettings::FromOptions(const TLoadSaveOptions& o) {
  TEpubSettings s;
  s.SaveMargins = o.EbookSaveMarg;
  s.MarginUnit = std::clamp(o.EbookMargUnit, 0, 5);
  s.MarginLeft = o.EbookMargL;
  s.MarginRight = o.EbookMargR;
  s.MarginTop = o.EbookMargT;
  s.MarginBottom = o.EbookMargB;
  s.FontSave = std::clamp(o.EbookFntSave, 0, 2);
  s.EmbedExceptions = o.EbookFntEmbedEx;
  s.NoteContNum = o.EbookNoteContNum;
  s.EncloseNoteRef = o.EbookEncloseNoteRef;
  s.Limit300KB = o.Ebook300KB;
  s.ForceManualLists = o.EbookForceManualLists;
  return s;
}

// --- Units ------------------------------------------------------------------------------------

TEpubBook::TEpubBook(TDoc& doc, const TSaveDocAsEbook_Options& options, const TEpubSettings& settings)
    : Doc(doc), Options(options), Settings(settings) {
  // Everything that does not depend on the page budget is worked out here once, so Build can run
  // repeatedly on the same book. Doc, Options and Settings are held as references and must outlive
  // the book.
  Prepare();
}

// No range check: the unit must be a real index into Units. The First of the end marker in Pages
// is not one.
TPar& TEpubBook::ParOf(int32_t unit) const { return *Doc.ParAt(Units[static_cast<size_t>(unit)].Par); }

// The built-in heading styles have consecutive ids, so the distance from bsHeading1 plus one is
// the level. A missing style or one that is not a heading gives 0.
int32_t TEpubBook::HeadingLevel(int32_t par) const {
  const TStyle* style = Doc.Styles().At(Doc.ParAt(par)->Format[psStyle]);
  return style != nullptr && style->IsHeading() ? style->BuiltinId - bsHeading1 + 1 : 0;
}

// Depth counts from the highest heading level the document really uses. With levels 2 and 4 in
// use, TopLevelBase is 1, so level 2 gives 2 - 1 - 1 = 0 and level 4 gives 2. The value 9 is
// greater than each real depth, which lets callers compare depths without treating body text
// separately.
int32_t TEpubBook::HeadingDepth(int32_t unit) const {
  const int32_t level = HeadingLevel(Units[static_cast<size_t>(unit)].Par);
  if (level == 0 || TopLevelBase == 2147483647) return 9;
  return std::clamp(level - TopLevelBase - 1, 0, 8);
}

bool TEpubBook::InTable(int32_t unit) const { return ParOf(unit).Format[psInTable] != 0; }

// Walks the paragraph's stream while counting characters in "at". A text item advances it by its
// length, a zero-width record by nothing and each other record by one. With five letters before a
// picture, the picture is character 5. Returns null for text, for other records and for positions
// past the end.
TDocObject* TEpubBook::ObjectAtChar(int32_t par, int32_t ch) const {
  const TPar& p = *Doc.ParAt(par);
  TStreamWalker walker(p.Stream);
  TStreamItem item;
  int32_t at = 0;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      // The wanted character lies inside this text run, so it cannot be an object.
      if (ch < at + item.Length) return nullptr;
      at += item.Length;
      continue;
    }
    if (item.Kind != TStreamItemKind::Record || IsZeroWidthCode(item.Code)) continue;
    if (at == ch) {
      if (item.Code == rcPicture) return PictureFromHandle(static_cast<uint32_t>(item.Value));
      if (item.Code == rcObject) return static_cast<TDocObject*>(OleObjectFromHandle(static_cast<uint32_t>(item.Value)));
      return nullptr;
    }
    ++at;
  }
  return nullptr;
}

// A heading in the main text counts as hidden when its first character after leading page breaks
// is struck through. Headings in notes never count. It relies on TopLevelBase, so Prepare may call
// it only after the heading levels have been scanned.
bool TEpubBook::IsHiddenHeading(int32_t unit) const {
  const TEpubUnit& u = Units[static_cast<size_t>(unit)];
  if (!IsHeading(unit) || Doc.StoryOfPar(u.Par) != stMain) return false;
  const TPar& par = *Doc.ParAt(u.Par);
  int32_t ch = u.From;
  while (ch < u.To && par.CharCodeAt(ch) == ccPageBreak) ++ch;
  TCharFormat attrs;
  // A unit of nothing but page breaks leaves ch at its end, which may be one past the last
  // character. The index is held within the paragraph, and at 0 when the paragraph is empty.
  par.CharAttrsAt(std::min(ch, std::max(par.CharCount() - 1, 0)), attrs);
  return attrs[csStrike] == 1;
}

// Looking at the first character is enough because Prepare cuts such a picture out of its
// surrounding text. Notes and tables are excluded, as they are never cut for pictures.
bool TEpubBook::IsFullPagePicture(int32_t unit) const {
  if (unit < 0 || unit >= MainUnits || InTable(unit)) return false;
  const TEpubUnit& u = Units[static_cast<size_t>(unit)];
  const uint8_t code = Doc.ParAt(u.Par)->CharCodeAt(u.From);
  if (code != ccPicture && code != ccObject) return false;
  return FitObjects.count(ObjectAtChar(u.Par, u.From)) != 0;
}

// Tells whether a page has to begin at this unit whatever the budget says. Inside a table a
// paragraph setting or break character counts only at the table's first paragraph, since a table
// is kept in one piece.
bool TEpubBook::IsHardPageStart(int32_t unit) const {
  const TEpubUnit& u = Units[static_cast<size_t>(unit)];
  const TPar& par = *Doc.ParAt(u.Par);
  const bool inTable = par.Format[psInTable] != 0;
  const bool tableStart = inTable && u.From == 0 && Doc.GetTableRange(u.Par).Start.Par == u.Par;
  const uint8_t first = par.CharCodeAt(u.From);
  if ((u.From == 0 && par.Format[psPageBreakBefore] == 1) || first == ccPageBreak || first == ccColumnBreak)
    if (!inTable || tableStart) return true;
  // The section break is the last character of the preceding paragraph, so both the break and its
  // section are looked up there. The previous paragraph must belong to the same story, or the end
  // of the main text would force a page in the notes.
  if (u.From == 0 && u.Par > 0 && Doc.StoryOfPar(u.Par - 1) == Doc.StoryOfPar(u.Par) &&
      Doc.ParAt(u.Par - 1)->LastCharCode() == ccSectionBreak) {
    const TSection* section = Doc.SectionOfPar(u.Par - 1);
    if (section != nullptr && section->Format.BreakKind >= sbNewPage && section->Format.BreakKind <= sbOddPage) return true;
  }
  // When notes follow, a heading that is the very last main unit gets a page of its own.
  // AddNotesPages looks for such a page and makes it the start of the notes.
  return NoteUnitsEnd > MainUnits && unit == MainUnits - 1 && IsHeading(unit);
}

// Finds the last unit of the paragraph that starts at or before ch. With pieces 0-4, 4-5 and 5-9,
// character 4 belongs to the second. A paragraph after the notes has no unit and gives
// Units.size(), which PageOfUnit answers with -1.
int32_t TEpubBook::UnitOfPos(int32_t par, int32_t ch) const {
  if (par < 0 || par >= Doc.ParCount()) return -1;
  int32_t unit = FirstUnitOfPar[static_cast<size_t>(par)];
  while (unit + 1 < static_cast<int32_t>(Units.size()) && Units[static_cast<size_t>(unit + 1)].Par == par &&
         Units[static_cast<size_t>(unit + 1)].From <= ch)
    ++unit;
  return unit;
}

// Plain text for navigation titles. Tabs, line breaks and fixed spaces become ordinary spaces,
// pictures, objects and control characters are dropped, and spaces at both ends are trimmed. The
// result may be empty, and then the page gets no navigation entry of its own.
WideString TEpubBook::UnitText(int32_t unit) const {
  const TEpubUnit& u = Units[static_cast<size_t>(unit)];
  TPar& par = *Doc.ParAt(u.Par);
  par.BuildUnicodeText();
  const char16_t* chars = par.UnicodeChars();
  WideString text;
  if (chars == nullptr) return text;
  for (int32_t i = u.From; i < u.To && i < par.CharCount(); ++i) {
    const char16_t c = chars[i];
    const uint8_t code = par.CharCodeAt(i);
    if (code == ccTab || code == ccLineBreak || code == ccNonBreakingSpace) text += u' ';
    else if (c >= 0x20 && c != 0xFFFC && code != ccPicture && code != ccObject && (code >= 0x20 || code == ccWideChar || code == 0))
      text += c;
  }
  while (!text.empty() && text.back() == u' ') text.pop_back();
  while (!text.empty() && text.front() == u' ') text.erase(0, 1);
  return text;
}

void TEpubBook::Prepare() {
  Doc.PaginateRest();
  // Numbers start at 1 and follow the field order. They form the "#a<number>" link targets, so
  // they must stay the same through all builds of this book.
  for (int32_t i = 0; i < Doc.FieldCount(); ++i) FieldNumbers[Doc.FieldAt(i)] = i + 1;

  // Units: a page break starts a piece of its own in any story; a full-page picture of the main
  // text outside tables stands alone.
  const int32_t notesEnd = Doc.StoryCount(stEndnotes) > 0   ? Doc.StoryEnd(stEndnotes) + 1
                           : Doc.StoryCount(stFootnotes) > 0 ? Doc.StoryEnd(stFootnotes) + 1
                                                             : Doc.StoryEnd(stMain) + 1;
  for (int32_t i = 0; i < Doc.ObjectCount(); ++i)
    if (TDocObject* object = Doc.ObjectAt(i); object != nullptr && object->FitToPage) FitObjects.insert(object);
  // A cover picked by position must be in FitObjects before the units are cut, as that is what
  // separates it from other text in its paragraph. Its unit number is looked up later, once Units
  // exists.
  if (Settings.Cover == ecPicture && Settings.CoverPosition.Par >= 0 && Settings.CoverPosition.Par <= Doc.StoryEnd(stMain)) {
    CoverObject = ObjectAtChar(Settings.CoverPosition.Par, Settings.CoverPosition.Char);
    if (CoverObject != nullptr) FitObjects.insert(CoverObject);
  } else if (Settings.Cover == ecFile) {
    FileCover = CoverFileJpeg(Settings.CoverFile);
  }
  FirstUnitOfPar.assign(static_cast<size_t>(Doc.ParCount()), 0);
  for (int32_t p = 0; p < Doc.ParCount(); ++p) {
    // Recorded for paragraphs after the notes too, although they add no units, so that the vector
    // can be indexed by any paragraph.
    FirstUnitOfPar[static_cast<size_t>(p)] = static_cast<int32_t>(Units.size());
    if (p >= notesEnd) continue;
    const TPar& par = *Doc.ParAt(p);
    const int32_t count = par.CharCount();
    const bool main = Doc.StoryOfPar(p) == stMain;
    const bool table = par.Format[psInTable] != 0;
    std::vector<int32_t> cuts;
    // The last character is left out: it closes the paragraph and stays with the last piece.
    for (int32_t a = 0; a < count - 1; ++a) {
      const uint8_t code = par.CharCodeAt(a);
      // A break at character 0 needs no cut because the unit starts there anyway.
      if (code == ccPageBreak && a > 0) cuts.push_back(a);
      // A paragraph of two characters is just the picture and its end, so it already stands alone.
      if ((code == ccPicture || code == ccObject) && main && !table && count > 2 && FitObjects.count(ObjectAtChar(p, a))) {
        if (a > 0) cuts.push_back(a);
        if (a + 1 < count - 1) cuts.push_back(a + 1);
      }
    }
    // Neighbouring cuts can coincide. In a paragraph of 8 characters with a full-page picture at 3
    // and a page break at 4, the list is 3, 4, 4; without removing the double there would be an
    // empty unit from 4 to 4. The units become 0-3, 3-4 and 4-8.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    int32_t from = 0;
    for (int32_t cut : cuts) {
      Units.push_back({p, from, cut});
      from = cut;
    }
    // The rest of the paragraph, or all of it when nothing was cut. Even an empty paragraph gets a
    // unit, so each paragraph up to the end of the notes has at least one.
    Units.push_back({p, from, count});
    if (main) MainUnits = static_cast<int32_t>(Units.size());
  }
  NoteUnitsEnd = static_cast<int32_t>(Units.size());

  for (int32_t p = 0; p < Doc.ParCount() && p < notesEnd; ++p)
    if (const int32_t level = HeadingLevel(p)) TopLevelBase = std::min(TopLevelBase, level - 1);

  // The low ten bits of a Windows language id are the primary language; the region is dropped.
  // 0x0409 and 0x0809 both give 9, English.
  Language = PredominantLanguage(Doc) & 0x3FF;
  LangCode = EpubLanguageCode(Language);

  // The cover: the picture the "_ebook_cover" bookmark holds (an empty bookmark: none), else a
  // large or full-page picture alone in the first unit (the second after a hidden heading).
  if (Settings.Cover == ecPicture) {
    if (CoverObject != nullptr) CoverUnit = UnitOfPos(Settings.CoverPosition.Par, Settings.CoverPosition.Char);
  } else if (Settings.Cover != ecAutomatic) {
    // None, or a picture file of its own page.
  } else if (const TField* bookmark = Doc.FindBookmark("_ebook_cover")) {
    const bool empty = bookmark->Start.Par == bookmark->End.Par && bookmark->Start.Char == bookmark->End.Char;
    // Two characters mean a picture and the paragraph's end. If the bookmark exists but does not
    // qualify, there is no cover: the automatic choice below is not tried.
    if (!empty && bookmark->Start.Par < Doc.ParCount() && Doc.ParAt(bookmark->Start.Par)->CharCount() == 2) {
      CoverObject = ObjectAtChar(bookmark->Start.Par, bookmark->Start.Char);
      if (CoverObject != nullptr) CoverUnit = UnitOfPos(bookmark->Start.Par, bookmark->Start.Char);
    }
  } else if (MainUnits > 0) {
    // A hidden heading may come before the cover and give it a navigation title, so the picture is
    // then looked for in the second unit.
    const int32_t q = IsHiddenHeading(0) && MainUnits > 1 ? 1 : 0;
    const TEpubUnit& u = Units[static_cast<size_t>(q)];
    if (!InTable(q) && u.Length() == 2 && u.From == 0) {
      TDocObject* object = ObjectAtChar(u.Par, 0);
      if (IsEpubCoverPicture(object)) {
        CoverObject = object;
        CoverUnit = q;
      }
    }
  }
  // Adding the cover after the cutting is fine, since covers found by bookmark or automatically
  // fill a whole two-character paragraph. From here on IsFullPagePicture accepts it and
  // DividePages gives it a separate page.
  if (CoverObject != nullptr) FitObjects.insert(CoverObject);

  // The table of contents and where the text begins.
  for (int32_t i = 0; i < Doc.FieldCount() && TocField == nullptr; ++i) {
    const TField* field = Doc.FieldAt(i);
    if (field == nullptr || field->Type != rtField || field->Kind != fkToc) continue;
    TocField = field;
    // A bookmark that starts exactly where the contents field starts is used as the anchor in
    // place of the field.
    for (int32_t k = 0; k < Doc.FieldCount(); ++k) {
      const TField* bookmark = Doc.FieldAt(k);
      if (bookmark != nullptr && bookmark->Type == rtBookmark && bookmark->Start.Par == field->Start.Par &&
          bookmark->Start.Char == field->Start.Char) {
        TocField = bookmark;
        break;
      }
    }
    // Takes the first hyperlink inside the contents field as the pointer to where the text begins.
    // The search ends at that link even if it names no bookmark or one that is not found.
    for (int32_t k = 0; k < Doc.FieldCount() && StartField == nullptr; ++k) {
      const TField* link = Doc.FieldAt(k);
      if (link == nullptr || link->Type != rtField || link->Kind != fkHyperlink) continue;
      const TDocPos& at = link->Start;
      const bool inside = (at.Par > field->Start.Par || (at.Par == field->Start.Par && at.Char >= field->Start.Char)) &&
                          (at.Par < field->End.Par || (at.Par == field->End.Par && at.Char <= field->End.Char));
      if (!inside) continue;
      AnsiString target, bookmark, tooltip;
      ParseHyperlinkInstruction(link->Text, target, bookmark, tooltip);
      if (!bookmark.empty()) StartField = Doc.FindBookmark(bookmark);
      break;
    }
  }
  // Bookmarks with these fixed names override what was derived from the contents field, and
  // "start" goes before "text".
  if (const TField* toc = Doc.FindBookmark("toc")) TocField = toc;
  if (const TField* start = Doc.FindBookmark("start")) StartField = start;
  else if (const TField* text = Doc.FindBookmark("text")) StartField = text;

  // Settled once, so repeated builds keep the same identifier and the package and the navigation
  // document agree on it, as the EPUB format demands.
  Identifier = ToAnsi(Options.Identifier);
  if (Identifier.empty()) Identifier = "QRW-" + (Settings.Guid ? Settings.Guid() : NewEpubGuid());

  FindNativeLists();
  Analyse();
}

// --- Pages ------------------------------------------------------------------------------------

bool TEpubBook::IsPicturePage(int32_t page) const {
  // PictureUnits holds the picture's own unit. On a page that opens with a hidden heading that is
  // the second unit, hence the look at first + 1. The range test keeps the end marker, which has
  // no unit, away from IsHiddenHeading.
  const int32_t first = Pages[static_cast<size_t>(page)].First;
  if (PictureUnits.count(first)) return true;
  return first < NoteUnitsEnd && IsHiddenHeading(first) && PictureUnits.count(first + 1);
}

// A page ends just before the next entry that is not merged. With entries starting at 0, 5
// (merged), 9 and an end marker at 12, page 0 ends at unit 8 and the page starting at 9 ends at
// 11. The last page needs the end marker to give the right answer.
int32_t TEpubBook::PageLastUnit(int32_t page) const {
  size_t next = static_cast<size_t>(page) + 1;
  while (next + 1 < Pages.size() && Pages[next].Merged()) ++next;
  return Pages[std::min(next, Pages.size() - 1)].First - 1;
}

int32_t TEpubBook::PageOfUnit(int32_t unit) const {
  if (unit < 0) return -1;
  // Starts at size - 2 to skip the end marker, so this works only while Build has it in place.
  // Merged entries are passed over because their units belong to the file before them.
  for (int32_t k = static_cast<int32_t>(Pages.size()) - 2; k >= 0; --k) {
    if (Pages[static_cast<size_t>(k)].Merged()) continue;
    if (Pages[static_cast<size_t>(k)].First <= unit && unit <= PageLastUnit(k)) return k;
  }
  return -1;
}

// Gives file and anchor even when the field is on the page being written. An empty string means
// there is nothing to link to.
std::string TEpubBook::FieldAnchorHref(const TField* field) const {
  if (field == nullptr) return {};
  const int32_t page = PageOfUnit(UnitOfPos(field->Start.Par, field->Start.Char));
  if (page < 0) return {};
  const auto number = FieldNumbers.find(field);
  if (number == FieldNumbers.end()) return {};
  return Pages[static_cast<size_t>(page)].Name + "#a" + std::to_string(number->second);
}

std::string TEpubBook::BookmarkHref(const TField* bookmark, int32_t currentPage) const {
  if (bookmark == nullptr) return {};
  const int32_t page = PageOfUnit(UnitOfPos(bookmark->Start.Par, bookmark->Start.Char));
  if (page < 0) return {};
  const auto number = FieldNumbers.find(bookmark);
  if (number == FieldNumbers.end()) return {};
  const std::string anchor = "#a" + std::to_string(number->second);
  // A target in the same file gets the bare anchor. Callers outside a page, such as the guide in
  // PackageDocument, pass -1 and get the file name as well.
  if (currentPage >= 0 && Pages[static_cast<size_t>(page)].Name == Pages[static_cast<size_t>(currentPage)].Name) return anchor;
  return Pages[static_cast<size_t>(page)].Name + anchor;
}

// Cuts the main text into pages, each beginning at a heading, at a hard page start, at a full-page
// picture or where the budget, counted in characters, is used up. The first unit is taken whatever
// its length, so the loop moves on even with a budget of 1. The names given here are provisional;
// MergeSmallPages numbers them again.
void TEpubBook::DividePages() {
  Pages.clear();
  PictureUnits.clear();
  AnchorStarts.clear();
  int32_t count = 1;
  int32_t i = 0;
  while (i < MainUnits) {
    const int32_t s = i;
    int64_t size = Units[static_cast<size_t>(i)].Length();
    const bool picture = IsFullPagePicture(i);
    ++i;
    if (!picture) {
      while (i < MainUnits && !IsHeading(i)) {
        // True for each table unit except the one that opens the table. Such a unit never starts a
        // page, so a table stays whole even when it exceeds the budget.
        const bool insideTable = InTable(i) && !(Units[static_cast<size_t>(i)].From == 0 &&
                                                 Doc.GetTableRange(Units[static_cast<size_t>(i)].Par).Start.Par ==
                                                     Units[static_cast<size_t>(i)].Par);
        // With a budget of 100 and units of 60, 30 and 20 characters, the first two make a page of
        // 90; the third would bring it to 110 and starts the next page.
        if (size + Units[static_cast<size_t>(i)].Length() > Budget && !insideTable) break;
        if (IsFullPagePicture(i) || (IsHardPageStart(i) && !insideTable)) break;
        size += Units[static_cast<size_t>(i)].Length();
        ++i;
      }
      // A hidden heading directly before a full-page picture shares the picture's page, so the
      // picture gets a navigation title without a page for the heading alone.
      if (i == s + 1 && i < MainUnits && IsHiddenHeading(s) && IsFullPagePicture(i)) {
        PictureUnits.insert(i);
        size += Units[static_cast<size_t>(i)].Length();
        ++i;
      }
    }
    TEpubPage page;
    page.Name = EpubPageFileName(count++);
    page.First = s;
    page.Size = size;
    if (picture) PictureUnits.insert(s);
    else if (IsHeading(s)) page.Title = UnitText(s);
    Pages.push_back(std::move(page));
  }
  // An empty main text still gets one page, which lets Build and NavigationDocument use
  // Pages.front() without a check.
  if (Pages.empty()) Pages.push_back({EpubPageFileName(1), 0, {}, 0});

  // A heading directly followed by a sub-heading shares one file.
  for (size_t k = Pages.size() - 1; k >= 1; --k) {
    // Picture pages stay alone on both sides, so neither they nor their neighbours are joined
    // here.
    if (IsPicturePage(static_cast<int32_t>(k)) || IsPicturePage(static_cast<int32_t>(k - 1))) continue;
    const int32_t first = Pages[k].First;
    if (first <= 0 || first >= MainUnits) continue;
    const int32_t a = HeadingDepth(first - 1);
    const int32_t b = HeadingDepth(first);
    if (a != 9 && b != 9 && a < b && !IsHardPageStart(first)) {
      // The entry stays in Pages with its title, so navigation can still list it. Build later
      // replaces "#" with the name of the file it ended up in and an anchor for this unit.
      AnchorStarts.insert(first);
      Pages[k].Name = "#";
    }
  }
}

// Joins pages into fewer files while keeping each entry in Pages. If each run between forced page
// starts fits the budget, whole runs are joined; otherwise only pages under one topmost heading
// are. Picture pages are never joined. Finally the remaining files are numbered without gaps.
void TEpubBook::MergeSmallPages() {
  const size_t n = Pages.size();
  const auto runStop = [&](size_t k) { return IsPicturePage(static_cast<int32_t>(k)) || IsHardPageStart(Pages[k].First); };
  const auto merge = [&](size_t from, size_t to) {  // pages after from up to to - 1
    for (size_t j = from + 1; j < to; ++j) {
      AnchorStarts.insert(Pages[j].First);
      Pages[j].Name = std::string(1, '#');
    }
  };
  // 1: every run fits.
  bool fits = true;
  // Adds up from each page to the next forced start. Sums that begin in the middle of a run are
  // smaller than the full one and cannot change the outcome. With sizes 40, 30 and 50, a hard
  // start at the third and a budget of 80, the runs are 70 and 50, so two files result.
  for (size_t k = 0; k < n && fits; ++k) {
    if (IsPicturePage(static_cast<int32_t>(k))) continue;
    int64_t total = Pages[k].Size;
    for (size_t j = k + 1; j < n && !runStop(j); ++j) total += Pages[j].Size;
    fits = total <= Budget;
  }
  if (fits) {
    for (size_t k = 0; k < n;) {
      if (IsPicturePage(static_cast<int32_t>(k))) {
        ++k;
        continue;
      }
      size_t j = k + 1;
      while (j < n && !runStop(j)) ++j;
      merge(k, j);
      k = j;
    }
  } else {
    // 2 and 3: heading groups, merged whole when every group fits, else greedily.
    std::vector<std::pair<size_t, size_t>> groups;
    for (size_t k = 0; k < n;) {
      if (IsPicturePage(static_cast<int32_t>(k)) || !IsHeading(Pages[k].First)) {
        ++k;
        continue;
      }
      // A group runs until the next heading of depth 0. Pages without a heading have depth 9 and
      // so stay with the heading they continue.
      size_t j = k + 1;
      while (j < n && HeadingDepth(Pages[j].First) > 0 && !runStop(j)) ++j;
      groups.emplace_back(k, j);
      k = j;
    }
    // A single oversized group sends all groups to the greedy way below, including those that
    // would fit.
    bool allFit = true;
    for (const auto& [from, to] : groups) {
      int64_t total = 0;
      for (size_t j = from; j < to; ++j) total += Pages[j].Size;
      allFit = allFit && total <= Budget;
    }
    for (const auto& [from, to] : groups) {
      if (allFit) {
        merge(from, to);
        continue;
      }
      size_t start = from;
      int64_t total = Pages[from].Size;
      // With a budget of 100 and pages of 40, 50, 30 and 60, the second joins the first (90), the
      // third would make 120 and opens a new file, and the fourth joins it (90).
      for (size_t j = from + 1; j < to; ++j) {
        if (total + Pages[j].Size <= Budget && !Pages[j].Merged()) {
          total += Pages[j].Size;
          AnchorStarts.insert(Pages[j].First);
          Pages[j].Name = "#";
        } else if (!Pages[j].Merged()) {
          start = j;
          total = Pages[j].Size;
        } else {
          // DividePages has already tied this page to the one before, so its size counts towards
          // the current file even if that exceeds the budget.
          total += Pages[j].Size;
        }
      }
      (void)start;
    }
  }
  int32_t count = 1;
  for (TEpubPage& page : Pages)
    if (!page.Merged()) page.Name = EpubPageFileName(count++);
}

// Adds the note stories as files of their own after the numbered pages. Build calls it before
// appending the end marker, because it looks at the last real page and may remove it.
void TEpubBook::AddNotesPages() {
  FirstNotesPage = LastNotesPage = -1;
  if (NoteUnitsEnd <= MainUnits) return;
  // A last main page of headings only ("Notes") becomes the start of the notes.
  int32_t start = MainUnits;
  WideString title;
  // The main text must keep at least one page, so a sole page is never turned into notes.
  if (!Pages.empty() && Pages.size() > 1) {
    const TEpubPage& last = Pages.back();
    bool headings = !last.Merged();
    for (int32_t u = last.First; u < MainUnits && headings; ++u) headings = IsHeading(u);
    if (headings) {
      // The notes begin at the heading's unit instead of MainUnits, and its title goes to the
      // first notes page, so the navigation entry is kept.
      start = last.First;
      title = last.Title;
      Pages.pop_back();
    }
  }
  int32_t chunk = 1;
  int32_t u = start;
  while (u < NoteUnitsEnd) {
    TEpubPage page;
    page.Name = chunk == 1 ? "notes.html" : "notes" + std::to_string(chunk) + ".html";
    page.First = u;
    if (chunk == 1) page.Title = title;
    int64_t size = Units[static_cast<size_t>(u)].Length();
    ++u;
    // The first unit of each file is accepted without a test, so a note longer than the budget
    // gets a file to itself and the loop still advances. The files are called notes.html,
    // notes2.html and so on.
    while (u < NoteUnitsEnd && size + Units[static_cast<size_t>(u)].Length() <= Budget) {
      size += Units[static_cast<size_t>(u)].Length();
      ++u;
    }
    page.Size = size;
    if (FirstNotesPage < 0) FirstNotesPage = static_cast<int32_t>(Pages.size());
    LastNotesPage = static_cast<int32_t>(Pages.size());
    Pages.push_back(std::move(page));
    ++chunk;
  }
}

// --- The package --------------------------------------------------------------------------------

std::string TEpubBook::PackageDocument(const std::vector<std::string>& pageItems, const std::vector<std::string>& spine) {
  // Lists all files and the reading order. It reads ObjectImages, ManifestItems and CoverPageName
  // and resolves links through Pages, so it must run after the pages are written and while the end
  // marker is in place.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<package xmlns=\"" + EpubStandard("opf-namespace") +
                    "\" version=\"2.0\" unique-identifier=\"BookId\">\r\n";
  out += "<metadata xmlns:dc=\"" + EpubStandard("dc-namespace") + "\" xmlns:opf=\"" + EpubStandard("opf-namespace") + "\">\r\n";
  WideString title = Options.Title;
  if (IsEmptyField(title)) title = u"Untitled";
  out += "<dc:title>" + Xml(title) + "</dc:title>\r\n";
  const WideString author = IsEmptyField(Options.Author) ? WideString(u"Anonymous") : Options.Author;
  out += "<dc:creator opf:file-as=\"" + Xml(AuthorFileAs(author)) + "\" opf:role=\"aut\">" + Xml(author) + "</dc:creator>\r\n";
  const auto optional = [&](const char* element, const WideString& value) {
    if (!IsEmptyField(value)) out += std::string("<") + element + ">" + Xml(value) + "</" + element + ">\r\n";
  };
  optional("dc:subject", Options.Subject);
  optional("dc:description", Options.Description);
  optional("dc:publisher", Options.Publisher);
  optional("dc:date", Options.Date);
  out += "<dc:identifier id=\"BookId\">" + EpubXmlTextAnsi(Identifier) + "</dc:identifier>\r\n";
  out += "<dc:language>" + LangCode + "</dc:language>\r\n";
  optional("dc:coverage", Options.Coverage);
  optional("dc:rights", Options.Rights);
  if (!IsEmptyField(Options.Price)) out += "<meta name=\"price\" content=\"" + Xml(Options.Price) + "\"/>\r\n";
  // The cover entry is written only if a cover image really went into the book: the bytes of a
  // picture file, or an object that has a record in ObjectImages.
  const bool coverWritten = !FileCover.empty() || (CoverObject != nullptr && ObjectImages.count(CoverObject) != 0);
  if (coverWritten) out += "<meta name=\"cover\" content=\"cover\"/>\r\n";
  out += "</metadata>\r\n<manifest>\r\n";
  out += "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\r\n";
  out += "<item id=\"style\" href=\"style.css\" media-type=\"text/css\"/>\r\n";
  if (!CoverPageName.empty()) out += "<item id=\"coverstyle\" href=\"cover.css\" media-type=\"text/css\"/>\r\n";
  for (const std::string& item : pageItems) out += item;
  for (const std::string& item : ManifestItems) out += item;
  out += "</manifest>\r\n<spine toc=\"ncx\">\r\n";
  for (const std::string& item : spine) out += item;
  out += "</spine>\r\n";
  // Both are empty when the anchor is missing or lies outside the pages, and the matching guide
  // reference is then left out.
  const std::string toc = BookmarkHref(TocField, -1);
  const std::string start = BookmarkHref(StartField, -1);
  if (!CoverPageName.empty() || !toc.empty() || !start.empty()) {
    out += "<guide>\r\n";
    if (!CoverPageName.empty()) out += "<reference type=\"cover\" title=\"Cover\" href=\"" + CoverPageName + "\"/>\r\n";
    if (!toc.empty()) out += "<reference type=\"toc\" title=\"Table of Contents\" href=\"" + toc + "\"/>\r\n";
    if (!start.empty()) out += "<reference type=\"text\" title=\"Beginning\" href=\"" + start + "\"/>\r\n";
    out += "</guide>\r\n";
  }
  out += "</package>";
  return out;
}

// Writes the entry for the page at index and, recursively, the following pages with deeper
// headings as its children. Heading depths 0, 1, 2, 1, 0 give levels 1, 2, 3, 2, 1. index, order
// and depth are shared by all calls: the position in Pages, the next play order and the deepest
// level so far.
void TEpubBook::AddNavPoint(std::string& out, int32_t& index, int32_t& order, int32_t& depth, int32_t level) {
  const int32_t k = index++;
  const TEpubPage& page = Pages[static_cast<size_t>(k)];
  // A page without a title is passed over, but index has moved on already, so the callers' loops
  // still end. No play order number is used up.
  if (ToAnsi(page.Title).empty() && page.Title.empty()) return;
  depth = std::max(depth, level);
  out += std::string(static_cast<size_t>(level), ' ') + "<navPoint id=\"navpoint-" + std::to_string(order) +
         "\" playOrder=\"" + std::to_string(order) + "\">\r\n";
  out += "<navLabel><text>" + Xml(page.Title) + "</text></navLabel>\r\n<content src=\"" + page.Name + "\"/>\r\n";
  ++order;
  // Body text has depth 9 and no depth is greater, so an untitled opening page that was given a
  // title by Build takes no headings as children. Continuation pages, also 9, are swallowed by the
  // heading before them.
  const int32_t d = page.First < NoteUnitsEnd ? HeadingDepth(page.First) : 9;
  const int32_t entries = static_cast<int32_t>(Pages.size());
  while (index < entries - 1) {
    const int32_t next = Pages[static_cast<size_t>(index)].First;
    if (!(next < NoteUnitsEnd && d < HeadingDepth(next))) break;
    AddNavPoint(out, index, order, depth, level + 1);
  }
  out += std::string(static_cast<size_t>(level), ' ') + "</navPoint>\r\n";
}

std::string TEpubBook::NavigationDocument() {
  std::string map;
  int32_t index = 0;
  int32_t order = 1;
  int32_t depth = 1;
  while (index < static_cast<int32_t>(Pages.size()) - 1) AddNavPoint(map, index, order, depth, 1);
  WideString title = IsEmptyField(Options.Title) ? WideString(u"Untitled") : Options.Title;
  // The order is still 1 only if no entry was written.
  if (order == 1) {
    // A navigation map needs one entry: the first page under the book's title.
    map = "<navPoint id=\"navpoint-1\" playOrder=\"1\">\r\n<navLabel><text>" + Xml(title) +
          "</text></navLabel>\r\n<content src=\"" + Pages.front().Name + "\"/>\r\n</navPoint>\r\n";
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + EpubStandard("ncx-doctype") + "\r\n";
  out += "<ncx xmlns=\"" + EpubStandard("ncx-namespace") + "\" xml:lang=\"" + LangCode + "\" version=\"2005-1\">\r\n<head>\r\n";
  out += "<meta name=\"dtb:uid\" content=\"" + EpubXmlTextAnsi(Identifier) + "\"/>\r\n";
  out += "<meta name=\"dtb:depth\" content=\"" + std::to_string(depth) + "\"/>\r\n";
  out += "<meta name=\"dtb:totalPageCount\" content=\"0\"/>\r\n<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\r\n</head>\r\n";
  out += "<docTitle><text>" + Xml(title) + "</text></docTitle>\r\n<navMap>\r\n" + map + "</navMap>\r\n</ncx>";
  return out;
}

// Makes one complete book for a budget. The sequence matters: divide and merge, give merged pages
// their final names, add notes and the end marker, write the pages, then the style sheet and last
// the package and navigation documents.
TEpubFiles TEpubBook::Build(int32_t budget) {
  // What an earlier build collected is cleared first, as SaveDocAsEpub builds the same book
  // several times. The results of Prepare are kept.
  Budget = std::max(budget, 1);
  Files.clear();
  ManifestItems.clear();
  ImageCount = 0;
  WrittenImages.clear();
  ObjectImages.clear();
  Glyphs = TSymbolGlyphCache();
  CellStyles.Clear();
  ListItemFormats.Clear();
  CoverPageName.clear();
  EmbeddedFonts.clear();
  for (int g = 0; g < 10; ++g) {
    TEpubStyleGroup& group = Groups[static_cast<size_t>(g)];
    group.ParFormats.Clear();
    group.CharFormats.Clear();
    group.Used = AnalysedUsed[static_cast<size_t>(g)];
    group.Base = AnalysedBase[static_cast<size_t>(g)];
    // Without a usable size the group falls back to 24 half-points, which is 12 points.
    group.BaseSize = group.Base[csSize] != kUndefined && group.Base[csSize] > 0 ? group.Base[csSize] : 24;
    // The list was just cleared, so the base record gets index 0, as the group's declaration
    // promises.
    group.CharFormats.IndexOf(group.Base);
  }

  DividePages();
  MergeSmallPages();

  TEpubFiles result;
  // Counts files that begin only because of a heading or the budget, not because the document
  // forces a page. Done before notes and end marker are added, so only main text pages take part.
  for (size_t k = 0; k < Pages.size(); ++k)
    if (!Pages[k].Merged() && !IsPicturePage(static_cast<int32_t>(k)) && !IsHardPageStart(Pages[k].First) && k > 0)
      ++result.SoftBreaks;
  // Needs the final file names from MergeSmallPages. The new name still contains "#", so Merged()
  // stays true and the result does not depend on the order of the loop. The first page is never
  // merged, which ends the inner search.
  for (size_t k = Pages.size(); k-- > 1;) {
    if (!Pages[k].Merged()) continue;
    size_t j = k;
    while (j > 0 && Pages[j].Merged()) --j;
    Pages[k].Name = Pages[j].Name + "#ncx" + std::to_string(Pages[k].First);
  }
  // Gives the opening page a navigation entry if it has no title: the book's title when it is the
  // only entry, else the title page word in the book's language. A hidden heading keeps what it
  // has.
  if (Pages.front().Title.empty() && !(MainUnits > 0 && IsHiddenHeading(0)))
    Pages.front().Title = Pages.size() == 1 ? Options.Title : EpubTitlePageWord(Language);
  AddNotesPages();
  // The end marker. PageLastUnit reads its First to find where the last page ends, and the loops
  // below stop one entry before it.
  Pages.push_back({std::string(), NoteUnitsEnd, {}, 0});

  std::vector<std::string> pageItems;
  std::vector<std::string> spine;
  std::vector<std::pair<std::string, std::string>> pageFiles;
  if (!FileCover.empty()) {
    // A cover from a picture file: a page of its own before the text.
    CoverPageName = "cover.html";
    Files.emplace_back("Ops/images/cover.jpg", FileCover);
    ManifestItems.push_back("<item id=\"cover\" href=\"images/cover.jpg\" media-type=\"image/jpeg\"/>\r\n");
    std::string page = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + EpubStandard("xhtml-doctype") + "\r\n<html xmlns=\"" +
                       EpubStandard("xhtml-namespace") + "\" xml:lang=\"" + LangCode + "\">\r\n<head>\r\n" +
                       "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=utf-8\"/>\r\n" +
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"cover.css\"/>\r\n<title>Cover</title>\r\n</head>\r\n<body>\r\n" +
                       "<p class=\"p0\"><img src=\"images/cover.jpg\" style=\"height:100%;max-width:100%\" alt=\"cover.jpg\"/></p>\r\n" +
                       "</body>\r\n</html>\r\n";
    pageItems.push_back("<item id=\"idcover\" href=\"cover.html\" media-type=\"application/xhtml+xml\"/>\r\n");
    spine.push_back("<itemref idref=\"idcover\" linear=\"no\"/>\r\n");
    pageFiles.emplace_back("Ops/cover.html", std::move(page));
  }
  for (size_t k = 0; k + 1 < Pages.size(); ++k) {
    if (Pages[k].Merged()) continue;
    std::string text = WritePage(static_cast<int32_t>(k));
    result.TotalSize += static_cast<int64_t>(text.size());
    result.LargestSize = std::max(result.LargestSize, static_cast<int64_t>(text.size()));
    pageFiles.emplace_back("Ops/" + Pages[k].Name, std::move(text));
  }
  // A loop of its own after all pages are written, so that the comparison with CoverPageName sees
  // its final value. The id is the name without its extension: notes2.html becomes idnotes2.
  for (size_t k = 0; k + 1 < Pages.size(); ++k) {
    if (Pages[k].Merged()) continue;
    const std::string& name = Pages[k].Name;
    const std::string id = "id" + name.substr(0, name.rfind('.'));
    pageItems.push_back("<item id=\"" + id + "\" href=\"" + name + "\" media-type=\"application/xhtml+xml\"/>\r\n");
    spine.push_back("<itemref idref=\"" + id + "\"" + (name == CoverPageName ? " linear=\"no\"" : "") + "/>\r\n");
  }
  // A book that is only its cover: the cover is read in order, as a spine without any page read
  // in order makes the book invalid.
  const std::string notInOrder = " linear=\"no\"";
  // True when each spine item carries the attribute, so the find in the loop below always
  // succeeds.
  if (std::none_of(spine.begin(), spine.end(), [&](const std::string& item) { return item.find(notInOrder) == std::string::npos; }))
    for (std::string& item : spine) item.erase(item.find(notInOrder), notInOrder.size());
  // Produced before the package document, because ManifestItems, which also holds font items, must
  // be complete when it is copied there.
  const std::string css = StyleSheet();

  result.Entries.emplace_back("META-INF/container.xml", EpubContainerXml());
  result.Entries.emplace_back("Ops/content.opf", PackageDocument(pageItems, spine));
  result.Entries.emplace_back("Ops/toc.ncx", NavigationDocument());
  result.Entries.emplace_back("Ops/style.css", css);
  if (!CoverPageName.empty()) result.Entries.emplace_back("Ops/cover.css", "body{margin:0}\r\n.p0{text-indent:0;margin:0;text-align:center}\r\n");
  for (auto& page : pageFiles) result.Entries.push_back(std::move(page));
  for (auto& file : Files) result.Entries.push_back(std::move(file));
  Files.clear();
  // Archive order: case-insensitive path order after "mimetype".
  std::stable_sort(result.Entries.begin(), result.Entries.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(), [](char p, char q) {
      return std::tolower(static_cast<unsigned char>(p)) < std::tolower(static_cast<unsigned char>(q));
    });
  });
  // Inserted after sorting because the EPUB container format requires this entry to come first in
  // the archive.
  result.Entries.insert(result.Entries.begin(), {"mimetype", "application/epub+zip"});
  // The marker is only valid for this run. Link and page queries that rely on it must not be made
  // after this point.
  Pages.pop_back();
  return result;
}

// --- Entry points -------------------------------------------------------------------------------

TEpubFiles BuildEpub(TDoc& doc, const TSaveDocAsEbook_Options& options, const TEpubSettings& settings, int32_t budget) {
  TEpubBook book(doc, options, settings);
  return book.Build(budget);
}

// Writes the entries in the given order and stops at the first failure, in which case the archive
// is abandoned. The error code is set only on failure and only if the caller passed a place for
// it.
bool WriteEpubArchive(const TEpubFiles& files, const std::filesystem::path& fileName, int* error) {
  TZipFile zip;
  bool ok = zip.CreateArchive(fileName);
  for (auto it = files.Entries.begin(); ok && it != files.Entries.end(); ++it) {
    // Only "mimetype" is stored without compression, as the format demands, so readers can
    // recognise the file by its first bytes.
    zip.Store = it->first == "mimetype";
    ok = zip.AddBytes(it->second, it->first);
  }
  if (ok) ok = zip.Finish();
  else zip.Abandon();
  if (!ok && error) *error = zip.Error;
  return ok;
}

// Builds the book, if asked with a limit on the size of its files, and writes the archive.
// Failures are reported through error and the return value; the report describes the last finished
// build.
bool SaveDocAsEpub(TDoc& doc, const std::filesystem::path& fileName, const TSaveDocAsEbook_Options& options,
                   const TEpubSettings& settings, std::string& error, TEpubReport* report) {
  error.clear();
  // Stands in when the caller wants no report, so the code below can always fill in r.
  TEpubReport own;
  TEpubReport& r = report != nullptr ? *report : own;
  r = TEpubReport{};
  try {
    TEpubBook book(doc, options, settings);
    if (settings.Limit300KB) {
      // The budget counts characters of text, while the sizes checked below are bytes of finished
      // pages including markup. The right budget can therefore only be found by building and
      // measuring.
      int32_t budget = 245000;
      r.Last = book.Build(budget);
      ++r.Builds;
      // The divided book is kept if it is large or has fewer than two soft breaks. Otherwise the
      // whole text is small enough, and it is built again without a budget to avoid needless
      // files.
      if (r.Last.TotalSize > 250000 || r.Last.SoftBreaks < 2) {
        while (r.Last.LargestSize > 250000 && r.Builds < 20) {
          const int64_t before = r.Last.LargestSize;
          // Shrinks the budget in proportion to the overshoot, aiming slightly below the limit. A
          // largest page of 300000 bytes turns 245000 into 245000 * 249000 / 300000 = 203350. The
          // product needs 64 bits.
          budget = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(budget) * 249000 / r.Last.LargestSize));
          r.Last = book.Build(budget);
          ++r.Builds;
          // A single long paragraph or table cannot be divided, so its page stops shrinking;
          // further builds would change nothing.
          if (r.Last.LargestSize == before) break;
        }
      } else {
        r.Last = book.Build(kEpubNoBudget);
        ++r.Builds;
      }
    } else {
      r.Last = book.Build(kEpubNoBudget);
      ++r.Builds;
    }
  } catch (const std::exception&) {
    // An exception while building carries no system error code, so 0 is passed. Nothing has been
    // written to fileName by then.
    error = WriteErrorText(fileName, 0);
    return false;
  }
  int reason = 0;
  if (!WriteEpubArchive(r.Last, fileName, &reason)) {
    error = WriteErrorText(fileName, reason);
    return false;
  }
  return true;
}
