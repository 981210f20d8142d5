/*
 * Filters a fixed table of paste forms down to those the clipboard reports and keeps one line
 * selected across refreshes; the constructor ends with the first refresh, so its test for an empty
 * callback has to come before that.
 */
#include "dialogs/PasteSpecialModel.h"

#include <stdexcept>
#include <utility>

const TPasteForm kPasteForms[6] = {{"Plain Text", 1}, {"Plain UNICODE Text", 13}, {"Rich Text Format", 0},
                                   {"Metafile", 14},  {"Bitmap", 2},               {"Files", 15}};

TPasteSpecialModel::TPasteSpecialModel(std::function<bool(int32_t)> held, int32_t remembered)
    : FHeld(std::move(held)), FRemembered(remembered) {
  if (!FHeld) throw std::logic_error("the Paste Special dialog has no clipboard to look at");
  Refresh();
}

void TPasteSpecialModel::Refresh() {
  // Taken before the list is emptied, since Chosen() indexes into it. Form number 0 is a valid
  // choice, hence the test against 0 and not for truth.
  const int32_t kept = Chosen() >= 0 ? Chosen() : FRemembered;
  FLines.clear();
  FSelected = -1;
  for (const TPasteForm& form : kPasteForms) {
    if (!FHeld(form.Number)) continue;
    if (form.Number == kept) FSelected = static_cast<int>(FLines.size());
    FLines.push_back(form);
  }
  if (FSelected < 0 && !FLines.empty()) FSelected = 0;
}

void TPasteSpecialModel::Select(int line) { FSelected = line >= 0 && line < static_cast<int>(FLines.size()) ? line : -1; }

int32_t TPasteSpecialModel::Chosen() const { return FSelected >= 0 ? FLines[static_cast<size_t>(FSelected)].Number : -1; }
