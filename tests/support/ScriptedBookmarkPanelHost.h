#pragma once
// The bookmark list's widget and dialogs as a test scripts them: a fixed number of visible rows,
// the string dialog taking the first typed text its check accepts (none: cancelled, each refusal
// counted), and where the focus was sent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "shell/commands/BookmarkPanel.h"

namespace testsupport {

class TScriptedBookmarkPanelHost final : public IBookmarkPanelHost {
public:
  int32_t VisibleRows() override { return Rows; }
  bool AskString(const char* caption, AnsiString& text, int, const std::function<bool(const AnsiString&)>& validate) override {
    Captions.push_back(caption);
    Proposed = text;
    for (const AnsiString& typed : Typed) {
      if (validate(typed)) {
        text = typed;
        return true;
      }
      ++Refusals;
    }
    return false;
  }
  void FocusBoard() override { Focus.push_back("board"); }
  void FocusDocument() override { Focus.push_back("document"); }

  int32_t Rows = 10;
  std::vector<AnsiString> Typed;
  std::vector<std::string> Captions;
  AnsiString Proposed;
  int Refusals = 0;
  std::vector<std::string> Focus;
};

}  // namespace testsupport
