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
#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfReaderState.h"

namespace {

constexpr int kRtfFieldIncludePicture = 67;
constexpr int kFieldPrivate = 77;

// The byte offset of the last character item of a paragraph, -1 when it has none; code is the
// record code of that character (0 for text).
int32_t LastCharOffset(const TPar& par, uint8_t& code) {
  // A paragraph without any character leaves code untouched, so callers set it beforehand.
  int32_t offset = -1;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      // For a text run the result is its last byte: a run at offset 10 with length 4 gives 13.
      offset = item.Offset + item.Length - 1;
      code = 0;
    } else if (item.Kind == TStreamItemKind::Record && CharCodeOfRecord(item.Code, item.Value) >= 0) {
      // For a record the result is its first byte, which is what ReadField needs to read the
      // record's value and delete it. Records that stand for no character are passed over.
      offset = item.Offset;
      code = item.Code;
    }
  }
  return offset;
}

}  // namespace

// ---- fields

void TRtfReader::ReadField() {
  // The whole group is passed over here, nested groups included, so a field nested in another
  // field's instruction creates nothing.
  if (Flags & (rfSkipText | rfInstruction)) {
    SkipRest();
    return;
  }
  // Fields nest, so the outer field is put aside and restored at the end. Clearing CurrentField
  // lets the code after ParseBody tell whether this group produced a field of its own.
  TField* savedField = CurrentField;
  const uint16_t savedToc = Flags & rfTocResult;
  CurrentField = nullptr;
  // This snapshot is compared after the body is parsed. The result counts as empty only if the
  // paragraph count, the paragraph itself and its character count are all unchanged.
  const int32_t parCount = Builder.ParCount();
  const int32_t charCount = Builder.Par().CharCount();
  TPar* startPar = &Builder.Par();

  PushState();
  ParseBody();
  PopState();

  TField* field = CurrentField;
  if (field != nullptr) {
    bool dropped = false;
    TPar& par = Builder.Par();
    if (Builder.ParCount() == parCount && &par == startPar && par.CharCount() == charCount) {
      switch (field->Kind) {
        case fkSymbol: {
          AnsiString fontName;
          int32_t code = ParseSymbolInstruction(field->Text, fontName);
          // Codes below 32 would be control bytes in the text, so they become a space.
          if (code < 32) code = 32;
          const int32_t font = Builder.Char()[csFont];
          const int32_t symbolFont = fontName.empty() ? font : FontIndexOf(fontName, kUndefined);
          // The font is switched only when the symbol needs another one, and the same test further
          // down switches it back for the text that follows.
          if (symbolFont != font) Builder.AppendRecord(csFont, symbolFont);
          if (code >= 256) {
            Builder.AppendRecord(rcWideChar, code & 0xFFFF);
          } else {
            const char byte = static_cast<char>(code);
            Builder.AppendText(std::string_view(&byte, 1));
          }
          if (symbolFont != font) Builder.AppendRecord(csFont, font);
          break;
        }
        case kRtfFieldIncludePicture:
          if (auto placeholder = MakePlaceholderPicture()) Builder.PlacePicture(std::move(placeholder));
          break;
        case kFieldPrivate:
          dropped = true;
          break;
        case fkHyperlink: {
          // An empty link right after a picture is the picture's link: the field takes it in.
          uint8_t code = 0;
          const int32_t last = LastCharOffset(par, code);
          const int32_t start = FindObjectRecord(par, rcRangeStart, field->Handle);
          bool enclosed = false;
          // The field's start must lie behind the picture or object, with no character between
          // them, because last is the offset of the paragraph's final character.
          if (last >= 0 && start > last && (code == rcPicture || code == rcObject)) {
            bool otherLinkEnds = false;
            TStreamWalker walker(par.Stream);
            TStreamItem item;
            // Only records behind the picture matter here. If another hyperlink ends there, the
            // picture is taken to belong to that link and this empty one is dropped.
            while (walker.Next(item)) {
              if (item.Offset <= last || item.Kind != TStreamItemKind::Record || item.Code != rcRangeEnd) continue;
              const TField* other = static_cast<const TField*>(
                  ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field));
              if (other != nullptr && other->Type == rtField && other->Kind == fkHyperlink) otherLinkEnds = true;
            }
            if (!otherLinkEnds) {
              // The value has to be read before the record is deleted. Appending the record again
              // puts it behind this field's start, so the field encloses it once it is closed.
              const int32_t value = RecordValueAt(par.Stream.Data() + last);
              par.DeleteStream(last, kRecordSize);
              par.AppendRecord(code, value);
              enclosed = true;
            }
          }
          dropped = !enclosed;
          break;
        }
        default:
          // Other kinds get a visible character, so the field does not close around nothing.
          Builder.AppendText("?");
          break;
      }
    }
    if (dropped) Builder.DropField(*field, *startPar);
    else Builder.CloseField(*field, false);
  }
  Flags = static_cast<uint16_t>((Flags & ~rfTocResult) | savedToc);
  CurrentField = savedField;
}

void TRtfReader::ReadFieldInstruction() {
  AnsiString instruction;
  // While the flag is set, ReadField skips nested fields. The earlier state is put back rather
  // than simply cleared.
  const uint16_t saved = Flags & rfInstruction;
  Flags |= rfInstruction;
  ReadGroupText(instruction);
  Flags = static_cast<uint16_t>((Flags & ~rfInstruction) | saved);
  if (More() && At() == '}') Advance(1);
  if (Flags & rfSkipText) return;
  CurrentField = CreateFieldFromInstruction(instruction, 255);
  // The mark covers the result that follows the instruction; ReadField restores the earlier
  // setting when the field group ends.
  if (CurrentField != nullptr && CurrentField->Kind == fkToc) Flags |= rfTocResult;
}

TField* TRtfReader::CreateFieldFromInstruction(const AnsiString& instruction, int type) {
  return Builder.OpenFieldFromInstruction(instruction, type);
}

// ---- bookmarks

void TRtfReader::ReadBookmarkStart() {
  // The name is read before any test, so the group is consumed even when the bookmark is refused.
  const AnsiString name = ReadDestinationText();
  if (name.empty() || (Flags & rfNoBookmarks) || Doc->FindBookmark(name) != nullptr) return;
  // A name met twice in one read (the first still waiting) is a duplicate too.
  for (const TField* waiting : Builder.OpenFields())
    if (waiting->Type == rtBookmark && waiting->Text == name) return;
  TField* bookmark = Builder.OpenField(rtBookmark);
  bookmark->Text = name;
}

void TRtfReader::ReadBookmarkEnd() {
  const AnsiString name = ReadDestinationText();
  if (Flags & rfSkipText) return;
  const std::vector<TField*>& open = Builder.OpenFields();
  // The search runs from the field opened last to the first. An end whose name matches no open
  // bookmark has no effect.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    TField* bookmark = *it;
    if (bookmark->Type != rtBookmark || bookmark->Text != name) continue;
    // The method returns right after closing, so the iterator is not used again once the list of
    // open fields may have changed.
    Builder.CloseField(*bookmark, true);
    return;
  }
}
