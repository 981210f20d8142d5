#include "editing/TableOfContents.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/TabTables.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/Deleting.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/FieldCommands.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/Formatting.h"
#include "editing/TextToStream.h"
#include "editing/StyleImporting.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

constexpr const char* kTocBookmark = "_Table_Of_Contents";

struct THeading {
  int32_t Par = 0;
  int32_t Level = 1;  // 1 to 9
  AnsiString Bookmark;
  WideString Number;  // the list number's text, a tab turned into a space
  WideString Text;    // the characters, when they cannot be copied with their formatting
};

// The characters of a heading paragraph from its first one that is no break or cell mark to
// its mark (not included).
TDocRange HeadingRange(const TDoc& doc, int32_t p) {
  const TPar* par = doc.ParAt(p);
  int32_t first = 0;
  while (first < par->CharCount() - 1 && par->CharCodes().Data()[first] >= ccParMark && par->CharCodes().Data()[first] <= ccPageBreak) ++first;
  return {{p, first, 0, 0}, {p, std::max(par->CharCount() - 1, first), 0, 0}};
}

int32_t HeadingLevel(TDoc& doc, const TPar& par, int32_t levels) {
  const TStyle* style = doc.Styles().At(par.Format[psStyle]);
  if (!style || !style->IsHeading()) return 0;
  const int32_t level = style->BuiltinId - bsHeading1 + 1;
  return level <= levels ? level : 0;
}

// The list number of a heading as entry text: a tab becomes a space.
WideString EntryNumber(TPar& par) {
  WideString text = par.HasListNumber() ? par.GetListNumberText() : WideString();
  for (char16_t& c : text)
    if (c == u'\t') c = u' ';
  return text;
}

// The characters of a heading as plain text: breaks and tabs become spaces (dropped at the
// start), automatically numbered note references go.
WideString EntryText(TPar& par) {
  WideString text;
  par.BuildUnicodeText();
  const char16_t* chars = par.UnicodeChars();
  const uint8_t* codes = par.CharCodes().Data();
  for (int32_t k = 0; k < par.CharCount() && chars && text.size() < 256; ++k) {
    const uint8_t code = codes[k];
    if (code >= 32 || code == ccWideChar) {
      text += chars[k];
    } else if (code >= ccColumnBreak && code <= ccTab) {
      if (!text.empty()) text += u' ';
    }
  }
  if (text.size() > 256) text.resize(256);
  return text;
}

// The first bookmark starting in the heading paragraph, else a new one over its text.
AnsiString HeadingBookmark(TDoc& doc, int32_t p) {
  RefreshFieldIndex(doc);
  TField* best = nullptr;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type == rtBookmark && field->Start.Par == p && (!best || field->Start.Char < best->Start.Char)) best = field;
  }
  if (best) return best->Text;
  const TDocRange range = HeadingRange(doc, p);
  const AnsiString name = UniqueBookmarkName(doc, range);
  TField* bookmark = doc.NewField(rtBookmark);
  bookmark->Text = name;
  InsertFieldMarks(doc, bookmark, range.Start, range.End, kMarkFirst, kMarkLast);
  return name;
}

TField* InsertField(TDoc& doc, uint8_t type, uint8_t kind, const AnsiString& text, const TDocPos& start, const TDocPos& end,
                    int32_t startPlacement, int32_t endPlacement) {
  TField* field = doc.NewField(type);
  field->Kind = kind;
  field->Text = text;
  InsertFieldMarks(doc, field, start, end, startPlacement, endPlacement);
  return field;
}

}  // namespace

int32_t TocTabPosition(TDoc& doc, int32_t par) {
  const TSection* section = doc.PageSectionOfPar(par);
  if (!section) section = doc.SectionAt(0);
  if (!section) return 9000;
  const int32_t text = section->Page.Width - section->Page.Left - section->Page.Right;
  const TSectFormat& format = section->Format;
  if (format.ColumnCount > 1) {
    if (!format.EqualWidths && format.Columns[0].Width > 0) return format.Columns[0].Width;
    return (text - format.Spacing * (format.ColumnCount - 1)) / format.ColumnCount;
  }
  return text;
}

