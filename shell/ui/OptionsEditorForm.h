#pragma once
// "Options": the pages of the program's settings over TOptionsEditorModel, which does the work;
// the buttons that start the related settings dialogs.
#include <array>
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "shell/settings/OptionsEditorModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TUpDownEdit;

class TOptionsEditorForm : public TStdDlgForm {
  Q_OBJECT
public:
  TOptionsEditorForm(QWidget* parent, TOptionsEditorModel& model, int32_t page);
  ~TOptionsEditorForm() override;

  TOptionsEditorModel& Model() { return FModel; }

  QTabWidget* PageCtrl;
  // General
  QCheckBox *NewDocChkBx, *ContNumChkBx, *TemplWndChkBx, *FullPathsChkBx, *UpdFldsChkBx, *FavFontsChkBx;
  TUpDownEdit* HistoryEdt;
  QComboBox* MeasureCmbBx;
  QLineEdit* UserNameEdt;
  QPushButton *FavFontsBtn, *FontSizesBtn, *OptMsgsBtn, *FormatsBtn, *AddrBooksBtn;
  // View
  std::array<QCheckBox*, 6> SpecSymbChkBx;
  QCheckBox* AllSpecSymbChkBx;
  std::array<QCheckBox*, 8> FullScreenChkBx;
  QComboBox* FldShadingCmbBx;
  QCheckBox* PicPlchldChkBx;
  // Edit
  QCheckBox *SelWholeWordsChkBx, *ScrollChkBx, *FmtWithoutSelChkBx, *URLsAsWordsChkBx, *TabLstLvlChkBx, *CtrlClickChkBx,
      *DragDropChkBx, *GroupUndoChkBx, *UndoAfterSaveChkBx, *FindWordChkBx, *SmartCutChkBx, *ClipHistoryChkBx;
  QComboBox* HLinkColorCmbBx;
  QCheckBox* HLinkULineChkBx;
  // Load / Save
  QCheckBox *SuperCmpctChkBx, *FileNameFromDocChkBx, *ReloadDocsChkBx, *OfferPropsChkBx, *SaveCaretChkBx, *SafeguardChkBx,
      *UseDocFolderChkBx, *OpenHLinksChkBx, *DownloadImgsChkBx;
  TUpDownEdit* SafeguardEdt;
  QLineEdit* DocFolderEdt;
  QPushButton *BrowseBtn, *BackupBtn;
  // Colors
  QComboBox* SchemeCmbBx;
  QPushButton *SaveSchemeBtn, *DeleteSchemeBtn, *ApplyBtn;
  QListWidget* ItemLstBx;
  QComboBox* ColorCmbBx;
  QCheckBox* SmartColorsChkBx;
  // Spellcheck
  QCheckBox *AsYouTypeChkBx, *UnderlineChkBx;
  std::array<QCheckBox*, 6> SpellIgnoreChkBx;
  QPushButton* SpellcheckersBtn;
  QPushButton *SaveToFileBtn, *LoadFromFileBtn;

  // The buttons that open dialogs of other parts of the program; unset ones stay disabled.
  std::function<void(TOptionsEditorForm&)> OnFontSizes, OnFormatsAndTemplates, OnAddressBooks, OnSpellcheckers;
  // Enables the buttons whose dialog is set.
  void ShowSubDialogButtons();

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  QWidget* MakeGeneralPage();
  QWidget* MakeViewPage();
  QWidget* MakeEditPage();
  QWidget* MakeLoadSavePage();
  QWidget* MakeColorsPage();
  QWidget* MakeSpellcheckPage();
  // The copy into the controls, and the controls into the copy.
  void ShowRecord();
  void ReadControls();
  void ShowSchemes();
  void ShowItemColor();
  void ChooseItemColor();
  bool EditsValid();
  void EditFavoriteFonts();
  void BrowseDocFolder();
  void SaveToFile();
  void LoadFromFile();

  TOptionsEditorModel& FModel;
  bool FShowing = false;
};

// Runs the dialog on the page (command 640: the page shown last; 831: the spellcheck page) over the
// live options; the form is given to prepare before it shows (its sub-dialog buttons).
void EditOptions(int32_t page, IOptionsEditorHost& host, const std::function<void(TOptionsEditorForm&)>& prepare = {});
