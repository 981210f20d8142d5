// Fields and bookmarks of the RTF reader: the field group with its instruction and result,
// instructions turned into range objects with the keyword in its canonical spelling, and
// bookmark starts and ends.
#include <algorithm>
#include <cstring>

#include "core/BuiltinNames.h"
#include "core/CodePages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "files/RtfLexer.h"
#include "files/RtfReader.h"

namespace {

constexpr int kFieldIncludePicture = 67;
constexpr int kFieldPrivate = 77;

// All bytes from "a" up count, including those of 128 and more, so that a keyword with accented
// letters is taken as one word.
bool IsFieldLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || c >= 'a'; }

// The byte offset of the last character item of a paragraph, -1 when it has none; code is the
// record code of that character (0 for text).
int32_t LastCharOffset(const TPar& par, uint8_t& code) {
  // Records that stand for no character are passed over, so a range record after a picture does
  // not hide the picture. When -1 is returned, code is left as it was.
  int32_t offset = -1;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      offset = item.Offset + item.Length - 1;
      code = 0;
    } else if (item.Kind == TStreamItemKind::Record && CharCodeOfRecord(item.Code, item.Value) >= 0) {
      offset = item.Offset;
      code = item.Code;
    }
  }
  return offset;
}

}  // namespace

// True when the field's start record comes before the first character of the paragraph; other
// records may stand in front of it.
bool TRtfReader::ParStartsWithField(const TPar& par, const TField& field) const {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) return false;
    if (item.Kind != TStreamItemKind::Record) continue;
    if (item.Code == rcRangeStart && static_cast<uint32_t>(item.Value) == field.Handle) return true;
    if (CharCodeOfRecord(item.Code, item.Value) >= 0) return false;
  }
  return false;
}

void TRtfReader::PlaceEndRecord(TField& field, bool parStartCounts) {
  // A range never ends before it starts: when its start stands in the current paragraph, so
  // does its end.
  const bool startsHere = FindObjectRecord(*Par, rcRangeStart, field.Handle) >= 0;
  TPar* previous = PreviousParagraph();
  // In a paragraph still without characters the end goes to the paragraph before, so that the
  // range does not reach into one it covers nothing of. It stays here when there is no earlier
  // paragraph.
  if (Par->CharCount() > 0 || previous == nullptr || startsHere || (parStartCounts && ParStartsWithField(*Par, field)))
    Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(field.Handle));
  else
    previous->AppendRecord(rcRangeEnd, static_cast<int32_t>(field.Handle));
}

// Closes the ranges whose end never came, the newest first, so that nested ranges end from the
// inside out.
void TRtfReader::FlushFieldRecords() {
  while (!Waiting.empty()) {
    TField* field = Waiting.back();
    Waiting.pop_back();
    Par->AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));
  }
}

// ---- fields