namespace {

// The tab stops of a paragraph; empty when it has none.
std::vector<TTabStop> TabStopsOf(const TPar& par) {
  const TTabTable* table = TabManager ? TabManager->GetTable(par.Format[psTabs]) : nullptr;
  return table ? table->Stops : std::vector<TTabStop>();
}

bool HasTabCharacter(const TPar& par) {
  const uint8_t* codes = par.CharCodes().Data();
  for (int32_t k = 0; k < par.CharCount(); ++k)
    if (codes[k] == ccTab) return true;
  return false;
}

// Update Style for each TOC style from the first paragraph of the old table that bears it.
void UpdateTocStylesFrom(TDoc& doc, const TDocRange& old) {
  TCompoundFragment saved;
  saved.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  std::vector<int32_t> ids{bsTocTitle};
  for (int32_t id = bsToc1; id < bsToc1 + 9; ++id) ids.push_back(id);
  TScopedFlag quiet(doc, dfNoSelectionRepaint);
  for (int32_t id : ids) {
    const int32_t style = doc.Styles().IndexOfStdId(id);
    if (style < 0) continue;
    for (int32_t p = old.Start.Par; p <= old.End.Par; ++p) {
      const TPar* par = doc.ParAt(p);
      if (!par || par->Format[psStyle] != style) continue;
      doc.Edit.Selection.SetRange(p, 0, p, std::max(par->CharCount() - 1, 0));
      doc.Edit.Caret = TDocPos{p, 0, 0, 0};
      UpdateStyleFromSelection(doc, style);
      break;
    }
  }
  doc.Edit.Selection.Assign(saved);
  doc.Edit.Caret = caret;
}

// The options an old table was built with: its levels from the instruction; page numbers when a
// PAGEREF starts inside it; right-aligned with that stop's leader when a line of a TOC style has
// a right tab stop and a tab character.
void ReadOldTableOptions(TDoc& doc, const TField& toc, const TDocRange& old, TGenerateTOC_Options& options) {
  TTocOptions parsed;
  ParseTocInstruction(toc.Text, parsed);
  options.Levels = parsed.OutlineLevels;
  options.PageNum = false;
  options.RightAlign = false;
  for (int32_t p = old.Start.Par; p <= old.End.Par && !options.RightAlign; ++p) {
    const TPar* par = doc.ParAt(p);
    const TStyle* style = par ? doc.Styles().At(par->Format[psStyle]) : nullptr;
    if (!style || style->BuiltinId < bsToc1 || style->BuiltinId > bsToc1 + 8 || !HasTabCharacter(*par)) continue;
    for (TTabStop stop : TabStopsOf(*par))
      if (TabKind(stop) == tkRight) {
        options.RightAlign = true;
        options.TabLeader = TabLeader(stop);
        break;
      }
  }
  RefreshFieldIndex(doc);
  for (int32_t i = 0; i < doc.FieldCount() && !options.PageNum; ++i) {
    const TField* field = doc.FieldAt(i);
    options.PageNum = field->Type == rtField && field->Kind == fkPageRef && ComparePositions(field->Start, old.Start) >= 0 &&
                      ComparePositions(field->Start, old.End) <= 0;
  }
}

// The right tab of the page numbers on each line: at the width, with the chosen leader or (255)
// the leader of the line's last stop; a line that already has just such a stop keeps its tabs.
void SetPageNumberTabs(TDoc& doc, int32_t first, int32_t last, int32_t width, int32_t leaderChoice) {
  for (int32_t p = first; p <= last; ++p) {
    const TPar* par = doc.ParAt(p);
    if (!par) break;
    const std::vector<TTabStop> stops = TabStopsOf(*par);
    // 255 (and -1, the dialog's "not decided") keeps each line's own leader.
    const bool ownLeader = leaderChoice == 255 || leaderChoice < 0;
    const int leader = !ownLeader ? std::clamp(leaderChoice, 0, 3) : stops.empty() ? tlDots : TabLeader(stops.back());
    if (stops.size() == 1 && TabKind(stops[0]) == tkRight && TabPosition(stops[0]) <= width && TabLeader(stops[0]) == leader)
      continue;
    TTabTable tabs;
    tabs.AddTab(PackTabStop(width, tkRight, leader));
    TParFormat format;
    ClearParaFormat(format);
    format[psTabs] = TabManager->FindOrAdd(tabs);
    TDocRange range;
    MakeDocRange(p, 0, p, par->CharCount(), range);
    FormatParagraphs(doc, TCompoundFragment(), &range, format);
  }
}

}  // namespace

