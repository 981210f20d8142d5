#pragma once
// The "Bookmarks" dialog: the bookmarks of a document to pick one by name (typed, or chosen in
// the list sorted by name or by location). The hyperlink dialog asks through it for a bookmark
// of the active document. Its logic is TBookmarkFormModel's.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/BookmarkFormModel.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

class TBookmarkForm : public TStdDlgForm {
  Q_OBJECT
public:
  TBookmarkForm(QWidget* parent, TDoc& doc, std::function<void(int32_t command)> runSortCommand);
  ~TBookmarkForm() override;

  TBookmarkFormModel& Model() { return FModel; }

  QLineEdit* NameEdt;
  QListWidget* NameLstBx;
  QRadioButton* SortByNameRadBtn;
  QRadioButton* SortByLocatRadBtn;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void DlgButtonsClick(QObject* sender) override;

private:
  void FillList(const AnsiString& name);
  void ShowTop(int32_t row);
  void NameEdtChange();
  void NameLstBxClick();
  void SortByRadBtnClick();

  TBookmarkFormModel FModel;
  // Clear while the form fills its controls: their change events are ignored meanwhile.
  bool FUpdating = false;
};

// Runs the dialog over the document's bookmarks; true on OK with name holding the chosen one.
// runSortCommand runs the sort commands 4534 and 4535.
bool ChooseBookmark(TDoc& doc, AnsiString& name, const std::function<void(int32_t command)>& runSortCommand);