void TRtfReader::ReadField() {
  // A field inside an instruction or inside skipped text is passed over as a whole.
  if ((Flags & (rfSkipText | rfInstruction)) || D == nullptr) {
    if (D == nullptr && !(Flags & (rfSkipText | rfInstruction))) {
      // Without a document only the result's text is kept.
      PushState();
      ParseBody();
      PopState();
    } else {
      SkipRest();
    }
    return;
  }
  // Fields nest, so the outer field and its table-of-contents flag are put aside here and restored
  // at the end.
  TField* savedField = CurrentField;
  const uint16_t savedToc = Flags & rfTocResult;
  CurrentField = nullptr;
  // These three values show after parsing whether the field's result added anything to the
  // document.
  const int32_t parCount = CurrentParCount();
  const int32_t charCount = Par->CharCount();
  TPar* startPar = Par;

  PushState();
  // ReadFieldInstruction runs within this call and leaves the new field in CurrentField. It stays
  // null for an unknown keyword, and then the result remains as ordinary text.
  ParseBody();
  PopState();

  TField* field = CurrentField;
  if (field != nullptr) {
    bool dropped = false;
    // The result was empty. The kinds below either get some content of their own for the range to
    // cover or are dropped.
    if (CurrentParCount() == parCount && Par == startPar && Par->CharCount() == charCount) {
      switch (field->Kind) {
        case fkSymbol: {
          AnsiString fontName;
          int32_t code = ParseSymbolInstruction(field->Text, fontName);
          // Codes below 32, negative ones included, become a blank so that no control character
          // enters the text.
          if (code < 32) code = 32;
          const int32_t font = Char[csFont];
          const int32_t symbolFont = fontName.empty() ? font : FontIndexOf(fontName, kUndefined);
          // The font is switched for this one character only; the record after it brings the
          // former font back.
          if (symbolFont != font) Par->AppendRecord(csFont, symbolFont);
          if (code >= 256) {
            Par->AppendRecord(rcWideChar, code & 0xFFFF);
          } else {
            const char byte = static_cast<char>(code);
            Par->AppendText(std::string_view(&byte, 1));
          }
          if (symbolFont != font) Par->AppendRecord(csFont, font);
          break;
        }
        case kFieldIncludePicture:
          if (TDocPicture* placeholder = MakePlaceholderPicture())
            Par->AppendRecord(rcPicture, static_cast<int32_t>(placeholder->Handle));
          break;
        case kFieldPrivate:
          dropped = true;
          break;
        case fkHyperlink: {
          // An empty link right after a picture is the picture's link: the field takes it in.
          uint8_t code = 0;
          const int32_t last = LastCharOffset(*Par, code);
          const int32_t start = FindObjectRecord(*Par, rcRangeStart, field->Handle);
          bool enclosed = false;
          // Holds for a picture or object that is the last character and stands before the start
          // of this link.
          if (last >= 0 && start > last && (code == rcPicture || code == rcObject)) {
            bool otherLinkEnds = false;
            TStreamWalker walker(Par->Stream);
            TStreamItem item;
            // Looks for another hyperlink that ends behind the picture. Such a picture already has
            // its link and is not moved.
            while (walker.Next(item)) {
              if (item.Offset <= last || item.Kind != TStreamItemKind::Record || item.Code != rcRangeEnd) continue;
              const TField* other = static_cast<const TField*>(
                  ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field));
              if (other != nullptr && other->Type == rtField && other->Kind == fkHyperlink) otherLinkEnds = true;
            }
            if (!otherLinkEnds) {
              // Turns "picture, start" into "start, picture" by moving the record to the end of
              // the stream. The value has to be read before the deletion, and start is out of date
              // after it.
              const int32_t value = RecordValueAt(Par->Stream.Data() + last);
              Par->DeleteStream(last, kRecordSize);
              Par->AppendRecord(code, value);
              enclosed = true;
            }
          }
          dropped = !enclosed;
          break;
        }
        default:
          // Gives a field of another kind one visible character to cover.
          Par->AppendText("?");
          break;
      }
    }
    // Taken off the list first, otherwise FlushFieldRecords would write a second end for the field
    // or use one already deleted.
    Waiting.erase(std::remove(Waiting.begin(), Waiting.end(), field), Waiting.end());
    if (dropped) {
      // A field is dropped only while the paragraph is still the one it began in, so its start
      // record is found there. The record goes before the field does, leaving no handle of a
      // deleted field in the stream.
      const int32_t start = FindObjectRecord(*startPar, rcRangeStart, field->Handle);
      if (start >= 0) startPar->DeleteStream(start, kRecordSize);
      D->DeleteField(field);
    } else {
      PlaceEndRecord(*field, false);
    }
  }
  Flags = static_cast<uint16_t>((Flags & ~rfTocResult) | savedToc);
  CurrentField = savedField;
}

void TRtfReader::ReadFieldInstruction() {
  AnsiString instruction;
  const uint16_t saved = Flags & rfInstruction;
  // While this flag is set, ReadField skips fields nested in the instruction. The earlier value
  // comes back afterwards.
  Flags |= rfInstruction;
  ReadGroupText(instruction);
  Flags = static_cast<uint16_t>((Flags & ~rfInstruction) | saved);
  if (More() && At() == '}') Advance(1);
  if (D == nullptr || (Flags & rfSkipText)) return;
  CurrentField = CreateFieldFromInstruction(instruction, 255);
  if (CurrentField != nullptr && CurrentField->Kind == fkToc) Flags |= rfTocResult;
}

