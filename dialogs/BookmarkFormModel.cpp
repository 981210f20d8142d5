/*
 * Holds the names, the selected row and the edit's text of a bookmark picker. Row and text are
 * separate: typing only finds a row to scroll to, while Pick and Step also copy the row's name
 * into the text. Accept judges the text, not the row, and sets the answer only on success.
 */
#include "dialogs/BookmarkFormModel.h"

#include <algorithm>

#include "core/LangCompare.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/TextRoutines.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "editing/FieldRegistry.h"

TBookmarkFormModel::TBookmarkFormModel(TDoc& doc, std::function<void(int32_t command)> runSortCommand)
    : FDoc(doc), FRunSortCommand(std::move(runSortCommand)) {}

bool TBookmarkFormModel::SortedByLocation() const { return Options().Internal.BkmkSort == 1; }

void TBookmarkFormModel::FillList(const AnsiString& name) {
  FNames.clear();
  // Bookmarks whose field is not in the text are left out, so Accept does not know them either.
  for (const auto& [stored, handle] : BookmarkNames(FDoc))
    if (FieldInText(FDoc, handle)) FNames.push_back(stored);
  FItemIndex = FNames.empty() ? -1 : 0;
  for (size_t i = 0; i < FNames.size(); ++i)
    if (FNames[i] == name) {
      FItemIndex = static_cast<int32_t>(i);
      break;
    }
}

// With "Alpha", "Beta" and "Bravo", "b" gives 1, "br" gives 2 and "x" gives -1. Empty text gives
// the first row.
int32_t TBookmarkFormModel::FirstWithPrefix(const AnsiString& text) const {
  if (text.empty()) return FNames.empty() ? -1 : 0;
  for (size_t i = 0; i < FNames.size(); ++i)
    if (FNames[i].size() >= text.size() &&
        LangStrLIComp(FNames[i].c_str(), text.c_str(), static_cast<int>(text.size())) == 0)
      return static_cast<int32_t>(i);
  return -1;
}

int32_t TBookmarkFormModel::SetText(const AnsiString& text) {
  FText = text;
  return FirstWithPrefix(text);
}

bool TBookmarkFormModel::Step(int32_t delta) {
  const int32_t next = FItemIndex + delta;
  if (FItemIndex < 0 || next < 0 || next >= static_cast<int32_t>(FNames.size())) return false;
  Pick(next);
  return true;
}

void TBookmarkFormModel::Pick(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FNames.size())) return;
  FItemIndex = index;
  FText = FNames[static_cast<size_t>(index)];
}

int32_t TBookmarkFormModel::SortBy(bool byLocation) {
  // Copied, not referenced, because FillList clears FNames before it looks for the name.
  const AnsiString kept = FItemIndex >= 0 ? FNames[static_cast<size_t>(FItemIndex)] : AnsiString();
  FRunSortCommand(byLocation ? 4535 : 4534);
  // The names are read again in the new order.
  FDoc.SetFlag(dfFieldIndexStale, true);
  FillList(kept);
  return FirstWithPrefix(FText);
}

bool TBookmarkFormModel::Accept(bool fromDoubleClick) {
  if (!fromDoubleClick) {
    if (FText.empty()) {
      ShowInfoMsg("Please specify a name for the bookmark.");
      return false;
    }
    // Whole names are compared without case, so "intro" passes for "Intro", and the answer keeps
    // the spelling typed.
    const bool known = std::any_of(FNames.begin(), FNames.end(), [this](const AnsiString& name) {
      return LangCompareText(name, FText) == 0;
    });
    if (!known) {
      ShowInfoMsg(FillIn("The \"%s\" bookmark could not be found in this document.", FText));
      return false;
    }
  }
  FChosen = FText;
  return true;
}
