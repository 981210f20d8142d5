/*
 * Carries out the document side of program start: offers crash copies, reopens the last run's
 * documents, opens the command line's files, prints them when asked to, and may end with a new
 * empty document. FindSafeCopies has to run before RestoreAtStartUp, which only reads the list
 * left in the dispatcher. The dispatcher also carries the flags that mark the phases, and
 * DocToActivate, the name of the document to bring to the front.
 */
#include "shell/DispatcherStartUp.h"

#include <system_error>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/SafeCopies.h"
#include "shell/DocDispatcher.h"
#include "shell/DocTemplates.h"

namespace fs = std::filesystem;

namespace {

void RestoreSafeCopies(TDocDispatcher& dispatcher) {
  std::string question = kSafeCopiesQuestion;
  question.replace(question.find("%d"), 2, std::to_string(dispatcher.SafeCopies.size()));
  dispatcher.Host().UpdateCommandStates();
  if (AskOptionalYesNo(question, 4) == mrYes) {
    for (const fs::path& copy : dispatcher.SafeCopies) dispatcher.OpenDocumentFile(copy, kFormatDetect, omRestoreSafeCopy);
  } else {
    std::error_code ec;
    // The error code overload keeps one copy that cannot be deleted from throwing, so the
    // remaining ones are still tried.
    for (auto it = dispatcher.SafeCopies.rbegin(); it != dispatcher.SafeCopies.rend(); ++it) fs::remove(*it, ec);
  }
  dispatcher.SafeCopies.clear();
}

void ReloadLastRunDocs(TDocDispatcher& dispatcher) {
  dispatcher.Flags |= dfReloadingLastRun;
  std::string rest = dispatcher.DocsToReload;
  // The list is taken over and emptied before anything opens, so the loop works on its own text
  // whatever opening does to the member.
  dispatcher.DocsToReload.clear();
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string piece = rest.substr(0, end);
    // With "a;;b" the pieces are "a", an empty one that is skipped, and "b"; the last has no
    // semicolon, which empties rest and ends the loop.
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    if (piece.empty()) continue;
    std::error_code ec;
    const fs::path full = fs::absolute(ExpandStoredPath(piece), ec);
    dispatcher.OpenPath(ec ? piece : full.lexically_normal().string());
  }
  // A name that matches no open document is cleared, so it does not linger as the one to activate.
  if (TDoc* doc = dispatcher.DocToActivate.empty() ? nullptr : dispatcher.FindDocByName(dispatcher.DocToActivate, true))
    dispatcher.ActivateDoc(*doc);
  else
    dispatcher.DocToActivate.clear();
  dispatcher.Flags &= ~dfReloadingLastRun;
}

}  // namespace

bool FindSafeCopies(TDocDispatcher& dispatcher) {
  dispatcher.SafeCopies = FindSafeCopies(SafeCopyFolder());
  return !dispatcher.SafeCopies.empty();
}

// Resolves against the current directory and folds "." and ".." without checking that the file
// exists: "x/../a.rtf" in /home/u becomes /home/u/a.rtf. If that fails, the argument comes back
// unchanged.
std::string ResolveCommandLinePath(const std::string& argument) {
  std::error_code ec;
  const fs::path full = fs::absolute(argument, ec);
  return ec ? argument : full.lexically_normal().string();
}

void RestoreAtStartUp(TDocDispatcher& dispatcher, const std::vector<std::string>& files) {
  dispatcher.Flags |= dfStartingUp;
  if (!HasSwitch(swDontSaveSettings)) CreateBuiltInTemplates();
  if (!dispatcher.SafeCopies.empty()) RestoreSafeCopies(dispatcher);

  const uint8_t mode = CommandLine().StartMode();
  const bool printing = mode == 2;
  if (!printing) ReloadLastRunDocs(dispatcher);
  if (mode == 1 || mode == 2) {
    for (const std::string& argument : files) {
      const std::string path = ResolveCommandLinePath(argument);
      // The first file that does not open ends the loop; DocToActivate then still names the last
      // one that did.
      if (!dispatcher.OpenPath(path)) break;
      dispatcher.DocToActivate = path;
    }
  }
  if (printing) {
    for (size_t i = 0; i < dispatcher.Docs().size(); ++i) {
      // Command 280 is passed no document, so each one is made active before it runs.
      dispatcher.ActivateDoc(*dispatcher.Docs()[i]->Doc);
      dispatcher.Host().ExecuteCommand(280);
    }
    dispatcher.Host().PostQuit();
  }
  if (dispatcher.DocCount() == 0 && !printing && Options().General.NewDocAtStartUp && !HasSwitch(swDontCreateNewDoc))
    dispatcher.NewDocumentQuietly();
  dispatcher.Flags &= ~dfStartingUp;
}