namespace {

// Copies the first characters of a heading (at most 256, with their formatting) into its entry
// line behind the number; breaks and tabs become spaces (dropped at the start), automatically
// numbered note references go, and bookmarks do not come along. Without a rich-text copy the
// plain characters go in.
void CopyHeadingText(TDoc& doc, const THeading& heading, int32_t source, int32_t line) {
  TDocRange range = HeadingRange(doc, source);
  range.End.Char = std::min(range.End.Char, range.Start.Char + 256);
  const int32_t from = static_cast<int32_t>(heading.Number.size());
  const int32_t before = doc.ParAt(line)->CharCount();
  if (range.Start.Char < range.End.Char) {
    TOptions& options = Options();
    const bool wiseCut = options.Edit.WiseCutPaste;
    options.Edit.WiseCutPaste = false;
    try {
      MoveOrCopyRange(doc, nullptr, range.Start, range.End, TDocPos{line, from, 0, 0}, 0);
    } catch (...) {
      options.Edit.WiseCutPaste = wiseCut;
      throw;
    }
    options.Edit.WiseCutPaste = wiseCut;
  }
  int32_t copied = doc.ParAt(line)->CharCount() - before;
  if (copied <= 0) {
    if (!heading.Text.empty()) InsertText(doc, WideEditText(heading.Text), TDocPos{line, from, 0, 0}, idWide);
    return;
  }
  // Backwards over the copy: breaks and tabs, note numbers.
  for (int32_t i = from + copied - 1; i >= from; --i) {
    const uint8_t code = doc.ParAt(line)->CharCodes().Data()[i];
    if (code == ccNoteRef) {
      DeleteRange(doc, nullptr, TDocPos{line, i, 0, 0}, TDocPos{line, i + 1, 0, 0}, 0);
    } else if (code >= ccColumnBreak && code <= ccTab) {
      DeleteRange(doc, nullptr, TDocPos{line, i, 0, 0}, TDocPos{line, i + 1, 0, 0}, 0);
      if (i > from) InsertText(doc, WideEditText(u" "), TDocPos{line, i, 0, 0}, idWide);
    }
  }
  // The heading's bookmarks stay on the heading.
  RefreshFieldIndex(doc);
  std::vector<TField*> copies;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (TField* field = doc.FieldAt(i); field->Type == rtBookmark && field->Start.Par == line) copies.push_back(field);
  for (TField* copy : copies) DeleteField(doc, *copy);
}

}  // namespace

