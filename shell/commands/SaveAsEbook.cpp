/*
 * Runs the Save As eBook command: it settles a file name, fills a form with metadata and possible
 * covers, and writes the document as an EPUB. SaveDocAsEbookCmd builds TEbookForm, whose
 * constructor reads the stored metadata and calls FindCoverCandidates; Validate guards both
 * Preview and Save. Save first puts the cover choice into the document, then writes the book, and
 * stores the metadata only after the write succeeded. Margin and font settings go straight into
 * the shared Options() while the form is open, so an abandoned dialog must be followed by Cancel.
 */
#include "shell/commands/SaveAsEbook.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <system_error>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/GlobalObjects.h"
#include "core/RichMessage.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "editing/Bookmarks.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/FormatOperations.h"
#include "editing/InsertFile.h"
#include "editing/PictureCommands.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "files/LoadMessages.h"

namespace fs = std::filesystem;

namespace {

WideString Wide(const std::string& utf8) {
  WideString wide;
  Utf8ToWide(utf8, wide);
  return wide;
}

// Emptiness is judged after conversion to the user's ANSI code page. EncodeEbookMetadata leaves
// out a field by this test and Validate refuses a title by it, so both agree on what counts as
// empty.
bool IsEmptyText(const std::string& utf8) {
  AnsiString ansi;
  WideToAnsiCP(Wide(utf8), UserAnsiCodePage, ansi);
  return ansi.empty();
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A date such as 2024-03-05 takes 10 characters and a terminator, so 16 bytes are enough. The
  // format is the full form that IsValidEbookDate accepts.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

bool ReadNumber(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  // Digits are checked first because from_chars would also take a leading minus. A number too
  // large for int32_t passes this loop and is refused through result.ec.
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The picture or embedded object of a record (codes 28, 29); nullptr for any other record.
const TDocObject* ObjectOfRecord(const TStreamItem& item) {
  if (item.Code == rcPicture) return PictureFromHandle(static_cast<uint32_t>(item.Value));
  if (item.Code == rcObject) return OleObjectFromHandle(static_cast<uint32_t>(item.Value));
  return nullptr;
}

// The picture or object whose character is at the position; nullptr when there is none.
const TDocObject* ObjectAt(const TDoc& doc, int32_t par, int32_t at) {
  if (par < 0 || par >= doc.ParCount()) return nullptr;
  TStreamWalker walker(doc.ParAt(par)->Stream);
  TStreamItem item;
  int32_t ch = 0;
  // Text moves ch by its whole length, so a position inside a run pushes ch past it and ends the
  // loop with nullptr. With five characters of text before a picture, position 5 finds the picture
  // and position 3 finds nothing.
  while (walker.Next(item) && ch <= at) {
    if (item.Kind == TStreamItemKind::Text) {
      ch += item.Length;
      continue;
    }
    // Zero-width records take up no character position; counting them would shift the positions
    // found here away from those FindCoverCandidates gives out.
    if (item.Kind != TStreamItemKind::Record || IsZeroWidthCode(item.Code)) continue;
    if (ch == at) return ObjectOfRecord(item);
    ++ch;
  }
  return nullptr;
}

// The result points into the option vector, so it must not be kept while records are added or
// sorted, as Save does.
const TEbookMetaRecord* FindMetadata(const std::string& key) {
  for (const TEbookMetaRecord& record : Options().EbookMeta)
    if (record.FileName == key) return &record;
  return nullptr;
}

}  // namespace

// --- Metadata records ---------------------------------------------------------------------------

std::string EncodeEbookMetadata(const TEbookFields& fields) {
  std::string out;
  // Each field is written as its key, a four-byte length and its UTF-16 text. Empty fields are
  // left out, so a reader can't tell them from fields that were never stored.
  for (int f = 0; f < efFieldCount; ++f) {
    if (IsEmptyText(fields[static_cast<size_t>(f)])) continue;
    const WideString text = Wide(fields[static_cast<size_t>(f)]);
    const uint32_t length = static_cast<uint32_t>(text.size() * 2);
    out += kEbookFieldKeys[f];
    // The length counts bytes, not characters, and is stored low byte first: 300 UTF-16 units give
    // 600 bytes, written as 58 02 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((length >> shift) & 0xFF);
    for (char16_t c : text) {
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    }
  }
  return out;
}

void DecodeEbookMetadata(const std::string& record, TEbookFields& fields, bool publisherAndRightsOnly) {
  size_t at = 0;
  // Seven bytes are the smallest possible entry: a three-byte key and the four-byte length. The
  // keys in kEbookFieldKeys must therefore stay three bytes long, or the reader loses its place.
  while (at + 7 <= record.size()) {
    const std::string key = record.substr(at, 3);
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(record[at + 3 + i])) << (8 * i);
    at += 7;
    // A length beyond the rest of the record ends the reading; fields decoded before it are kept.
    // Subtracting from the size, rather than adding to at, keeps the test free of overflow.
    if (length > record.size() - at) return;
    const std::string bytes = record.substr(at, length);
    at += length;
    // An unknown key matches no field and its bytes have already been stepped over, so the entries
    // after it are still read. Fields missing from the record keep what the caller put there.
    for (int f = 0; f < efFieldCount; ++f) {
      if (key != kEbookFieldKeys[f]) continue;
      if (publisherAndRightsOnly && f != efPublisher && f != efRights) break;
      WideString text;
      // Bytes are taken in pairs, low byte first; an odd last byte is dropped.
      for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
      AnsiString utf8;
      WideToUtf8(text, utf8);
      fields[static_cast<size_t>(f)] = utf8;
      break;
    }
  }
}

bool IsValidEbookDate(const std::string& typed) {
  std::string date = typed;
  // A year or a year and month is filled up for the check alone: 2021 is tested as 2021-01-01 and
  // 2021-05 as 2021-05-01. The caller's text stays as typed.
  if (date.size() == 4) date += "-01-01";
  else if (date.size() == 7) date += "-01";
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  int32_t year = 0, month = 0, day = 0;
  if (!ReadNumber(std::string_view(date).substr(0, 4), year) || !ReadNumber(std::string_view(date).substr(5, 2), month) ||
      !ReadNumber(std::string_view(date).substr(8, 2), day))
    return false;
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool IsValidEbookMargin(const std::string& typed) {
  std::string text = typed;
  // from_chars ignores the locale and knows only the point, so a comma is turned into one: 1,5 is
  // read as 1.5. It doesn't skip leading spaces either, hence the trimming below.
  std::replace(text.begin(), text.end(), ',', '.');
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return false;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so 2cm is refused although it starts with a number. Negative
  // values are refused too.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

// --- The cover list -----------------------------------------------------------------------------

std::vector<TAvailableCover> FindCoverCandidates(TDoc& doc) {
  std::vector<TAvailableCover> found;
  // StoryEnd is itself a paragraph of the main story, so the loop includes it. The search stops at
  // ten pictures; the bookmark step below can still add one more.
  for (int32_t p = 0; p <= doc.StoryEnd(stMain) && found.size() < 10; ++p) {
    const TPar& par = *doc.ParAt(p);
    // Pictures in tables aren't offered as candidates, but one that the bookmark holds can still
    // be listed further down.
    if (par.Format[psInTable] != 0) continue;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    int32_t ch = 0;
    while (walker.Next(item) && found.size() < 10) {
      if (item.Kind == TStreamItemKind::Text) {
        ch += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record || IsZeroWidthCode(item.Code)) continue;
      if (const TDocObject* object = ObjectOfRecord(item)) {
        if (IsEpubCoverPicture(object)) {
          TAvailableCover cover;
          cover.Picture = object;
          cover.Position.Par = p;
          cover.Position.Char = ch;
          found.push_back(cover);
        }
      }
      // The position moves on for each record that takes up a character, candidate or not, so that
      // Position.Char stays a true document position.
      ++ch;
    }
  }
  // The "_ebook_cover" bookmark names the choice: an empty one no cover. A picture it holds that
  // is no candidate (it has shrunk since) is listed as well, without being the choice.
  if (const TField* bookmark = doc.FindBookmark(kEbookCoverBookmark)) {
    // ApplyCoverChoice records "no cover" as a bookmark without extent. It then matches no entry,
    // none is marked as chosen, and the form falls back to its first entry.
    const bool empty = bookmark->End.Par == bookmark->Start.Par && bookmark->End.Char == bookmark->Start.Char;
    bool listed = false;
    for (TAvailableCover& cover : found) {
      cover.Chosen = !empty && cover.Position.Par == bookmark->Start.Par && cover.Position.Char == bookmark->Start.Char;
      listed = listed || cover.Chosen;
    }
    if (!empty && !listed)
      if (const TDocObject* object = ObjectAt(doc, bookmark->Start.Par, bookmark->Start.Char)) {
        TAvailableCover cover;
        cover.Picture = object;
        cover.Position.Par = bookmark->Start.Par;
        cover.Position.Char = bookmark->Start.Char;
        found.push_back(cover);
      }
  } else if (!found.empty()) {
    // Without a bookmark the first candidate is the default. ApplyCoverChoice relies on this for a
    // picture loaded from a file, which it puts at the start of the document without a bookmark.
    found.front().Chosen = true;
  }
  return found;
}

// --- The small dialogs --------------------------------------------------------------------------

TEbookPgMargForm::TEbookPgMargForm(TLoadSaveOptions& options) : FOptions(options) {
  Unit = std::clamp(options.EbookMargUnit, 0, 5);
  Margins = {options.EbookMargT, options.EbookMargL, options.EbookMargR, options.EbookMargB};
}

// Returns the index of the first bad margin in the order top, left, right, bottom, or -1 when all
// four were stored. Nothing is written to the options until all have passed.
int32_t TEbookPgMargForm::Accept(IEbookDialogs& dialogs) {
  for (int32_t i = 0; i < 4; ++i) {
    if (IsValidEbookMargin(Margins[static_cast<size_t>(i)])) continue;
    dialogs.ShowWarning(kEbookBadNumber);
    return i;
  }
  std::array<std::string, 4> stored = Margins;
  for (std::string& text : stored) {
    std::replace(text.begin(), text.end(), ',', '.');
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  }
  FOptions.EbookMargUnit = std::clamp(Unit, 0, 5);
  FOptions.EbookMargT = stored[0];
  FOptions.EbookMargL = stored[1];
  FOptions.EbookMargR = stored[2];
  FOptions.EbookMargB = stored[3];
  return -1;
}

TEbookEmbedForm::TEbookEmbedForm(TLoadSaveOptions& options, std::vector<std::string> installed)
    : Names(std::move(installed)), FOptions(options) {
  // The exceptions are stored as one string with "||" between the names: "Arial||Courier" gives
  // two. Empty pieces are skipped, and stepping past the last separator ends the loop.
  std::vector<std::string> exceptions;
  const std::string& list = options.EbookFntEmbedEx;
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find("||", at);
    if (end == std::string::npos) end = list.size();
    if (end > at) exceptions.push_back(list.substr(at, end - at));
    at = end + 2;
  }
  // An exception that isn't among the installed fonts is added to the list, as Accept writes only
  // names found there and would otherwise lose it.
  for (const std::string& name : exceptions)
    if (std::find(Names.begin(), Names.end(), name) == Names.end()) Names.push_back(name);
  std::sort(Names.begin(), Names.end());
  Names.erase(std::unique(Names.begin(), Names.end()), Names.end());
  // Checked runs parallel to Names, so it is filled only after sorting and removing duplicates.
  // Reordering Names later would put the ticks on the wrong fonts.
  for (const std::string& name : Names)
    Checked.push_back(std::find(exceptions.begin(), exceptions.end(), name) != exceptions.end());
}

void TEbookEmbedForm::Accept() {
  std::string joined;
  for (size_t i = 0; i < Names.size(); ++i) {
    if (!Checked[i]) continue;
    if (!joined.empty()) joined += "||";
    joined += Names[i];
  }
  FOptions.EbookFntEmbedEx = joined;
}

// --- The Save As eBook dialog -------------------------------------------------------------------

TEbookForm::TEbookForm(TDoc& doc, IEbookDialogs& dialogs, fs::path fileName)
    : FDoc(doc), FDialogs(dialogs), FFileName(std::move(fileName)), FSaved(::Options().LoadSave) {
  // A stored record is used instead of the defaults, not merged with them: a date the user had
  // cleared stays empty rather than becoming today's.
  const TEbookMetaRecord* stored = FindMetadata(Key());
  if (stored != nullptr) {
    DecodeEbookMetadata(stored->Meta, Fields, false);
  } else {
    Fields[efTitle] = !doc.Properties.Title.empty() ? WideToUtf8String(doc.Properties.Title) : FFileName.stem().string();
    Fields[efAuthor] = !doc.Properties.Author.empty() ? WideToUtf8String(doc.Properties.Author)
                                                      : UserAnsiToUtf8(::Options().General.UsrName);
    Fields[efSubject] = WideToUtf8String(doc.Properties.Subject);
    Fields[efDescription] = WideToUtf8String(doc.Properties.Comments);
    Fields[efDate] = Today();
    if (const TEbookMetaRecord* last = FindMetadata(::Options().LoadSave.Ebook_LastSavedDoc); last != nullptr)
      DecodeEbookMetadata(last->Meta, Fields, true);
  }
  // The first entry is "(None)" and the last is the load entry; SelectCover, Settings and the loop
  // below rely on these places. The load entry never becomes CoverIndex.
  Covers.push_back({"(None)", nullptr, {}, {}, false});
  for (const TAvailableCover& cover : FindCoverCandidates(doc)) Covers.push_back(cover);
  Covers.push_back({"Load\r\nfrom\r\nfile...", nullptr, {}, {}, false});
  CoverIndex = 0;
  for (size_t i = 1; i + 1 < Covers.size(); ++i)
    if (Covers[i].Chosen) CoverIndex = i;
  Covers[0].Chosen = CoverIndex == 0;
}

std::string TEbookForm::Key() const {
  if (FDialogs.IsVavuroRuze(FDoc)) return kEbookVavuroRuzeKey;
  return FDoc.FileName.empty() ? std::string() : FDoc.FileName.string();
}

void TEbookForm::SelectCover(size_t index) {
  if (index >= Covers.size()) return;
  if (index + 1 < Covers.size()) {
    CoverIndex = index;
    return;
  }
  // Load from file: the picture open dialog; a file entry before the last one holds it.
  fs::path file;
  if (!FDialogs.ChooseCoverPicture(file)) return;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    FDialogs.ShowError(FormatMessage(kMsgCannotOpenFile, file.string()));
    return;
  }
  // Only a file the picture decoders take is offered.
  TDoc probe(true);
  if (!InsertedFileReader().ReadPictureFile(probe, file)) {
    FDialogs.ShowError("Error opening picture \"" + RichLiteral(file.string()) + "\".");
    return;
  }
  // The loaded file has a single entry just before the last. With (None), one picture and the load
  // entry, index 1 has no file name, so an entry is inserted at 2; a second load finds that entry
  // and only replaces its file.
  size_t entry = Covers.size() - 2;
  if (Covers[entry].FileName.empty()) {
    Covers.insert(Covers.end() - 1, TAvailableCover{});
    entry = Covers.size() - 2;
  }
  Covers[entry].FileName = file;
  CoverIndex = entry;
}

void TEbookForm::SetupMargins() {
  TEbookPgMargForm form(::Options().LoadSave);
  FDialogs.ShowMarginsForm(form);
}

// Written to the options at once, without waiting for Save; Cancel puts the earlier value back.
void TEbookForm::SetFontSave(int32_t mode) { ::Options().LoadSave.EbookFntSave = std::clamp(mode, 0, 2); }

void TEbookForm::EditExceptions() {
  TEbookEmbedForm form(::Options().LoadSave, FDialogs.FontNames());
  if (FDialogs.ShowEmbedForm(form)) form.Accept();
}

// Returns the field to correct, efFieldCount when the trouble is the cover file, or -1 when all is
// well. Callers test for zero or more.
int32_t TEbookForm::Validate() {
  if (IsEmptyText(Fields[efTitle])) {
    FDialogs.ShowInformation(kEbookNoTitle);
    return efTitle;
  }
  if (!Fields[efDate].empty() && !IsValidEbookDate(Fields[efDate])) {
    FDialogs.ShowInformation(kEbookBadDate);
    return efDate;
  }
  const TAvailableCover& cover = Covers[CoverIndex];
  std::error_code error;
  // The file was checked when it was selected, but it may have been moved or deleted since then.
  if (!cover.FileName.empty() && !fs::is_regular_file(cover.FileName, error)) {
    FDialogs.ShowError(FormatMessage(kMsgCannotOpenFile, cover.FileName.string()));
    return efFieldCount;
  }
  return -1;
}

TSaveDocAsEbook_Options TEbookForm::Metadata() const {
  TSaveDocAsEbook_Options o;
  // The targets are indexed by field number, so their order must follow the ef constants; a new
  // field needs its place here as well.
  WideString* targets[efFieldCount] = {&o.Title,      &o.Author,   &o.Subject, &o.Description, &o.Publisher,
                                       &o.Identifier, &o.Coverage, &o.Rights,  &o.Price,       &o.Date};
  for (int f = 0; f < efFieldCount; ++f) *targets[f] = Wide(Fields[static_cast<size_t>(f)]);
  return o;
}

TEpubSettings TEbookForm::Settings() const {
  TEpubSettings settings = TEpubSettings::FromOptions(::Options().LoadSave);
  const TAvailableCover& cover = Covers[CoverIndex];
  if (CoverIndex == 0) {
    settings.Cover = ecNone;
  } else if (!cover.FileName.empty()) {
    settings.Cover = ecFile;
    settings.CoverFile = cover.FileName;
  } else if (cover.Picture != nullptr) {
    settings.Cover = ecPicture;
    settings.CoverPosition = cover.Position;
  }
  return settings;
}

std::string TEbookForm::WriteBook(const fs::path& file) { return WriteBook(file, Settings()); }

std::string TEbookForm::WriteBook(const fs::path& file, const TEpubSettings& settings) {
  std::string error;
  SaveDocAsEpub(FDoc, file, Metadata(), settings, error);
  return error;
}

bool TEbookForm::ApplyCoverChoice() {
  // The entry already marked as chosen needs no edit, so saving again with the same cover leaves
  // the document alone.
  if (CoverIndex >= Covers.size() || Covers[CoverIndex].Chosen) return false;
  const TAvailableCover cover = Covers[CoverIndex];
  TDoc& doc = FDoc;
  if (doc.IsEditingHeaderFooter()) EditingHost().RunModeCommand(doc, kModeHeaderFooter);
  const TScopedFlag notTyped(doc, dfNotTypedInput);
  // The edits below are separate operations. The index of the first one is kept so that
  // LinkOperationsFrom can join them, and the serial tells at the end whether anything was done at
  // all.
  const int32_t firstIndex = doc.Edit.LastDoneIndex + 1;
  const uint32_t before = GetLastOperationSerial(doc);
  const auto toStart = [&doc] {
    SetSelection(doc, 0, 0, 0, 0, 0);
    doc.Edit.Caret = TDocPos{0, 0, 0, 0};
  };
  // The old bookmark goes first in all cases; left in place, it would still outrank a newly
  // inserted file picture in FindCoverCandidates.
  if (doc.FindBookmark(kEbookCoverBookmark) != nullptr) {
    TDeleteBookmarkArgs remove;
    remove.Name = kEbookCoverBookmark;
    ::ExecuteCommand(doc, remove);
  }
  toStart();
  if (!cover.FileName.empty()) {
    // The file's picture, fitted to the page, alone in a new centred first paragraph.
    {
      const TScopedFlag commandText(doc, dfCommandText);
      TTypeTextArgs paragraphEnd;
      paragraphEnd.Text = u"\r";
      ::ExecuteCommand(doc, paragraphEnd);
    }
    toStart();
    TApplyStyleArgs style;
    style.Style = 0;
    style.Reset = 1;
    ::ExecuteCommand(doc, style);
    const TDocRange first{{0, 0, 0, 0}, {0, 0, 0, 0}};
    TFormatParagraphsArgs centre;
    centre.Range = &first;
    // With all slots undefined, the record carries the alignment alone.
    std::fill(std::begin(centre.Format.Slots), std::end(centre.Format.Slots), kUndefined);
    centre.Format[psAlignment] = 1;
    ::ExecuteCommand(doc, centre);
    toStart();
    if (InsertFile(doc, cover.FileName, 7))
      if (const TDocObject* picture = ObjectAt(doc, 0, 0)) {
        TObjectFormatBlocks blocks;
        TObjectFormat format;
        GetObjectFormat(*picture, format);
        format.FitToPage = 1;
        blocks.Blocks.push_back(format);
        std::vector<TDocObject*> objects{const_cast<TDocObject*>(picture)};
        TFormatObjectsArgs fit;
        fit.Blocks = &blocks;
        fit.Objects = &objects;
        ::ExecuteCommand(doc, fit);
      }
  } else {
    // None: an empty bookmark at the start; a picture of the document: the bookmark over it.
    if (cover.Picture != nullptr)
      SetSelection(doc, cover.Position.Par, cover.Position.Char, 0, cover.Position.Char + 1, cover.Position.Par);
    TInsertBookmarkArgs mark;
    mark.Name = kEbookCoverBookmark;
    ::ExecuteCommand(doc, mark);
  }
  toStart();
  if (GetLastOperationSerial(doc) == before) return false;
  LinkOperationsFrom(doc, firstIndex);
  return true;
}

// False means that Validate found something to correct; other failures are reported and still give
// true. The preview uses the current settings without calling ApplyCoverChoice, so the document
// isn't edited.
bool TEbookForm::Preview() {
  if (Validate() >= 0) return false;
  if (FDialogs.EpubReader().empty()) {
    FDialogs.ShowInformation(kEbookNoReader);
    return true;
  }
  // A new name in the program's private temporary folder, removed with it at exit.
  const fs::path temporary = fs::path(UniqueTempFileNameOfKind(0)).replace_extension(".epub");
  const std::string error = WriteBook(temporary);
  if (!error.empty()) {
    FDialogs.ShowError(error);
    return true;
  }
  if (!FDialogs.OpenBook(temporary)) FDialogs.ShowInformation(kEbookNoReader);
  return true;
}

bool TEbookForm::Save() {
  if (Validate() >= 0) return false;
  // The choice goes into the document; a file's picture is then the document's first.
  TEpubSettings settings = Settings();
  // The order of the tests matters: ApplyCoverChoice must have inserted the picture before
  // ObjectAt looks for it. If it isn't there, the settings still name the file as the cover.
  if (ApplyCoverChoice() && settings.Cover == ecFile && ObjectAt(FDoc, 0, 0) != nullptr) {
    settings.Cover = ecPicture;
    settings.CoverPosition = TDocPos{0, 0, 0, 0};
  }
  const std::string error = WriteBook(FFileName, settings);
  if (!error.empty()) {
    FDialogs.ShowError(error);
    return true;
  }
  // Set only once the book is on disk. A failed write also returns true, so the command relies on
  // this flag for its result.
  Written = true;
  // The metadata under the document's key; the last saved document gives the next one its
  // publisher and rights.
  const std::string key = Key();
  std::vector<TEbookMetaRecord>& records = ::Options().EbookMeta;
  auto found = std::find_if(records.begin(), records.end(), [&](const TEbookMetaRecord& r) { return r.FileName == key; });
  if (found == records.end()) {
    records.push_back({key, {}});
    // push_back may move the vector's storage, so found is taken anew. The sort comes after Meta
    // is set, because found may point to another record afterwards.
    found = records.end() - 1;
  }
  found->Meta = EncodeEbookMetadata(Fields);
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.FileName < b.FileName; });
  ::Options().LoadSave.Ebook_LastSavedDoc = key;
  RunKindleGen(FFileName, FDialogs);
  return true;
}

