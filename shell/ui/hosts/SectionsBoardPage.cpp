/*
 * Shows a document's sections with a summary of one of them, and turns clicks on that summary into
 * edits. RefreshPage keeps the document in FDoc for the panel's callbacks, while the highlighted
 * section is stored in the place kept per document, so callbacks write it there and then ask for a
 * refresh. SectionPropertyClick sorts the link codes; page settings go through ChangePage and
 * header and footer links through HeaderFooterAction. Commands run on the way can change the
 * sections, so code carries a section's number across them and looks the section up again.
 */
#include "shell/ui/hosts/SectionsBoardPage.h"

#include <QMenu>

#include <stdexcept>
#include <string>

#include "core/Messages.h"
#include "core/Options.h"
#include "dialogs/ui/PageFormatForm.h"
#include "dialogs/ui/SectionPanel.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/FieldRegistry.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "shell/CommandManager.h"
#include "window/SectionSummary.h"

namespace {

// These are the remainders by four of a header or footer link's offset, so their values must match
// the order of the links' codes.
constexpr int kCreate = 0, kViewEdit = 1, kCreateOwn = 2, kDelete = 3;
constexpr int32_t kLeaveHeaderFooter = 7200, kCaretIntoSection = 15660, kShowWhiteSpace = 8110;

// Goes by the section's own Number and gives null once no section bears it, which callers test
// after running commands.
TSection* SectionNumbered(const TDoc& doc, int32_t number) {
  for (int32_t k = 0; k < doc.SectionCount(); ++k)
    if (doc.SectionAt(k)->Number == number) return doc.SectionAt(k);
  return nullptr;
}

// The section of the editing place: the edited header's page, the one section a selection
// touches, or the caret's; -1 when a selection touches several.
int32_t SelectionSection(TDoc& doc) {
  if (doc.IsEditingHeaderFooter()) {
    const TSection* section = doc.SectionOfPage(doc.EditedHeaderFooterPage);
    return section ? section->Number : -1;
  }
  if (doc.Edit.HasSelection()) {
    TCompoundFragment selection;
    selection.Assign(doc.Edit.Selection);
    const std::vector<TSection*> sections = doc.SectionsInFragment(selection);
    return sections.size() == 1 ? sections.front()->Number : -1;
  }
  const TSection* section = doc.SectionOfPar(doc.Edit.Caret.Par);
  return section ? section->Number : -1;
}

// Runs from the start of the section's first paragraph to the end of its last one; if the last
// paragraph cannot be had, the end is its character 0.
TDocRange SectionRange(const TDoc& doc, const TSection& section) {
  const TPar* last = doc.ParAt(section.LastPar);
  TDocRange range;
  MakeDocRange(section.FirstPar, 0, section.LastPar, last ? last->CharCount() : 0, range);
  return range;
}

std::string Fill(std::string text, const std::string& kind, int32_t section) {
  // The search goes on behind the inserted text; starting again at the same place would never end
  // if the inserted word held the mark itself.
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + kind.size()))
    text.replace(at, 2, kind);
  const std::string number = std::to_string(section);
  for (size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + number.size()))
    text.replace(at, 2, number);
  return text;
}

// The first page that shows the container as its header or footer, -1 when none does.
int32_t PageUsing(TDoc& doc, const TField* container) {
  // Pages not laid out yet would be missed, so pagination is finished before the search.
  doc.PaginateRest();
  for (int32_t index = 0; index < doc.PageCount(); ++index) {
    const TPage* page = doc.PageAt(index);
    if (page && (page->HeaderContainer == container || page->FooterContainer == container)) return index;
  }
  return -1;
}

// A container holding nothing but its one empty paragraph.
bool IsEmptyContainer(TDoc& doc, const TField& container) {
  // Start and end must lie in one paragraph with at most one character between them: 0 to 1 counts
  // as empty, 0 to 2 does not.
  const TDocRange range = GetFieldRange(doc, container);
  return range.End.Par == range.Start.Par && range.End.Char <= range.Start.Char + 1;
}

// Restores a flag word and a value when the click's action ends, however it ends.
class TFlagsForAction {
public:
  // The whole word is saved, not just the added bits, so the destructor also takes back flags that
  // were changed while the action ran.
  explicit TFlagsForAction(uint32_t flags) : FSaved(CommandManager().Flags) { CommandManager().Flags |= flags; }
  ~TFlagsForAction() { CommandManager().Flags = FSaved; }
  TFlagsForAction(const TFlagsForAction&) = delete;
  TFlagsForAction& operator=(const TFlagsForAction&) = delete;

private:
  uint32_t FSaved;
};

}  // namespace

