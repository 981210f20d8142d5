/*
 * Runs the hyperlink dialog over a THyperlinkFormModel. The constructor fills the boxes from the
 * model, and the file and bookmark choosers only write into the target box. TakeEdits copies the
 * boxes into the model when the dialog is confirmed, and the model's Check then decides whether it
 * may close. ShowHyperlinkForm finally has the model cancel, deactivate or apply, so the form
 * makes no change to the link itself.
 */
#include "dialogs/ui/HyperlinkForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/FormatDialogControls.h"
#include "document/Doc.h"
#include "editing/Hyperlinks.h"

namespace {

QString LinkShown(const WideString& text) { return QString::fromStdU16String(text); }
WideString LinkTyped(const QLineEdit& edit) { return edit.text().toStdU16String(); }

}  // namespace

THyperlinkForm::THyperlinkForm(std::unique_ptr<THyperlinkFormModel> model, TBookmarkChooser bookmarkChooser,
                               TOtherBookmarkChooser otherBookmarkChooser, QWidget* parent)
    : TStdDlgForm(parent, 406, 318),
      FModel(std::move(model)),
      FBookmarkChooser(std::move(bookmarkChooser)),
      FOtherBookmarkChooser(std::move(otherBookmarkChooser)) {
  // The model parameter has been moved from and is null by now; the body must use FModel.
  setWindowTitle(QString::fromUtf8(FModel->Caption()));
  SetHelpTopic(8150);
  Position = TFormPosition::poScreenCenter;

  TextEdt = new QLineEdit(this);
  TextEdt->setGeometry(8, 24, 390, 22);
  BuddyLabel("&Text to display:", TextEdt)->setGeometry(8, 6, 390, 18);
  TipEdt = new QLineEdit(this);
  TipEdt->setGeometry(8, 70, 390, 22);
  BuddyLabel("&ScreenTip:", TipEdt)->setGeometry(8, 52, 390, 18);
  URLEdt = new QLineEdit(this);
  URLEdt->setGeometry(8, 132, 390, 22);
  QLabel* urlLabel = BuddyLabel("Enter the name of the &file, bookmark, or Internet address to create a hyperlink to:", URLEdt);
  urlLabel->setGeometry(8, 98, 390, 32);
  urlLabel->setWordWrap(true);
  urlLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  auto* hint = new QLabel(
      QStringLiteral("Or use the right-hand buttons to choose a file or document bookmark to create a hyperlink to."), this);
  hint->setGeometry(8, 162, 132, 94);
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FileBtn = new QPushButton(QStringLiteral("&File..."), this);
  FileBtn->setGeometry(146, 162, 252, 24);
  BookmarkBtn = new QPushButton(QStringLiteral("&Bookmark from the active document..."), this);
  BookmarkBtn->setGeometry(146, 188, 252, 24);
  OtherBookmarkBtn = new QPushButton(QStringLiteral("Book&mark from another document..."), this);
  OtherBookmarkBtn->setGeometry(146, 214, 252, 24);
  RelPathChkBx = new QCheckBox(QStringLiteral("S&uggest relative file paths"), this);
  RelPathChkBx->setGeometry(8, 258, 220, 20);
  RelPathChkBx->setChecked(Options().Internal.InsHLink_RelPaths);
  RmvBtn = new QPushButton(QStringLiteral("&Deactivate"), this);
  RmvBtn->setGeometry(8, 286, 90, 24);
  RmvBtn->setVisible(FModel->Editing());

  // The active document's bookmarks are picked in the "Bookmarks" dialog; another document's after
  // it was picked in the open dialog.
  BookmarkBtn->setEnabled(FBookmarkChooser && FModel->HasBookmarks());
  OtherBookmarkBtn->setEnabled(static_cast<bool>(FOtherBookmarkChooser));

  // When the link covers a selection, the box holds a fixed notice instead of an editable text.
  // TakeEdits and DlgButtonsClick test the same condition, so the notice does not end up in the
  // model's Text.
  if (FModel->TextIsSelection()) {
    TextEdt->setText(QString::fromUtf8(kHyperlinkSelectionText));
    TextEdt->setEnabled(false);
    QPalette face = TextEdt->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    TextEdt->setPalette(face);
  } else {
    TextEdt->setText(LinkShown(FModel->Text));
  }
  TipEdt->setText(LinkShown(FModel->Tip));
  URLEdt->setText(LinkShown(FModel->Url));

  connect(FileBtn, &QPushButton::clicked, this, [this] { ChooseFile(); });
  connect(BookmarkBtn, &QPushButton::clicked, this, [this] { ChooseBookmark(); });
  connect(OtherBookmarkBtn, &QPushButton::clicked, this, [this] { ChooseOtherBookmark(); });
  // The option is stored at the click, not on OK, so Cancel does not bring the former setting
  // back.
  connect(RelPathChkBx, &QCheckBox::clicked, this,
          [this] { Options().Internal.InsHLink_RelPaths = RelPathChkBx->isChecked(); });
  // The flag must be set along with mrOk, as it is all that tells ShowHyperlinkForm this closing
  // from an ordinary OK. This handler leaves the edits out of the model and does not check the
  // target.
  connect(RmvBtn, &QPushButton::clicked, this, [this] {
    FDeactivated = true;
    SetModalResult(mrOk);
  });
  URLEdt->setFocus();
}

