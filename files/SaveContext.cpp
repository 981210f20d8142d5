/*
 * Gathers what a writer must know before the first byte goes out: which fonts, colours and lists
 * are in use, where the range objects stand, and whether notes or table structure matter.
 * MarkUsage fills the tables of a TSaveContext by walking styles, paragraphs, table rows and
 * lists; writers then look numbers up in them. LocateRangeObjects has to run before RangeOf or
 * HasNotesInRange, since both read only the map it builds. SetUnsetCellBoundaries is the one step
 * that changes the document's own layout data, and MarkUsage also writes the Written and
 * ListNumber marks of its lists.
 */
#include "files/SaveContext.h"

#include <algorithm>

#include "core/FontManager.h"
#include "core/Types.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/Services.h"
#include "document/TableRow.h"
#include "files/DocOpening.h"
#include "files/SaveOutput.h"

TSaveContext::TSaveContext(TDoc& doc, const TDocSavingOptions& options, const TSaveServices& services,
                           TSaveOutput& out)
    : Doc(doc), Options(options), Services(services), Out(out) {}

// Keeps the order of first use and drops repeats. kUndefined and automatic may come in here;
// MarkUsage sorts them out at its end.
void TSaveContext::AddColor(int32_t color) {
  if (std::find(Colors.begin(), Colors.end(), color) == Colors.end()) Colors.push_back(color);
}

// The index is a colour number only once MarkUsage has put automatic at entry 0; before that,
// index 0 may be some other colour.
int32_t TSaveContext::ColorNumber(int32_t color) const {
  const auto it = std::find(Colors.begin(), Colors.end(), color);
  return it == Colors.end() ? 0 : static_cast<int32_t>(it - Colors.begin());
}

void TSaveContext::MarkFont(int32_t font) {
  if (font < 0 || font == kUndefined) return;
  if (FontManager != nullptr && font >= FontManager->FontCount()) return;
  // Binary search keeps the vector ascending and free of repeats: marking 3 in {1, 4} gives {1, 3,
  // 4}.
  const auto it = std::lower_bound(UsedFonts.begin(), UsedFonts.end(), font);
  if (it == UsedFonts.end() || *it != font) UsedFonts.insert(it, font);
}

// The count goes on even when no progress is shown, so writers can call this without asking first.
void TSaveContext::ReportProgress() {
  ++ProgressDone;
  if (ProgressShown && Services.Ui != nullptr) Services.Ui->SetProgress(ProgressDone);
}

namespace {

// A colour counts only where it would be seen: the shading colour of a shaded paragraph, the
// border colour when at least one side has a border.
void AddParDecorationColors(TSaveContext& context, const TParFormat& format) {
  const TParDecoration decoration = ParDecoration(format);
  if (decoration.Shaded) context.AddColor(static_cast<int32_t>(decoration.Shading));
  if (decoration.Sides != 0) context.AddColor(static_cast<int32_t>(decoration.Color));
}

void MarkList(TSaveContext& context, uint32_t handle) {
  TAutoList* list = context.Doc.ListOfHandle(handle);
  if (list != nullptr) list->Written = 1;
}

}  // namespace

// Walks the whole document, whatever range is being saved, so the tables may hold more than the
// range needs. Colors is not cleared at the start, unlike the fonts and lists.
void MarkUsage(TSaveContext& context) {
  TDoc& doc = context.Doc;
  context.UsedFonts.clear();
  context.UsedLists.clear();
  // The default font is marked first, so it is in the table even when no style or text names it.
  context.MarkFont(DefaultCharAttrs[csFont]);
  for (int32_t i = 0; i < doc.ListCount(); ++i) {
    doc.ListAt(i)->Written = 0;
    doc.ListAt(i)->ListNumber = 0;
  }
  const TStyleList& styles = doc.Styles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const TStyle& style = *styles[i];
    context.MarkFont(style.CharFormat[csFont]);
    context.AddColor(style.CharFormat[csColor]);
    context.AddColor(style.CharFormat[csHighlight]);
    context.AddColor(style.CharFormat[csUnderlineColor]);
    AddParDecorationColors(context, style.ParFormat);
    if (style.HasList()) MarkList(context, static_cast<uint32_t>(style.ParFormat[psList]));
  }
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = *doc.ParAt(p);
    // 0 and kUndefined both mean that there is no list handle to look up.
    if (par.Format[psList] != 0 && par.Format[psList] != kUndefined)
      MarkList(context, static_cast<uint32_t>(par.Format[psList]));
    AddParDecorationColors(context, par.Format);
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == csFont) context.MarkFont(item.Value);
      if (item.Code == csUnderlineColor || item.Code == csColor || item.Code == csHighlight)
        context.AddColor(item.Value);
      // Cell borders and backgrounds are not in the text stream; they are reached through the row
      // handle that the row-end record carries.
      if (item.Code == rcRowEnd) {
        const TTableRow* row = TableRowFromHandle(static_cast<uint32_t>(item.Value));
        if (row == nullptr) continue;
        for (int32_t c = 0; c < row->UsedCells(); ++c) {
          for (const TTableBorder& border : row->Cells[c].Borders) context.AddColor(border.Color);
          context.AddColor(row->Cells[c].Background);
        }
      }
    }
  }
  if (context.Situation(ssKeepAllLists))
    for (int32_t i = 0; i < doc.ListCount(); ++i) doc.ListAt(i)->Written = 1;
  // Numbers run over the written lists only, without gaps: of three lists with the second unused,
  // the first gets 1, the third gets 2 and the second keeps 0.
  int32_t number = 0;
  for (int32_t i = 0; i < doc.ListCount(); ++i) {
    TAutoList* list = doc.ListAt(i);
    if (!list->Written) continue;
    list->ListNumber = ++number;
    context.UsedLists.push_back(list);
    for (int32_t level = 0; level < list->CountedLevels(); ++level) {
      const TCharFormat& format = list->Levels[level].CharFormat;
      context.MarkFont(format[csFont]);
      context.AddColor(format[csColor]);
      context.AddColor(format[csUnderlineColor]);
    }
  }
  // Has to follow the list loop, because list levels can still add fonts.
  context.DoubleByteFontUsed = false;
  for (int32_t font : context.UsedFonts) {
    const int32_t charset = FontManager != nullptr ? FontManager->CharsetOf(font) : FontFaces().CharSet(font);
    if (charset == 128 || charset == 134 || charset == 136) context.DoubleByteFontUsed = true;
  }
  // Rebuilds the list with automatic in front and undefined dropped: red, automatic, blue becomes
  // automatic, red, blue, so blue is number 2.
  std::vector<int32_t> colors{static_cast<int32_t>(kAutoColor)};
  for (int32_t color : context.Colors)
    if (color != kUndefined && color != static_cast<int32_t>(kAutoColor)) colors.push_back(color);
  context.Colors = std::move(colors);
}

