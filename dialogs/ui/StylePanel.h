#pragma once
// The Styles page of the side panel: the active document's styles as a list, each name drawn in
// its style's own look by the document engine, or as a tree by "based on" in which a style is
// re-based by dragging it onto another; "Popup descriptions" shows a style's description 300 ms
// after the pointer rests on it. The page's commands (new, modify, delete, import, select the
// paragraphs) change the sheet through a working copy, one undoable step each.
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "dialogs/StylePanelModel.h"
#include "dialogs/ui/EditStyleForm.h"
#include "dialogs/ui/EditStyleListForm.h"

class QCheckBox;
class QFontMetrics;
class QLabel;
class QRadioButton;

// A command of the Styles page on the document, the highlighted style given (then the style to
// highlight next): 9600 new, 9601 modify, 9610 delete, 9620 select the paragraphs, 9625 import.
// Each change is one undoable step; false when nothing changed.
bool RunStyleSheetCommand(TDoc& doc, int32_t command, int32_t& highlighted, const TEditStyleEnvironment& environment,
                          const std::function<bool(TStyleSheetEdit&, int32_t&)>& importStyles);

// The hint's lines broken between words so that none is wider than maxWidth (a single word wider
// than that stays whole).
QString FitHintToWidth(const QString& hint, const QFontMetrics& metrics, int maxWidth);

class TStylePanelListBox : public QListWidget {
  Q_OBJECT
public:
  TStylePanelListBox(TStylePanelModel& model, QWidget* parent);
  static constexpr int kItemHeight = 34;
  // The item's picture: its name in the style's look, framed blue when highlighted.
  QImage ItemImage(int row, const QSize& size) const;
  std::function<QString(int row)> HintOf;

protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  TStylePanelModel& FModel;
  QTimer FHintTimer;
  QPoint FHintPos;
};

class TStylePanel : public QWidget {
  Q_OBJECT
public:
  explicit TStylePanel(QWidget* parent = nullptr);
  ~TStylePanel() override;

  TStylePanelModel& Model() { return FModel; }
  // Follows the document: rebuilt only when its styles, the highlighted style or the view differ.
  void Refresh(TDoc* doc);
  // The highlighted style of the shown document; -1 none.
  int32_t HighlightedStyle() const { return FHighlighted; }
  void HighlightStyle(int32_t style);
  // 9600 new, 9601 modify, 9610 delete, 9620 select the paragraphs, 9625 import.
  void RunCommand(TDoc& doc, int32_t command);
  // A drop in the tree: the dragged style takes the target as its base, one undoable step.
  bool Rebase(TDoc& doc, int32_t dragged, int32_t target);

  QLabel* StylesLbl;
  QRadioButton* TreeRadBtn;
  QRadioButton* ListRadBtn;
  TStylePanelListBox* ListBox;
  TStyleTreeWidget* TreeView;
  QCheckBox* ShowDescChkBx;

  // What the page needs of the program: the style dialog's environment, the style remembered
  // per document, commands run (a double click applies the style, 9615), the command states
  // refreshed, the document focused.
  std::function<TEditStyleEnvironment(TDoc& doc)> StyleEnvironment;
  std::function<int32_t&(TDoc& doc)> RememberedStyle;
  // Where each document left the list scrolled (its top row), given back when it is shown again.
  std::function<int32_t&(TDoc& doc)> RememberedTop;
  std::function<void(int32_t command)> ExecuteCommand;
  std::function<void()> RefreshCommandStates;
  std::function<bool(TStyleSheetEdit& sheet, int32_t& highlighted)> ImportStyles;

protected:
  void resizeEvent(QResizeEvent* event) override;
  // A style dragged over the label above the tree or the box below it steps the tree's
  // selection up or down, so that the tree scrolls towards it.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Fill(bool rebuildTree);
  void LayOut();
  void Remember(int32_t style);

  TStylePanelModel FModel;
  int32_t FHighlighted = -1;
  bool FTree = false;
  bool FUpdating = false;
  QTimer FTreeHintTimer;
  QPoint FTreeHintPos;
};
