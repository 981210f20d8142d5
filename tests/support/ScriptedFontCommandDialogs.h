#pragma once
// The font commands' dialogs as a test scripts them: Font Format and the language chooser answer
// through what the test sets (cancelled otherwise), Proportional Font Scaling with its percentage;
// the pattern dialogs, boxes and language lists asked for are logged in order (in a log of its
// own or one the test shares between the dialog fakes).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/FormatSlots.h"
#include "shell/commands/FontCommandExecutor.h"

namespace testsupport {

class TScriptedFontCommandDialogs final : public IFontCommandDialogs {
public:
  TScriptedFontCommandDialogs() : Asked(FOwnLog) {}
  explicit TScriptedFontCommandDialogs(std::vector<std::string>& asked) : Asked(asked) {}
  bool ScaleAnswer = false;
  int32_t Scale = 100;
  bool AskFontScale(int32_t& percent) override {
    percent = Scale;
    return ScaleAnswer;
  }
  std::function<bool(TCharFormat&, bool)> FontFormat;
  bool EditFontFormat(TCharFormat& attrs, bool brush) override { return FontFormat && FontFormat(attrs, brush); }
  bool EditPatternFont(int32_t pattern) override {
    Asked.push_back("pattern font " + std::to_string(pattern));
    return true;
  }
  int32_t LanguageSeen = 0;
  int32_t Language = kUndefined;  // kUndefined: cancelled
  bool ChooseLanguage(int32_t pattern, int32_t& language) override {
    Asked.push_back("language " + std::to_string(pattern));
    LanguageSeen = language;
    if (Language == kUndefined) return false;
    language = Language;
    return true;
  }
  void EditDefaultLanguage(TDoc&) override { Asked.push_back("default language"); }
  void DropDownToolbarBox(int32_t command) override { Asked.push_back("drop " + std::to_string(command)); }
  void ClearLanguageHistory() override { Asked.push_back("clear languages"); }
  std::vector<std::string>& Asked;

private:
  std::vector<std::string> FOwnLog;
};

}  // namespace testsupport
