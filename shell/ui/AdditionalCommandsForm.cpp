/*
 * Lays out a toolbar's pop-up, places it below its button and closes it. Arrange has to run before
 * ShowBelow, which uses the width to align the right edges. Hiding ends in hideEvent, which
 * releases the button and tells the owner.
 */
#include "shell/ui/AdditionalCommandsForm.h"

#include <QScreen>
#include <QToolButton>

#include <algorithm>

TAdditionalCommandsForm::TAdditionalCommandsForm(int toolbar, const QString& customizeCaption, QWidget* parent)
    : QFrame(parent, Qt::Popup), FToolbar(toolbar) {
  setObjectName(QStringLiteral("AdditionalCommands%1").arg(toolbar));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setProperty("Toolbar", true);
  FBevel = new QFrame(this);
  FBevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  FCustomize = new QToolButton(this);
  FCustomize->setObjectName(QStringLiteral("CustomizeToolbar"));
  FCustomize->setAutoRaise(true);
  FCustomize->setFocusPolicy(Qt::NoFocus);
  FCustomize->setText(customizeCaption);
  FCustomize->setProperty("Tag", toolbar);
}

void TAdditionalCommandsForm::Arrange(int rowWidth, int rowHeight, int rowCount) {
  // Three rows of 200 by 22 give 206 by 91: the line at y 69, the button from 72 to 88.
  const int width = rowWidth + 6;
  const int height = rowCount * rowHeight + 25;
  setFixedSize(width, height);
  FBevel->setGeometry(2, height - 22, width - 4, 2);
  FCustomize->setGeometry(2, height - 19, width - 4, 17);
}

void TAdditionalCommandsForm::ShowBelow(QToolButton& moreButton) {
  FMoreButton = &moreButton;
  moreButton.setDown(true);
  const QPoint bottomRight = moreButton.mapToGlobal(QPoint(moreButton.width(), moreButton.height()));
  QPoint place(bottomRight.x() - width(), bottomRight.y() + 2);
  if (const QScreen* screen = moreButton.screen()) {
    const QRect area = screen->availableGeometry();
    // The left limit is applied last, so a pop-up wider than the screen keeps its left edge
    // visible.
    place.setX(std::max(area.left(), std::min(place.x(), area.right() - width())));
  }
  move(place);
  show();
}

void TAdditionalCommandsForm::ClosePopup() {
  if (PopupOpening && PopupOpening()) return;
  hide();
}

void TAdditionalCommandsForm::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // The QPointer is null if the button was destroyed while the pop-up was open.
  if (FMoreButton) FMoreButton->setDown(false);
  FMoreButton = nullptr;
  if (OnClosed) OnClosed();
}
