/*
 * Carries out the view commands: flips display options, forwards zoom requests, and moves between
 * headers and footers. ExecuteCommand fetches the command's document, lets Run do the work and
 * then updates the command states, however Run returned. Run deals with options and windows first
 * and reaches the document commands only after a null check. The options are shared by the open
 * documents, so a flip is followed by a new layout, a repaint or a call to the host that makes it
 * visible.
 */
#include "shell/commands/ViewCommands.h"

#include <algorithm>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocPlacement.h"

namespace {

constexpr int32_t kSoundShrink = 10100, kSoundEnlarge = 10120;
constexpr uint8_t kOptMsgSameAsPrevious = 20;
// Has to stay equal to mtPickFormat in ToolCommands.h, since it is compared with the current mouse
// mode.
constexpr int32_t kPickFormatFromDocTool = 6;

bool Toggle(bool& value) { return value = !value; }

// The slot of a container among the section's headers and footers; -1 when it is none of them.
int SlotOf(const TSection& section, const TField* container) {
  // Unused slots hold null, so a null container would match the first unused slot; callers must
  // pass a real one.
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
    if (section.HeaderFooter[slot] == container) return slot;
  return -1;
}

bool IsHeaderContainer(const TDoc& doc, const TField* container) {
  // Searches the sections in order; a container found in none of them is treated as a header.
  for (int32_t s = 0; s < doc.SectionCount(); ++s)
    if (const int slot = SlotOf(*doc.SectionAt(s), container); slot >= 0) return IsHeaderSlot(slot);
  return true;
}

// The header or footer container a page shows.
TField* PageContainer(const TPage& page, bool header) { return header ? page.HeaderContainer : page.FooterContainer; }

// The first page of the section that a page belongs to.
int32_t FirstPageOfSection(const TDoc& doc, int32_t page) {
  // Walks back while the previous page has the same section: for page 7 of a section that starts
  // on page 5 the result is 5.
  const TSection* section = doc.SectionOfPage(page);
  while (page > 0 && doc.SectionOfPage(page - 1) == section) --page;
  return page;
}

// How many header (or footer) variants the section has: first page, even and odd pages.
int VariantCount(const TSection& section, bool header) {
  int count = 0;
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
    if (section.HeaderFooter[slot] && IsHeaderSlot(slot) == header) ++count;
  return count;
}

}  // namespace

// Returns a reference into the options, so a change through it affects all documents shown the
// same way. Without a document the main view's flags are used.
TViewFlags& ViewFlagsOf(const TDoc* doc) {
  TOptions& options = Options();
  return doc && doc->PrintPreview ? options.PreviewView : options.MainView;
}

// Tries the container shown on the edited page first, then the section's slots. When neither has a
// counterpart, the current header or footer stays open and only a repaint follows.
void TViewCommandExecutor::SwitchHeaderFooter(TDoc& doc) {
  if (!doc.IsEditingHeaderFooter()) return;
  const int32_t page = doc.EditedHeaderFooterPage;
  const bool header = IsHeaderContainer(doc, doc.EditedHeaderFooter);
  TField* target = nullptr;
  if (const TPage* laid = doc.PageAt(page)) target = PageContainer(*laid, !header);
  if (!target) {
    // The page is not laid out: the section's slot of the other kind for the same pages.
    const TSection* section = doc.SectionOfPage(page);
    const int slot = section ? SlotOf(*section, doc.EditedHeaderFooter) : -1;
    // Indexed by slot number, each entry naming the counterpart for the same pages, so an even
    // header leads to the even footer. The order must follow the slot numbering.
    static constexpr int kOther[kHeaderFooterSlots] = {hfEvenFooter, hfOddFooter, hfEvenHeader,
                                                       hfOddHeader,  hfFirstFooter, hfFirstHeader};
    if (slot >= 0) target = section->HeaderFooter[kOther[slot]];
  }
  if (target) EnterHeaderFooter(doc, target, page);
  doc.RepaintViews();
}

// Searches page by page for the next container of the same kind worth stopping at, and leaves the
// edited one open when there is none.
void TViewCommandExecutor::ShowNextHeaderFooter(TDoc& doc, bool forward) {
  if (!doc.IsEditingHeaderFooter()) return;
  // Going forward needs the final page count; going back visits only earlier pages, so the rest
  // need not be laid out.
  if (forward && !doc.Flag(dfLayoutComplete)) doc.PaginateRest();
  const TField* current = doc.EditedHeaderFooter;
  const bool header = IsHeaderContainer(doc, current);
  const int32_t from = doc.EditedHeaderFooterPage;
  const TSection* currentSection = doc.SectionOfPage(from);
  for (int32_t page = from + (forward ? 1 : -1); page >= 0 && page < doc.PageCount(); page += forward ? 1 : -1) {
    const TPage* laid = doc.PageAt(page);
    TField* container = laid ? PageContainer(*laid, header) : nullptr;
    if (!container) continue;
    const TSection* section = doc.SectionOfPage(page);
    const bool otherSection = section != currentSection;
    // Within the current section only pages near its start can show a variant not yet visited. If
    // it starts at page 10 and has first, even and odd headers, the count is 3, so pages 10 to 14
    // qualify when their container differs from the current one. Later pages are passed over until
    // another section begins.
    const bool earlyPage =
        section && page - FirstPageOfSection(doc, page) <= VariantCount(*section, header) + 1 && container != current;
    if (!otherSection && !earlyPage) continue;
    EnterHeaderFooter(doc, container, page);
    if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(1);
    doc.RepaintViews();
    return;
  }
}

