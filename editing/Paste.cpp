#include "editing/Paste.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/KeyboardLayouts.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "document/layout/ParLines.h"
#include "document/Positions.h"
#include "editing/AttributeQueries.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/EditingState.h"
#include "editing/EditingServices.h"
#include "editing/FieldMarks.h"
#include "editing/FieldUpdate.h"
#include "editing/Formatting.h"
#include "editing/Hyperlinks.h"
#include "editing/ImportDocument.h"
#include "editing/InsertFile.h"
#include "editing/ListCommands.h"
#include "editing/Operation.h"
#include "editing/PasteClipboard.h"
#include "editing/PasteData.h"
#include "editing/PasteSources.h"
#include "editing/Selection.h"
#include "editing/TablePaste.h"
#include "editing/TableQueries.h"
#include "editing/TextConversion.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/FontSystem.h"

namespace {

constexpr int32_t kClipboardTimeout = 10000;

// Closes the clipboard however the paste ends.
class TClipboardSession {
public:
  explicit TClipboardSession(TPasteClipboard& clipboard) : FClipboard(clipboard) {}
  ~TClipboardSession() { FClipboard.Close(); }
  TClipboardSession(const TClipboardSession&) = delete;
  TClipboardSession& operator=(const TClipboardSession&) = delete;

private:
  TPasteClipboard& FClipboard;
};

// Whether the clip goes in as plain text.
bool PlainTextSwitch(TPasteClipboard& clipboard, const TPasteData& data) {
  const bool offersText = clipboard.HasFormat(cfText) || clipboard.HasFormat(cfUnicodeText);
  if (data.PasteMode == 3380 && offersText) return true;
  if (data.RequestedFormat == cfText || data.RequestedFormat == cfUnicodeText) return true;
  if (data.RequestedFormat != 0) return false;
  return clipboard.HasPlainTextOnly();
}

// The source consisted of whole words (smart spacing may apply).
bool WholeWordSource(const TPasteState& state) {
  switch (state.Data.SourceKind) {
    case psClipboard: return !PasteClipboard().HasFormat(cfNonWholeWords);
    case psRichTextBuffer: return (state.Data.PasteOptions & 2) == 0;
    case psCharacter: return false;
    default: return true;
  }
}

// The facts of the target and the clip that choose the mode.
TPasteModeFacts GatherFacts(TPasteState& state, bool clipboardSource) {
  TDoc& doc = state.Target;
  TPasteModeFacts facts;
  facts.Mode = state.Data.PasteMode;
  facts.PlainText = state.PlainText;
  facts.ColumnBlockClip = clipboardSource && !doc.IsWindowless() && !doc.IsEditingHeaderFooter() &&
                          PasteClipboard().HasFormat(cfColumnBlock);
  facts.AtCaret = (state.Data.PasteOptions & 1) != 0;
  facts.HasSelection = doc.Edit.HasSelection();
  for (int32_t p = 0; p < doc.ParCount() && !facts.DocHasTable; ++p) facts.DocHasTable = doc.IsTablePar(p);
  const int32_t caret = doc.Edit.Caret.Par;
  facts.CaretInTable = doc.IsTablePar(caret);
  facts.CaretOnRowEnd = doc.IsRowEndPar(caret);
  if (facts.CaretInTable) {
    TTableMap map(doc, caret);
    facts.CaretRowIsFirst = map.RowOf(caret) == 0;
  }
  facts.ClipTableSelType = state.Result.TableSelectionType;
  facts.IsSingleTable = state.Result.IsSingleTable;
  facts.SelectionInOneTable = facts.HasSelection && SelectionWithinOneTable(doc);
  facts.TargetTableSelType = facts.SelectionInOneTable ? static_cast<int32_t>(GetTableSelType(doc)) : 0;
  facts.RangeCount = doc.Edit.Selection.Count();
  facts.SingleRange = facts.RangeCount == 1;
  if (facts.SingleRange && facts.SelectionInOneTable) {
    const TDocRange range = *doc.Edit.Selection.GetRange(0);
    TTableMap map(doc, range.Start.Par);
    const int32_t row = map.RowOf(range.End.Par);
    facts.EndsAtRowEnd = row >= 0 && (range.End.Par == map.Rows[static_cast<size_t>(row)].End ||
                                      (range.End.Par + 1 == map.Rows[static_cast<size_t>(row)].End &&
                                       range.End.Char >= doc.ParAt(range.End.Par)->CharCount()));
  }
  if (facts.SelectionInOneTable && IsCellSelection(doc, doc.Edit.Selection)) {
    const TDocRange* first = doc.Edit.Selection.GetRange(0);
    const TDocRange* last = doc.Edit.Selection.GetRange(facts.RangeCount - 1);
    facts.DistinctWholeCells = first && last && !SameRange(doc.GetCellRange(first->Start.Par), doc.GetCellRange(last->End.Par));
  }
  return facts;
}

// Runs the routine of the mode.
void RunPasteMode(TPasteState& state, int32_t mode) {
  switch (mode) {
    case 3381: PasteAsNewRows(state); return;
    case 3382: PasteAsNewColumns(state); return;
    case 3383: PasteCells(state); return;
    case 3384: PasteAsCellContents(state); return;
    case 3390: PasteTableIntoCells(state); return;
    case 3391: PasteIntoCells(state); return;
    case 3392: PasteIntoRanges(state); return;
    case 3399: PasteColumnBlock(state); return;
    default: PasteOrdinary(state); return;
  }
}

// ---- a column block at the caret's column

// The lines of a paragraph as the layout built them; a paragraph not laid out counts as one
// line whose characters stand one column apart.
bool HasLines(const TPar& par) { return (par.Flags & pfLinesValid) != 0 && !par.Lines.empty(); }
int32_t LinesOf(const TPar& par) { return HasLines(par) ? par.LineCount() : 1; }

// The horizontal offset of a character in its line.
int32_t OffsetInLine(const TPar& par, int32_t line, int32_t ch) {
  if (!HasLines(par)) return ch;
  const TLine& l = *par.Lines[static_cast<size_t>(line)];
  const int32_t i = std::clamp(ch - l.FirstChar, 0, l.CharCount);
  const std::vector<int32_t> x = LinePositions(l);
  return x[static_cast<size_t>(i)] - x[0];
}

// The character boundary of the line nearest to the offset, never behind the line's last
// character (the paragraph mark, or the space or break a wrapped line ends with).
int32_t CharAtOffset(const TPar& par, int32_t line, int32_t x) {
  if (!HasLines(par)) return std::clamp(x, 0, std::max(par.CharCount() - 1, 0));
  const TLine& l = *par.Lines[static_cast<size_t>(line)];
  const int32_t last = std::max(l.CharCount - 1, 0);
  const std::vector<int32_t> positions = LinePositions(l);
  int32_t best = 0;
  for (int32_t i = 1; i <= last; ++i)
    if (std::abs(positions[static_cast<size_t>(i)] - positions[0] - x) <
        std::abs(positions[static_cast<size_t>(best)] - positions[0] - x))
      best = i;
  return l.FirstChar + best;
}

// The paragraph after par that takes further block lines: in the same story, past row-end
// marks and cells a vertical merge covers, inside the anchor's cell when it lies in a table;
// -1 when there is none.
int32_t NextBlockParagraph(TDoc& doc, int32_t par, const TDocRange* cell) {
  const int32_t storyEnd = doc.StoryEnd(doc.StoryOfPar(par));
  for (int32_t p = par + 1; p <= storyEnd; ++p) {
    if (cell) return p <= cell->End.Par ? p : -1;
    if (!doc.IsTablePar(p)) return p;
    if (doc.IsRowEndPar(p)) continue;
    TTableMap map(doc, p);
    const int32_t row = map.RowOf(p);
    const int32_t column = row >= 0 ? map.CellOf(row, p) : -1;
    if (column >= 0 && map.IsCovered(row, column)) continue;
    return p;
  }
  return -1;
}

// A clip paragraph without characters before its end.
bool IsEmptyLine(const TPar& par) {
  const int32_t count = par.CharCount();
  if (count == 0) return true;
  const uint8_t last = par.CharCodes().Data()[count - 1];
  return count == 1 && last == CharCodeOfRecord(rcSpecialChar, ccParMark);
}

}  // namespace

