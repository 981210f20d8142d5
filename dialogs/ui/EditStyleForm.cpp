/*
 * Edits one style of a style sheet through TEditStyleModel. The controls and the format dialogs
 * write into the model, and Refresh then shows the model's state again, so the fields, the choices
 * and the description stay in step. DlgButtonsClick has the model validate before the dialog may
 * close. EditStyle wraps the whole run: it saves the list definitions first, restores them unless
 * the answer is OK, and otherwise lets the model accept the edit.
 */
#include "dialogs/ui/EditStyleForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

#include "core/FormatSlots.h"
#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/HotKey.h"
#include "dialogs/FontFormatModel.h"
#include "dialogs/ParaFormatModel.h"
#include "core/TabTables.h"
#include "dialogs/ui/EditTabsForm.h"
#include "dialogs/ui/FontFormatForm.h"
#include "dialogs/ui/ListForm.h"
#include "dialogs/ui/ParFormatForm.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/StyleList.h"

QString StyleDialogText(const AnsiString& text) {
  QString out = QString::fromStdString(text);
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

namespace {

// Each row carries its style index as item data, so a handler reads the style from the row and
// does not depend on the order of the rows.
void FillStyleChoices(QComboBox& box, const std::vector<std::pair<AnsiString, int32_t>>& choices) {
  box.clear();
  for (const auto& [name, index] : choices) box.addItem(QString::fromStdString(name), index);
}

}  // namespace

// The form keeps a reference to copied, and the model is built on styles and keys, so all three
// must outlive the form.
TEditStyleForm::TEditStyleForm(QWidget* parent, TStyleList& styles, int32_t index, uint8_t flags,
                               IStyleHotKeyOwners& keys, TCopiedCharFormat& copied, int32_t textWidth,
                               int32_t pageHeight)
    : TStdDlgForm(parent, 324, 373),
      FModel(std::make_unique<TEditStyleModel>(styles, index, flags, keys)),
      FCopied(copied),
      FTextWidth(textWidth),
      FPageHeight(pageHeight) {
  setWindowTitle(QString::fromUtf8(FModel->Caption()));
  Position = TFormPosition::poScreenCenter;
  const auto labelled = [this](const char* caption, QWidget* box, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setGeometry(8, top + 3, 144, 18);
    label->setBuddy(box);
    box->setGeometry(154, top, 162, 24);
  };
  StyleNameEdt = new QLineEdit(this);
  StyleNameEdt->setMaxLength(kMaxStyleNameLength + 1);
  labelled("&Name:", StyleNameEdt, 8);
  BasedOnCmbBx = new QComboBox(this);
  labelled("&Based on style:", BasedOnCmbBx, 38);
  NextStyleCmbBx = new QComboBox(this);
  labelled("Ne&xt paragraph style:", NextStyleCmbBx, 68);
  HotKey = new THotKey(this);
  HotKey->SetSupportsComplexHotKeys(false);
  labelled("&Hot key:", HotKey, 98);
  auto* format = new QGroupBox(QStringLiteral("Format"), this);
  format->setGeometry(8, 130, 308, 56);
  FntFmtBtn = new QPushButton(QStringLiteral("&Font..."), format);
  ParFmtBtn = new QPushButton(QStringLiteral("&Paragraph..."), format);
  TabsBtn = new QPushButton(QStringLiteral("&Tabs..."), format);
  ListBtn = new QPushButton(QStringLiteral("&List..."), format);
  int left = 6;
  // The buttons start at 6, 79, 152 and 225, and the last one ends at 297, inside the group's
  // width of 308.
  for (QPushButton* button : {FntFmtBtn, ParFmtBtn, TabsBtn, ListBtn}) {
    button->setGeometry(left, 22, 72, 24);
    left += 73;
  }
  auto* description = new QGroupBox(QStringLiteral("Description"), this);
  description->setGeometry(8, 194, 308, 136);
  DescStrLbl = new QLabel(description);
  DescStrLbl->setGeometry(8, 20, 292, 108);
  DescStrLbl->setWordWrap(true);
  DescStrLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  StyleNameEdt->setEnabled(FModel->NameEditable());
  BasedOnCmbBx->setEnabled(FModel->BaseEditable());
  // textEdited comes only from the user's typing, so the setText in Refresh does not lead back
  // here.
  connect(StyleNameEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
    FModel->SetName(text.toStdString());
    Refresh();
  });
  connect(BasedOnCmbBx, &QComboBox::activated, this, [this](int row) {
    if (!FReacting) return;
    // The row's data is the style index, or a negative value for no base. Refresh follows because
    // the choices and the description are taken from the model anew.
    FModel->SetBase(BasedOnCmbBx->itemData(row).toInt());
    Refresh();
  });
  connect(NextStyleCmbBx, &QComboBox::activated, this, [this](int row) {
    if (!FReacting) return;
    FModel->SetNext(NextStyleCmbBx->itemData(row).toInt());
    Refresh();
  });
  connect(HotKey, &QLineEdit::editingFinished, this, [this] {
    FModel->SetHotKey(HotKey->HotKey());
    Refresh();
  });
  connect(FntFmtBtn, &QPushButton::clicked, this, [this] { FntFmtBtnClick(); });
  connect(ParFmtBtn, &QPushButton::clicked, this, [this] { ParFmtBtnClick(); });
  connect(TabsBtn, &QPushButton::clicked, this, [this] { TabsBtnClick(); });
  connect(ListBtn, &QPushButton::clicked, this, [this] { ListBtnClick(); });
  // The list dialog works on a document, so a sheet without one leaves the button off.
  // ListBtnClick makes the same test.
  ListBtn->setEnabled(styles.Doc() != nullptr);
  Refresh();
  StyleNameEdt->setFocus();
}

