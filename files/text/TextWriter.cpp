#include "files/text/TextWriter.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"
#include "platform/Utf8.h"

namespace {

void PutUtf8(TSaveOutput& out, char32_t code) {
  char bytes[4];
  out.PutBytes(bytes, EncodeUtf8(code, bytes));
}

// What a character code below 32 becomes in 8-bit text.
void PutCode8(TSaveOutput& out, uint8_t code, bool singleLine) {
  switch (code) {
    case ccParMark:
    case ccSectionBreak:
    case ccCellEnd:
    case ccRowEnd:
    case ccColumnBreak:
    case ccLineBreak: out.PutByte(singleLine ? ' ' : '\n'); break;
    case ccPageBreak: out.PutByte(singleLine ? ' ' : '\f'); break;
    case ccTab: out.PutByte(singleLine ? ' ' : '\t'); break;
    case ccPicture:
    case ccObject:
    case ccNonBreakingSpace:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace: out.PutByte(' '); break;
    case ccNonBreakingHyphen: out.PutByte('-'); break;
    case ccEmDash:
      if (singleLine)
        out.PutByte('-');
      else
        PutUtf8(out, 0x2014);
      break;
    case ccEnDash:
      if (singleLine)
        out.PutByte('-');
      else
        PutUtf8(out, 0x2013);
      break;
    case ccOptionalHyphen:
      if (singleLine) out.PutByte('-');
      break;
    default: break;  // what is no character (note reference marks are written by WriteChars)
  }
}

// The marks of the note references in the text, as the page shows them. Layout numbers automatic
// marks as it places them; a reference it has not numbered yet is counted here, footnotes and
// endnotes apart, from the first section's first numbers.
class TNoteMarks {
public:
  explicit TNoteMarks(const TDoc& doc) {
    const TSection* first = doc.SectionCount() > 0 ? doc.SectionAt(0) : nullptr;
    FNextFootnote = first ? first->Footnotes.FirstNumber : 1;
    FNextEndnote = first ? first->Endnotes.FirstNumber : 1;
  }

  // The marks of the paragraph's note references in order; the paragraphs are given in order.
  const std::vector<AnsiString>& Of(const TDoc& doc, const TPar& par) {
    FMarks.clear();
    const TField* pending = nullptr;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == rcRangeStart) {
        const TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
        if (field && (field->Type == rtNoteRef || field->Type == rtNoteLabel)) pending = field;
      } else if (item.Code == rcSpecialChar && item.Value == ccNoteRef) {
        FMarks.push_back(MarkOf(doc, pending));
        pending = nullptr;
      }
    }
    return FMarks;
  }

private:
  AnsiString MarkOf(const TDoc& doc, const TField* reference) {
    if (reference == nullptr) return {};
    // A note's label repeats its reference's mark.
    if (reference->Type == rtNoteLabel) return reference->Mark;
    const bool endnote = reference->NoteText && reference->NoteText->Endnote;
    int32_t& counter = endnote ? FNextEndnote : FNextFootnote;
    if (!reference->Automatic) return reference->Mark;
    const int32_t number = counter++;
    if (!reference->Mark.empty()) return reference->Mark;
    const TSection* first = doc.SectionCount() > 0 ? doc.SectionAt(0) : nullptr;
    const int32_t format = !first ? 0 : endnote ? first->Endnotes.NumberFormat : first->Footnotes.NumberFormat;
    return FormatNoteNumber(number, format);
  }

  int32_t FNextFootnote = 1;
  int32_t FNextEndnote = 1;
  std::vector<AnsiString> FMarks;
};

void PutText16(TSaveOutput& out, std::u16string_view text) {
  for (char16_t unit : text) out.PutWord(unit);
}

