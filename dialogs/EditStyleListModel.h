#pragma once
// The Style dialog's state over a working style sheet: the highlighted style, the view as a tree
// by "based on" or as a list, the items each view shows (sorted by name, the pending style
// marked), and what New, Delete, a drop and OK or Apply do to the sheet.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TStyleList;
class TStyleSheetEdit;

inline constexpr const char* kPendingStyleText = ">>> %s <<<";

struct TStyleViewItem {
  int32_t Style = -1;
  int32_t Parent = -1;  // the item it stands under in the tree, -1 at the top
  AnsiString Text;
};

// The styles of a sheet as a view shows them: sorted by name; in a tree each under its base
// (roots: styles without one), parents before their children; the pending style marked.
std::vector<TStyleViewItem> StyleViewItems(const TStyleList& styles, bool tree, int32_t pending);

class TEditStyleListModel {
public:
  // pending: the style of the selection (shown marked and highlighted first), or -1.
  TEditStyleListModel(TStyleSheetEdit& sheet, int32_t pending);

  TStyleSheetEdit& Sheet() { return FSheet; }
  int32_t Highlighted() const { return FHighlighted; }
  void Highlight(int32_t style);
  // The view kind ("StyleListViewKind": 0 tree, 1 list), shared by every Style dialog.
  static bool TreeView();
  static void SetTreeView(bool tree);
  // What the view shows, parents before their children, each level in name order.
  std::vector<TStyleViewItem> Items() const;
  // The highlighted style's description with its base.
  AnsiString Description() const;

  // The deletion step on the highlighted style (its questions asked); the next style highlighted.
  bool Delete();
  // A drop of a dragged style on another: re-based, the dragged style highlighted.
  bool Drop(int32_t dragged, int32_t target);
  // OK (apply false) or Apply: the sheet checked first. True closes the dialog; rename >= 0 names
  // a style to open with its name editable. Apply leaves the highlighted style to apply.
  bool Accept(bool apply, int32_t& rename);

private:
  TStyleSheetEdit& FSheet;
  int32_t FHighlighted = 0;
};
