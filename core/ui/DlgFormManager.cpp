/*
 * Runs the round trip between controls and record: ControlChanged calls the read callback, then
 * the write callback, which is to ask IsEditAccepted before it writes an edit. FNotTaken holds the
 * controls to leave alone in that refresh, and AcceptEdit takes one out again. ControlChanged does
 * nothing until Reacting is set.
 */
#include "core/ui/DlgFormManager.h"

#include <algorithm>

#include "core/ui/ValidationEdit.h"

TDlgFormManager::TDlgFormManager(QObject* owner) : QObject(owner) {}

void TDlgFormManager::AddEdit(TValidationEdit* edit) { FEdits.push_back(edit); }

void TDlgFormManager::ControlChanged(QObject* control) {
  if (!Reacting) return;
  ChangedControl = control;
  if (OnGetDataFromControls) OnGetDataFromControls(control);
  // Added after the read, so a CollectInvalidEdits call made there, which empties the list, cannot
  // drop the changed control.
  FNotTaken.push_back(control);
  if (OnSetDataToControls) OnSetDataToControls(this);
  FNotTaken.pop_back();
  ChangedControl = nullptr;
}

void TDlgFormManager::CollectInvalidEdits() {
  FNotTaken.clear();
  if (KeepNothing) return;
  for (TValidationEdit* edit : FEdits)
    if (edit->isVisible() && edit->isEnabled() && !edit->IsValid() && !edit->Empty()) FNotTaken.push_back(edit);
}

bool TDlgFormManager::IsEditAccepted(const TValidationEdit* edit) const {
  return std::find(FNotTaken.begin(), FNotTaken.end(), edit) == FNotTaken.end();
}

bool TDlgFormManager::EditHasValue(const TValidationEdit* edit) const {
  return IsEditAccepted(edit) && !edit->Empty();
}

void TDlgFormManager::AcceptEdit(const TValidationEdit* edit) {
  FNotTaken.erase(std::remove(FNotTaken.begin(), FNotTaken.end(), edit), FNotTaken.end());
}

bool TDlgFormManager::ValidateEdits() {
  for (TValidationEdit* edit : FEdits) {
    // Empty edits pass, and the search stops at the first invalid one in the order of the AddEdit
    // calls.
    if (edit->Empty() || edit->IsValid()) continue;
    edit->ReportInvalid();
    return false;
  }
  return true;
}