TField* TRtfReader::CreateFieldFromInstruction(const AnsiString& instruction, int type) {
  AnsiString text;
  text.reserve(instruction.size());
  // Control bytes are removed everywhere, blanks only at both ends.
  for (const char c : instruction)
    if (static_cast<uint8_t>(c) >= 32) text.push_back(c);
  while (!text.empty() && static_cast<uint8_t>(text.back()) <= 32) text.pop_back();
  size_t first = 0;
  while (first < text.size() && static_cast<uint8_t>(text[first]) <= 32) ++first;
  text.erase(0, first);
  if (text.empty()) return nullptr;
  // The value 255 asks for the kind to be found from the first word. Without a blank, find returns
  // npos and the whole text is that word.
  if (type == 255) {
    const size_t blank = text.find(' ');
    type = FieldKindFromName(std::string_view(text).substr(0, blank));
    if (type < 0) return nullptr;
  }
  return MakeField(type, text);
}

TField* TRtfReader::MakeField(int type, AnsiString instruction) {
  if (D == nullptr || type < 0 || type >= static_cast<int>(FieldKindNames.size())) return nullptr;
  const std::string_view name = FieldKindNames[static_cast<size_t>(type)];
  // A kind listed as "?" has no canonical keyword, so its instruction keeps the word it came with.
  if (name != "?") {
    size_t letters = 0;
    while (letters < instruction.size() && IsFieldLetter(static_cast<uint8_t>(instruction[letters]))) ++letters;
    instruction.replace(0, letters, name);
  }
  // Format-switch words that Word writes in the user's language become the English words. Only
  // the word after "\*" is a switch word: arguments (addresses, names, text) stay as written.
  bool quoted = false;
  for (size_t i = 0; i < instruction.size(); ++i) {
    const char c = instruction[i];
    if (c == '"') quoted = !quoted;
    if (quoted || c != '\\' || i + 1 >= instruction.size() || instruction[i + 1] != '*') continue;
    size_t start = i + 2;
    while (start < instruction.size() && instruction[start] == ' ') ++start;
    size_t end = start;
    while (end < instruction.size() && IsFieldLetter(static_cast<uint8_t>(instruction[end]))) ++end;
    if (end == start) continue;
    const std::string_view english = EnglishFieldSwitch(std::string_view(instruction).substr(start, end - start));
    // The index still stands on the backslash, so a replacement of another length does not disturb
    // the scan.
    if (!english.empty()) instruction.replace(start, end - start, english);
  }
  TField* field = D->NewField(rtField);
  field->Kind = static_cast<uint8_t>(type);
  field->Text = instruction;
  // The field waits here from its start record until its end record is written, whether by
  // PlaceEndRecord or by FlushFieldRecords.
  Waiting.push_back(field);
  Par->AppendRecord(rcRangeStart, static_cast<int32_t>(field->Handle));
  return field;
}

// ---- bookmarks

void TRtfReader::ReadBookmarkStart() {
  // The text is read before any test, so the group is consumed even when the bookmark is then
  // ignored.
  const AnsiString name = ReadDestinationText();
  if (D == nullptr || name.empty() || (Flags & rfNoBookmarks) || D->FindBookmark(name) != nullptr) return;
  // A name met twice in one read (the first still waiting) is a duplicate too.
  for (const TField* waiting : Waiting)
    if (waiting->Type == rtBookmark && waiting->Text == name) return;
  TField* bookmark = D->NewField(rtBookmark);
  bookmark->Text = name;
  Waiting.push_back(bookmark);
  Par->AppendRecord(rcRangeStart, static_cast<int32_t>(bookmark->Handle));
}

void TRtfReader::ReadBookmarkEnd() {
  const AnsiString name = ReadDestinationText();
  if (D == nullptr || (Flags & rfSkipText)) return;
  // Searches from the newest start backwards. An end without a waiting start, such as that of a
  // rejected duplicate or of a bookmark left out by rfNoBookmarks, matches nothing and has no
  // effect.
  for (auto it = Waiting.rbegin(); it != Waiting.rend(); ++it) {
    TField* bookmark = *it;
    if (bookmark->Type != rtBookmark || bookmark->Text != name) continue;
    // The base of the following reverse iterator is the forward iterator to this same element. The
    // pointer was copied beforehand, as erasing makes the iterator invalid.
    Waiting.erase(std::next(it).base());
    PlaceEndRecord(*bookmark, true);
    return;
  }
}
