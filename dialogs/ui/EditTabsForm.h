#pragma once
// The "Tabs" dialog over TEditTabsModel: the list of a tab table's positions, the selected stop's
// alignment and leader, Add, Modify and Delete, and (unless hidden) the document's default tab
// positions; and the "Tab position" dialog that asks for one position.
#include <memory>
#include <optional>

#include "core/ui/Forms.h"
#include "dialogs/EditTabsModel.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TUpDownEdit;

class TEditTabStopForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEditTabStopForm(std::optional<TTabStop> stop, QWidget* parent = nullptr);

  // The stop an accepted entry makes.
  TTabStop Stop() const;

  TUpDownEdit* TabStopUpDnEdt;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  TTabPositionModel FModel;
};

// Runs the "Tab position" dialog for a stop (none: a new one); the stop on OK.
std::optional<TTabStop> EditTabPosition(std::optional<TTabStop> stop, QWidget* parent = nullptr);

class TEditTabsForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEditTabsForm(const TTabsRecord& tabs, bool hideDefault, TTabManager& manager, QWidget* parent = nullptr);
  ~TEditTabsForm() override;

  TEditTabsModel& Model() { return *FModel; }
  // The record as OK leaves it.
  const TTabsRecord& Result() const { return FResult; }
  // Selects a stop (an index outside the table: the first) and shows it.
  void SelectStop(int index);

  QListWidget* TabStopLstBx;
  QLabel* DefTabStopLbl;
  TUpDownEdit* DefTabStopUpDnEdt;
  QRadioButton* LeftAlignRadBtn;
  QRadioButton* CenterAlignRadBtn;
  QRadioButton* RightAlignRadBtn;
  QRadioButton* DecimalAlignRadBtn;
  QRadioButton* BarAlignRadBtn;
  QRadioButton* NoneLeaderRadBtn;
  QRadioButton* DotsLeaderRadBtn;
  QRadioButton* HyphenLeaderRadBtn;
  QRadioButton* UlineLeaderRadBtn;
  QPushButton* AddTabStopBtn;
  QPushButton* EditTabStopBtn;
  QPushButton* DelTabStopBtn;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void FillList();
  void UpdateControls();

  std::unique_ptr<TEditTabsModel> FModel;
  QButtonGroup* FAlignment;
  QButtonGroup* FLeader;
  TTabsRecord FResult;
  // Clear while the controls are being set from the table.
  bool FUpdating = false;
};

// The "Tabs" dialog on a tab record; preselect: the stop selected first (kUndefined: the first).
// On OK the record takes the default width (unless hidden) and the table's shared number.
bool EditTabs(TTabsRecord& tabs, TTabManager& manager, int32_t preselect, bool hideDefault);
