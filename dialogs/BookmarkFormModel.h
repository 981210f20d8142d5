#pragma once
// The "Bookmarks" dialog's logic: the document's bookmark names in the order "BkmkSort" asks for,
// the name typed or picked, the list scrolled to the first name beginning with what is typed,
// the sort order switched, and the checks of OK (an empty name, a name the document does not
// have; case does not count).
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"

class TDoc;

class TBookmarkFormModel {
public:
  // runSortCommand runs the command that sorts bookmarks by name (4534) or by location (4535).
  TBookmarkFormModel(TDoc& doc, std::function<void(int32_t command)> runSortCommand);

  // The list refilled from the document, the item equal to name selected (the first when there
  // is none; -1 for an empty list).
  void FillList(const AnsiString& name);
  const std::vector<AnsiString>& Names() const { return FNames; }
  int32_t ItemIndex() const { return FItemIndex; }
  bool OkEnabled() const { return !FNames.empty(); }
  bool SortedByLocation() const;

  // The name in the edit.
  const AnsiString& Text() const { return FText; }
  // The edit changed: the row that the list's top shows (the first name beginning with the text,
  // case ignored; -1 when none begins with it). The selected item stays.
  int32_t SetText(const AnsiString& text);
  // Up (-1) or Down (+1) in the edit: the neighbouring item, when there is one, is selected and
  // its name goes into the edit. True when the selection moved.
  bool Step(int32_t delta);
  // The list's item was clicked: its name goes into the edit.
  void Pick(int32_t index);
  // The sort buttons: the sort command runs and the list is refilled keeping the selected name;
  // answers the row the top shows, as SetText.
  int32_t SortBy(bool byLocation);

  // OK: from a double click on the list the edit's text is the answer; from the OK button an
  // empty text or one the document lacks is refused with its information (false: the dialog
  // stays open). Chosen() is the answer.
  bool Accept(bool fromDoubleClick);
  const AnsiString& Chosen() const { return FChosen; }

private:
  int32_t FirstWithPrefix(const AnsiString& text) const;

  TDoc& FDoc;
  std::function<void(int32_t)> FRunSortCommand;
  std::vector<AnsiString> FNames;
  int32_t FItemIndex = -1;
  AnsiString FText;
  AnsiString FChosen;
};