QWidget* TSectionsBoardPage::CreatePageContent(QWidget& sheet) {
  // These six are checked once so that the callbacks below can call them untested. FingerCursor
  // and PreviewDocument are optional and tested where they are used.
  if (!Place || !ExecuteCommand || !RefreshCommandStates || !BreakMenu || !EditPageSettings || !EditNoteOptions)
    throw std::logic_error("the side panel's Sections page is not wired");
  Panel = new TSectionPanel(&sheet);
  if (FingerCursor) Panel->PropBox->FingerCursor = FingerCursor();
  Panel->OnHighlight = [this](int32_t section) {
    if (!FDoc) return;
    Place(*FDoc).Highlighted = section;
    RefreshCommandStates();
  };
  Panel->OnDoubleClick = [this](int32_t section) {
    if (!FDoc) return;
    // Stored before the command runs, so that HighlightedSection already answers with the section
    // double-clicked.
    Place(*FDoc).Highlighted = section;
    ExecuteCommand(15675);
  };
  Panel->PropBox->OnLinkClick = [this](int32_t code, QPoint global) {
    if (FDoc) SectionPropertyClick(*FDoc, code, global);
  };
  Panel->PropBox->OnGroupDoubleClick = [this](int32_t group) { ToggleGroup(group); };
  return Panel;
}

std::vector<int32_t> TSectionsBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpSections); }

// The remembered section wins as long as its number is in range; otherwise the editing place
// decides. With three sections a remembered 2 is kept, but once only two are left it gives way to
// the section of the selection or caret. Bounds are brought up to date first because the fallback
// finds sections by page or paragraph.
int32_t TSectionsBoardPage::HighlightedSection(TDoc& doc) const {
  if (!Panel || !Panel->isVisible() || !Place) return -1;
  doc.UpdateSectionBounds();
  const int32_t remembered = Place(doc).Highlighted;
  if (remembered >= 0 && remembered < doc.SectionCount()) return remembered;
  return SelectionSection(doc);
}

TSection* TSectionsBoardPage::Highlighted(TDoc& doc) const {
  const int32_t number = HighlightedSection(doc);
  return number >= 0 ? SectionNumbered(doc, number) : nullptr;
}

// FDoc is a bare pointer that the callbacks use between refreshes, so it is replaced even when
// there is no panel yet. With a null document the highlight, double-click and link callbacks do
// nothing.
void TSectionsBoardPage::RefreshPage(TDoc* doc) {
  FDoc = doc;
  if (!Panel) return;
  if (!doc) {
    FHighlighted = -1;
    Panel->SetSections(0, -1, 0);
    Panel->PropBox->SetText("\v<No section selected>\v");
    return;
  }
  doc->UpdateSectionBounds();
  FHighlighted = HighlightedSection(*doc);
  TControlBoardModel::TPlace& place = Place(*doc);
  Panel->SetSections(doc->SectionCount(), FHighlighted, place.Top);
  // Reads back the row the panel really put on top, so the place keeps what is shown rather than
  // what was asked for.
  place.Top = Panel->TopIndex();
  AnsiString text = "\v<No section selected>\v";
  if (FHighlighted >= 0)
    BuildSectionSummary(*doc, FHighlighted, static_cast<uint8_t>(Options().Internal.SectMan_PropCategories), text);
  Panel->PropBox->SetText(text);
}

// Each group has its own bit in the option, so a second call undoes the first: group 3 flips the
// value 8. Numbers outside 0 to 5 change nothing.
void TSectionsBoardPage::ToggleGroup(int32_t group) {
  if (group < 0 || group > 5) return;
  Options().Internal.SectMan_PropCategories ^= 1 << group;
  RefreshCommandStates();
}

// The change works on a copy of all the section's page parameters, so those it leaves alone are
// applied with their present values. The section's range goes along to name the target, whatever
// the caret or selection covers.
void TSectionsBoardPage::ChangePage(TDoc& doc, TSection& section, const std::function<void(TPageParams&)>& change) {
  TSectionChange request;
  request.Mode = scPageParams;
  request.Page = section.Page;
  change(request.Page);
  const TDocRange range = SectionRange(doc, section);
  ApplyToSections(doc, atThisSection, &range, request);
}

