#pragma once
// What editing asks of the program, answered by the main window's progress and its
// insert/overwrite switch, the document dispatcher, the command states, the sound scheme and
// spelling as you type.
#include <functional>

#include "editing/EditingHost.h"

class ICommandEnvironment;
class TDocDispatcher;
class TLoadUi;

class TShellEditingHost final : public TEditingHost {
public:
  // closeFindWindows hides the Go To and overused-words windows when header/footer editing of a
  // document begins.
  TShellEditingHost(TDocDispatcher& documents, TLoadUi& progress, ICommandEnvironment& environment,
                    std::function<void(TDoc&)> closeFindWindows);

  bool ShowingProgress() const override;
  void ShowProgress(const AnsiString& text, int32_t steps) override;
  void StepProgress(int32_t step) override;
  void EndProgress() override;
  void ActivateDocument(TDoc& doc) override;
  void UpdateMainWindow() override;
  void PlayEventSound(int32_t event) override;
  void InsertDroppedFiles(TDoc& doc, const std::vector<std::filesystem::path>& files) override;
  bool OverwriteMode() const override;
  void RestartSpellChecking(TDoc& doc) override;
  bool UseTemplate(TDoc& doc, const AnsiString& name, const std::function<void(const TDoc&)>& use) override;
  bool UseDefaultTemplate(int32_t formatId, const std::function<void(const TDoc&)>& use) override;
  TDoc* ActivateOpenDocument(const std::filesystem::path& file) override;
  bool MayTakeSourceSections() const override;
  void RunModeCommand(TDoc& doc, int32_t command) override;
  void CloseFindWindows(TDoc& doc) override;
  // Typing takes the Format Brush's, the highlighter's or the font colour tool's attributes.
  TPointerTool PointerTool() const override;
  void BrushCharAttrs(TCharFormat& attrs) const override;
  // Set by Insert Clip while it inserts a clip of the clip library.
  TClipLibraryInsertion ClipLibraryInsertion() const override { return ClipInsertion; }
  TClipLibraryInsertion ClipInsertion;

  // What later parts of the program provide, each registering itself while it stands (an empty
  // routine: it is gone).
  // After a linked undo or redo the idle work activates the document at its next pass; without
  // it, at once.
  void ProvideActivation(std::function<void(TDoc&)> later) { FActivateLater = std::move(later); }
  // Spelling as you type starts its pass again.
  void ProvideSpellingRestart(std::function<void(TDoc&)> restart) { FRestartSpelling = std::move(restart); }
  // The main window's mouse tool (700 + n selects tool n), from the tool commands.
  void ProvideMouseTool(std::function<int32_t()> tool) { FMouseTool = std::move(tool); }

private:
  TDocDispatcher& FDocuments;
  TLoadUi& FProgress;
  ICommandEnvironment& FEnvironment;
  std::function<void(TDoc&)> FCloseFindWindows;
  std::function<void(TDoc&)> FActivateLater;
  std::function<void(TDoc&)> FRestartSpelling;
  std::function<int32_t()> FMouseTool;
  bool FShowing = false;
};
