#pragma once
// The form base classes every dialog and tool window of the program stands on: a modal result
// of their own, the help key, Cancel run when a dialog is closed without a button, placement on
// the screen that holds the main window, and floating tool windows.
#include <QDialog>
#include <QPointer>

#include "core/FormRules.h"
#include "core/SystemRoutines.h"
#include "core/Types.h"

class QKeyEvent;
class TDlgButton;

// The main window; it chooses the screen forms are placed on. nullptr: the primary screen.
void SetMainFormWidget(QWidget* mainForm);
QWidget* MainFormWidget();
// Origin and size of the screen that holds the main window.
TScreenRect ActiveScreenRect();

// The letter a key stroke types for a control's "&" accelerator (lower case): plain, with Shift or
// with Alt; 0 for other keys and modifiers.
char16_t AcceleratorKeyLetter(const QKeyEvent& event, bool altRequired);

enum class TFormPosition { poDesigned, poScreenCenter };

class TFormEx : public QDialog {
  Q_OBJECT
public:
  explicit TFormEx(QWidget* parent = nullptr);

  // 0: no help. F1 opens HelpTopic plus the active page of the form's first page control.
  int32_t HelpTopic() const { return FHelpTopic; }
  void SetHelpTopic(int32_t topic) { FHelpTopic = topic; }

  // A non-zero result closes the form once the event being handled is over, unless the close
  // query refuses or a handler sets it back to 0 first.
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int result);
  // Shows the form modally; returns the modal result it closed with.
  int ShowModal();
  // Frees the form once the event being handled is over.
  void Release();

  // Centred on ActiveScreenRect when it next becomes visible; designed (left alone) after that.
  TFormPosition Position = TFormPosition::poDesigned;
  // Shown on top without taking the focus from the window that has it.
  bool ShowNoActivate = false;

  void setVisible(bool visible) override;
  void accept() override;
  // The close box and Escape: closes with mrCancel after the close query.
  void reject() override;

protected:
  // Runs the Cancel button of the form's last button row that has one, unless Cancel itself
  // closed the form; a Cancel handler that sets the modal result to 0 keeps the form open.
  virtual void FormCloseQuery(bool& canClose);
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The Cancel button of the form's last button row that has one.
  TDlgButton* CancelButton() const;
  void ShowHelp();
  void CloseModal();

  int32_t FHelpTopic = 0;
  int FModalResult = 0;
  bool FCheckQueued = false;
  bool FInCloseQuery = false;
};

// A dialog with an OK and Cancel row at its bottom right.
class TDlgButtons;

class TStdDlgForm : public TFormEx {
  Q_OBJECT
public:
  // The row is built for the designed client size at the screen's resolution.
  TStdDlgForm(QWidget* parent, int clientWidth, int clientHeight);

  TDlgButtons* DlgButtons() const { return FDlgButtons; }

protected:
  // The row's buttons and anything else a dialog binds here (a list's double click). The base
  // closes with mrOk when the sender is not a row button. Dialogs validate on OK and set the modal
  // result to 0 to stay open; Cancel and Apply pass unchecked.
  virtual void DlgButtonsClick(QObject* sender);

private:
  TDlgButtons* FDlgButtons;
};

// A tool window that floats beside the documents, created once and shown again and again; only
// its first showing is placed.
class TFloatingNonModalForm : public TFormEx {
  Q_OBJECT
public:
  explicit TFloatingNonModalForm(QWidget* parent = nullptr);

  void ShowFloating();

  bool AboveStatusBar = false;
  int32_t ShowCount = 0;
  int32_t SavedLeft = kUndefined;  // kUndefined: never stored; the main window places it
  int32_t SavedTop = 0;

protected:
  // Alt and a letter of this window's controls reach them, not the main window's menu bar (a tool
  // window shares its owner's shortcuts otherwise: "Replace &All" and "T&able" would both take
  // Alt+A and neither would run).
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QWidget* AcceleratorTarget(const QKeyEvent& event) const;
  static void ActivateAccelerator(QWidget* target);

  QPointer<QWidget> FKeyTaker;  // the focused control whose next key press is the claimed stroke
};