void PasteColumnBlock(TPasteState& state) {
  TDoc& doc = state.Target;
  TDoc& temp = *state.Temp;
  CollapseToSelectionStart(doc);
  const TDocPos anchor = doc.Edit.Caret;
  const TPar* anchorPar = doc.ParAt(anchor.Par);
  if (!anchorPar) return;
  const int32_t clipLines = temp.StoryCount(stMain);
  int32_t line = HasLines(*anchorPar) ? std::max(anchorPar->FindLine(anchor.Char, 0, false), 0) : 0;
  const int32_t x = OffsetInLine(*anchorPar, line, anchor.Char);
  const bool inTable = doc.IsTablePar(anchor.Par);
  const TDocRange cell = inTable ? doc.GetCellRange(anchor.Par) : TDocRange{};
  // One target a clip line: the character at the column in each line from the caret's down.
  std::vector<TDocPos> targets;
  int32_t par = anchor.Par;
  while (static_cast<int32_t>(targets.size()) < clipLines) {
    const TPar* p = doc.ParAt(par);
    TDocPos pos;
    MakeDocPos(par, CharAtOffset(*p, line, x), pos);
    targets.push_back(pos);
    if (++line < LinesOf(*p)) continue;
    const int32_t next = NextBlockParagraph(doc, par, inTable ? &cell : nullptr);
    if (next < 0) break;
    par = next;
    line = 0;
  }
  // The story (or the cell) ended first: the missing lines are new paragraphs after its last.
  const int32_t missing = clipLines - static_cast<int32_t>(targets.size());
  if (missing > 0) {
    TDocPos end;
    MakeDocPos(par, std::max(doc.ParAt(par)->CharCount() - 1, 0), end);
    doc.Edit.Caret = end;
    doc.Edit.Selection.SetRange(end.Par, end.Char, end.Par, end.Char);
    TMemory breaks;
    for (int32_t i = 0; i < missing; ++i) {
      AppendControlRecord(breaks, rcSpecialChar, ccParMark);
      breaks.AppendByte(kPieceEnd);
    }
    InsertStreamAtSelection(doc, breaks, missing, 0);
    for (int32_t i = 1; i <= missing; ++i) {
      TDocPos start;
      MakeDocPos(par + i, 0, start);
      targets.push_back(start);
    }
  }
  // As plain text each line is its part of the clip's text between line breaks.
  std::vector<TEditText> plainLines;
  if (state.PlainText) {
    const TEditText text = PlainTextOfDocument(temp, clipLines);
    plainLines.emplace_back();
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      if (text.compare(i, 4, std::string("\r\0\n\0", 4)) == 0) {
        plainLines.emplace_back();
        i += 2;
        continue;
      }
      plainLines.back().append(text, i, 2);
    }
  }
  TScopedFlag clipboardText(doc, dfClipboardText, state.PlainText && state.Data.SourceKind <= psClipboardHistory);
  // Last line first, so that the positions above stay where they were.
  for (int32_t i = clipLines - 1; i >= 0; --i) {
    const int32_t clipPar = temp.StoryStart(stMain) + i;
    const TPar* source = temp.ParAt(clipPar);
    if (!source || IsEmptyLine(*source)) continue;  // an empty line inserts nothing
    if (state.PlainText) {
      if (static_cast<size_t>(i) < plainLines.size() && !plainLines[static_cast<size_t>(i)].empty())
        InsertText(doc, plainLines[static_cast<size_t>(i)], targets[static_cast<size_t>(i)], idWide);
      continue;
    }
    TMemory content;
    ImportParagraphs(doc, temp, clipPar, 0, true, content);
    if (content.Size() == 0) continue;
    const TDocPos& at = targets[static_cast<size_t>(i)];
    doc.Edit.Caret = at;
    doc.Edit.Selection.SetRange(at.Par, at.Char, at.Par, at.Char);
    InsertStreamAtSelection(doc, content, 0, 0);
  }
}

