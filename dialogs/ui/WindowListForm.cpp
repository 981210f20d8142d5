/*
 * Lets the user pick one of the open documents in a modal list and hands the pick back to the
 * caller. ChooseDocWindow builds the model and the form, whose constructor wires the list to the
 * model and fills it. Moves of the current row are passed to the model, so the answer is read from
 * there once the dialog has closed.
 */
#include "dialogs/ui/WindowListForm.h"

#include <QFontMetrics>
#include <QListWidget>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/SystemRoutines.h"
#include "core/ui/DlgButtons.h"

namespace {

// Room the list leaves around it in the client area: the margins and the button row.
constexpr int kSpareWidth = 18;
constexpr int kSpareHeight = 50;

TScreenRect FormRect() {
  const TScreenRect screen = ActiveScreenRect();
  // Half the active screen, but at least 300 by 200: a 500 by 300 screen gives 250 and 150, both
  // raised to the minimum.
  return {0, 0, std::max(screen.Width / 2, 300), std::max(screen.Height / 2, 200)};
}

}  // namespace

TWindowListForm::TWindowListForm(QWidget* parent, const char* caption, int32_t helpTopic, TWindowListModel model)
    : TStdDlgForm(parent, FormRect().Width, FormRect().Height), FModel(std::move(model)) {
  setWindowTitle(QString::fromUtf8(caption));
  SetHelpTopic(helpTopic);
  Position = TFormPosition::poScreenCenter;
  WndLstBx = new QListWidget(this);
  WndLstBx->setGeometry(kSpareWidth / 2, kSpareWidth / 2, width() - kSpareWidth, height() - kSpareHeight);
  connect(WndLstBx, &QListWidget::currentRowChanged, this, [this](int row) { FModel.Select(row); });
  // Goes through the OK button, so a double click ends the dialog the same way as pressing OK.
  connect(WndLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  FillLines();
  WndLstBx->setFocus();
}

TWindowListForm::~TWindowListForm() = default;

void TWindowListForm::FillLines() {
  // Read before the list is cleared: clearing and refilling can move the current row, and the
  // connected slot would pass that move on to the model.
  const int selected = FModel.Selected();
  const QFontMetrics metrics(WndLstBx->font());
  // Eight pixels stay free beside the text, and a very narrow viewport still counts as 40: 300
  // pixels leave 292.
  const int room = std::max(WndLstBx->viewport()->width() - 8, 40);
  const auto measure = [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); };
  WndLstBx->clear();
  for (const TWindowListLine& line : FModel.Lines())
    WndLstBx->addItem(QString::fromStdString(FitPathToWidth(line.Caption, measure, room, true)));
  WndLstBx->setCurrentRow(selected);
}

TDoc* ChooseDocWindow(const char* caption, const TDoc* excluded, int32_t helpTopic, const std::vector<TWindowListLine>& docs,
                      const TDoc* active) {
  TWindowListForm form(MainFormWidget(), caption, helpTopic, TWindowListModel(docs, active, excluded));
  // The model follows the highlighted row even when the user then cancels, so its choice counts
  // only after OK.
  if (form.ShowModal() != mrOk) return nullptr;
  return form.Model().Chosen();
}
