#pragma once
// The floating toolbars of the main window: small tool windows kept above the main window (not
// above later dialogs) with a fixed set of command buttons shown next to the work in progress
// (the bullets-and-numbering bar, the side-by-side bar, the browse-object picker). They never
// take the focus from the document, run their buttons' commands and show the buttons' enabled,
// pressed and mixed states like the main toolbars. TFloatingToolbars holds one bar of each
// kind, made on first use.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/CommandDispatcher.h"
#include "shell/toolbars/FloatingToolbarLayout.h"

class QAbstractButton;
class TToolbarButtonImages;

class TFloatingToolbar : public QWidget {
  Q_OBJECT
public:
  // images: the toolbar pictures (commands without one get text buttons); parent: the main
  // window, which frees the bar and on whose screen it stays.
  TFloatingToolbar(int kind, TCommandDispatcher& dispatcher, const TToolbarButtonImages& images, QWidget* parent);

  int Kind() const { return FKind; }
  // Every button takes its command's enabled, pressed and mixed states.
  void UpdateButtons();
  // A button was clicked: runs its command (the bullets bar answers differently) and gives the
  // focus back to the document.
  virtual void MenuItemClick(int32_t command);
  // The button of a command, nullptr when the bar has none.
  QAbstractButton* ButtonOf(int32_t command) const;
  const TFloatingToolbarMeasure& Measure() const { return FMeasure; }

  // Gives the keyboard focus back to the active document window (the main window without one).
  std::function<void()> FocusDocument;
  // The wheel turned over the bar: the active document window scrolls.
  std::function<void(QWheelEvent& event)> ForwardWheel;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

  TCommandDispatcher& FDispatcher;

private:
  int FKind;
  TFloatingToolbarMeasure FMeasure;
  std::vector<QAbstractButton*> FButtons;
};

// The main window's three bars and the commands that show them.
class TFloatingToolbars : public ICommandRangeExecutor {
public:
  TFloatingToolbars(TCommandDispatcher& dispatcher, const TToolbarButtonImages& images, QWidget& mainWindow);
  ~TFloatingToolbars() override;

  // 4227: the browse-object picker below the active document window's browse button.
  void Register(TCommandDispatcher& dispatcher);
  void ExecuteCommand(int32_t command) override;

  // The bar of a kind, made on first use.
  TFloatingToolbar& Bar(int kind);
  TFloatingToolbar* Existing(int kind) const { return FBars[kind]; }
  // The command-state refresh: the side-by-side bar shows exactly while two documents are side
  // by side; every existing bar updates its buttons (the bullets bar only while shown).
  void Refresh(bool sideBySide);
  // Shows the browse-object picker left of the button (global rectangle) and above the screen's
  // bottom.
  void ShowBrowseObjectPicker(const QRect& button);

  std::function<void()> FocusDocument;
  std::function<void(QWheelEvent& event)> ForwardWheel;
  // The active document window's browse button (global rectangle); empty when none.
  std::function<QRect()> BrowseButtonRect;
  // Makes the bar of a kind that has a class of its own (nullptr: the plain bar).
  std::function<TFloatingToolbar*(int kind, QWidget* parent)> MakeBar;

private:
  TCommandDispatcher& FDispatcher;
  const TToolbarButtonImages& FImages;
  QWidget& FMainWindow;
  std::array<QPointer<TFloatingToolbar>, kFloatingToolbarKinds> FBars{};
};
