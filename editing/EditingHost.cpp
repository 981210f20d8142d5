/*
 * Supplies the answers that editing gets when no program stands above it, and chooses between them
 * and a registered host. Callers reach the host through EditingHost(), which looks at one
 * file-wide pointer on each call, so a registration takes effect from the next call on. The
 * virtual bodies here also serve a registered host for whatever it does not override.
 */
#include "editing/EditingHost.h"

#include "document/DocHost.h"

#include <cstring>
#include <stdexcept>

#include "core/TextRoutines.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/view/DocView.h"
#include "editing/FieldRegistry.h"
#include "editing/SectionCommands.h"

namespace {

TEditingHost* gHost = nullptr;

}  // namespace

TEditingHost::~TEditingHost() = default;
bool TEditingHost::ShowingProgress() const { return false; }
void TEditingHost::ShowProgress(const AnsiString&, int32_t) {}
void TEditingHost::StepProgress(int32_t) {}
void TEditingHost::EndProgress() {}
void TEditingHost::ActivateDocument(TDoc& doc) {
  if (TDocView* view = FirstView(doc)) view->ActivateWindow();
}
void TEditingHost::RestartSpellChecking(TDoc&) {}
void TEditingHost::RunModeCommand(TDoc& doc, int32_t command) {
  if (command == kModeHeaderFooter) ToggleHeaderFooter(doc, -1, nullptr);
}
void TEditingHost::UpdateMainWindow() {}
void TEditingHost::CloseFindWindows(TDoc&) {}
TPointerTool TEditingHost::PointerTool() const { return ptNormal; }
void TEditingHost::BrushCharAttrs(TCharFormat& attrs) const { ClearCharFormat(attrs); }
void TEditingHost::PlayEventSound(int32_t) {}
// Throws instead of dropping the files silently. Inside an edit action's routine,
// ExecuteEditAction catches this, takes back what the operation recorded and reports the message.
void TEditingHost::InsertDroppedFiles(TDoc&, const std::vector<std::filesystem::path>&) {
  throw std::logic_error("pasting a file list needs the document dispatcher, and none is registered");
}
bool TEditingHost::OverwriteMode() const { return false; }
std::vector<TField*> TEditingHost::ListedFields(TDoc& doc) {
  // The window's lists of the place its menu was opened for, when it holds some.
  if (const TDocWindow* window = doc.Window()) {
    // An empty list from the window is no final answer: the search goes on with the selection or
    // the caret.
    std::vector<TField*> listed = window->ListedFields();
    if (!listed.empty()) return listed;
  }
  std::vector<TField*> fields;
  // A selection that meets no field gives an empty list; the caret is tried only without a
  // selection.
  if (doc.Edit.HasSelection()) {
    GetFieldsInFragment(doc, doc.Edit.Selection, rtField, fields);
  } else if (TField* field = FindFieldAtCaret(doc, nullptr)) {
    fields.push_back(field);
  }
  return fields;
}
bool TEditingHost::UseTemplate(TDoc&, const AnsiString&, const std::function<void(const TDoc&)>&) { return false; }
bool TEditingHost::UseDefaultTemplate(int32_t, const std::function<void(const TDoc&)>&) { return false; }
TDoc* TEditingHost::ActivateOpenDocument(const std::filesystem::path&) { return nullptr; }
bool TEditingHost::MayTakeSourceSections() const { return true; }
TClipLibraryInsertion TEditingHost::ClipLibraryInsertion() const { return {}; }

// The moving-text, silent-paste and table-selection values live in the host object, so after a
// switch the new host answers with its own values, not those set on the previous one.
void RegisterEditingHost(TEditingHost* host) { gHost = host; }

TEditingHost& EditingHost() {
  static TEditingHost builtIn;
  return gHost ? *gHost : builtIn;
}

std::string FormatProgressText(const char* pattern, const char* name) {
  // The status bar shows the name as it stands (no message markup there).
  std::string text(pattern);
  // Only the first "%s" is replaced, and a pattern without one comes back unchanged. With "Undo
  // %s" and "Typing", at is 5 and the two characters there give way to "Undo Typing".
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  return text;
}