// The upper bits hold the mode and the low 16 bits the percentage: 131072 gives mode 2 and 0
// percent, 100 gives mode 0 and 100 percent. A percentage above 32767 would turn negative in the
// 16-bit field.
TZoomRecord ZoomRecordOf(int32_t value) {
  TZoomRecord record;
  record.Mode = static_cast<uint8_t>(value >> 16);
  record.Percent = static_cast<int16_t>(value & 0xFFFF);
  return record;
}

TViewCommandExecutor::TViewCommandExecutor(TCommandDispatcher& commands, TDocDispatcher& documents,
                                           IViewCommandHost& host)
    : FCommands(commands), FDocuments(documents), FHost(host) {}

TViewCommandExecutor::~TViewCommandExecutor() { FCommands.UnregisterExecutor(this); }

void TViewCommandExecutor::Register() {
  // The toolbar switches (6040-6042, 6160-style box openers, 6250-6280, 6263) belong to the
  // toolbar manager, which registers them itself.
  FCommands.RegisterExecutor(6000, 6031, this);
  // 6100 (the document bar) belongs to the document bar, which registers it on its own.
  FCommands.RegisterExecutor(6060, 6159, this);
  FCommands.RegisterExecutor(6170, 6219, this);
  FCommands.RegisterExecutor(6400, 6599, this);
  // Numbers of these ranges that Run does not know pass through it without effect.
  FCommands.RegisterExecutor(7000, 8999, this);
}

void TViewCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  Run(command, doc);
  Environment().UpdateCommandStates();
}

ICommandEnvironment& TViewCommandExecutor::Environment() { return FCommands.Environment(); }

void TViewCommandExecutor::RelayoutDocWindows() {
  for (const auto& entry : FDocuments.Docs()) {
    TDoc& doc = *entry->Doc;
    // Bars are arranged before pages, because a bar shown or hidden changes the room the pages
    // get. A document may lack a window or a view, so each is tested.
    if (TDocWindow* window = doc.Window()) window->ArrangeBars();
    if (TDocView* view = FirstView(doc)) view->ArrangePages();
    doc.RepaintViews();
  }
}

// Flips the option and lays out each document again while keeping its last visible page at the
// same height in the window.
void TViewCommandExecutor::ToggleWhiteSpace() {
  Toggle(Options().View.HideWhiteSpace);
  for (const auto& entry : FDocuments.Docs()) {
    TDoc& doc = *entry->Doc;
    TDocView* view = FirstView(doc);
    if (!view) continue;
    // Set only after the view test, so the early continue cannot leave the flag on; it is cleared
    // again before the repaint.
    FDocuments.Flags |= dfLayoutChanging;
    // The views are repainted once, at the end.
    TViewFollow quiet;
    quiet.Repaint = false;
    const int32_t page = std::max(0, view->LastVisiblePage());
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    view->GetPageRect(page, left, top, right, bottom);
    // The page's distance from the window top is kept across the new layout. With top 5000 and
    // scroll 4800 it is 200; if the page then starts at 4700, the view scrolls to 4500.
    const int32_t offset = top - view->ScrollY;
    view->RelayoutAll(quiet);
    TPaginateOptions options;
    options.View = quiet;
    doc.Paginate(doc.PageCount(), page + 1, options);
    // The new layout may have fewer pages, so the index is limited to the last one, and to 0 when
    // there are none.
    view->GetPageRect(std::min(page, std::max(0, doc.PageCount() - 1)), left, top, right, bottom);
    view->ScrollToY(top - offset, quiet);
    FDocuments.Flags &= ~dfLayoutChanging;
    doc.RepaintViews();
  }
}