TEditStyleForm::~TEditStyleForm() = default;

// Brings the controls in line with the model. FReacting is off meanwhile, so the two combo box
// handlers ignore anything that happens during the refill.
void TEditStyleForm::Refresh() {
  FReacting = false;
  const TStyle& style = FModel->Style();
  // The name is written only when it differs, because setText would move the cursor to the end
  // while the user types in the middle of the name.
  if (!StyleNameEdt->hasFocus() || StyleNameEdt->text().toStdString() != style.DisplayName)
    if (StyleNameEdt->text().toStdString() != style.DisplayName) StyleNameEdt->setText(QString::fromStdString(style.DisplayName));
  FillStyleChoices(*BasedOnCmbBx, FModel->BaseChoices());
  // Every negative base is looked up as -1. If no row carries the value, findData returns -1 and
  // the box shows no choice.
  BasedOnCmbBx->setCurrentIndex(BasedOnCmbBx->findData(style.BasedOn < 0 ? -1 : style.BasedOn));
  FillStyleChoices(*NextStyleCmbBx, FModel->NextChoices());
  NextStyleCmbBx->setCurrentIndex(NextStyleCmbBx->findData(FModel->NextChoice()));
  if (HotKey->HotKey() != style.HotKey) HotKey->SetHotKey(style.HotKey);
  DescStrLbl->setText(StyleDialogText(FModel->Description()));
  FReacting = true;
}

void TEditStyleForm::FntFmtBtnClick() {
  // The dialog works on a copy, so leaving it without OK does not touch the style.
  TCharFormat chars = FModel->Style().CharFormat;
  if (!EditFontFormat(chars, ffPatterns, FCopied)) return;
  // The language slot is set to kUndefined after each OK, whatever the style or the Font dialog
  // had in it.
  chars[csLanguage] = kUndefined;
  FModel->Style().CharFormat = chars;
  Refresh();
}

void TEditStyleForm::ParFmtBtnClick() {
  TParFormat par = FModel->Style().ParFormat;
  // A heading style gets pfOutlineFixed in addition to the flags that the other styles get.
  const uint8_t flags = FModel->Style().IsHeading() ? pfPatterns | pfOutlineFixed : pfPatterns;
  if (!EditParaFormat(par, flags, FTextWidth, FPageHeight)) return;
  // The style's own slots stay its own.
  par[psStyle] = FModel->Style().ParFormat[psStyle];
  FModel->Style().ParFormat = par;
  Refresh();
}

void TEditStyleForm::TabsBtnClick() {
  // The tab manager is dereferenced below, so a program that has not set it up is stopped here
  // with an exception.
  if (!TabManager) throw std::logic_error("the Tabs dialog has no tab manager");
  // The style keeps its stops only: the document's default width is not the style's to change.
  TTabsRecord tabs;
  tabs.TabTable = FModel->Style().ParFormat[psTabs];
  if (!EditTabs(tabs, *TabManager, kUndefined, true)) return;
  FModel->Style().ParFormat[psTabs] = tabs.TabTable;
  Refresh();
}

void TEditStyleForm::ListBtnClick() {
  TDoc* doc = FModel->Styles().Doc();
  if (!doc) return;
  // The level goes in as the style's current one. The dialog may change it, and the result is
  // passed on to BindList.
  int32_t level = FModel->ListLevel();
  std::unique_ptr<TAutoList> chosen;
  TListFormStyle style;
  style.Styles = &FModel->Styles();
  style.Index = FModel->Index();
  style.Name = FModel->Style().DisplayName;
  style.Own = FModel->BoundList();
  TListFormAnswer answer;
  if (!EditListFormat(*doc, FModel->BoundList(), level, "List", lffGallery | lffNoListTile, chosen, FCopied, ChooseSymbol,
                      &style, &answer))
    return;
  // chosen still owns the list and frees it when this method returns, so BindList must not keep
  // the pointer. It is null if the dialog accepted without handing over a list.
  FModel->BindList(chosen.get(), level, answer.Associated);
  Refresh();
}

void TEditStyleForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  // A key typed but not yet left counts.
  FModel->SetHotKey(HotKey->HotKey());
  switch (FModel->Validate()) {
    case TEditStyleModel::TRefusal::None:
      // With a TDlgButton as the sender the modal result is left alone. Without one, mrOk has to
      // be set here for the dialog to close.
      if (!button) SetModalResult(mrOk);
      return;
    case TEditStyleModel::TRefusal::Name:
      StyleNameEdt->setFocus();
      break;
    case TEditStyleModel::TRefusal::HotKey:
      // The field goes back to the key the model holds after the refusal.
      HotKey->SetHotKey(FModel->Style().HotKey);
      HotKey->setFocus();
      break;
  }
  // Both refusals end here, and clearing the result keeps the dialog open for a correction.
  SetModalResult(mrNone);
}

bool EditStyle(TStyleList& styles, int32_t index, uint8_t flags, const TEditStyleEnvironment& environment) {
  // Both pointers are null by default in TEditStyleEnvironment and are dereferenced for the form,
  // so they must be set.
  if (!environment.Keys || !environment.Copied) throw std::logic_error("the style dialog has no hot-key owners");
  TEditStyleForm form(MainFormWidget(), styles, index, flags, *environment.Keys, *environment.Copied,
                      environment.TextWidth, environment.PageHeight);
  form.ChooseSymbol = environment.ChooseSymbol;
  // The backup has to be made before the dialog runs, because the list dialog may already have
  // changed the definitions by the time the style dialog is cancelled.
  TListDefinitionsBackup lists(styles.Doc());
  if (form.ShowModal() != mrOk) {
    lists.Restore();
    return false;
  }
  form.Model().Accept();
  return true;
}
