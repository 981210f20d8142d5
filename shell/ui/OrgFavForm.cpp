/*
 * Builds a small modal dialog whose buttons hand their clicks to the form's model, constructed
 * over the host passed in. The folder path is read from the model once, in the constructor, so the
 * field keeps that text while the dialog is open.
 */
#include "shell/ui/OrgFavForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Messages.h"
#include "shell/ui/hosts/OrgFavHost.h"

namespace {

constexpr int32_t kHelpOrganizeFavorites = 2700;

}  // namespace

TOrgFavForm::TOrgFavForm(QWidget* parent, IOrgFavHost& host) : TFormEx(parent), FModel(host) {
  setWindowTitle(QStringLiteral("Organize Favorites"));
  SetHelpTopic(kHelpOrganizeFavorites);
  Position = TFormPosition::poScreenCenter;
  // Child positions are absolute and rely on this size: the right-hand buttons end at 350 + 82 =
  // 432, leaving an 8-pixel margin.
  setFixedSize(440, 150);
  auto* label = new QLabel(QStringLiteral("Favorites &folder:"), this);
  label->setGeometry(8, 10, 120, 20);
  FldrEdt = new QLineEdit(this);
  FldrEdt->setReadOnly(true);
  FldrEdt->setGeometry(126, 8, 218, 24);
  // Alt+F on the label moves the focus to the edit, since a label takes none itself.
  label->setBuddy(FldrEdt);
  const QString folder = QString::fromStdString(FModel.Folder().string());
  FldrEdt->setText(folder);
  // The tooltip gives the whole path when it is too long for the 218-pixel field.
  FldrEdt->setToolTip(folder);
  ViewBtn = new QPushButton(QStringLiteral("&View..."), this);
  ViewBtn->setGeometry(350, 8, 82, 24);
  auto* note = new QLabel(QStringLiteral("Note: the Quillora Favorites folder does not contain actual documents but only links to "
                                         "your favorite documents."),
                          this);
  note->setWordWrap(true);
  note->setGeometry(8, 40, 424, 52);
  AddBtn = new QPushButton(QStringLiteral("&Add Documents..."), this);
  AddBtn->setGeometry(8, 112, 130, 26);
  RmvBtn = new QPushButton(QStringLiteral("&Remove Obsolete"), this);
  RmvBtn->setGeometry(144, 112, 130, 26);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(350, 112, 82, 26);
  connect(ViewBtn, &QPushButton::clicked, this, [this] { FModel.View(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { FModel.AddDocuments(); });
  connect(RmvBtn, &QPushButton::clicked, this, [this] {
    FModel.RemoveObsolete();
    // Asked again after the removal, which can change the answer.
    RmvBtn->setEnabled(FModel.RemoveEnabled());
  });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

void OrganizeFavorites() {
  // Declared before the form so that it is destroyed after it; the form's model is built over this
  // host.
  TShellOrgFavHost host;
  TOrgFavForm form(MainFormWidget(), host);
  form.ShowModal();
}
