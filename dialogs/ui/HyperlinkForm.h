#pragma once
// The "Insert Hyperlink" / "Edit Hyperlink" form over THyperlinkFormModel: the display text, the
// tooltip, the target with its file chooser, the two bookmark choosers and "&Deactivate".
#include <filesystem>
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/HyperlinkFormModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class THyperlinkForm : public TStdDlgForm {
  Q_OBJECT
public:
  // bookmarkChooser: the chooser of a bookmark of a document (name out); false when cancelled.
  // Empty while the program has no chooser: both bookmark buttons are then greyed.
  using TBookmarkChooser = std::function<bool(TDoc& doc, AnsiString& name)>;
  // otherBookmarkChooser: a document picked in the open dialog and one of its bookmarks (file and
  // name out); false when cancelled or the document has none. Empty: that button is greyed.
  using TOtherBookmarkChooser = std::function<bool(std::filesystem::path& file, AnsiString& name)>;
  THyperlinkForm(std::unique_ptr<THyperlinkFormModel> model, TBookmarkChooser bookmarkChooser,
                 TOtherBookmarkChooser otherBookmarkChooser = {}, QWidget* parent = nullptr);
  ~THyperlinkForm() override;

  THyperlinkFormModel& Model() { return *FModel; }

  QLineEdit* TextEdt;
  QLineEdit* TipEdt;
  QLineEdit* URLEdt;
  QPushButton* FileBtn;
  QPushButton* BookmarkBtn;
  QPushButton* OtherBookmarkBtn;
  QCheckBox* RelPathChkBx;
  QPushButton* RmvBtn;

  // "&Deactivate" was pressed (the form closed with OK).
  bool Deactivated() const { return FDeactivated; }

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void ChooseFile();
  void ChooseBookmark();
  void ChooseOtherBookmark();
  void TakeEdits();

  std::unique_ptr<THyperlinkFormModel> FModel;
  TBookmarkChooser FBookmarkChooser;
  TOtherBookmarkChooser FOtherBookmarkChooser;
  bool FDeactivated = false;
};

// The dialog on the model; on OK the change is made (or the link deactivated). True when
// something changed.
bool ShowHyperlinkForm(std::unique_ptr<THyperlinkFormModel> model, THyperlinkForm::TBookmarkChooser bookmarkChooser,
                       THyperlinkForm::TOtherBookmarkChooser otherBookmarkChooser = {});
