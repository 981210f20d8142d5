/*
 * Builds a fixed-size dialog in code and ties its controls to a TClipLibraryOptionsModel. The
 * constructor fills them from the model, and later clicks go back to it through lambdas. The form
 * keeps only a reference, so ShowOrganizeClipLibForm declares the model first and it outlives the
 * form.
 */
#include "window/ui/OrganizeClipLibForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "core/ui/ControlHelpers.h"
#include "core/ui/DesktopServices.h"

namespace {
constexpr int32_t kClipLibraryOptionsHelp = 37200;
}

TOrganizeClipLibForm::TOrganizeClipLibForm(QWidget* parent, TClipLibraryOptionsModel& model)
    : TFormEx(parent), FModel(model) {
  setObjectName(QStringLiteral("OrganizeClipLibForm"));
  setWindowTitle(QStringLiteral("Clip Library Options"));
  setFixedSize(378, 96);
  Position = TFormPosition::poScreenCenter;
  SetHelpTopic(kClipLibraryOptionsHelp);
  auto* label = new QLabel(QStringLiteral("Clip Library &Folder:"), this);
  label->move(7, 12);
  label->adjustSize();
  // The box starts at 99 and ends at 305; a wider caption (another font) moves its start.
  const int editLeft = std::max(99, label->geometry().right() + 5);
  // The width is measured back from the right end, so a wider caption shrinks the box: a caption
  // ending at 110 gives a start of 115 and a width of 190.
  LocatEdt = new QLineEdit(this);
  LocatEdt->setGeometry(editLeft, 9, 305 - editLeft, 21);
  LocatEdt->setReadOnly(true);
  QPalette colours = LocatEdt->palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::Button));
  LocatEdt->setPalette(colours);
  LocatEdt->setText(QString::fromStdString(FModel.FolderText()));
  // setText leaves the cursor at the end; moving it back shows the start of a long path.
  LocatEdt->setCursorPosition(0);
  label->setBuddy(LocatEdt);
  ViewFldrBtn = new QPushButton(QStringLiteral("&View..."), this);
  ViewFldrBtn->setGeometry(309, 9, 61, 21);
  ViewFldrBtn->setAutoDefault(false);
  connect(ViewFldrBtn, &QPushButton::clicked, this, [this] { ViewFldrBtnClick(); });
  RplcChkBx = new QCheckBox(QStringLiteral("&Replace clip names As-You-Type"), this);
  RplcChkBx->move(7, 38);
  RplcChkBx->adjustSize();
  RplcChkBx->setChecked(FModel.ReplaceAsYouType());
  // Connected after setChecked, so that showing the initial state does not write it back to the
  // model.
  connect(RplcChkBx, &QCheckBox::toggled, this, [this](bool on) { FModel.SetReplaceAsYouType(on); });
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(297, 67, 74, 22);
  CloseBtn->setAutoDefault(false);
  connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
  SetHintIfTextClipped(LocatEdt);
}

void TOrganizeClipLibForm::ViewFldrBtnClick() {
  const std::filesystem::path folder = FModel.FolderToView();
  // With an empty path there is nothing to open and the click does nothing.
  if (!folder.empty()) OpenFileOnDesktop(folder);
}

void ShowOrganizeClipLibForm(const std::string& libraryFolder) {
  TClipLibraryOptionsModel model(libraryFolder);
  TOrganizeClipLibForm form(MainFormWidget(), model);
  form.ShowModal();
}
