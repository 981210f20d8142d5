#pragma once
// The "Find / Replace" tool window: a tab bar (Find, Replace) over one shared panel with the
// two pattern boxes and their histories, the special-symbol menus, the format pattern toolbars,
// the options and the action buttons. One window per program, made by start-up and hidden when
// closed; its state and actions are TFindReplaceModel's.
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/find/FindReplaceModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolBar;
class QToolButton;
class QWidget;

class TFindReplaceForm : public TFloatingNonModalForm {
  Q_OBJECT
public:
  TFindReplaceForm(QWidget* parent, IFindReplaceHost& host);
  ~TFindReplaceForm() override;

  TFindReplaceModel& Model() { return *FModel; }

  // Shows the window on a page (0 Find, 1 Replace); with findWordAtCursor the document's short
  // selection or the word at the caret fills "Find what".
  void ShowFindReplace(int32_t page, TDoc* doc, bool findWordAtCursor);
  // The numbered find commands (kinds 0 to 3).
  void RunFindCommand(int32_t kind, TDoc* doc, bool findWordAtCursor);
  // The format toolbars' buttons run these commands (12001, 12441, 9001, 9301 for the find
  // pattern; 12002, 12442, 9002, 9302 for the replacement's).
  std::function<void(int32_t command)> RunFormatCommand;
  // A format pattern button whose command is not available stays disabled.
  void SetFormatCommandEnabled(int32_t command, bool enabled);

  // The window's options, histories and place from the option store ("Internal\FindReplace"),
  // and back: the store keeps what the window shows after every action.
  void LoadFromOptions(bool programStarting);
  void SyncToOptions();

  // Lays the window out from the model (with resize: its height follows the More state).
  void UpdateControls(bool resize);
  // The pattern boxes' texts into the model and back.
  void ReadBoxes();
  void WriteBoxes();
  // The format toolbars' hints describe the patterns.
  void RefreshFormatHints();

  // "Find what" and "Replace with" with the special-symbol menus and format pattern panels, the
  // options, the scope and the buttons, with their names in the resource.
  QTabBar* PageControl;
  QWidget* Panel;
  QComboBox* FindCmbBx;
  QToolButton* AddSymbToFindSpdBtn;
  QCheckBox* FindFmtChkBx;
  QWidget* FindFmtPanel;
  QToolBar* FindFmtBar;
  QLabel* ReplaceLbl;
  QComboBox* ReplaceCmbBx;
  QToolButton* AddSymbToRplcSpdBtn;
  QCheckBox* RplcFmtChkBx;
  QWidget* RplcFmtPanel;
  QToolBar* RplcFmtBar;
  QPushButton* FindNextBtn;
  QPushButton* FindAllBtn;
  QPushButton* RplcBtn;
  QPushButton* RplcAllBtn;
  QPushButton* MoreLessSpdBtn;
  QPushButton* CloseBtn;
  QGroupBox* OptPanel;
  QCheckBox* WholeWordsChkBx;
  QCheckBox* MatchChkBx;
  QCheckBox* WildcardChkBx;
  QComboBox* DirectionCmbBx;
  QLabel* SearchScopeLbl;
  QLabel* SearchScopeLbl2;
  QRadioButton* SelRadBtn;
  QRadioButton* WholeDocRadBtn;

  // The buttons' and the page control's handlers.
  void FindNextBtnClick();
  void FindAllBtnClick();
  void RplcBtnClick();
  void RplcAllBtnClick();
  void MoreLessSpdBtnClick();
  void CloseBtnClick();
  void PageControlChange();
  // Pops up the special-symbol menu of a box and answers it (for tests: the menu's actions).
  QMenu* SymbolMenu(bool findBox);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  IFindReplaceHost& FHost;
  std::unique_ptr<TFindReplaceModel> FModel;
  bool FLayoutDone = false;
  QMenu* FSymbolMenu;

  // A button's action on the boxes' texts; nothing while a search runs.
  void Action(const std::function<void()>& run);
  void FillSymbolMenu(bool findBox);
  void OptionChanged();
  void ScopeChoiceChanged();
};