THyperlinkForm::~THyperlinkForm() = default;

void THyperlinkForm::TakeEdits() {
  if (!FModel->TextIsSelection()) FModel->Text = LinkTyped(*TextEdt);
  FModel->Tip = LinkTyped(*TipEdt);
  FModel->Url = LinkTyped(*URLEdt);
}

// A chosen file replaces the whole target; cancelling leaves the box as it was. The relative path
// box is read here, so ticking it later does not change a target already entered.
void THyperlinkForm::ChooseFile() {
  TOpenDialog dialog;
  dialog.Title = "Link to File";
  dialog.Filter = "All Files (*.*)|*.*|";
  dialog.Options = ofPathMustExist | ofFileMustExist;
  if (!dialog.Execute()) return;
  URLEdt->setText(LinkShown(FModel->FileTarget(dialog.FileName, RelPathChkBx->isChecked())));
}

void THyperlinkForm::ChooseBookmark() {
  AnsiString name;
  // The chooser is tested although the button is greyed without one, because DlgButtonsClick also
  // calls this method, and calling an empty std::function throws.
  if (!FBookmarkChooser || !FBookmarkChooser(FModel->Document(), name)) return;
  URLEdt->setText(QStringLiteral("#") + LinkShown(HyperlinkTargetText(name)));
}

void THyperlinkForm::ChooseOtherBookmark() {
  std::filesystem::path file;
  AnsiString name;
  if (!FOtherBookmarkChooser || !FOtherBookmarkChooser(file, name)) return;
  // File and bookmark are joined by "#": a file target of notes.rtf and a bookmark text of Intro
  // give notes.rtf#Intro. With the file part left out, as in ChooseBookmark, the link points into
  // the active document.
  URLEdt->setText(LinkShown(FModel->FileTarget(file, RelPathChkBx->isChecked())) + QStringLiteral("#") +
                  LinkShown(HyperlinkTargetText(name)));
}

// Cancel returns before TakeEdits, so the typed text does not reach the model. Any other sender,
// even one that is not a TDlgButton, counts as a confirmation. Setting the result to mrNone is
// what keeps the dialog open.
void THyperlinkForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  TakeEdits();
  switch (FModel->Check()) {
    case THyperlinkFormModel::TOutcome::Done: break;
    case THyperlinkFormModel::TOutcome::StayOnUrl:
      URLEdt->setFocus();
      SetModalResult(mrNone);
      break;
    // The result is cleared before the chooser opens. Even after a bookmark is picked the dialog
    // stays open, so the user sees the new target and confirms again.
    case THyperlinkFormModel::TOutcome::ChooseBookmark:
      SetModalResult(mrNone);
      URLEdt->setFocus();
      ChooseBookmark();
      break;
    case THyperlinkFormModel::TOutcome::Stay: SetModalResult(mrNone); break;
  }
  // The display text may have taken the target.
  if (!FModel->TextIsSelection()) TextEdt->setText(LinkShown(FModel->Text));
}

bool ShowHyperlinkForm(std::unique_ptr<THyperlinkFormModel> model, THyperlinkForm::TBookmarkChooser bookmarkChooser,
                       THyperlinkForm::TOtherBookmarkChooser otherBookmarkChooser) {
  // The form is local and owns the model, so the outcome has to be carried out through Model()
  // before this function returns.
  THyperlinkForm form(std::move(model), std::move(bookmarkChooser), std::move(otherBookmarkChooser), MainFormWidget());
  // Every result other than mrOk counts as a cancel, however the dialog was closed.
  if (form.ShowModal() != mrOk) {
    form.Model().Cancel();
    return false;
  }
  if (form.Deactivated())
    form.Model().Deactivate();
  else
    form.Model().Apply();
  return true;
}