int32_t InsertTableOfContents(TDoc& doc, const TTocRequest& request) {
  TGenerateTOC_Options options = request.Options;
  TDocPos at = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    at = bounds.Start;
  }
  at.Line = 0;

  // An old table holding the character before the insertion point goes; its heading bookmarks
  // stay for the new one. Updated, it lends the new one its styles, options and instruction.
  AnsiString oldInstruction;
  bool updating = false;
  TDocPos before = at;
  if (StepBackPosition(doc, before)) {
    TDocRange old;
    if (TField* toc = FindFieldAt(doc, before, &old, nullptr, fkToc, rtField)) {
      if (request.UpdateExisting) {
        updating = true;
        oldInstruction = toc->Text;
        UpdateTocStylesFrom(doc, old);
        ReadOldTableOptions(doc, *toc, old, options);
      }
      TDocPos end{old.End.Par + 1, 0, 0, 0};
      if (old.End.Par + 1 >= doc.ParCount()) end = TDocPos{old.End.Par, doc.ParAt(old.End.Par)->CharCount() - 1, 0, 0};
      DeleteRange(doc, nullptr, TDocPos{old.Start.Par, 0, 0, 0}, end, 0);
      at = TDocPos{old.Start.Par, 0, 0, 0};
    }
  }
  const int32_t levels = std::clamp(options.Levels, 1, 9);
  doc.Edit.Selection.SetRange(at.Par, at.Char, at.Par, at.Char);
  doc.Edit.Caret = at;

  // The headings from the insertion paragraph down to the next table or the end of the text.
  int32_t lastPar = doc.StoryEnd(stMain);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type == rtField && field->Kind == fkToc && field->Start.Par > at.Par) lastPar = std::min(lastPar, field->Start.Par - 1);
  }
  std::vector<THeading> headings;
  for (int32_t p = at.Par; p <= lastPar; ++p) {
    TPar* par = doc.ParAt(p);
    const int32_t level = HeadingLevel(doc, *par, levels);
    if (level == 0 || (par->CharCount() <= 1 && !par->HasListNumber())) continue;
    headings.push_back({p, level, {}, EntryNumber(*par), EntryText(*par)});
  }
  if (headings.empty()) return 0;
  ImportTocStyles(doc, request, updating);
  for (THeading& heading : headings) heading.Bookmark = HeadingBookmark(doc, heading.Par);

  // The lines, each ended by a paragraph break, typed at the start of a paragraph: the title
  // first when there is one.
  TScopedFlag commandText(doc, dfCommandText);
  TScopedFlag bracketed(doc, dfKeepSpanningFields);
  const bool split = at.Char > 0;
  if (split) {
    doc.Edit.Selection.SetRange(at.Par, at.Char, at.Par, at.Char);
    doc.Edit.Caret = at;
    TypeText(doc, WideEditText(u"\r"), idWide);
    at = TDocPos{at.Par + 1, 0, 0, 0};
  }
  WideString lines;
  const bool title = options.ShowTitle;
  if (title) {
    WideString text;
    Utf8ToWide(options.Title, text);
    lines += text + u"\r";
  }
  for (const THeading& heading : headings) {
    lines += heading.Number;
    if (options.PageNum) lines += options.RightAlign ? u"\t?" : u" ?";
    lines += u"\r";
  }
  doc.Edit.Selection.SetRange(at.Par, 0, at.Par, 0);
  doc.Edit.Caret = at;
  const int32_t parsBefore = doc.ParCount();
  TypeText(doc, WideEditText(lines), idWide);
  const int32_t added = doc.ParCount() - parsBefore + (split ? 1 : 0);
  const int32_t tableFirst = at.Par;
  const int32_t first = tableFirst + (title ? 1 : 0);
  const int32_t last = first + static_cast<int32_t>(headings.size()) - 1;
  // Each heading's characters come with their formatting, fields and objects after its number.
  for (size_t k = 0; k < headings.size(); ++k)
    CopyHeadingText(doc, headings[k], headings[k].Par + added, first + static_cast<int32_t>(k));

  // Styles and formatting of the lines.
  TCompoundFragment table;
  table.SetRange(tableFirst, 0, last, doc.ParAt(last)->CharCount() - 1);
  auto giveStyle = [&](int32_t p, int32_t style) {
    TCompoundFragment line;
    line.SetRange(p, 0, p, doc.ParAt(p)->CharCount() - 1);
    if (style >= 0) ApplyStyle(doc, line, nullptr, nullptr, nullptr, true, style);
  };
  if (title) giveStyle(tableFirst, doc.Styles().IndexOfStdId(bsTocTitle));
  for (size_t k = 0; k < headings.size(); ++k)
    giveStyle(first + static_cast<int32_t>(k), doc.Styles().IndexOfStdId(bsToc1 + headings[k].Level - 1));
  ResetToStyle(doc, table, nullptr, 0);
  ResetToStyle(doc, table, nullptr, 1);
  if (options.PageNum && options.RightAlign && TabManager)
    SetPageNumberTabs(doc, tableFirst, last, TocTabPosition(doc, first), options.TabLeader);

  // The fields: a page reference over each "?", a hyperlink over each line, the table's field.
  for (size_t k = 0; k < headings.size(); ++k) {
    const int32_t p = first + static_cast<int32_t>(k);
    const int32_t end = doc.ParAt(p)->CharCount() - 1;
    if (options.PageNum)
      InsertField(doc, rtField, fkPageRef, "PAGEREF " + headings[k].Bookmark + " \\h", TDocPos{p, end - 1, 0, 0},
                  TDocPos{p, end, 0, 0}, kMarkLast, kMarkFirst);
    InsertField(doc, rtField, fkHyperlink, BuildHyperlinkInstruction("", headings[k].Bookmark, ""), TDocPos{p, 0, 0, 0},
                TDocPos{p, end, 0, 0}, kMarkLast, kMarkLast);
  }
  const TDocPos tableStart{tableFirst, 0, 0, 0};
  const TDocPos tableEnd{last, doc.ParAt(last)->CharCount() - 1, 0, 0};
  TTocOptions instruction;
  instruction.OutlineLevels = levels;
  instruction.ShowPageNumbers = options.PageNum ? 1 : 0;
  instruction.RightAligned = options.RightAlign ? 1 : 0;
  instruction.Leader = static_cast<uint8_t>(std::clamp(options.TabLeader == 255 || options.TabLeader < 0 ? 1 : options.TabLeader, 1, 9) - 1);
  InsertField(doc, rtField, fkToc, updating ? oldInstruction : BuildTocInstruction(instruction), tableStart, tableEnd,
              kMarkFirst, kMarkLast);
  AnsiString name = kTocBookmark;
  for (int n = 2; IsBookmarkNameUsed(doc, name); ++n) name = AnsiString(kTocBookmark) + "_" + std::to_string(n);
  InsertField(doc, rtBookmark, 0, name, tableStart, tableEnd, kMarkFirst, kMarkLast);

  TPostActions& post = GetPostActions(doc);
  post.Caret = tableEnd;
  post.Selection.SetRange(tableEnd.Par, tableEnd.Char, tableEnd.Par, tableEnd.Char);
  doc.Edit.Caret = tableEnd;
  doc.Edit.Selection.SetRange(tableEnd.Par, tableEnd.Char, tableEnd.Par, tableEnd.Char);
  return static_cast<int32_t>(headings.size());
}

