/*
 * Ties the document bar to the document list, the command dispatcher and the view options. Clicks,
 * drags and closes on the bar arrive through callbacks set in the constructor and become
 * dispatcher calls or commands. In the other direction Sync compares the tabs with the list and
 * rebuilds them only where they differ. ApplyOptions docks and sizes the bar and ends with a Sync,
 * so it also makes the first tabs.
 */
#include "shell/ui/DocBarLink.h"

#include <QMenu>

#include <algorithm>
#include <filesystem>

#include "core/EventSounds.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/PopupMenus.h"
#include "document/Doc.h"
#include "files/SaveCommands.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarButtonImages.h"

// A namespace-scope const has internal linkage by default; the extern declaration in the header is
// what makes this one visible to other sources.
const char* const kMsgDropOnDocButton =
    "Sorry, but you cannot drop an item onto a document button.\r\rBut if you drag the item over a document button "
    "without releasing the mouse button for about a second, the corresponding document window will be activated and "
    "you can then drag the item into the document window.";

namespace {

constexpr int32_t kCollectCommand = 3440;

}  // namespace

TDocBarLink::TDocBarLink(TMainForm& form, TDocDispatcher& documents, TCommandDispatcher& commands,
                         const TToolbarButtonImages& images)
    : FForm(form), FDocuments(documents), FCommands(commands), FImages(images), FBar(new TDocBar(&form)) {
  FBar->OnActivate = [this](TDoc* doc) {
    if (HasTab(*doc)) FDocuments.ActivateDoc(*doc);
  };
  FBar->OnClose = [this](TDoc* doc) {
    if (!HasTab(*doc)) return;
    FDocuments.ActivateDoc(*doc);
    FCommands.ExecuteCommand(140);
  };
  // With three documents and the extra tab at index 3, dragging tab 0 to 3 moves it to min(3, 2) =
  // 2. Dragging tab 3 itself fails from < count, so the list is left alone.
  FBar->OnMove = [this](int from, int to) {
    // The Vavuro Ruze's tab stays last: a document dropped after it goes to the end of the list,
    // and the Vavuro Ruze itself goes back.
    const int count = static_cast<int>(FDocuments.Docs().size());
    if (from < count) FDocuments.MoveDoc(from, std::min(to, count - 1));
    Sync();
    FForm.UpdateCommandStates();
  };
  FBar->OnRowsChanged = [](int rows) { Options().View.DocBarRows = rows; };
  FBar->OnWidthChanged = [](int width) { Options().View.DocBarWidth = width; };
  FBar->OnEdgeDoubleClick = [this] { FCommands.ExecuteCommand(6100); };
  FBar->OnHoverActivate = [this](TDoc* doc) {
    if (!HasTab(*doc)) return;
    {
      // The inner block limits the muting to the activation; it has ended when the command states
      // are updated.
      TMutedEventSounds muted;
      FDocuments.ActivateDoc(*doc);
    }
    FForm.UpdateCommandStates();
  };
  FBar->OnForeignDrop = [] {
    // Shown by the next idle pass, after the drag has ended.
    PostDeferredMessage(kMsgDropOnDocButton, mtInformation, mbOK, 0);
  };
  FBar->DragAndDropAllowed = [] { return Options().Edit.DragDrop; };
  FBar->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FBar, &QWidget::customContextMenuRequested, FBar, [this](const QPoint& point) {
    if (QMenu* menu = FForm.GetPopupMenu("DOCBAR")) {
      FForm.UpdateMenu(*menu, false);
      // Docked at the bottom, the menu opens upward above the bar.
      const QPoint at = FBar->mapToGlobal(point);
      PopupMenuAt(*menu, at.x(), at.y(), FBar);
    }
  });
  FCommands.RegisterExecutor(6100, 6100, this);
  ApplyOptions();
}