// The characters from..to (exclusive) of a paragraph; marks holds its note references' marks.
void WriteChars(TSaveOutput& out, TPar& par, int32_t from, int32_t to, bool unicode, bool singleLine,
                const std::vector<AnsiString>& marks) {
  par.BuildUnicodeText();
  const char16_t* chars = par.UnicodeChars();
  const uint8_t* codes = par.CharCodes().Data();
  size_t note = 0;
  for (int32_t i = 0; i < from; ++i)
    if (codes[i] == ccNoteRef) ++note;
  for (int32_t i = from; i < to; ++i) {
    const char16_t unit = chars[i];
    if (codes[i] == ccNoteRef) {
      // The mark in plain characters: "here¹" is "here1" in text.
      if (note < marks.size())
        for (const char c : marks[note]) unicode ? out.PutWord(static_cast<uint8_t>(c)) : PutUtf8(out, static_cast<uint8_t>(c));
      ++note;
      continue;
    }
    // A character code below 32 stands for a record; a UTF-16 character (code 18) carries its
    // own unit, which may itself be below 32.
    const bool record = codes[i] < 32 && codes[i] != ccWideChar;
    if (unicode) {
      if (record)
        PutText16(out, CharCodeWideForm(codes[i], singleLine));
      else
        out.PutWord(unit);
      continue;
    }
    if (record) {
      PutCode8(out, codes[i], singleLine);
      continue;
    }
    size_t next = static_cast<size_t>(i);
    PutUtf8(out, NextUtf16Char(chars, static_cast<size_t>(to), next));
    i = static_cast<int32_t>(next) - 1;
  }
}

void WriteListNumber(TSaveContext& context, TPar& par, bool unicode) {
  const int32_t handle = par.Format[psList];
  const TAutoList* list = handle != 0 ? context.Doc.ListOfHandle(static_cast<uint32_t>(handle)) : nullptr;
  if (list == nullptr || list->Level(par.Format[psListLevel]).NumberFormat == nfNone) return;
  WideString text;
  if (IsBulletFormat(list->Level(par.Format[psListLevel]).NumberFormat)) {
    text = WideString(1, u'*');
  } else {
    text = par.GetListNumberText();
    while (!text.empty() && text.back() == u' ') text.pop_back();
    if (text.empty()) return;
  }
  text += u' ';
  if (unicode) {
    PutText16(context.Out, text);
    return;
  }
  for (char16_t unit : text) PutUtf8(context.Out, unit);
}

// True when the paragraph's last character is a paragraph end (mark, section break, end of cell
// or row) or a column or line break.
bool EndsInLineBreak(const TPar& par) {
  const int32_t count = par.CharCount();
  if (count == 0) return false;
  const uint8_t code = par.CharCodes().Data()[count - 1];
  return code >= ccParMark && code <= ccLineBreak;
}

}  // namespace

uint8_t WritePlainText(TSaveContext& context, bool unicode) {
  try {
    TDoc& doc = context.Doc;
    const bool singleLine = context.Flag(sfSingleLine);
    TDocRange range = context.Options.Range;
    if (range.Start.Par < 0 || range.End.Par >= doc.ParCount() || range.Start.Par > range.End.Par) return 2;
    context.ProgressDone = 0;
    // A file does not end with a line break: a final paragraph end or break is left out, but a
    // paragraph without one keeps its last character.
    bool endDropped = false;
    TPar& lastPar = *doc.ParAt(range.End.Par);
    if (!context.ToMemory() && range.End.Char == lastPar.CharCount() && range.End.Char > 0 &&
        EndsInLineBreak(lastPar)) {
      --range.End.Char;
      endDropped = true;
    }
    // Automatic note marks count from the start of the story.
    TNoteMarks noteMarks(doc);
    for (int32_t p = doc.StoryStart(doc.StoryOfPar(range.Start.Par)); p < range.Start.Par; ++p) noteMarks.Of(doc, *doc.ParAt(p));
    for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
      TPar& par = *doc.ParAt(p);
      const int32_t count = par.CharCount();
      const int32_t from = p == range.Start.Par ? std::clamp(range.Start.Char, 0, count) : 0;
      const int32_t to = p == range.End.Par ? std::clamp(range.End.Char, from, count) : count;
      const bool wholeTail = to == count || (p == range.End.Par && endDropped && to == count - 1);
      if (!context.ToMemory() && from == 0 && wholeTail) WriteListNumber(context, par, unicode);
      WriteChars(context.Out, par, from, to, unicode, singleLine, noteMarks.Of(doc, par));
      context.ReportProgress();
    }
    context.Out.Flush();
    return 0;
  } catch (const std::exception&) {
    return 2;
  }
}