void TViewCommandExecutor::Run(int32_t command, TDoc* doc) {
  TOptions& options = Options();
  switch (command) {
    case 6000:
    case 6020:
      Toggle(command == 6000 ? options.View.SpecSymbols : options.View.MarginBorders);
      // A maximised window is the only one seen.
      if (doc && FDocuments.Placement().IsMaximized(*doc))
        doc->RepaintViews();
      else
        FDocuments.UpdateDocWindows();
      return;
    case 6060:
    case 6065:
      Toggle(command == 6060 ? ViewFlagsOf(doc).Ruler : ViewFlagsOf(doc).VerRuler);
      RelayoutDocWindows();
      return;
    case 6080:
    case 6081:
      // The two scroll bars are separate bits: from 3, command 6080 leaves 2 and command 6081
      // leaves 1.
      ViewFlagsOf(doc).ScrollBars ^= command == 6080 ? 1 : 2;
      RelayoutDocWindows();
      return;
    case 6130:
      Toggle(options.View.FlatDocBar);
      FHost.DocBarChanged();
      return;
    case 6131:
      Toggle(options.View.DocBarFileExts);
      FHost.DocBarChanged();
      return;
    case 6140:
      Toggle(ViewFlagsOf(doc).StatusBar);
      FHost.StatusBarChanged();
      return;
    case 6160: FHost.DropDownZoomBox(); return;
    case 6170:
    case 6171:
    case 6172:
    case 6173:
    case 6174: {
      // Indexed by command minus 6170 and unpacked by ZoomRecordOf: 6172 takes 196608, which is
      // mode 3 with 0 percent, and 6174 takes plain 100 percent.
      static constexpr int32_t kZoomValues[] = {65536, 131072, 196608, 262144, 100};
      FCommands.ExecuteCommandWithData(206100, TCommandData(ZoomRecordOf(kZoomValues[command - 6170])));
      return;
    }
    case 6195:
    case 6196: {
      if (!doc) return;
      TZoomStepRecord step;
      step.Direction = command == 6196 ? 1 : 0;
      if (TDocWindow* window = doc->Window()) {
        // The zoom is anchored at the middle of the text area, 400 and 300 for an area of 800 by
        // 600. Without a window the record keeps its default anchor.
        const TRect area = window->TextArea();
        step.AnchorX = area.Width() / 2;
        step.AnchorY = area.Height() / 2;
      }
      step.Step = 10;
      MessageShell().PlayEventSound(command == 6196 ? kSoundEnlarge : kSoundShrink);
      FCommands.ExecuteCommandWithData(206200, TCommandData(step));
      return;
    }
    case 6400: FHost.ToggleVavuroRuze(); return;
    case 6500: {
      // Read before the flip, because the steps below belong to hiding the board only.
      const bool wasShown = options.View.ControlBoard;
      Toggle(options.View.ControlBoard);
      FHost.SidePanelChanged();
      // A hidden board hands the keys back to the document, and its format palette can no longer
      // take a picked format.
      if (wasShown) {
        if (TDoc* active = FDocuments.ActiveDoc()) FDocuments.Placement().ActivateDocWindow(*active);
        // Command 700 selects the text tool, which ends format picking.
        if (CommandManager().StateSource().MouseMode() == kPickFormatFromDocTool) FCommands.ExecuteCommand(700);
      }
      return;
    }
    case 7000: FHost.ToggleFullScreen(); return;
    default: break;
  }
  if (command >= 6120 && command <= 6125) {
    // The offset runs from 0 to 5 but is limited to 1 to 4, so 6120 acts like 6121 and 6125 like
    // 6124.
    options.View.DocBarAlign = std::clamp(command - 6120, 1, 4);
    FHost.DocBarChanged();
    return;
  }
  if (command >= 6520 && command <= 6528) {
    // Commands 6520 to 6528 store 0 to 8 levels.
    options.View.DocMap_Lvls = command - 6520;
    FHost.DocumentMapChanged();
    return;
  }
  static constexpr int32_t kMapCommands[] = {6550, 6551, 6570, 6571, 6575, 6580, 6581, 6582, 6583, 6585};
  if (std::find(std::begin(kMapCommands), std::end(kMapCommands), command) != std::end(kMapCommands)) {
    FHost.RunDocumentMapCommand(command);
    return;
  }
  if (command >= 6560 && command <= 6564) {
    options.View.DocMap_FntSize = command - 6560;
    FHost.DocumentMapChanged();
    return;
  }
  if (command == 8110) {
    ToggleWhiteSpace();
    return;
  }
  // From here on the commands work on the document, so the cases below may use it without a test;
  // the view can still be null.
  if (!doc) return;
  TDocView* view = FirstView(*doc);
  switch (command) {
    case 7200:
      // Header and footer boxes need the white space between pages.
      if (options.View.HideWhiteSpace) ToggleWhiteSpace();
      ToggleHeaderFooter(*doc, -1, nullptr);
      doc->RepaintViews();
      return;
    case 7340:
      if (!doc->IsEditingHeaderFooter()) return;
      // A header or footer of its own is removed only when the user agrees.
      if (!IsSameAsPrevious(*doc) &&
          AskOptionalYesNo("Do you want to remove this header/footer and use that of the previous section instead?",
                           kOptMsgSameAsPrevious) != mrYes)
        return;
    {
      // Reached without a question when the header or footer already follows the previous section,
      // since nothing of its own would be lost.
      TToggleSameAsPreviousArgs args;
      ::ExecuteCommand(*doc, args);
      return;
    }
    case 7300:
      // While a header or footer is edited, the main text may be left out of the pages.
      doc->SetFlag(dfHeaderFooterBoxesOnly, !doc->Flag(dfHeaderFooterBoxesOnly));
      doc->RepaintViews();
      return;
    case 7350: SwitchHeaderFooter(*doc); return;
    case 7400:
    case 7401: ShowNextHeaderFooter(*doc, command == 7401); return;
    case 8100:
    case 8102:
      if (view) view->SetViewMode(command == 8100 ? 1 : 2);
      return;
    case 8101:
      if (view) view->SetViewMode(0);
      return;
    case 8050: ScrollSelectionIntoView(*doc); return;
    default: return;
  }
}
