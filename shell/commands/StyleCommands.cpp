/*
 * Applies a style chosen by name and sets the outline level of selected paragraphs. For a name the
 * sheet lacks, StyleFromSelection builds a copy of the sheet with the new style added, and the
 * edit action receives that copy instead of the document's sheet being changed directly. Outline
 * levels take another path: the selection is cut into uniform runs, and SetHeadingLevel handles
 * each run inside one operation.
 */
#include "shell/commands/StyleCommands.h"

#include <algorithm>
#include <memory>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FormatOperations.h"
#include "editing/Operation.h"
#include "editing/Selection.h"
#include "editing/StyleImporting.h"
#include "editing/UndoHistory.h"
#include "shell/documents/DocDispatcher.h"

namespace {

// Text of blanks only has to return early, because substr throws when its start is npos. For a tab
// followed by "Head 1 " first is 1, the last kept character is 6, and the length is 6.
AnsiString Trimmed(const AnsiString& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == AnsiString::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Both ends count, so a range that merely touches a paragraph includes it.
bool InSelection(const TCompoundFragment& selection, int32_t par) {
  for (int32_t r = 0; r < selection.Count(); ++r) {
    const TDocRange& range = *selection.GetRange(r);
    if (par >= range.Start.Par && par <= range.End.Par) return true;
  }
  return false;
}

// The new style of the name, made from the selection's formats, in a copy of the sheet.
std::unique_ptr<TFormatStyleListInfo> StyleFromSelection(TDoc& doc, const AnsiString& name) {
  UpdateCurrentFormat(doc);
  auto info = std::make_unique<TFormatStyleListInfo>();
  info->Styles = std::make_unique<TStyleList>(&doc);
  info->Styles->Assign(doc.Styles());
  TStyle& style = *info->Styles->AddNew();
  style.Name = name;
  style.DisplayName = name;
  style.CharFormat = doc.Edit.CurrentCharAttrs;
  // The new style's own index is saved because copying the selection's paragraph format overwrites
  // the psStyle slot with the style of the selected text.
  const int32_t own = style.ParFormat[psStyle];
  style.ParFormat = doc.Edit.CurrentParFormat;
  style.ParFormat[psStyle] = own;
  const int32_t base = doc.Edit.CurrentParFormat[psStyle];
  // When the current style index is not valid in the sheet, the new style is based on style 0.
  style.BasedOn = doc.Styles().IsValidIndex(base) ? base : 0;
  const TStyle* baseStyle = doc.Styles().At(style.BasedOn);
  // A base that is followed by itself passes on that habit, not its index: with base 2, next 2 and
  // own index 7 the new style is followed by 7. With next 0 it is followed by 0.
  const bool selfNext = !baseStyle || baseStyle->NextStyle == kUndefined || baseStyle->NextStyle < 0 ||
                        baseStyle->NextStyle == style.BasedOn;
  style.NextStyle = selfNext ? own : baseStyle->NextStyle;
  // A list the style would share with paragraphs outside the selection gets a copy of its own.
  const int32_t handle = style.ParFormat[psList];
  if (handle != kUndefined && handle != 0) {
    if (const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(handle))) {
      bool shared = false;
      for (int32_t p = 0; p < doc.ParCount() && !shared; ++p)
        shared = doc.ParAt(p)->Format[psList] == handle && !InSelection(doc.Edit.Selection, p);
      if (shared) {
        // The copied list is created in the document itself, while only the new style's format
        // refers to it at this point.
        TAutoList& copy = *doc.NewList();
        copy.AssignForDoc(*list, doc);
        style.ParFormat[psList] = static_cast<int32_t>(copy.Handle);
      }
    }
  }
  CurrentStyleManager().IdentifyStdStyles(*info->Styles);
  // The index refers to the copied sheet, so it is usable only together with info->Styles.
  info->StyleToApply = own;
  return info;
}

}  // namespace

bool ApplyStyleByName(TDoc& doc, const AnsiString& name) {
  const AnsiString trimmed = Trimmed(name);
  UpdateCurrentFormat(doc);
  if (trimmed.empty()) {
    if (doc.Edit.CurrentParFormat[psStyle] != kUndefined) ShowInfoMsg(kBlankStyleNameMessage);
    return false;
  }
  int32_t index = doc.Styles().IndexOfDisplayName(trimmed);
  if (index < 0) index = doc.Styles().IndexOfName(trimmed);
  auto info = std::make_unique<TFormatStyleListInfo>();
  bool newSheet = false;
  if (index < 0) {
    const AnsiString question = FillInValues(kAbsentStyleQuestion, {trimmed});
    if (AskOptionalYesNo(question, 9) != mrYes) return false;
    info = StyleFromSelection(doc, trimmed);
    newSheet = true;
  } else {
    info->StyleToApply = index;
  }
  // The style goes over the selected paragraphs, or the caret's.
  if (!doc.Edit.HasSelection()) {
    const TDocPos& caret = doc.Edit.Caret;
    doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  }
  TFormatStyleListArgs args;
  // For a style that was found, Info carries just the index and no sheet; this flag tells the
  // action which of the two it got.
  args.NewStyleList = newSheet;
  args.Info = info.release();  // the action takes it over
  ExecuteCommand(doc, args);
  return true;
}

bool SetOutlineLevelOfSelection(TDoc& doc, int32_t level) {
  level = std::clamp(level, 0, 9);
  TCompoundFragment selection;
  SelectionFragment(doc, selection);
  return RunSelectionKeepingOperation(doc, okFormatParagraph, [&] {
    for (int32_t r = 0; r < selection.Count(); ++r) {
      const TDocRange& range = *selection.GetRange(r);
      int32_t first = range.Start.Par;
      // Runs of one style and one level.
      for (int32_t p = range.Start.Par; p <= range.End.Par + 1; ++p) {
        // The loop runs one step past the range, where par is null, to close the last run. With
        // paragraphs 4 to 7 of one style, levels 1, 1, 2, 2 and a wanted level of 2, p = 6 closes
        // 4-5 and changes it; p = 8 closes 6-7, which already fits and is skipped.
        const TPar* head = doc.ParAt(first);
        const TPar* par = p <= range.End.Par ? doc.ParAt(p) : nullptr;
        if (par && head && par->Format[psStyle] == head->Format[psStyle] &&
            par->Format[psOutlineLevel] == head->Format[psOutlineLevel])
          continue;
        if (head && head->Format[psOutlineLevel] != level) SetHeadingLevel(doc, first, p - 1, level);
        first = p;
      }
    }
  });
}
