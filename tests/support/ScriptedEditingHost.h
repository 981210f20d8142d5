#pragma once
// The program around editing as a test sets it: the main window's progress, sounds, mode
// commands and dropped files are recorded; its overwrite mode, pointer tool and format brush, the
// fields a window lists, the templates, the other open document and the clip-library insertion are
// the test's. What the test leaves unset answers as the built-in host does.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/EventSounds.h"
#include "document/Doc.h"
#include "editing/EditingHost.h"

namespace testsupport {

class TScriptedEditingHost final : public TEditingHost {
public:
  TScriptedEditingHost() { ClearCharFormat(Brush); }

  // ---- the main window
  bool Overwrite = false;
  TPointerTool Tool = ptNormal;
  TCharFormat Brush;  // what the format brush picked up (every slot undefined: nothing)
  std::vector<AnsiString> Progress;    // the texts of the progresses shown, in order
  std::vector<int32_t> ProgressSteps;  // and their numbers of steps
  int32_t LastStep = 0;
  std::vector<int32_t> Steps;  // every step the progress was moved to, in order
  std::vector<TDoc*> Activated;
  // The mode commands run, in order; 290 ends the document's print preview as the main window's
  // command does, 7200 switches header/footer editing as the built-in host does.
  std::vector<int32_t> ModeCommands;
  struct TSound {
    int32_t Event;
    bool Muted;  // EventSoundsMuted() when it was played
    bool operator==(const TSound&) const = default;
  };
  std::vector<int32_t> Sounds;
  std::vector<TSound> PlayedSounds;
  // Unset: the window's lists, as the built-in host answers.
  std::optional<std::vector<TField*>> Listed;
  std::vector<std::filesystem::path> Dropped;  // the files of the last paste of a file list
  TClipLibraryInsertion Insertion;
  // Called where the program restarts automatic spell checking; unset: nothing.
  std::function<void(TDoc&)> RestartSpelling;

  // ---- the document dispatcher
  bool TakesSourceSections = true;
  // Templates by name (empty: the document format's default); Template serves any other name.
  std::map<AnsiString, const TDoc*> Templates;
  const TDoc* Template = nullptr;
  std::vector<AnsiString> TemplatesAsked;
  // The default template of every document format, and the formats asked for; reading it plays
  // DefaultTemplateSound when set (the dispatcher reads it as a document).
  const TDoc* DefaultTemplate = nullptr;
  std::vector<int32_t> DefaultsAsked;
  std::optional<int32_t> DefaultTemplateSound;
  // The other open document and the files asked for.
  TDoc* OpenDocument = nullptr;
  std::vector<std::string> OpenAsked;

  bool OverwriteMode() const override { return Overwrite; }
  TPointerTool PointerTool() const override { return Tool; }
  void BrushCharAttrs(TCharFormat& attrs) const override { attrs = Brush; }
  void ShowProgress(const AnsiString& text, int32_t steps) override {
    Progress.push_back(text);
    ProgressSteps.push_back(steps);
  }
  void StepProgress(int32_t step) override {
    LastStep = step;
    Steps.push_back(step);
  }
  void ActivateDocument(TDoc& doc) override {
    Activated.push_back(&doc);
    TEditingHost::ActivateDocument(doc);
  }
  void RunModeCommand(TDoc& doc, int32_t command) override {
    ModeCommands.push_back(command);
    if (command == kModePrintPreview) doc.PrintPreview = 0;
    TEditingHost::RunModeCommand(doc, command);
  }
  void PlayEventSound(int32_t event) override {
    Sounds.push_back(event);
    PlayedSounds.push_back({event, EventSoundsMuted()});
  }
  std::vector<TField*> ListedFields(TDoc& doc) override { return Listed ? *Listed : TEditingHost::ListedFields(doc); }
  void InsertDroppedFiles(TDoc&, const std::vector<std::filesystem::path>& files) override { Dropped = files; }
  TClipLibraryInsertion ClipLibraryInsertion() const override { return Insertion; }
  void RestartSpellChecking(TDoc& doc) override {
    if (RestartSpelling) RestartSpelling(doc);
  }
  bool MayTakeSourceSections() const override { return TakesSourceSections; }
  bool UseTemplate(TDoc&, const AnsiString& name, const std::function<void(const TDoc&)>& use) override {
    TemplatesAsked.push_back(name);
    const auto named = Templates.find(name);
    const TDoc* templ = named != Templates.end() ? named->second : Template;
    if (!templ) return false;
    use(*templ);
    return true;
  }
  bool UseDefaultTemplate(int32_t formatId, const std::function<void(const TDoc&)>& use) override {
    DefaultsAsked.push_back(formatId);
    if (DefaultTemplateSound) PlayEventSound(*DefaultTemplateSound);
    if (!DefaultTemplate) return false;
    use(*DefaultTemplate);
    return true;
  }
  TDoc* ActivateOpenDocument(const std::filesystem::path& file) override {
    OpenAsked.push_back(file.string());
    return OpenDocument && OpenDocument->FileName == file ? OpenDocument : nullptr;
  }
};

// Registers a host for the life of the object (a failed assertion then leaves none behind).
class TEditingHostRegistration {
public:
  explicit TEditingHostRegistration(TEditingHost& host) { RegisterEditingHost(&host); }
  ~TEditingHostRegistration() { RegisterEditingHost(nullptr); }
  TEditingHostRegistration(const TEditingHostRegistration&) = delete;
  TEditingHostRegistration& operator=(const TEditingHostRegistration&) = delete;
};

}  // namespace testsupport
