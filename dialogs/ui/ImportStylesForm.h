#pragma once
// The "Import Styles" dialog: a document or template chosen from those offered, the styles of it
// to bring into the style sheet being edited.
#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/ImportStylesModel.h"

class QListWidget;

class TImportStylesForm : public TStdDlgForm {
  Q_OBJECT
public:
  TImportStylesForm(QWidget* parent, std::unique_ptr<TImportStylesModel> model, TStyleSheetEdit& sheet);
  ~TImportStylesForm() override;

  TImportStylesModel& Model() { return *FModel; }
  // The style to highlight after the import.
  int32_t Highlighted() const { return FHighlighted; }

  QListWidget* SrcStyleLstLstBx;
  QListWidget* StylesToImportLstBx;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void SrcStyleLstLstBxClick();

  std::unique_ptr<TImportStylesModel> FModel;
  TStyleSheetEdit& FSheet;
  int32_t FHighlighted = -1;
};

// The import step of the Style dialog and the Styles page: the dialog, then the merge into the
// sheet. True when styles came in; highlighted names the style to highlight.
bool ImportStylesIntoList(std::unique_ptr<TImportStylesModel> model, TStyleSheetEdit& sheet, int32_t& highlighted);