TDocBarLink::~TDocBarLink() {
  // The dispatcher must not keep a pointer to an executor that is going away.
  FCommands.UnregisterExecutor(this);
  FBar->OnActivate = nullptr;
  FBar->OnClose = nullptr;
  FBar->OnMove = nullptr;
  FBar->OnEdgeDoubleClick = nullptr;
  FBar->OnHoverActivate = nullptr;
  FBar->OnForeignDrop = nullptr;
  // The tabs hold raw document pointers, and the bar belongs to the main window, so it is emptied
  // here and not deleted.
  FBar->ClearTabs();
}

void TDocBarLink::ApplyOptions() {
  const TViewOptions& view = Options().View;
  if (FBar->ShowsExtensions() != view.DocBarFileExts) {
    // The captions are made with the tabs: the next sync makes them again.
    FBar->SetShowExtensions(view.DocBarFileExts);
    // An empty bar no longer matches the document count, which makes the Sync at the end rebuild
    // every tab.
    FBar->ClearTabs();
  }
  FBar->SetFlat(view.FlatDocBar);
  FForm.DockDocBar(FBar, view.DocBarAlign);
  FBar->SetAlign(view.DocBarAlign);
  // setFixedWidth pins both the minimum and the maximum width, so the other branch has to lift
  // both before a horizontal bar can stretch again.
  if (view.DocBarAlign == dbaLeft || view.DocBarAlign == dbaRight) {
    FBar->setMinimumHeight(0);
    FBar->setMaximumHeight(QWIDGETSIZE_MAX);
    FBar->setFixedWidth(view.DocBarWidth);
  } else {
    FBar->setMinimumWidth(0);
    FBar->setMaximumWidth(QWIDGETSIZE_MAX);
    FBar->SetRows(view.DocBarRows);
  }
  FBar->setVisible(view.DocBar);
  // No real count equals -1, so Sync asks for the active tab to be scrolled into view after
  // docking or rows changed.
  FLastCount = -1;
  Sync();
}

bool TDocBarLink::HasTab(const TDoc& doc) const {
  return FDocuments.Entry(doc) != nullptr || FDocuments.ShownVavuroRuze() == &doc;
}

void TDocBarLink::Sync() {
  const auto& docs = FDocuments.Docs();
  TDoc* collection = FDocuments.ShownVavuroRuze();
  const int count = static_cast<int>(docs.size()) + (collection != nullptr ? 1 : 0);
  // Paths are compared as well as pointers: a document saved under another name keeps its pointer
  // but needs a new caption and hint.
  bool same = FBar->TabCount() == count;
  for (size_t i = 0; same && i < docs.size(); ++i)
    same = FBar->DocOfTab(static_cast<int>(i)) == docs[i]->Doc.get() &&
           FBar->PathOfTab(static_cast<int>(i)) == docs[i]->Doc->FileName.string();
  if (same && collection != nullptr) same = FBar->DocOfTab(count - 1) == collection;
  if (!same) {
    FBar->ClearTabs();
    for (const auto& entry : docs) {
      const TDoc& doc = *entry->Doc;
      const std::string caption = doc.FileName.filename().string();
      FBar->AddTab(caption, doc.FileName.string(), entry->Doc.get(), doc.FileName.string());
    }
    if (collection != nullptr) {
      const int32_t image = FImages.ImageIndexOf(kCollectCommand);
      // A negative image index means no picture was found; the null icon leaves the choice to the
      // bar.
      FBar->AddTab(kVavuroRuzeName, kVavuroRuzeName, collection, std::string(),
                   image < 0 ? QIcon() : QIcon(FImages.Picture(image, false, false, 1)));
    }
  }
  // A document opened, closed or activated comes into view.
  TDoc* active = FDocuments.ActiveDoc();
  // When nothing changed, ensureVisible is false and the tab is only marked as selected.
  FBar->SelectTab(FBar->IndexOfDoc(active), count != FLastCount || !same || active != FLastActive);
  FLastCount = count;
  FLastActive = active;
}

void TDocBarLink::ExecuteCommand(int32_t command) {
  if (command != 6100) return;
  Options().View.DocBar = !Options().View.DocBar;
  FBar->setVisible(Options().View.DocBar);
  FForm.InvalidateCommandStates();
}