// Puts back the settings that can change while the form is open, field by field, so that other
// load and save options keep their current values.
void TEbookForm::Cancel() {
  TLoadSaveOptions& options = ::Options().LoadSave;
  options.EbookSaveMarg = FSaved.EbookSaveMarg;
  options.EbookMargUnit = FSaved.EbookMargUnit;
  options.EbookMargL = FSaved.EbookMargL;
  options.EbookMargR = FSaved.EbookMargR;
  options.EbookMargT = FSaved.EbookMargT;
  options.EbookMargB = FSaved.EbookMargB;
  options.EbookFntSave = FSaved.EbookFntSave;
  options.EbookFntEmbedEx = FSaved.EbookFntEmbedEx;
  options.EbookNoteContNum = FSaved.EbookNoteContNum;
  options.EbookEncloseNoteRef = FSaved.EbookEncloseNoteRef;
}

// --- The command --------------------------------------------------------------------------------

void RunKindleGen(const fs::path& book, IEbookDialogs& dialogs) {
  const fs::path program = dialogs.ProgramFolder() / "kindlegen";
  std::error_code error;
  // An empty program folder would leave the bare name "kindlegen", which would be looked up in the
  // current directory. Without the program the step is silently skipped.
  if (dialogs.ProgramFolder().empty() || !fs::is_regular_file(program, error)) return;
  dialogs.StartDetached(program, {book.string()});
}

bool SaveDocAsEbookCmd(TDoc& doc, IEbookDialogs& dialogs) {
  fs::path name = doc.FileName;
  if (name.empty()) name = doc.SuggestName("Document", false);
  // The document folder replaces the document's own when the option is on, and also serves a name
  // without any folder. If DocFolder is empty or no directory, GetDataFolder supplies one. With
  // DocFolder /books, /work/Report.rtf is proposed as /books/Report.epub.
  if (::Options().LoadSave.UseDocFolder || name.parent_path().empty()) {
    const TLoadSaveOptions& options = ::Options().LoadSave;
    std::error_code error;
    const fs::path folder = !options.DocFolder.empty() && fs::is_directory(options.DocFolder.c_str(), error)
                                ? fs::path(options.DocFolder)
                                : fs::path(GetDataFolder(4));
    name = folder / name.filename();
  }
  name.replace_extension(".epub");
  if (!dialogs.ChooseEbookFile(name)) return false;
  TEbookForm form(doc, dialogs, name);
  if (!dialogs.ShowEbookForm(form)) {
    form.Cancel();
    return false;
  }
  // A confirmed dialog isn't enough: the result is true only if Save wrote the book.
  return form.Written;
}