bool TSaveContext::RangeOf(const TField& field, TDocRange& range) const {
  const auto it = Ranges.find(field.Handle);
  // An end paragraph below 0 is the mark LocateRangeObjects leaves when it met the start marker
  // but no end marker.
  if (it == Ranges.end() || it->second.End.Par < 0) return false;
  range = it->second;
  return true;
}

void LocateRangeObjects(const TDoc& doc, std::unordered_map<uint32_t, TDocRange>& ranges) {
  ranges.clear();
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = *doc.ParAt(p);
    // Counts character positions: text adds its length, any other record that is not an attribute
    // adds one, attributes and range markers add nothing. Five letters, a start marker, a picture,
    // two letters and an end marker give a range from 5 to 8.
    int32_t ch = 0;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        ch += item.Length;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == rcRangeStart) {
        TDocRange& range = ranges[static_cast<uint32_t>(item.Value)];
        MakeDocRange(p, ch, -1, 0, range);
      } else if (item.Code == rcRangeEnd) {
        const auto it = ranges.find(static_cast<uint32_t>(item.Value));
        // An end marker without an earlier start is ignored.
        if (it != ranges.end()) MakeDocPos(p, ch, it->second.End);
      } else if (!IsAttrCode(item.Code)) {
        ++ch;
      }
    }
  }
}

bool HasNotesInRange(const TDoc& doc, const std::unordered_map<uint32_t, TDocRange>& ranges, const TDocRange& range,
                     bool endnotes) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type != rtNoteRef || field->NoteText == nullptr) continue;
    if ((field->NoteText->Endnote != 0) != endnotes) continue;
    const auto it = ranges.find(field->Handle);
    if (it == ranges.end()) continue;
    // Only the start marker decides, and the range is half open: a note exactly at range.End is
    // outside.
    const TDocPos& start = it->second.Start;
    if (ComparePositions(start, range.Start) >= 0 && ComparePositions(start, range.End) < 0) return true;
  }
  return false;
}

bool CanSaveTableStructure(TDoc& doc, const TDocRange& range) {
  if (!doc.IsTablePar(range.Start.Par)) return true;
  const TDocRange cell = doc.GetCellRange(range.Start.Par);
  return ComparePositions(range.End, cell.End) >= 0;
}

void SetUnsetCellBoundaries(TDoc& doc) {
  if (doc.SectionCount() == 0) return;
  const TPageParams& page = doc.SectionAt(0)->Page;
  const int32_t textWidth = std::max(page.Width - page.Left - page.Right, 180);
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar& par = *doc.ParAt(p);
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record || item.Code != rcRowEnd) continue;
      TTableRow* row = TableRowFromHandle(static_cast<uint32_t>(item.Value));
      if (row == nullptr) continue;
      const int32_t cells = row->UsedCells();
      bool unset = false;
      for (int32_t c = 0; c < cells; ++c) unset = unset || row->Cells[c].RightBoundary == kUndefined;
      if (!unset || cells == 0) continue;
      // One unset cell is enough to lay out the whole row again. Multiplying before dividing keeps
      // the rounding from adding up: a width of 1000 over three cells gives 333, 666 and 1000 from
      // the left edge. The 64-bit product cannot overflow.
      for (int32_t c = 0; c < cells; ++c)
        row->Cells[c].RightBoundary = row->LeftEdge + static_cast<int32_t>(static_cast<int64_t>(textWidth) * (c + 1) / cells);
    }
  }
}

TDocRange MainTextRange(const TDoc& doc) {
  TDocRange range;
  const int32_t last = doc.StoryEnd(stMain);
  // With no main text (last below 0) the end is held at paragraph 0, character 0, and no paragraph
  // is read.
  MakeDocRange(doc.StoryStart(stMain), 0, std::max(last, 0), 0, range);
  if (last >= 0) range.End.Char = doc.ParAt(last)->CharCount();
  return range;
}