void RegisterTableOfContents() {
  RegisterEditAction<TInsertTableOfContentsArgs>(
      [](TDoc& doc, TInsertTableOfContentsArgs& a) {
        const TTocRequest defaults;
        a.Entries = InsertTableOfContents(doc, a.Options ? *a.Options : defaults);
      },
      [](TDoc& doc, TInsertTableOfContentsArgs& a) {
        if (a.Entries == 0) return;
        TDocPos before = doc.Edit.Caret;
        if (before.Char > 0) --before.Char;
        TDocRange range;
        if (!FindFieldAt(doc, before, &range, nullptr, fkToc, rtField)) return;
        doc.PaginateRest();
        TUpdateFieldsArgs update;
        update.Range = range;
        update.FieldTypes = {fkPageRef};
        if (EditAction(TUpdateFieldsArgs::Action)->Routine) ExecuteLinkedCommand(doc, 46, update);
      },
      [](TDoc&, TInsertTableOfContentsArgs& a) {
        if (a.Entries == 0) {
          ShowInfoMsg("Quillora found no paragraph associated with \"Heading\" styles in this document.\r"
                      "The Table Of Contents for this document could not be created.\r\r"
                      "Note: Quillora scans for \"Heading\" styles starting from current cursor position\r"
                      "down to end of documents, or till another Table Of Contents is encountered.\r"
                      "You might need to re-position the cursor to a proper location,\r"
                      "or create \"Heading\" style associations for this document.");
        }
      });
}
