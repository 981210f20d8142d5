#pragma once
// The pop-up of a toolbar's commands that found no room on the main window: its rows, a line and
// the "Customize Toolbars" button. It closes on Esc, on a click elsewhere and after every command.
#include <QFrame>
#include <QPointer>

#include <functional>

class QToolButton;

class TAdditionalCommandsForm : public QFrame {
  Q_OBJECT
public:
  TAdditionalCommandsForm(int toolbar, const QString& customizeCaption, QWidget* parent);

  int Toolbar() const { return FToolbar; }
  // Rows stack from the top at the given height; the line and the customise button go below.
  void Arrange(int rowWidth, int rowHeight, int rowCount);
  QToolButton& CustomizeButton() { return *FCustomize; }

  // Shown below the more-commands button, right edges aligned; the button shows pressed meanwhile.
  void ShowBelow(QToolButton& moreButton);
  // Hides it and releases the more-commands button; nothing while a pop-up is being opened.
  void ClosePopup();
  std::function<bool()> PopupOpening;
  std::function<void()> OnClosed;

protected:
  void hideEvent(QHideEvent* event) override;

private:
  int FToolbar;
  QFrame* FBevel = nullptr;
  QToolButton* FCustomize = nullptr;
  QPointer<QToolButton> FMoreButton;
};
