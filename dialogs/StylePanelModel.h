#pragma once
// The Styles page of the side panel, without its widgets: the copy of the shown document's styles
// it draws from (renewed only when the document's styles differ), the names in order, the style
// it highlights, how an item looks, and the commands that change the sheet through a working
// copy, each one undoable step.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "dialogs/EditStyleListModel.h"

class TDoc;
class TStyleList;
class TStyleSheetEdit;

inline constexpr const char* kNoStyleParagraphs =
    "Sorry but no paragraphs are formatted with the \"%s\" style, or such paragraphs are part of currently "
    "unavailable portions of this document.";

class TStylePanelModel {
public:
  TStylePanelModel();
  ~TStylePanelModel();

  // Follows the document (nullptr: none); true when its styles differ from the copy, which is
  // then renewed.
  bool Follow(TDoc* doc);
  TDoc* Doc() const { return FDoc; }
  const TStyleList& Styles() const { return *FStyles; }
  // (display name, style index) in name order.
  const std::vector<std::pair<AnsiString, int32_t>>& Names() const { return FNames; }
  int32_t RowOf(int32_t style) const;
  std::vector<TStyleViewItem> TreeItems() const;

  // The style the page highlights: the one the user highlighted last in the document when it
  // still exists, else the style of the caret's paragraph (none in a row-end mark); -1 none.
  static int32_t HighlightFor(TDoc& doc, int32_t remembered);

  // An item: the display name, its hot key after it; drawn in the style's own character format
  // with the size held to 4 .. 14 points.
  AnsiString ItemText(int32_t style) const;
  TCharFormat ItemFormat(int32_t style) const;
  // A style bound to a list of the document shows its level's label (the numbers at their start
  // values) in the label's format before the name: the label at the first-line indent, the name
  // at the left indent (twips; the style's indents, else those the level imposes). Empty text:
  // no label.
  struct TItemLabel {
    WideString Text;
    TCharFormat Format{};
    int32_t LabelTwips = 0;
    int32_t TextTwips = 0;
  };
  TItemLabel ItemLabel(int32_t style) const;
  AnsiString Hint(int32_t style) const;

  // Every paragraph of the style in the part being edited (a header or footer, else the main
  // text and the notes) selected, one range each; the refusal when there is none.
  static bool SelectStyleParagraphs(TDoc& doc, int32_t style);
  // The sheet taken by the document (edit action 10); the selection, when none, is the caret.
  static void ApplySheet(TDoc& doc, TStyleSheetEdit& sheet);

private:
  TDoc* FDoc = nullptr;
  std::unique_ptr<TStyleList> FStyles;
  std::vector<std::pair<AnsiString, int32_t>> FNames;
};