// Codes 0 to 5 toggle a group, and codes from slSection up choose a section, slSection + 2
// highlighting section 2. Both kinds return early because they have asked for their own refresh.
// The other codes act on the highlighted section and end with a refresh and a repaint, unless the
// section is lost on the way.
void TSectionsBoardPage::SectionPropertyClick(TDoc& doc, int32_t code, QPoint global) {
  if (code >= 0 && code <= 5) {
    ToggleGroup(code);
    return;
  }
  if (code >= slSection) {
    Place(doc).Highlighted = code - slSection;
    RefreshCommandStates();
    return;
  }
  TSection* section = Highlighted(doc);
  if (!section) return;
  const int32_t number = section->Number;
  // Asked again after commands, since the pointer found above may no longer hold; null means the
  // section is gone.
  const auto current = [&doc, number] { return SectionNumbered(doc, number); };
  switch (code) {
    case slBreakBefore:
    case slBreakAfter: {
      if (doc.IsEditingHeaderFooter()) ExecuteCommand(kLeaveHeaderFooter);
      section = current();
      if (!section) return;
      // A break belongs to the paragraph it ends, so the one before a section lies in the
      // paragraph ahead of it: with FirstPar 12 that is paragraph 11.
      const int32_t par = code == slBreakBefore ? section->FirstPar - 1 : section->LastPar;
      const TPar* mark = doc.ParAt(par);
      if (!mark || par < 0) return;
      // Before the break mark that ends the paragraph.
      SetCaretPos(doc, TDocPos{par, std::max(0, mark->CharCount() - 1), 0, 0}, cmDeselect);
      // For the break before, the caret now stands in the preceding section, so the clicked one is
      // highlighted by number to keep the page on it.
      Place(doc).Highlighted = number;
      RefreshCommandStates();
      if (QMenu* menu = BreakMenu()) menu->exec(global);
      break;
    }
    case slColumns: {
      ExecuteCommand(kCaretIntoSection);
      // Raised only after the caret command, which therefore runs with the flags unchanged; the
      // end of the block restores them.
      TFlagsForAction single(cmfSingleSection);
      ExecuteCommand(15600);
      break;
    }
    case slPaper:
    case slMargins: {
      ExecuteCommand(kCaretIntoSection);
      section = current();
      if (!section) return;
      TFlagsForAction single(cmfSingleSection | cmfNoContinuousCheck);
      TPageSettingsModel::LastPage() = code == slPaper ? 1 : 0;
      TPageParams page = section->Page;
      int32_t applyTo = atThisSection;
      std::optional<TDocRange> range = SectionRange(doc, *section);
      if (!EditPageSettings(doc, page, applyTo, range)) break;
      // The edited copy replaces the section's page parameters as a whole. applyTo and range are
      // not read back, so the change stays with this section.
      ChangePage(doc, *current(), [&page](TPageParams& target) { target = page; });
      break;
    }
    case slMirrorMargins:
    case slSuppressEndnotes:
    case slDiffFirstPage:
    case slDiffOddEven:
      ExecuteCommand(kCaretIntoSection);
      if (!current()) return;
      ChangePage(doc, *current(), [code](TPageParams& page) {
        uint8_t& flag = code == slMirrorMargins      ? page.MirrorMargins
                        : code == slSuppressEndnotes ? page.SuppressEndnotes
                        : code == slDiffFirstPage    ? page.DiffFirstPage
                                                     : page.DiffOddEven;
        // The flag is a byte: 0 becomes 1 and any other value becomes 0.
        flag = flag ? 0 : 1;
      });
      break;
    case slPageNumbering:
      ExecuteCommand(kCaretIntoSection);
      ExecuteCommand(15700);
      break;
    case slFootnotes:
    case slEndnotes: {
      TSectionChange change;
      change.Mode = scNoteOptions;
      // The request starts from the section's present options and the document's two mark formats,
      // so the dialog has current values to edit.
      change.Footnotes = section->Footnotes;
      change.Endnotes = section->Endnotes;
      change.NoteMarks[0] = doc.NoteRefFormats[0];
      change.NoteMarks[1] = doc.NoteRefFormats[1];
      if (EditNoteOptions(doc, change, code == slFootnotes ? 1 : 2) != 2) break;
      section = current();
      if (!section) return;
      const int32_t caret = doc.Edit.Caret.Par;
      // No range is passed below, so the caret has to mark the section. It is moved only when
      // there is a selection or it stands outside; a caret already inside stays put.
      if (doc.Edit.HasSelection() || caret < section->FirstPar || caret > section->LastPar)
        SetCaretPos(doc, TDocPos{section->FirstPar, 0, 0, 0}, cmDeselect);
      ApplyToSections(doc, atThisSection, nullptr, change);
      break;
    }
    default:
      // Each slot takes four codes: an offset of 9 means slot 2 (9 / 4) and action 1 (9 % 4),
      // which is view or edit.
      if (code >= slHeaderFooter && code < slDiffFirstPage)
        HeaderFooterAction(doc, *section, (code - slHeaderFooter) / 4, (code - slHeaderFooter) % 4);
      break;
  }
  RefreshCommandStates();
  doc.RepaintViews();
}

