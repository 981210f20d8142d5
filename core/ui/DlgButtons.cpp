/*
 * Builds a dialog's button row and carries each click to the form and then to the row's handler.
 * CreateButtons makes one TDlgButton for each place LayoutDlgButtons returns; TDlgButton::Click
 * sets the form's modal result and calls ButtonClick, which runs OnClick. The result is set first
 * so that the handler has the last word on it.
 */
#include "core/ui/DlgButtons.h"

#include "core/Messages.h"
#include "core/ui/Forms.h"

namespace {

struct TButtonKind {
  const char* Caption;
  int ModalResult;
};
// Indexed by kind, so the order must match the dbk constants. Apply shares mrOk with OK;
// LastClickedKind tells them apart.
constexpr TButtonKind kButtonKinds[kDlgButtonKinds] = {{"OK", mrOk}, {"Cancel", mrCancel}, {"Apply", mrOk}};

}  // namespace

TDlgButton::TDlgButton(TDlgButtons* row, uint8_t kind)
    : QPushButton(QString::fromUtf8(kButtonKinds[kind].Caption), row->Form()),
      FRow(row),
      FKind(kind),
      FModalResult(kButtonKinds[kind].ModalResult) {
  if (kind == dbkOK) setDefault(true);
  connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TDlgButton::Click() {
  if (auto* form = qobject_cast<TFormEx*>(FRow->Form())) form->SetModalResult(FModalResult);
  FRow->ButtonClick(this);
}

TDlgButtons::TDlgButtons(QWidget* form) : QObject(form), FForm(form) {}

void TDlgButtons::ScaleAndCreate(int32_t dpi) {
  Metrics = Metrics.ScaledTo(dpi);
  CreateButtons();
}

void TDlgButtons::CreateButtons() {
  for (TDlgButton*& button : Buttons) {
    if (!button) continue;
    if (FClickDepth == 0) {
      delete button;
    } else {
      // Rebuilt from inside a click: the button goes once the click is over.
      button->hide();
      button->setParent(nullptr);
      button->deleteLater();
    }
    button = nullptr;
  }
  for (const TDlgButtonPlace& place :
       LayoutDlgButtons(ButtonIndexes, Metrics, ButtonAlignment, FForm->width(), FForm->height())) {
    auto* button = new TDlgButton(this, place.Kind);
    button->setGeometry(place.Left, place.Top, place.Width, place.Height);
    button->show();
    Buttons[place.Kind] = button;
  }
}

void TDlgButtons::ButtonClick(TDlgButton* button) {
  LastClickedKind = button->Kind();
  // A depth rather than a flag, since a handler may click another button; while it is above 0,
  // CreateButtons must not delete a button whose click is still running.
  ++FClickDepth;
  if (OnClick) OnClick(button);
  --FClickDepth;
}
