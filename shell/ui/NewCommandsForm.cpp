#include "shell/ui/NewCommandsForm.h"

#include <algorithm>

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
  QFont bold = font();
  bold.setBold(true);
  const auto addLabel = [&](const QString& text, const QRect& place) {
    auto* label = new QLabel(text, this);
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(bold);
    return label;
  };
  // The heading above the list and the advice below it are two labels, so the advice starts
  // under the list whatever room the heading takes at the screen's font.
  TextLbl = addLabel(QStringLiteral("This version of Quillora introduces the following new commands:"), QRect(9, 9, 372, 29));
  InfoLbl = addLabel(QStringLiteral(
                         "These new commands can be placed on the toolbars or added to the main menus of Quillora. They can "
                         "also be associated with hot keys.\n\n"
                         "To customize the Quillora main menus, toolbars, or hot keys, please choose the \"Menus...\", "
                         "\"Toolbars...\" or \"Hot Keys...\" command respectively from the \"Tools\" menu of Quillora."),
                     QRect(9, 168, 372, 111));
  LstBx = new QListWidget(this);
  LstBx->setGeometry(9, 38, 372, 124);
  // The notice lists the new commands: it does not frame them as new.
  UseCommandListDraw(*LstBx, images, false);
  for (const auto& [hint, command] : NewCommandItems(CommandManager(), commands)) {
    auto* item = new QListWidgetItem(NewCommandText(hint), LstBx);
    item->setData(Qt::UserRole, command);
  }
  LstBx->setCurrentRow(0);
  // A screen font larger than the dialog was laid out for makes the dialog taller, never cuts
  // the advice.
  const int extra = std::max(0, InfoLbl->heightForWidth(InfoLbl->width()) - InfoLbl->height());
  InfoLbl->resize(InfoLbl->width(), InfoLbl->height() + extra);
  setFixedSize(391, 316 + extra);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(305, 284 + extra, 75, 22);
  CloseBtn->setDefault(true);
  connect(CloseBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

void ShowNewCommands(const std::vector<int32_t>& commands, const TToolbarButtonImages* images) {
  if (commands.empty()) return;
  TNewCmdFrm form(MainFormWidget(), commands, images);
  form.ShowModal();
}