namespace {

// Steps 5 to 10 of a paste, for every source: load, choose the mode, insert, tidy.
void PasteState(TPasteState& state, bool clipboardSource) {
  TDoc& doc = state.Target;
  state.Selection.Assign(doc.Edit.Selection);
  GetCaretPageTextArea(doc, state.AreaWidth, state.AreaHeight);
  LoadPasteSource(state, doc.Edit.Caret, true);
  if (state.Result.Failed) return;
  const TPasteModeChoice choice = ChoosePasteMode(GatherFacts(state, clipboardSource));
  const int32_t mode = choice.Mode;
  state.Data.PasteMode = mode;
  if (!doc.IsWindowless() && ((state.Data.PasteOptions & 1) || (mode != 3360 && mode != 3380 && mode != 3399))) {
    CollapseToSelectionStart(doc);
    UpdateCurrentFormat(doc);
  }
  const int32_t caretPar = doc.Edit.Caret.Par;
  std::set<uint32_t> listsBefore;
  for (int32_t i = 0; i < doc.ListCount(); ++i) listsBefore.insert(doc.ListAt(i)->Handle);
  {
    TScopedFlag notTyped(doc, dfNotTypedInput);
    RunPasteMode(state, mode);
  }
  // Pasted list paragraphs join the lists they continue.
  std::vector<uint32_t>& pasted = EditingStateOf(doc).PastedLists;
  for (int32_t i = 0; i < doc.ListCount(); ++i)
    if (!listsBefore.count(doc.ListAt(i)->Handle)) pasted.push_back(doc.ListAt(i)->Handle);
  JoinPastedLists(doc, nullptr);
  if (!doc.IsWindowless() && (choice.NormalizeTable || mode == 3381 || mode == 3382 || mode == 3383))
    TableEditing().NormalizeTable(doc, std::min(caretPar, doc.ParCount() - 1));
}

// A clip of the clip library that went into an interactive document brings its computed fields
// up to date in the story that holds the caret.
void UpdateClipFields(TDoc& doc) {
  if (doc.IsWindowless() || !EditingHost().ClipLibraryInsertion().Active) return;
  const TOperation* operation = UndoHistory(doc).Current;
  if (!operation || operation->IsEmpty()) return;
  TDocRange story;
  GetCaretStoryRange(doc, story);
  // The clip's author fields show the user's name; the pagination the update runs moves no caret
  // (the paste's after-work places it).
  TScopedFlag author(doc, dfAuthorFromUserName);
  TFieldPageContext context;
  context.View.Caret = false;
  UpdateFields(doc, nullptr, story, ComputedFieldKinds(), context);
}

// The clipboard's files go in as dropped files do, each as a paste of its own.
void PasteFileList(TDoc& doc, TPasteClipboard& clipboard) {
  std::string bytes;
  if (!clipboard.GetData(cfHDrop, bytes)) return;
  std::vector<std::filesystem::path> files;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start) files.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  if (!files.empty()) EditingHost().InsertDroppedFiles(doc, files);
}

