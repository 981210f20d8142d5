/*
 * Keeps a copy of a document's styles and answers from it what a style panel needs to draw: names,
 * rows, formats, list labels and hints. Follow compares the copy with the document and has to run
 * after the styles change, because the item methods read the copy; ItemLabel also reads the lists
 * of the live document. The static methods work on the document passed in and not on the copy: one
 * picks a highlight, one selects paragraphs by style, and one hands an edited sheet to the
 * dispatcher.
 */
#include "dialogs/StylePanelModel.h"

#include <algorithm>

#include "core/HotKeyServices.h"
#include "core/LangCompare.h"
#include "core/Messages.h"
#include "dialogs/ListPreview.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/ListNumbering.h"
#include "editing/Selection.h"

namespace {

// Decides whether the copy is renewed, so a style field missing here could change in the document
// without the panel noticing.
bool SameStyle(const TStyle& a, const TStyle& b) {
  return a.Name == b.Name && a.DisplayName == b.DisplayName && a.BasedOn == b.BasedOn && a.NextStyle == b.NextStyle &&
         a.HotKey == b.HotKey && a.BuiltinId == b.BuiltinId && a.CharFormat == b.CharFormat && a.ParFormat == b.ParFormat;
}

}  // namespace

TStylePanelModel::TStylePanelModel() : FStyles(std::make_unique<TStyleList>()) {}

TStylePanelModel::~TStylePanelModel() = default;

bool TStylePanelModel::Follow(TDoc* doc) {
  bool same = doc == FDoc;
  if (same && doc) {
    const TStyleList& now = doc->Styles();
    // Equal counts are required before the loop, which uses the same index in both lists.
    same = now.Count() == FStyles->Count();
    for (int32_t i = 0; same && i < now.Count(); ++i) same = SameStyle(*now[i], *(*FStyles)[i]);
  }
  // Following nullptr from the start also ends here, with the empty list made by the constructor
  // still in place.
  if (same) return false;
  FDoc = doc;
  FStyles = std::make_unique<TStyleList>(doc);
  if (doc) FStyles->Assign(doc->Styles());
  FNames.clear();
  // The names are rebuilt along with the copy because each pair holds an index into it.
  for (int32_t i = 0; i < FStyles->Count(); ++i) FNames.emplace_back((*FStyles)[i]->DisplayName, i);
  std::stable_sort(FNames.begin(), FNames.end(),
                   [](const auto& a, const auto& b) { return LangCompareText(a.first, b.first) < 0; });
  return true;
}

int32_t TStylePanelModel::RowOf(int32_t style) const {
  for (size_t row = 0; row < FNames.size(); ++row)
    if (FNames[row].second == style) return static_cast<int32_t>(row);
  return -1;
}

std::vector<TStyleViewItem> TStylePanelModel::TreeItems() const { return StyleViewItems(*FStyles, true, -1); }

int32_t TStylePanelModel::HighlightFor(TDoc& doc, int32_t remembered) {
  if (doc.Styles().IsValidIndex(remembered)) return remembered;
  const TPar* caret = doc.ParAt(doc.Edit.Caret.Par);
  // A paragraph holding only the row-end code has no text of its own, so no style is highlighted
  // for it.
  if (caret && caret->LastCharCode() == ccRowEnd && caret->CharCount() <= 1) return -1;
  const int32_t style = doc.Edit.CurrentParFormat[psStyle];
  return doc.Styles().IsValidIndex(style) ? style : -1;
}

AnsiString TStylePanelModel::ItemText(int32_t style) const {
  const TStyle* found = FStyles->At(style);
  if (!found) return {};
  AnsiString text = found->DisplayName;
  if (found->HotKey != 0) text += " (" + HotKeyServices().HotKeyToText(found->HotKey) + ")";
  return text;
}

TCharFormat TStylePanelModel::ItemFormat(int32_t style) const {
  TCharFormat chars;
  ClearCharFormat(chars);
  if (const TStyle* found = FStyles->At(style)) found->GetFormats(&chars, nullptr, 0);
  // Sizes are in half points: an undefined size is drawn as 20 (10 points), and a style of 72
  // points, stored as 144, is held to 28.
  chars[csSize] = std::clamp(IsDefined(chars[csSize]) ? chars[csSize] : 20, 8, 28);
  return chars;
}