// Switches to page layout, then deletes at once or goes on to open a container. Plain creation
// first offers to turn on the page option its slot depends on, and a refusal ends the action;
// kCreateOwn asks nothing. Any header or footer being edited is then left, the container is found
// or made, and it is opened on the first page that shows it.
void TSectionsBoardPage::HeaderFooterAction(TDoc& doc, TSection& chosen, int slot, int action) {
  const int32_t number = chosen.Number;
  const auto current = [&doc, number] { return SectionNumbered(doc, number); };
  const std::string kind = IsHeaderSlot(slot) ? "header" : "footer";
  if (TDocView* view = FirstView(doc); view && doc.ViewMode() != vmPageLayout) view->SetViewMode(vmPageLayout);
  if (action == kDelete) {
    if (doc.IsEditingHeaderFooter()) ExecuteCommand(kLeaveHeaderFooter);
    if (TSection* section = current()) DeleteSectionHeaderFooter(doc, *section, slot);
    return;
  }
  if (action == kCreate && (slot == hfFirstHeader || slot == hfFirstFooter) && !chosen.Page.DiffFirstPage) {
    // Section numbers count from 0 in the code and from 1 in messages, so number 2 reads as
    // Section 3.
    const std::string question = Fill(
        "You need to activate \"Different header and footer on the first page of Section %d\" before a First Page %s "
        "can be created.\r\rWould you like Quillora to activate this option for you?",
        kind, number + 1);
    if (ShowMessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return;
    // The link toggles, so it may be followed only here, where the option has just been found off.
    SectionPropertyClick(doc, slDiffFirstPage, {});
  } else if (action == kCreate && (slot == hfEvenHeader || slot == hfEvenFooter) && !chosen.Page.DiffOddEven) {
    const std::string question =
        "You need to activate \"All the document sections have different headers/footers on odd and even pages\" "
        "before specific headers or footers can be created for odd or even pages.\r\rWould you like Quillora to "
        "activate this option for you?";
    if (ShowMessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return;
    SectionPropertyClick(doc, slDiffOddEven, {});
  }
  TSection* section = current();
  if (!section) return;
  // The container asked for is already open, so there is no need to leave it and enter it again.
  if (action == kViewEdit && doc.IsEditingHeaderFooter() && doc.EditedHeaderFooter == section->HeaderFooter[slot]) return;
  if (doc.IsEditingHeaderFooter()) ExecuteCommand(kLeaveHeaderFooter);
  section = current();
  if (!section) return;
  TField* container = section->HeaderFooter[slot];
  if (action != kViewEdit) {
    // A slot already filled ends both kinds of creation, leaving the existing container untouched.
    if (container) return;
    container = CreateSectionHeaderFooter(doc, *section, slot, action == kCreateOwn);
    if (!container) return;
  }
  if (!container) return;
  const int32_t page = PageUsing(doc, container);
  if (page >= 0) {
    if (Options().View.HideWhiteSpace) ExecuteCommand(kShowWhiteSpace);
    // Header editing was left above, so the caret saved here is not one inside another header or
    // footer.
    doc.Edit.HeaderFooterSavedCaret = doc.Edit.Caret;
    EnterHeaderFooter(doc, container, page);
    doc.RepaintViews();
    return;
  }
  if (action == kCreate) {
    // No page can show the new container, so its creation is undone, and the redo history is
    // dropped so that Redo cannot bring it back. One made by kCreateOwn is kept, and the method
    // then ends without a message.
    Undo(doc);
    DiscardRedoHistory(doc);
    Place(doc).Highlighted = number;
    ShowInfoMsg(Fill("This %s cannot be created because currently no page of the required type belongs to Section "
                     "%d.\rPlease create the required page type for Section %d, and try again.",
                     kind, number + 1));
    return;
  }
  if (action != kViewEdit) return;
  const std::string unused = Fill(
      "Currently, none of the document pages use this %s. Accordingly, it cannot be viewed or edited in the document "
      "window.\r\rTo view or edit this %s in the document window, please create the appropriate pages for Section %d, "
      "and try again. You might also need to adjust the settings at the bottom of the \"Section properties\" box.",
      kind, number + 1);
  // A preview is offered only when there is content to show and a previewer is wired; otherwise
  // the plain message has to do.
  if (IsEmptyContainer(doc, *container) || !PreviewDocument) {
    ShowInfoMsg(unused);
    return;
  }
  if (ShowOptionalMessage(unused + Fill("\r\rWould you like to preview the contents of this %s in a separate window?",
                                        kind, number + 1),
                          mtConfirmation, 44) == mrYes)
    PreviewDocument(doc);
}