void PasteClipboardContent(TDoc& doc, TPasteData& data) {
  TPasteClipboard& clipboard = PasteClipboard();
  if (!clipboard.Open(kClipboardTimeout)) return;
  TClipboardSession session(clipboard);
  if (clipboard.GetDataKind() == cdkFiles && !doc.IsWindowless()) {
    PasteFileList(doc, clipboard);
    return;
  }
  TPasteState state(doc, data);
  state.PlainText = PlainTextSwitch(clipboard, data);
  if (!clipboard.HasPasteableData()) return;
  PasteState(state, true);
}

}  // namespace

TPasteModeChoice ChoosePasteMode(const TPasteModeFacts& f) {
  TPasteModeChoice choice;
  choice.Mode = f.Mode;
  if (f.ColumnBlockClip) {
    choice.Mode = 3399;
    return choice;
  }
  if (f.Mode == 3360 && !f.PlainText &&
      ((!f.HasSelection && f.DocHasTable) || (f.AtCaret && f.HasSelection && f.CaretInTable))) {
    switch (f.ClipTableSelType) {
      case 0: choice.Mode = 3383; break;
      case 1: choice.Mode = f.CaretRowIsFirst ? 3382 : 3383; break;
      case 2:
      case 3: choice.Mode = f.CaretOnRowEnd ? 3383 : 3381; break;
      default: choice.Mode = f.IsSingleTable ? 3381 : 3384; break;
    }
    return choice;
  }
  if (!f.HasSelection || f.AtCaret) return choice;
  if (f.SelectionInOneTable) {
    if (f.IsSingleTable) {
      const bool rows = f.ClipTableSelType == 2 || f.ClipTableSelType == 3;
      const bool targetRows = f.TargetTableSelType == 2 || f.TargetTableSelType == 3;
      if (rows && targetRows && f.SingleRange && f.EndsAtRowEnd)
        choice.NormalizeTable = true;
      else
        choice.Mode = 3390;
    } else {
      choice.Mode = f.DistinctWholeCells ? 3391 : 3392;
    }
    return choice;
  }
  if (f.RangeCount >= 2) choice.Mode = 3392;
  return choice;
}

