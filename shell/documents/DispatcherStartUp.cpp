/*
 * Fills a freshly started dispatcher with documents. FindSafeCopies leaves what it finds in the
 * dispatcher's SafeCopies, and RestoreAtStartUp offers and empties that list, so the search has to
 * run first. RestoreAtStartUp then goes through Safe Copies, the last run's documents and the
 * command line's files, and adds an empty document only if the list is still empty. The steps
 * share the dispatcher's Flags and DocToActivate; dfStartingUp stays set throughout, which keeps
 * OpenDocumentFile from asking whether to revert a document that is already open.
 */
#include "shell/documents/DispatcherStartUp.h"

#include <system_error>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/Shortcuts.h"
#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/SafeCopies.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocTemplates.h"

namespace fs = std::filesystem;

namespace {

// Event sounds: Safe Copies found, and restored.
constexpr int kSoundSafeCopiesFound = 2070, kSoundSafeCopiesRestored = 2075;

void RestoreSafeCopies(TDocDispatcher& dispatcher) {
  MessageShell().PlayEventSound(kSoundSafeCopiesFound);
  std::string question = kSafeCopiesQuestion;
  // The 2 is the length of "%d": with three copies "(%d)" becomes "(3)". The result of find is not
  // tested, so the question text has to keep its marker or replace throws.
  question.replace(question.find("%d"), 2, std::to_string(dispatcher.SafeCopies.size()));
  dispatcher.Host().UpdateCommandStates();
  if (AskOptionalYesNo(question, 4) == mrYes) {
    bool lastOpened = false;
    for (const fs::path& copy : dispatcher.SafeCopies)
      lastOpened = dispatcher.OpenDocumentFile(copy, kFormatDetect, omRestoreSafeCopy);
    // Each copy's load left "Loading ..." in the status bar for the next one; the round is over.
    TLoadUi& ui = dispatcher.Host().LoadUi();
    if (ui.StatusMode() != 0) ui.SetStatusMode(0);
    if (lastOpened) MessageShell().PlayEventSound(kSoundSafeCopiesRestored);
  } else {
    std::error_code ec;
    // The error_code form of remove does not throw on a file that cannot be deleted, so the
    // remaining copies still get their turn.
    for (auto it = dispatcher.SafeCopies.rbegin(); it != dispatcher.SafeCopies.rend(); ++it) fs::remove(*it, ec);
  }
  dispatcher.SafeCopies.clear();
}

// A stored path (its folder may be written as a placeholder) as a full path.
std::string FullStoredPath(const std::string& stored) {
  std::error_code ec;
  const fs::path full = fs::absolute(ExpandStoredPath(stored), ec);
  return ec ? stored : full.lexically_normal().string();
}

void ReloadLastRunDocs(TDocDispatcher& dispatcher, const TLastRunDocuments& lastRun) {
  // While this flag is set OpenPath adds omNotRecent, so reopening the last run's documents leaves
  // the recent list in its order.
  dispatcher.Flags |= dfReloadingLastRun;
  // The active one is stored as the others are; a project among them may name another.
  dispatcher.DocToActivate = lastRun.Active.empty() ? std::string() : FullStoredPath(lastRun.Active);
  std::string rest = lastRun.Paths;
  // Takes one piece per pass: "a;b;" gives "a", then "b", then an empty rest that ends the loop. A
  // doubled ";" gives an empty piece, which is skipped.
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string piece = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    if (piece.empty()) continue;
    dispatcher.OpenPath(FullStoredPath(piece));
  }
  if (TDoc* doc = dispatcher.DocToActivate.empty() ? nullptr : dispatcher.FindDocByName(dispatcher.DocToActivate, true))
    dispatcher.ActivateDoc(*doc);
  else
    dispatcher.DocToActivate.clear();
  dispatcher.Flags &= ~dfReloadingLastRun;
}

// A document path with a blank, split into two arguments by an association without quotes:
// neither exists, the first has no extension and the second a document extension.
void OfferToMendAssociation(TDocDispatcher& dispatcher, const std::vector<std::string>& files) {
  if (files.size() != 2 || fs::exists(files[0]) || fs::exists(files[1])) return;
  if (fs::path(files[0]).has_extension()) return;
  const std::string extension = fs::path(files[1]).extension().string();
  // The extension still carries its dot, so ".rtf" is tested as "rtf"; the size test turns away
  // both no extension and a lone dot.
  if (extension.size() < 2 || !IsDocumentExtension(extension.substr(1))) return;
  if (ProgramLocation().PortableMode) return;
  if (ShowMessageDlg(FillInValues(kBrokenAssociationQuestion, {extension, extension}), mtConfirmation, mbYesNo) == mrYes)
    dispatcher.Host().AssociateExtension(extension);
}

}  // namespace

bool FindSafeCopies(TDocDispatcher& dispatcher) {
  dispatcher.SafeCopies = FindSafeCopies(SafeCopyFolder());
  return !dispatcher.SafeCopies.empty();
}

std::string ResolveCommandLinePath(const std::string& given) {
  // A shortcut stands for the document it points to.
  const std::string argument =
      IsShellLinkFile(given) ? ResolveShortcut(given, [](const AnsiString& stored) { return ExpandStoredPath(stored); }).string()
                             : given;
  std::error_code ec;
  const fs::path full = fs::absolute(argument, ec);
  // The normalising works on the text alone: "/docs/old/../a.rtf" becomes "/docs/a.rtf" whether or
  // not the folders exist.
  return ec ? argument : full.lexically_normal().string();
}

void RestoreAtStartUp(TDocDispatcher& dispatcher, const std::vector<std::string>& files,
                      const TLastRunDocuments& lastRun) {
  dispatcher.Flags |= dfStartingUp;
  if (!HasSwitch(swDontSaveSettings)) CreateBuiltInTemplates();
  if (!dispatcher.SafeCopies.empty()) RestoreSafeCopies(dispatcher);

  const uint8_t mode = CommandLine().StartMode();
  const bool printing = mode == 2;
  // Left out when printing, because the loop below prints every document in the list.
  if (!printing) ReloadLastRunDocs(dispatcher, lastRun);
  if (mode == 1 || mode == 2) {
    for (const std::string& argument : files) {
      const std::string path = ResolveCommandLinePath(argument);
      if (!dispatcher.OpenPath(path)) break;
      dispatcher.DocToActivate = path;
    }
    OfferToMendAssociation(dispatcher, files);
  }
  if (printing) {
    // The command is given no document, so each one is activated first. The size is read again on
    // each pass, so the bound follows the list if it changes meanwhile.
    for (size_t i = 0; i < dispatcher.Docs().size(); ++i) {
      dispatcher.ActivateDoc(*dispatcher.Docs()[i]->Doc);
      dispatcher.Host().ExecuteCommand(280);
    }
    dispatcher.Host().PostQuit();
  }
  // CloseUntouchedStartUpDoc may later close this empty document, once another one has been opened
  // and this one is still unused.
  if (dispatcher.DocCount() == 0 && !printing && Options().General.NewDocAtStartUp && !HasSwitch(swDontCreateNewDoc))
    dispatcher.NewDocumentQuietly();
  dispatcher.Flags &= ~dfStartingUp;
}
