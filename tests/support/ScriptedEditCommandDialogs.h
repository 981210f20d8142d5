#pragma once
// The edit commands' dialogs as a test scripts them, each cancelling where nothing is scripted; the
// windows asked for are logged in order (in a log of its own or one the test shares between the
// dialog fakes), and the command manager's transfer state is kept while the clip library takes
// the selection.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "shell/CommandManager.h"
#include "shell/commands/EditCommandExecutor.h"

namespace testsupport {

class TScriptedEditCommandDialogs final : public IEditCommandDialogs {
public:
  TScriptedEditCommandDialogs() : Asked(FOwnLog) {}
  explicit TScriptedEditCommandDialogs(std::vector<std::string>& asked) : Asked(asked) {}
  uint32_t FlagsSeen = 0;
  int32_t KindSeen = -1;
  void AddToClipLibrary(TDoc&) override {
    FlagsSeen = CommandManager().Flags;
    KindSeen = CommandManager().TableSelectionKind;
  }
  int32_t PasteFormat = -1;  // -1: cancelled
  bool ChoosePasteFormat(int32_t& format) override {
    format = PasteFormat;
    return PasteFormat >= 0;
  }
  int32_t DateLanguage = 0, DatePicture = -1;  // picture -1: cancelled
  bool ChooseDateTimeFormat(TDoc&, int32_t& language, int32_t& pictureIndex) override {
    if (DatePicture < 0) return false;
    language = DateLanguage;
    pictureIndex = DatePicture;
    return true;
  }
  uint8_t FieldKind = 255;  // 255: cancelled
  AnsiString FieldInstruction;
  bool EditField(TDoc&, uint8_t& kind, AnsiString& instruction) override {
    kind = FieldKind;
    instruction = FieldInstruction;
    return FieldKind != 255;
  }
  void ShowSymbols(TDoc&) override { Asked.push_back("symbols"); }
  void ShowFindReplace(TDoc&, int32_t page, int32_t command) override {
    Asked.push_back("find page " + std::to_string(page) + " " + std::to_string(command));
  }
  int32_t LayoutSource = -1, LayoutTarget = -1;  // -1: cancelled
  bool ChooseKeyboardLayouts(int32_t& source, int32_t& target) override {
    source = LayoutSource;
    target = LayoutTarget;
    return LayoutSource >= 0;
  }
  void SavePictures(TDoc&) override { Asked.push_back("save pictures"); }
  std::vector<std::filesystem::path> Files;  // none: cancelled
  bool ChooseFilesToInsert(std::vector<std::filesystem::path>& files, int32_t& formatId) override {
    files = Files;
    formatId = 7;
    return !Files.empty();
  }
  int PasswordsTakenBack = 0;
  void ForgetPreviewedPassword() override { ++PasswordsTakenBack; }
  int32_t CellDeletion = -1;  // -1: cancelled
  int CellDeletionsAsked = 0;
  bool ChooseCellDeletion(int32_t& kind) override {
    ++CellDeletionsAsked;
    if (CellDeletion < 0) return false;
    kind = CellDeletion;
    return true;
  }
  std::vector<std::string>& Asked;

private:
  std::vector<std::string> FOwnLog;
};

}  // namespace testsupport