void PasteOrdinary(TPasteState& state) {
  TDoc& doc = state.Target;
  if (state.Result.Format == cfFileGroupDescriptor) {
    // A dragged link becomes a hyperlink whose text is its address.
    const TEditText text = PlainTextOfDocument(*state.Temp, 0);
    InsertHyperlink(doc, BuildHyperlinkInstruction(state.ShortcutUrl, "", ""), &text);
    return;
  }
  const int32_t mode = state.Data.PasteMode;
  const bool wise = Options().Edit.WiseCutPaste && state.Data.SourceKind != psCharacter && WholeWordSource(state) &&
                    !state.Result.IsPicture && !doc.IsWindowless() && (mode == 3360 || mode == 3380);
  InsertPasteContent(state, wise ? idSmartSpacing : 0);
}

TParFormat ClipParagraphFormat(const TParFormat& clip, const TParFormat& destination) {
  TParFormat result;
  for (int slot = 0; slot < kParSlotCount; ++slot) result[slot] = kUndefined;
  const auto differsFromDefault = [&](int slot) {
    return clip[slot] != kUndefined && clip[slot] != DefaultParFormat[slot];
  };
  // Indents and line spacing go by pairs.
  for (const auto& [a, b] : {std::pair{psFirstIndent, psLeftIndent}, std::pair{psLineSpacing, psLineMultiple}}) {
    if (clip[a] == kUndefined || clip[b] == kUndefined) continue;
    if (differsFromDefault(a) || differsFromDefault(b)) {
      result[a] = destination[a];
      result[b] = destination[b];
    }
  }
  for (int slot = 0; slot < kParSlotCount; ++slot) {
    if (slot == psFirstIndent || slot == psLeftIndent || slot == psLineSpacing || slot == psLineMultiple) continue;
    if (slot == psStyle || slot == psTabs || slot == psInTable) continue;
    if (clip[slot] != kUndefined && clip[slot] == DefaultParFormat[slot]) result[slot] = destination[slot];
  }
  return result;
}

TCharFormat ClipCharAttrs(const TCharFormat& clip, const TCharFormat& destination, bool fromSymbols,
                          const std::function<int32_t(int32_t font)>& charsetOf) {
  TCharFormat result;
  for (int slot = 0; slot < kCharSlotCount; ++slot) result[slot] = kUndefined;
  for (int slot = 0; slot < kCharSlotCount; ++slot) {
    if (clip[slot] == kUndefined || destination[slot] == kUndefined) continue;
    if (slot == csFont) {
      const int32_t charset = charsetOf(clip[slot]);
      if (charset != kSymbolCharset && charset == charsetOf(destination[slot]) && !fromSymbols) result[slot] = destination[slot];
    } else if (slot == csSize || slot == csLanguage || clip[slot] == DefaultCharAttrs[slot]) {
      result[slot] = destination[slot];
    }
  }
  return result;
}

