#pragma once
// The navigation family's dialogs and tools as a test scripts them: the string dialog takes the
// first typed text its check accepts (none: cancelled), the address books and the note options
// answer as told (none and cancelled unless told otherwise), and the browsing it hands on and the
// bookmark refreshes are recorded.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "shell/commands/NavigationCommands.h"

namespace testsupport {

class TScriptedNavigationHost final : public INavigationHost {
public:
  bool AskString(const char* caption, AnsiString& text, int, const std::function<bool(const AnsiString&)>& validate) override {
    Captions.push_back(caption);
    Proposed = text;
    for (const AnsiString& typed : Typed)
      if (validate(typed)) {
        text = typed;
        return true;
      }
    return false;
  }
  void BrowseFind(bool forward) override { Finds.push_back(forward); }
  void BrowseOverusedWords(bool repetitions, bool forward) override { OverusedWords.push_back({repetitions, forward}); }
  bool ShiftHeld() override { return Shift; }
  bool EnsureAddressBooks() override { return Books; }
  bool ChooseAddresses(std::vector<WideString>& addresses) override {
    ++AddressChoices;
    addresses = Addresses;
    return !Addresses.empty();
  }
  void ManageAddressBooks() override { ++BookManagers; }
  void BookmarksChanged() override { ++BookmarkRefreshes; }
  std::vector<uint32_t> ShownBookmarks;
  void ShowBookmark(TDoc&, uint32_t bookmark) override { ShownBookmarks.push_back(bookmark); }
  int EditFootnoteOptions(TDoc& doc, TNoteOptionsRecord& note, TSectionChange& options, int32_t& applyTo) override {
    ++NoteOptionsShown;
    return NoteOptions ? NoteOptions(doc, note, options, applyTo) : 1;
  }

  std::vector<AnsiString> Typed;
  std::vector<std::string> Captions;
  AnsiString Proposed;
  std::vector<bool> Finds;
  std::vector<std::pair<bool, bool>> OverusedWords;  // repetitions, forward
  bool Shift = false, Books = false;
  std::vector<WideString> Addresses;  // what the chooser picks; none: cancelled
  int AddressChoices = 0, BookManagers = 0, BookmarkRefreshes = 0, NoteOptionsShown = 0;
  // The "Footnote & Endnote" dialog: 0 insert, 1 cancelled, 2 apply only. None: cancelled.
  std::function<int(TDoc&, TNoteOptionsRecord&, TSectionChange&, int32_t&)> NoteOptions;
};

}  // namespace testsupport
