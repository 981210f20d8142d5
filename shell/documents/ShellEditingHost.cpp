/*
 * Carries out what editing asks of the main program. Document requests go to the dispatcher, and
 * since mode commands and dropped files are handed on without naming a document, their target is
 * made active first. Progress runs as show, step and end, tied together by one flag that marks a
 * display started here. The spelling restart and the mouse tool are routines supplied later;
 * asking for them earlier throws.
 */
#include "shell/documents/ShellEditingHost.h"

#include <stdexcept>
#include <utility>

#include "shell/commands/FontCommandExecutor.h"

#include "core/MessageServices.h"
#include "core/EventSounds.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "files/DocOpening.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocTemplates.h"

TShellEditingHost::TShellEditingHost(TDocDispatcher& documents, TLoadUi& progress, ICommandEnvironment& environment,
                                     std::function<void(TDoc&)> closeFindWindows)
    : FDocuments(documents), FProgress(progress), FEnvironment(environment),
      FCloseFindWindows(std::move(closeFindWindows)) {
  // The member is tested, not the parameter, which has already been moved from. Checking here lets
  // CloseFindWindows call it unchecked.
  if (!FCloseFindWindows) throw std::invalid_argument("the editing host needs the routine that closes the find windows");
}

// Also true for progress that something else started, which the flag alone would miss.
bool TShellEditingHost::ShowingProgress() const { return FShowing || FProgress.StatusMode() == 1; }

void TShellEditingHost::ShowProgress(const AnsiString& text, int32_t steps) {
  FShowing = true;
  FProgress.StartProgress(steps, text);
}

void TShellEditingHost::StepProgress(int32_t step) {
  // Without a ShowProgress of this host the step is dropped, so that it can't move a display
  // started elsewhere.
  if (FShowing) FProgress.SetProgress(step);
}

void TShellEditingHost::EndProgress() {
  // An unmatched or second call does nothing, so callers may end progress without knowing whether
  // it was shown.
  if (!FShowing) return;
  FShowing = false;
  FProgress.EndProgress(false);
}

void TShellEditingHost::ActivateDocument(TDoc& doc) {
  if (FActivateLater)
    FActivateLater(doc);
  else
    FDocuments.ActivateDoc(doc);
}

bool TShellEditingHost::UseDefaultTemplate(int32_t formatId, const std::function<void(const TDoc&)>& use) {
  const TTemplateDoc templ = LoadTemplate(FDocuments, GetDefaultTemplateName(formatId));
  if (templ.Doc == nullptr) return false;
  // The template is held only for this call, so the routine must not keep the reference.
  use(*templ.Doc);
  return true;
}

bool TShellEditingHost::UseTemplate(TDoc& doc, const AnsiString& name, const std::function<void(const TDoc&)>& use) {
  // A template that is not an open document is freed when this returns.
  const TTemplateDoc templ = LoadTemplate(FDocuments, name.empty() ? GetDefaultTemplateName(doc.FormatId) : name);
  // A document that is itself the template is refused, since it would be source and target at
  // once.
  if (templ.Doc == nullptr || templ.Doc == &doc) return false;
  use(*templ.Doc);
  return true;
}

TDoc* TShellEditingHost::ActivateOpenDocument(const std::filesystem::path& file) {
  TDoc* doc = FDocuments.FindDocByName(file.string(), true);
  if (doc) FDocuments.ActivateDoc(*doc);
  return doc;
}

bool TShellEditingHost::MayTakeSourceSections() const { return !(FDocuments.Flags & dfKeepOwnSections); }

void TShellEditingHost::RunModeCommand(TDoc& doc, int32_t command) {
  // The main window's commands work on the active document; a document of no window has none.
  if (!FDocuments.Entry(doc)) {
    // Naming the base class runs its version; an unqualified call would come back here and
    // recurse.
    TEditingHost::RunModeCommand(doc, command);
    return;
  }
  if (FDocuments.ActiveDoc() != &doc) FDocuments.ActivateDoc(doc);
  CommandManager().Executor().ExecuteCommand(command);
}

void TShellEditingHost::CloseFindWindows(TDoc& doc) { FCloseFindWindows(doc); }

void TShellEditingHost::UpdateMainWindow() { ViewNotifications().InvalidateCommandStates(); }

void TShellEditingHost::PlayEventSound(int32_t event) {
  if (!EventSoundsMuted()) MessageShell().PlayEventSound(event);
}

void TShellEditingHost::InsertDroppedFiles(TDoc& doc, const std::vector<std::filesystem::path>& files) {
  // DropFiles isn't told which document is meant, so the activation has to come first.
  FDocuments.ActivateDoc(doc);
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file.string());
  FDocuments.DropFiles(names, 1);
}

bool TShellEditingHost::OverwriteMode() const { return FEnvironment.OverwriteMode(); }

void TShellEditingHost::RestartSpellChecking(TDoc& doc) {
  if (!FRestartSpelling) throw std::logic_error("spelling as you type is restarted before it was registered");
  FRestartSpelling(doc);
}

TPointerTool TShellEditingHost::PointerTool() const {
  if (!FMouseTool) throw std::logic_error("the pointer tool is asked for before the tool commands were registered");
  // Tools without typing attributes count as the normal pointer: command 704 selects tool 4 and
  // gives ptHighlight, while tool 3 gives ptNormal.
  switch (FMouseTool()) {
    case 2: return ptFormatBrush;
    case 4: return ptHighlight;
    case 5: return ptFontColor;
    default: return ptNormal;
  }
}

void TShellEditingHost::BrushCharAttrs(TCharFormat& attrs) const { attrs = CopiedCharFormat().Attrs; }