void AdaptPastedFormatting(TPasteState& state, const TDocRange& inserted, const TParFormat& parBefore,
                           const TCharFormat& charBefore) {
  TDoc& doc = state.Target;
  if (SamePosition(inserted.Start, inserted.End)) return;
  const TClipLibraryInsertion clip = EditingHost().ClipLibraryInsertion();
  if (!state.Result.IsPicture && (!clip.Active || clip.KeepFormatting)) return;
  // The selection the insertion left stays.
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  if (state.Result.IsPicture) {
    RecordFontFormat(doc, inserted, charBefore);
  } else {
    if (inserted.Start.Par != inserted.End.Par) {
      TParFormat common;
      GetCommonParFormat(doc, inserted, common);
      TCompoundFragment none;
      FormatParagraphs(doc, none, &inserted, ClipParagraphFormat(common, parBefore));
    }
    TCharFormat common;
    GetCommonCharAttrs(doc, inserted, common);
    const auto charsetOf = [](int32_t font) { return FontManager ? FontManager->CharsetOf(font) : 0; };
    TDocRange range = inserted;
    if (range.End.Char == 0 && range.End.Par > range.Start.Par) {
      --range.End.Par;
      range.End.Char = std::max(doc.ParAt(range.End.Par)->CharCount() - 1, 0);
    }
    RecordFontFormat(doc, range, ClipCharAttrs(common, charBefore, clip.FromSymbols, charsetOf));
  }
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = caret;
}

namespace {

bool IsPrivateUse(int32_t code) { return code >= 0xE000 && code <= 0xF8FF; }

// The code page of the active keyboard layout; kUndefined without layouts.
int32_t KeyboardCodePage() {
  if (!KeyboardLayouts || KeyboardLayouts->Layouts.empty()) return kUndefined;
  const int index = std::clamp(KeyboardLayouts->ActiveIndex, 0, static_cast<int>(KeyboardLayouts->Layouts.size()) - 1);
  const int codePage = LocaleCodePage(static_cast<uint32_t>(KeyboardLayouts->Layouts[static_cast<size_t>(index)].Hkl & 0xFFFF));
  return codePage == 0 ? kUndefined : codePage;
}

// The character's place in the stream: a byte of the code page chosen for it (stored back),
// a special character, or a UTF-16 character record. False for a control character.
bool AppendPastedCharacter(TMemory& stream, const TPasteData& data, int32_t& codePage) {
  const int32_t code = data.CharCode;
  int32_t byte = -1;
  codePage = kUndefined;
  if (data.UseKeyboardCodePage) {
    codePage = KeyboardCodePage();
    byte = code & 0xFF;
  } else if (code >= 0xF020 && code <= 0xF0FF) {
    // Symbol fonts put their glyphs at U+F020 to U+F0FF: their byte codes.
    byte = code - 0xF000;
  } else if (code > 0 && code <= 0xFFFF && !IsPrivateUse(code)) {
    const char16_t unit = static_cast<char16_t>(code);
    const int32_t page = CodePageForChar(unit, kUndefined);
    if (page != kUndefined && CodePageHasChar(page, unit)) {
      const std::string bytes = WideToCodePage(page, std::u16string_view(&unit, 1));
      if (bytes.size() == 1) {
        codePage = page;
        byte = static_cast<uint8_t>(bytes[0]);
      }
    }
  }
  if (byte >= 0) {
    if (byte < 32 && !AnsiControlKind(static_cast<uint8_t>(byte))) return false;
    if (const uint8_t kind = AnsiControlKind(static_cast<uint8_t>(byte)))
      AppendControlRecord(stream, rcSpecialChar, kind);
    else
      stream.AppendByte(static_cast<uint8_t>(byte));
    return true;
  }
  if (code < 32 || code > 0xFFFF) return false;
  AppendControlRecord(stream, rcWideChar, code);
  return true;
}

}  // namespace

