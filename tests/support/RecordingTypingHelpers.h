#pragma once
// The typing helpers as a document window sees them, answered by a test: sounds, typed
// characters, spelling choices and pop-up requests are recorded; whether sounds are on, which
// event has none, the pop-up's state, its clip key and the spellchecker's finding at the caret
// are the test's.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "window/DocFormServices.h"
#include "window/DocFormSpellingMenu.h"

namespace testsupport {

class TRecordingTypingHelpers final : public TTypingHelpers {
public:
  bool TypingSoundsEnabled() const override { return SoundsOn; }
  bool EventHasSound(int32_t event) const override { return event != NoSound; }
  void PlayEvent(int32_t event, bool keepPlaying) override { Played.push_back({event, keepPlaying}); }
  void CharacterTyped(TDoc&, char32_t character) override {
    if (character < 0x100) AfterTyping += static_cast<char>(character);
    TypedCodes.push_back(character);
  }
  std::vector<char32_t> TypedCodes;
  bool PopupShown(TDoc&) const override { return PopupOpen; }
  bool ClipChooserKey(TDoc&, TDocRange& key) const override {
    if (!PopupOpen || !ClipKey) return false;
    key = *ClipKey;
    return true;
  }
  std::optional<TDocRange> ClipKey;  // the clip chooser's key while the pop-up is open
  bool MisspelledAtCaret(TDoc&, TSpellingFinding& finding) override {
    finding = Spelling;
    return Spelling.Problem != spNone;
  }
  void SpellingChoice(TDoc&, const TSpellingFinding&, const TSpellingChoice& choice) override {
    SpellingChoices.push_back(choice);
  }
  // What the spellchecker reports at the caret, and the choices the menu passed on.
  TSpellingFinding Spelling;
  std::vector<TSpellingChoice> SpellingChoices;
  void AcceptPopupEntry(TDoc&) override { ++Accepted; }
  void PopupListKey(TDoc&, uint8_t key) override { ListKeys.push_back(key); }
  std::vector<uint8_t> ListKeys;  // the navigation keys a shown pop-up list was given
  bool ClosePopups(TDoc& doc) override {
    ++CloseRequests;
    ClosedFor.push_back(&doc);
    const bool shown = PopupOpen;
    PopupOpen = false;
    return shown;
  }
  bool SoundsOn = true;
  int32_t NoSound = -1;
  std::vector<std::pair<int32_t, bool>> Played;
  std::string AfterTyping;
  bool PopupOpen = false;
  int CloseRequests = 0;
  std::vector<TDoc*> ClosedFor;  // the documents whose pop-ups were asked to close
  int Accepted = 0;
};

}  // namespace testsupport
