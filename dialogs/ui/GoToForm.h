#pragma once
// The "Go To" tool window: a list of target kinds, the number box (or the bookmark names with
// their sort order), Previous, Go / Next and Close. Made on first use and kept for the run;
// its counting and moves are TGoToModel's.
#include <cstdint>

#include "core/ui/Forms.h"
#include "dialogs/GoToModel.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TUpDownEdit;

// What the window needs of the program.
class IGoToHost {
public:
  virtual ~IGoToHost() = default;
  // The document the window works on; nullptr when none is open.
  virtual TDoc* ActiveDocument() = 0;
  // Header/footer editing ends (command 7200) before the window shows.
  virtual void LeaveHeaderFooter(TDoc& doc) = 0;
  // "BkmkSort" changed: the bookmark lists are sorted again and the command states refreshed.
  virtual void BookmarkSortChanged() = 0;
  // The number box refused its text with this message.
  virtual void ShowRangeMessage(const std::string& text) = 0;
};

class TGoToForm : public TFloatingNonModalForm {
  Q_OBJECT
public:
  TGoToForm(QWidget* parent, IGoToHost& host);

  TGoToModel& Model() { return FModel; }

  // 4500: leaves header/footer editing, shows the window (placed the first time), refreshes it
  // and focuses the number box.
  void ShowGoToForm();
  // A kind chosen from outside (the status bar's panels); the number box is emptied.
  void SelectTarget(int32_t kind);
  // Lays the controls out from the model, the model refreshed on the active document first.
  void UpdateControls();

  QListWidget* GoToLstBx;
  QLabel* NumLbl;
  TUpDownEdit* NumUpDnEdt;
  QComboBox* NameCmbBx;
  QLabel* SortByLbl;
  QRadioButton* SortByNameRadBtn;
  QRadioButton* SortByLocatRadBtn;
  QPushButton* PrevBtn;
  QPushButton* GoToBtn;
  QPushButton* CloseBtn;

protected:
  bool event(QEvent* event) override;

private:
  void GoClick();
  void PrevClick();
  void FillKinds(TDoc* doc);

  IGoToHost& FHost;
  TGoToModel FModel;
  bool FReacting = false;
};