void PasteCharacter(TDoc& doc, const TPasteData& data) {
  TDocPos start = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    start = bounds.Start;
  }
  TMemory character;
  int32_t codePage = kUndefined;
  if (!AppendPastedCharacter(character, data, codePage)) return;
  // The typing attributes at the insertion point, in the character's font in the charset of
  // its code page (the default charset without one).
  UpdateTypingAttrs(doc, doc.Edit.Caret, false);
  TCharFormat attrs = doc.Edit.TypingAttrs;
  if (FontManager && !data.FontName.empty())
    attrs[csFont] = FontManager->GetFontIndex(data.FontName, codePage == kUndefined ? kUndefined : CodePageToCharset(codePage), false);
  TMemory stream;
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(stream, static_cast<uint8_t>(slot), attrs[slot]);
  stream.Append(character.Data(), character.Size());
  InsertStreamAtSelection(doc, stream, 0, 0);
  TDocPos end = GetPostActions(doc).Caret;
  end.Line = 0;
  start.Line = 0;
  if (SamePosition(start, end)) return;
  if (IsPrivateUse(data.CharCode)) {
    // Shown through a SYMBOL field naming its font.
    TField* symbol = doc.NewField(rtField);
    symbol->Kind = fkSymbol;
    symbol->Text = BuildSymbolInstruction(data.CharCode, data.FontName);
    InsertFieldMarks(doc, symbol, start, end, kMarkLast, kMarkLast);
  } else if (codePage != kUndefined) {
    // The font reads the byte in the code page it was chosen from.
    // The insertion's caret and selection stay what the insertion left.
    TPostActions& post = GetPostActions(doc);
    const TDocPos caret = post.Caret;
    TCompoundFragment selection;
    selection.Assign(post.Selection);
    const TDocRange inserted{start, end};
    TCompoundFragment none;
    ConvertText(doc, none, &inserted, -codePage, 0, tcFontCharset);
    post.Caret = caret;
    post.Selection.Assign(selection);
  }
}

void InsertPasteContent(TPasteState& state, uint16_t flags) {
  TDoc& doc = state.Target;
  const bool clipboardText = state.PlainText && state.Data.SourceKind <= psClipboardHistory;
  TScopedFlag text(doc, dfClipboardText, clipboardText || doc.Flag(dfClipboardText));
  TDoc& temp = *state.Temp;
  int32_t n = WholeParagraphsOf(temp);
  // Plain text that ended in a line break: the windowless clip kept its last paragraph's mark,
  // and the break goes in with the text.
  const int32_t lastPar = temp.StoryEnd(stMain);
  if (state.PlainText && temp.IsWindowless() && n == temp.StoryCount(stMain) - 1 && temp.ParAt(lastPar) &&
      temp.ParAt(lastPar)->LastCharCode() == ccParMark)
    ++n;
  TMemory content;
  bool isText = false;
  ImportDocumentContent(doc, temp, n, content, isText);
  if (content.Size() == 0) return;
  if (isText) {
    const TEditText wide(reinterpret_cast<const char*>(content.Data()), static_cast<size_t>(content.Size()));
    TypeText(doc, wide, static_cast<uint16_t>(flags | idWide));
    return;
  }
  // A table goes on a paragraph of its own.
  if (temp.IsTablePar(temp.StoryStart(stMain)) && doc.Edit.Caret.Char > 0 && !doc.Edit.HasSelection()) {
    TMemory parBreak;
    AppendControlRecord(parBreak, rcSpecialChar, ccParMark);
    parBreak.AppendByte(kPieceEnd);
    InsertStreamAtSelection(doc, parBreak, 1, 0);
  }
  // What was in force before the insertion, and where it starts.
  TDocPos start = doc.Edit.Caret;
  if (doc.Edit.HasSelection()) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    start = bounds.Start;
  }
  const TParFormat parBefore = doc.ParAt(start.Par)->Format;
  TCharFormat charBefore;
  GetCharAttrsAt(doc, start, charBefore);
  InsertStreamAtSelection(doc, content, n, flags);
  // The insertion leaves the caret after the content, or the content selected.
  const TPostActions& after = GetPostActions(doc);
  TDocRange inserted{start, after.Caret};
  if (after.Selection.Count() > 0 && !after.Selection.IsEmpty()) after.Selection.GetBounds(inserted);
  AdaptPastedFormatting(state, inserted, parBefore, charBefore);
}

void Paste(TDoc& doc, TPasteData& data) {
  // The last paragraph mark of a note stays, unless the paste goes in at the caret.
  if (!(data.PasteOptions & 1) && SelectionHasNoteEnd(doc)) {
    ShowInfoMsg("This operation is not possible when the selection includes the last paragraph mark of a "
                "footnote/endnote.");
    return;
  }
  switch (data.SourceKind) {
    case psClipboard: PasteClipboardContent(doc, data); break;
    default: PasteWithoutClipboard(doc, data); break;
  }
  UpdateClipFields(doc);
}

void RegisterPasteActions() {
  RegisterEditAction<TPasteArgs>([](TDoc& doc, TPasteArgs& a) {
    if (a.Data) Paste(doc, *a.Data);
  });
}
