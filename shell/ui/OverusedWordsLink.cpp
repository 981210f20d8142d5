/*
 * Gives the word-usage window its link to the shell through callbacks for the active document,
 * toolbar pictures, the status bar and the open documents. Showing and browsing both go through
 * one accessor, which builds the window on the first call and returns the same one afterwards.
 * Callbacks that capture this object rely on it, and on the shell objects it refers to, outliving
 * the window it owns.
 */
#include "shell/ui/OverusedWordsLink.h"

#include "language/ui/OverusedWordsForm.h"
#include "document/Doc.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"

TOverusedWordsLink::TOverusedWordsLink(TOverusedWordsStore& store, TDocDispatcher& documents, TMainForm& form,
                                       TToolbarManager* toolbars)
    : FStore(store), FDocuments(documents), FMainForm(form), FToolbars(toolbars) {}

// Defaulted here, where the form's type is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TOverusedWordsLink::~TOverusedWordsLink() = default;

TOverusedWordsForm& TOverusedWordsLink::Window() {
  if (FForm) return *FForm;
  TOverusedWordsForm::THost host;
  host.ActiveDoc = [this] { return FDocuments.ActiveDoc(); };
  host.ToolbarPicture = [this](int32_t id) {
    if (!FToolbars) return QPixmap();
    TToolbarButtonImages& images = FToolbars->GetButtonImages();
    const int32_t index = images.ImageIndexOf(id);
    return index < 0 ? QPixmap() : images.Picture(index, false, false, 1);
  };
  host.StatusMessage = [this](const std::string& text) {
    // A message shows in place of the panels until the window goes.
    FMainForm.SetStatusMode(text.empty() ? 0 : 2);
    FMainForm.SetStatusText(text);
  };
  host.OpenDocs = [this] {
    std::vector<TDoc*> docs;
    for (const auto& entry : FDocuments.Docs()) docs.push_back(entry->Doc.get());
    if (TDoc* collection = FDocuments.ShownVavuroRuze()) docs.push_back(collection);
    return docs;
  };
  host.LeaveHeaderFooter = [](TDoc& doc) {
    // The command takes no document; doc only decides whether it runs at all.
    if (doc.IsEditingHeaderFooter()) CommandManager().Executor().ExecuteCommand(7200);
  };
  FForm = std::make_unique<TOverusedWordsForm>(FStore, std::move(host));
  return *FForm;
}

void TOverusedWordsLink::Show() { Window().ShowFloating(); }

void TOverusedWordsLink::Browse(bool repetitions, bool forward) {
  TOverusedWordsForm& window = Window();
  if (repetitions) window.FindRepetition(forward, true);
  else window.FindOverlongSentence(forward, true);
}
