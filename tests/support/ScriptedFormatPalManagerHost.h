#pragma once
// The Format Palette page's dialogs and main window, scripted by a test: questions answered Yes
// unless told otherwise; the font dialog applies FontChange (none: cancelled); the paragraph
// dialog records the page size it was given and answers right-aligned with a style number it
// must not move (99); the name dialog offers the Typed names in turn until one is accepted; the
// hot-key dialog answers Ctrl+K. Messages, commands, applied items, refreshes and focusing are
// recorded.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/toolbars/FormatPalManagerModel.h"

namespace testsupport {

class TScriptedFormatPalManagerHost final : public IFormatPalManagerHost {
public:
  bool Confirm(const std::string& text) override {
    Asked.push_back(text);
    return Yes;
  }
  bool EditFont(TCharFormat& format) override {
    if (!FontChange) return false;
    FontChange(format);
    return true;
  }
  bool EditParagraph(TParFormat& format, int32_t textWidth, int32_t pageHeight) override {
    PageSize = {textWidth, pageHeight};
    format[psAlignment] = 2;
    format[psStyle] = 99;  // a dialog's slot 14 never moves the style
    return true;
  }
  bool EditName(AnsiString& name, const std::function<bool(const AnsiString&)>& validate) override {
    // The name dialog stays open while a name is refused: the typed names in turn.
    for (const AnsiString& typed : Typed)
      if (validate(typed)) {
        name = typed;
        return true;
      }
    return false;
  }
  bool EditHotKey(const AnsiString& commandText, uint32_t& key) override {
    HotKeyText = commandText;
    key = 0x4000 | 'K';
    return true;
  }
  void ShowInformation(const std::string& text) override { Shown.push_back(text); }
  bool FormatBrushOn() override { return BrushOn; }
  void ExecuteCommand(int32_t command) override { Ran.push_back(command); }
  void ApplyItem(int32_t styleIndex) override { Applied.push_back(styleIndex); }
  void RefreshCommandStates() override { ++Refreshed; }
  void FocusDocument() override { ++Focused; }

  bool Yes = true;
  bool BrushOn = false;
  std::function<void(TCharFormat&)> FontChange;
  std::vector<AnsiString> Typed;
  std::pair<int32_t, int32_t> PageSize{};
  AnsiString HotKeyText;
  std::vector<std::string> Asked, Shown;
  std::vector<int32_t> Ran, Applied;
  int Refreshed = 0, Focused = 0;
};

}  // namespace testsupport
