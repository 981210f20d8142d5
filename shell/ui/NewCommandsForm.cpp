#include "shell/ui/NewCommandsForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Messages.h"
#include "shell/CommandManager.h"
#include "shell/NewCommands.h"
#include "shell/ui/CommandListDraw.h"

namespace {

QString NewCommandText(const AnsiString& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TNewCmdFrm::TNewCmdFrm(QWidget* parent, const std::vector<int32_t>& commands, const TToolbarButtonImages* images)
    : TFormEx(parent) {
  setWindowTitle(QStringLiteral("New Commands"));
  setFixedSize(391, 316);
  Position = TFormPosition::poScreenCenter;
  // The list stands over the line breaks that leave room for it.
  QString text = QStringLiteral("This version of Quillora introduces the following new commands:");
  text += QString(13, QLatin1Char('\n'));
  text += QStringLiteral(
      "These new commands can be placed on the toolbars or added to the main menus of Quillora. They can also be "
      "associated with hot keys.\n\n"
      "To customize the Quillora main menus, toolbars, or hot keys, please choose the \"Menus...\", \"Toolbars...\" or "
      "\"Hot Keys...\" command respectively from the \"Tools\" menu of Quillora.");
  TextLbl = new QLabel(text, this);
  TextLbl->setGeometry(9, 9, 372, 270);
  TextLbl->setWordWrap(true);
  TextLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont bold = TextLbl->font();
  bold.setBold(true);
  TextLbl->setFont(bold);
  LstBx = new QListWidget(this);
  LstBx->setGeometry(9, 38, 372, 124);
  // The notice lists the new commands: it does not frame them as new.
  UseCommandListDraw(*LstBx, images, false);
  for (const auto& [hint, command] : NewCommandItems(CommandManager(), commands)) {
    auto* item = new QListWidgetItem(NewCommandText(hint), LstBx);
    item->setData(Qt::UserRole, command);
  }
  LstBx->setCurrentRow(0);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(305, 284, 75, 22);
  CloseBtn->setDefault(true);
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void ShowNewCommands(const std::vector<int32_t>& commands, const TToolbarButtonImages* images) {
  if (commands.empty()) return;
  TNewCmdFrm form(MainFormWidget(), commands, images);
  form.ShowModal();
}
