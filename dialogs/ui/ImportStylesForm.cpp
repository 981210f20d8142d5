/*
 * Offers the styles of other documents and templates and merges the selected ones into the style
 * sheet being edited. The form owns its TImportStylesModel and refers to the caller's sheet. A
 * change of row in the left list makes the model choose that source and refills the right list; OK
 * passes the selected rows to the model's Import, whose returned text, if not empty, is a refusal
 * that keeps the dialog open.
 */
#include "dialogs/ui/ImportStylesForm.h"

#include <QLabel>
#include <QListWidget>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/StyleSheetEdit.h"

TImportStylesForm::TImportStylesForm(QWidget* parent, std::unique_ptr<TImportStylesModel> model, TStyleSheetEdit& sheet)
    : TStdDlgForm(parent, 422, 250), FModel(std::move(model)), FSheet(sheet) {
  setWindowTitle(QStringLiteral("Import Styles"));
  Position = TFormPosition::poScreenCenter;
  auto* intro = new QLabel(QStringLiteral("Please choose from the list below the document or template\nwhose styles you "
                                          "want to apply to the active document.\nSelect the styles to import, then "
                                          "click OK."),
                           this);
  QFont bold = intro->font();
  bold.setBold(true);
  intro->setFont(bold);
  intro->setWordWrap(true);
  intro->setGeometry(8, 4, 406, 54);
  auto* sourcesLabel = new QLabel(QStringLiteral("&Documents && templates:"), this);
  sourcesLabel->setGeometry(8, 58, 200, 16);
  SrcStyleLstLstBx = new QListWidget(this);
  SrcStyleLstLstBx->setGeometry(8, 76, 200, 130);
  sourcesLabel->setBuddy(SrcStyleLstLstBx);
  auto* stylesLabel = new QLabel(QStringLiteral("&Styles to import:"), this);
  stylesLabel->setGeometry(214, 58, 200, 16);
  StylesToImportLstBx = new QListWidget(this);
  StylesToImportLstBx->setGeometry(214, 76, 200, 130);
  StylesToImportLstBx->setSelectionMode(QAbstractItemView::MultiSelection);
  stylesLabel->setBuddy(StylesToImportLstBx);
  for (const auto& [shown, path] : FModel->Sources()) SrcStyleLstLstBx->addItem(QString::fromStdString(shown));
  connect(SrcStyleLstLstBx, &QListWidget::currentRowChanged, this, [this] { SrcStyleLstLstBxClick(); });
  // Set after the connect, so that this first change of row already fills the list of styles.
  SrcStyleLstLstBx->setCurrentRow(FModel->InitialSource(Options().Internal.ImportStyles_LastUsedFile));
}

TImportStylesForm::~TImportStylesForm() = default;

// The old styles go first: if ChooseSource refuses the row, the list stays empty and cannot show
// styles of another source.
void TImportStylesForm::SrcStyleLstLstBxClick() {
  StylesToImportLstBx->clear();
  if (!FModel->ChooseSource(SrcStyleLstLstBx->currentRow())) return;
  for (const auto& [name, index] : FModel->Styles()) StylesToImportLstBx->addItem(QString::fromStdString(name));
}

// Rows are positions in the right list, which was filled in the order of the model's Styles. When
// the sender is not a dialog button nothing else sets a result, so mrOk is set here. A refusal
// resets the result to mrNone and the user can select again.
void TImportStylesForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  std::vector<int32_t> rows;
  for (int row = 0; row < StylesToImportLstBx->count(); ++row)
    if (StylesToImportLstBx->item(row)->isSelected()) rows.push_back(row);
  const std::string refusal = FModel->Import(rows, FSheet, FHighlighted);
  if (refusal.empty()) {
    if (!button) SetModalResult(mrOk);
    return;
  }
  ShowInfoMsg(refusal);
  StylesToImportLstBx->setFocus();
  SetModalResult(mrNone);
}

// Takes over the model. The caller's highlighted is written only when styles came in, otherwise it
// keeps its value.
bool ImportStylesIntoList(std::unique_ptr<TImportStylesModel> model, TStyleSheetEdit& sheet, int32_t& highlighted) {
  TImportStylesForm form(MainFormWidget(), std::move(model), sheet);
  // Nothing came in when the import itself was declined.
  if (form.ShowModal() != mrOk || form.Highlighted() < 0) return false;
  highlighted = form.Highlighted();
  return true;
}