TStylePanelModel::TItemLabel TStylePanelModel::ItemLabel(int32_t style) const {
  TItemLabel label;
  const TStyle* found = FStyles->At(style);
  if (!found || !FDoc) return label;
  TParFormat par;
  ClearParaFormat(par);
  found->GetFormats(nullptr, &par, 0);
  if (!IsDefined(par[psList]) || par[psList] == 0) return label;
  const TAutoList* list = FDoc->ListOfHandle(static_cast<uint32_t>(par[psList]));
  if (!list) return label;
  // An undefined level counts as the first; the clamp keeps the index within the nine levels that
  // bases provides for.
  const int32_t level = IsDefined(par[psListLevel]) ? std::clamp(par[psListLevel], 0, 8) : 0;
  label.Text = FormatListLevelText(*FDoc, *list, level);
  if (label.Text.empty()) return label;
  TCharFormat bases[9];
  for (TCharFormat& base : bases) base = ItemFormat(style);
  GetLevelCharFormat(*list, level, label.Format, bases);
  // The level's format may bring a size of its own, so it is held to the same bounds as the
  // name's.
  label.Format[csSize] = std::clamp(IsDefined(label.Format[csSize]) ? label.Format[csSize] : 20, 8, 28);
  const TParFormat& imposed = list->Levels[level].ParFormat;
  // The style's own indent wins over the level's, and 0 stands in when neither is defined.
  const auto indent = [&](int slot) {
    return IsDefined(par[slot]) ? par[slot] : IsDefined(imposed[slot]) ? imposed[slot] : 0;
  };
  label.TextTwips = std::max(0, indent(psLeftIndent));
  // The first-line indent counts from the left indent: 720 and -360 put the label at 360 and the
  // name at 720.
  label.LabelTwips = std::max(0, label.TextTwips + indent(psFirstIndent));
  return label;
}

AnsiString TStylePanelModel::Hint(int32_t style) const {
  const TStyle* found = FStyles->At(style);
  return found ? found->DisplayName + "\r" + found->GetDescription(true) : AnsiString();
}

bool TStylePanelModel::SelectStyleParagraphs(TDoc& doc, int32_t style) {
  const TStyle* wanted = doc.Styles().At(style);
  if (!wanted) return false;
  std::vector<std::pair<int32_t, int32_t>> spans;
  if (doc.IsEditingHeaderFooter()) {
    TDocRange edited;
    GetEditedHeaderFooterRange(doc, edited);
    spans.emplace_back(edited.Start.Par, edited.End.Par);
  } else {
    for (const int32_t story : {stMain, stFootnotes, stEndnotes})
      if (doc.StoryCount(story) > 0) spans.emplace_back(doc.StoryStart(story), doc.StoryEnd(story));
  }
  TCompoundFragment selection;
  selection.SetCount(0);
  for (const auto& [first, last] : spans)
    for (int32_t p = first; p <= last; ++p) {
      const TPar* par = doc.ParAt(p);
      if (!par || par->Format[psStyle] != style) continue;
      const uint8_t end = par->LastCharCode();
      if (end == ccRowEnd && par->CharCount() <= 1) continue;
      // A cell or row end mark stays out of the range, while an ordinary paragraph keeps its end
      // character. A cell paragraph of 6 characters with its mark is selected from 0 to 5.
      const int32_t length = end == ccCellEnd || end == ccRowEnd ? par->CharCount() - 1 : par->CharCount();
      selection.Insert(selection.Count(), TDocRange{{p, 0, 0, 0}, {p, std::max(length, 0), 0, 0}});
    }
  if (selection.Count() == 0) {
    ShowInfoMsg(FormatText(kNoStyleParagraphs, {wanted->DisplayName}));
    return false;
  }
  NormalizeFragment(doc, selection);
  doc.Edit.Selection.Assign(selection);
  // The empty selection has already returned above, so there is a first range to take the caret
  // from. The current format is updated last, once selection and caret are both in place.
  doc.Edit.Caret = selection.FirstRange()->Start;
  UpdateCurrentFormat(doc);
  return true;
}

void TStylePanelModel::ApplySheet(TDoc& doc, TStyleSheetEdit& sheet) {
  if (!doc.Edit.HasSelection()) {
    const TDocPos& caret = doc.Edit.Caret;
    doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  }
  TFormatStyleListArgs args;
  // Release moves the data out of the sheet, whose other methods dereference it, so the caller
  // must not go on using the sheet after this call.
  args.Info = sheet.Release().release();  // the action takes it over
  ExecuteCommand(doc, args);
}
