#pragma once
// What shows the clip library, as a test scripts it: the highlighted clip, the names typed into
// its string dialog (the first one the check accepts closes it), and what it was told.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "shell/commands/ClipCommands.h"

namespace testsupport {

class TScriptedClipLibraryHost final : public IClipLibraryHost {
public:
  std::filesystem::path SelectedClip() override { return Selected; }
  void SelectClip(const std::filesystem::path& clip) override { Highlighted = clip; }
  void ClipLibraryChanged() override { ++Refreshes; }
  bool AskString(const char* caption, AnsiString& text, int, const std::function<bool(const AnsiString&)>& validate) override {
    Captions.push_back(caption);
    Proposed = text;
    // The dialog stays open while a typed name is refused: the first accepted one closes it.
    for (const AnsiString& typed : Typed)
      if (validate(typed)) {
        text = typed;
        return true;
      }
    return false;
  }
  bool IsSymbolsClip(const std::filesystem::path& clip) override {
    return clip.parent_path().filename() == "Symbols";
  }
  bool KeepFormattingHeld() override { return CtrlHeld; }
  void SetClipInsertion(const TClipLibraryInsertion& insertion) override { Insertions.push_back(insertion); }
  void FocusDocument() override { ++Focused; }
  void ShowClipLibraryOptions() override { ++OptionsShown; }
  void SetCopyWithoutRichText(bool on) override { PlainCopies.push_back(on); }
  bool ActivateOpenClip(const std::filesystem::path& clip) override {
    if (clip != OpenClip) return false;
    Edited.push_back("activate " + clip.filename().string());
    return true;
  }
  void OpenClipDocument(const std::filesystem::path& clip) override {
    Edited.push_back("document " + clip.filename().string());
  }
  bool OpenClipInPictureEditor(const std::filesystem::path& clip) override {
    Edited.push_back("picture " + clip.filename().string());
    return PictureEditorWorks;
  }
  // What Edit Clip did, in order; the clip that is open as a document; whether the desktop
  // takes a picture.
  std::vector<std::string> Edited;
  std::filesystem::path OpenClip;
  bool PictureEditorWorks = true;
  std::filesystem::path Selected, Highlighted;
  bool CtrlHeld = false;
  std::vector<TClipLibraryInsertion> Insertions;
  int Focused = 0;
  int OptionsShown = 0;
  std::vector<bool> PlainCopies;
  int Refreshes = 0;
  std::vector<std::string> Captions;
  std::vector<AnsiString> Typed;
  AnsiString Proposed;
};

}  // namespace testsupport
