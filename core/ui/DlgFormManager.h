#pragma once
// Keeps a dialog's controls and its data record in step while the user edits: a change in one
// control is read into the record, and every other control is refreshed from it, without
// overwriting what the user is typing in the control that changed.
#include <QObject>

#include <functional>
#include <vector>

class TValidationEdit;

class TDlgFormManager : public QObject {
  Q_OBJECT
public:
  explicit TDlgFormManager(QObject* owner);

  void AddEdit(TValidationEdit* edit);
  // Bound to the change events of all the dialog's controls.
  void ControlChanged(QObject* control);
  // Protects every visible, enabled edit holding invalid text from the next refresh (unless
  // KeepNothing is set).
  void CollectInvalidEdits();
  // OnSetDataToControls writes an edit only when this holds.
  bool IsEditAccepted(const TValidationEdit* edit) const;
  bool EditHasValue(const TValidationEdit* edit) const;
  // After a valid change: the edit may be written again.
  void AcceptEdit(const TValidationEdit* edit);
  // For the OK button: reports the first edit holding invalid text; false then.
  bool ValidateEdits();

  const std::vector<TValidationEdit*>& Edits() const { return FEdits; }

  // The dialog writes its record into its controls (sender: the manager) ...
  std::function<void(QObject* sender)> OnSetDataToControls;
  // ... and reads its controls into the record (sender: the control that changed).
  std::function<void(QObject* sender)> OnGetDataFromControls;
  // Changes are processed only while true; the dialog's first filling of its controls sets it.
  bool Reacting = false;
  bool KeepNothing = false;
  QObject* ChangedControl = nullptr;

private:
  std::vector<TValidationEdit*> FEdits;
  std::vector<const QObject*> FNotTaken;
};
