/*
 * Translates between field instructions and the rows and check boxes of a field dialog. The
 * constructor builds the lists of pictures, styles, bookmarks and notes, then ReadInstructions
 * sets the selections from the fields being edited. SelectRow changes the kind, and Accept writes
 * one new instruction for each old one. The lists must be filled before the instructions are read,
 * because selections are indexes into them. Accepting a note reference can also change the
 * document, since the note needs a bookmark to be named by.
 */
#include "dialogs/FieldFormModel.h"

#include <algorithm>
#include <string>

#include "core/CodePages.h"
#include "core/DateTimeFormats.h"
#include "core/DateTimeText.h"
#include "core/LangCompare.h"
#include "core/Options.h"
#include "platform/DateFormat.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/layout/Boxes.h"
#include "editing/Bookmarks.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "editing/NoteCommands.h"
#include "editing/TextQueries.h"

// The row order is what FRow and the remembered row index. A kind may have two rows, told apart by
// Switch, which Instruction writes first; ReadInstructions uses it to find the right row again.
// The option bits decide which settings are read from an instruction and written to it, so a new
// row needs the bits of every setting it is to keep.
const TFieldKindRow kFieldKinds[kFieldKindCount] = {
    {"Document Title", 15, "", foCase, "The document title as found in the \"File | Properties...\" dialog"},
    {"Document Subject", 16, "", foCase, "The document subject as found in the \"File | Properties...\" dialog"},
    {"Document Comments", 19, "", foCase, "The comments found in the \"File | Properties...\" dialog"},
    {"Document Keywords", 18, "", foCase, "The keywords found in the \"File | Properties...\" dialog"},
    {"Document Author", 17, "", foCase, "The author's name as found in the \"File | Properties...\" dialog"},
    {"Last Saved By", 20, "", foCase, "The name of the user who last saved the document"},
    {"Document Filename", 29, "", foCase, "The document filename (not including path)"},
    {"Document Filename (including path)", 29, "\\p", foCase, "The document filename (including path)"},
    {"Document File Size (in bytes)", 69, "", foCase | foNumber, "The document size in bytes"},
    {"Document File Size (in kilobytes)", 69, "\\k", foCase | foNumber, "The document size in kilobytes"},
    {"Creation Date", 21, "", foCase | foDate,
     "The date and time when the document was first saved (\"Created\" item in the \"Tools | Word Count...\" dialog)"},
    {"Last Save Date", 22, "", foCase | foDate,
     "The date and time when the document was last saved (\"Modified\" item in the \"Tools | Word Count...\" dialog)"},
    {"Print Date", 23, "", foCase | foDate,
     "The date and time when the document was last printed (\"Last printed\" item in the \"Tools | Word Count...\" "
     "dialog)"},
    {"Current Date", 31, "", foCase | foDate, "The system current date"},
    {"Current Time", 32, "", foCase | foTime, "The system current time"},
    {"Page Count", 26, "", foCase | foNumber,
     "The document total number of pages (as found in the \"Tools | Word Count...\" dialog)"},
    {"Word Count", 27, "", foCase | foNumber,
     "The document total number of words (as found in the \"Tools | Word Count...\" dialog)"},
    {"Character Count", 28, "", foCase | foNumber,
     "The document total number of characters (as found in the \"Tools | Word Count...\" dialog)"},
    {"Current Page Number", 33, "", foCase | foNumber, "The number of the corresponding page"},
    {"Number of Current Section", 65, "", foCase | foNumber, "The number of the corresponding section"},
    {"Section Page Count", 66, "", foCase | foNumber, "The total number of pages in the current section"},
    {"Page Reference", 37, "", foNumber | foBookmark, "Number of the page containing the bookmark specified below"},
    {"Style Reference (without numbering)", 10, "", foCase | foStyle,
     "Contents of the closest paragraph with style as specified below (without its automatic number, if any)"},
    {"Style Reference (numbering only)", 10, "\\n", foCase | foStyle,
     "Number of the closest paragraph with style as specified below (without its trailing periods, if any)"},
    {"Note Reference", 72, "", foNoteRef, "Number of a footnote or endnote"},
};

namespace {

constexpr size_t kNoteTextLength = 24;

// The switches and arguments after the kind's name.
std::vector<AnsiString> Tokens(const AnsiString& argument) { return SplitFieldInstruction("FIELD " + argument); }

// A token has to equal the searched text in full and in case.
bool HasToken(const AnsiString& argument, const char* token) {
  for (const AnsiString& t : Tokens(argument))
    if (t == token) return true;
  return false;
}

AnsiString Quoted(const AnsiString& text) { return "\"" + EscapeFieldText(text) + "\""; }

// The index of the page showing the paragraph's first line; -1 while it has none.
int32_t PageOfPar(TDoc& doc, int32_t index) {
  // A paragraph can lack lines, and a line can lack a box or page, so each link is tested. The
  // index counts from 0; NoteItem adds 1 for display.
  const TPar* par = doc.ParAt(index);
  if (!par || par->Lines.empty()) return -1;
  const TLine& line = *par->Lines.front();
  return line.Box && line.Box->Page ? line.Box->Page->Index : -1;
}

// A note as its list shows it: the first paragraph's text (a leading symbol's character left out,
// else a custom mark in brackets before it), trimmed, cut at 24 characters, and its page.
TFieldNoteItem NoteItem(TDoc& doc, TField& note) {
  TFieldNoteItem item;
  item.Reference = note.Reference;
  const int32_t par = note.Start.Par;
  WideString text = GetParagraphTextW(doc, par);
  bool symbolFirst = false;
  // The whole field list is scanned for a symbol field that starts in the note's paragraph, at
  // most one character after the note's start. Such a symbol takes precedence over a custom mark,
  // so the bracketed form is used only without one.
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type == rtField && field->Kind == fkSymbol && field->Start.Par == par && field->Start.Char <= note.Start.Char + 1)
      symbolFirst = true;
  }
  if (!text.empty() && symbolFirst) {
    text.erase(0, 1);
  } else if (note.Reference && !note.Reference->Automatic && !note.Reference->Mark.empty()) {
    WideString mark;
    Utf8ToWide(note.Reference->Mark, mark);
    text = u"[" + mark + u"]" + text;
  }
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0xA0; };
  while (!text.empty() && blank(text.front())) text.erase(0, 1);
  while (!text.empty() && blank(text.back())) text.pop_back();
  // The limit counts UTF-16 units and includes a bracketed mark: 30 units become the first 24 and
  // "...". The page is appended afterwards, so the cut never removes it.
  if (text.size() > kNoteTextLength) text = text.substr(0, kNoteTextLength) + u"...";
  if (const int32_t page = PageOfPar(doc, par); page >= 0) {
    WideString number;
    Utf8ToWide(" (page " + std::to_string(page + 1) + ")", number);
    text += number;
  }
  item.Text = text;
  return item;
}

int32_t FirstRowOfKind(uint8_t kind) {
  for (int32_t row = 0; row < kFieldKindCount; ++row)
    if (kFieldKinds[row].Kind == kind) return row;
  return -1;
}

}  // namespace

// The range is tested before narrowing to a byte; otherwise 271 would turn into 15 and be taken
// for the document title.
bool FieldDialogOffersKind(int32_t kind) { return kind >= 0 && kind <= 255 && FirstRowOfKind(static_cast<uint8_t>(kind)) >= 0; }

// One row is shared by all models for the length of the run. Accept alone stores into it here, so
// a cancelled dialog does not change what the next one starts with.
int32_t& TFieldFormModel::RememberedRow() {
  static int32_t row = 0;
  return row;
}

TFieldFormModel::TFieldFormModel(TDoc& doc, uint8_t kind, const std::vector<AnsiString>& instructions, uint32_t language,
                                 TDateTime now, bool editingHeaderFooter)
    : FDoc(doc), FInstructions(instructions), FLanguage(language), FNow(now), FEditingHeaderFooter(editingHeaderFooter) {
  // One empty instruction stands in the list when none was given, so front() is valid and Accept
  // returns at least one instruction.
  if (FInstructions.empty()) FInstructions.emplace_back();
  // The pictures of the language, its defaults selected.
  TLangDateTimeFormatInfo& info = Options().DateTime.GetLangInfo(language);
  FDates = info.GetFormatList(1, false, TDateTimeFields{});
  FTimes = info.GetFormatList(2, false, TDateTimeFields{});
  // The defaults are matched by the number paired with each picture, not by list position. If no
  // entry has that number, the first picture is taken further down.
  for (size_t k = 0; k < FDates.size(); ++k)
    if (FDates[k].second == info.DefaultDate) DateRow = static_cast<int32_t>(k);
  for (size_t k = 0; k < FTimes.size(); ++k)
    if (FTimes[k].second == info.DefaultTime) TimeRow = static_cast<int32_t>(k);
  if (DateRow < 0 && !FDates.empty()) DateRow = 0;
  if (TimeRow < 0 && !FTimes.empty()) TimeRow = 0;
  // The styles by name, the first heading preselected (else the first style).
  const TStyleList& styles = doc.Styles();
  for (int32_t i = 0; i < styles.Count(); ++i) FStyles.push_back(styles[i]->DisplayName);
  std::stable_sort(FStyles.begin(), FStyles.end(), [](const AnsiString& a, const AnsiString& b) { return LangCompareText(a, b) < 0; });
  const TStyle* heading = styles.At(styles.IndexOfStdId(bsHeading1));
  const TStyle* preselected = heading ? heading : styles.At(0);
  // Sorting has detached the list from the style indexes, so the preselected style is looked up
  // again by its display name.
  for (size_t k = 0; preselected && k < FStyles.size(); ++k)
    if (FStyles[k] == preselected->DisplayName) StyleRow = static_cast<int32_t>(k);
  for (const auto& [name, handle] : BookmarkNames(doc)) FBookmarks.push_back(name);
  if (!FBookmarks.empty()) BookmarkRow = 0;
  for (TField* note : GetNotes(doc, stFootnotes)) FFootnotes.push_back(NoteItem(doc, *note));
  for (TField* note : GetNotes(doc, stEndnotes)) FEndnotes.push_back(NoteItem(doc, *note));
  FRow = std::clamp(RememberedRow(), 0, kFieldKindCount - 1);
  // For kind 255 no instruction is read and the remembered row stays selected.
  if (kind != 255) ReadInstructions(kind);
  SelectRow(FRow);
}

// Sets the row and its options from the existing instructions. Switches are taken from the first
// instruction, while style, bookmark and note names are compared across all of them, since one
// list can show only a common name. A kind without a row leaves everything as the constructor set
// it.
void TFieldFormModel::ReadInstructions(uint8_t kind) {
  const AnsiString& first = FInstructions.front();
  int32_t row = FirstRowOfKind(kind);
  if (row < 0) return;
  // These kinds have two rows each, and the presence of the switch picks one: kind 29 with "\\p"
  // lands on the file name including its path, without it on the plain file name.
  if (kind == 10 || kind == 29 || kind == 69) {
    const char* distinct = kind == 10 ? "\\n" : kind == 29 ? "\\p" : "\\k";
    const bool has = HasToken(first, distinct);
    for (int32_t r = row; r < kFieldKindCount; ++r)
      if (kFieldKinds[r].Kind == kind && (kFieldKinds[r].Switch[0] != 0) == has) {
        row = r;
        break;
      }
  }
  FRow = row;
  const uint32_t options = kFieldKinds[row].Options;
  if (kind == fkStyleRef) {
    AnsiString common;
    bool same = true;
    for (size_t k = 0; k < FInstructions.size(); ++k) {
      int32_t index = -1;
      bool number = false;
      AnsiString name;
      FromBottom = ParseStyleRefInstruction(FDoc.Styles(), "STYLEREF " + FInstructions[k], index, number, name);
      const TStyle* style = FDoc.Styles().At(index);
      // A resolved style is compared by display name, because FStyles holds display names; an
      // unresolved one keeps the name from the instruction.
      const AnsiString shown = style ? style->DisplayName : name;
      if (k == 0) common = shown;
      else if (shown != common) same = false;
    }
    // The parsing loop overwrites FromBottom for each field, so the first instruction's switch is
    // read again to decide it.
    FromBottom = HasToken(first, "\\l");
    if (same) {
      // A common name that is not in the list leaves -1, which makes Instruction keep the name
      // each field already has instead of replacing it.
      StyleRow = -1;
      for (size_t k = 0; k < FStyles.size(); ++k)
        if (FStyles[k] == common) StyleRow = static_cast<int32_t>(k);
    }
  }
  if (kind == fkPageRef) {
    AnsiString common;
    bool same = true;
    for (size_t k = 0; k < FInstructions.size(); ++k) {
      bool hyperlink = false, relative = false;
      AnsiString bookmark;
      ParsePageRefInstruction("PAGEREF " + FInstructions[k], hyperlink, relative, bookmark);
      if (k == 0) {
        Hyperlink = hyperlink;
        RelativePosition = relative;
        common = bookmark;
      } else if (bookmark != common) {
        same = false;
      }
    }
    if (same) {
      // As with styles, -1 stands for a bookmark that is not listed, and the fields then keep
      // their own.
      BookmarkRow = -1;
      for (size_t k = 0; k < FBookmarks.size(); ++k)
        if (FBookmarks[k] == common) BookmarkRow = static_cast<int32_t>(k);
    }
  }
  if (kind == fkNoteRef) {
    AnsiString common;
    bool same = true;
    for (size_t k = 0; k < FInstructions.size(); ++k) {
      bool hyperlink = false, formatted = false;
      AnsiString bookmark;
      ParseNoteRefInstruction("NOTEREF " + FInstructions[k], hyperlink, formatted, bookmark);
      if (k == 0) {
        NoteHyperlink = hyperlink;
        Formatted = formatted;
        common = bookmark;
      } else if (bookmark != common) {
        same = false;
      }
    }
    // The note whose reference carries a bookmark of that name.
    TField* target = same && !common.empty() ? FindBookmarkByName(FDoc, common) : nullptr;
    for (int32_t noteKind = 0; target && noteKind < 2; ++noteKind) {
      const std::vector<TFieldNoteItem>& notes = Notes(noteKind);
      for (size_t k = 0; k < notes.size(); ++k) {
        const TField* reference = notes[k].Reference;
        if (reference && ComparePositions(target->Start, reference->Start) <= 0 &&
            ComparePositions(target->End, reference->End) >= 0) {
          NoteKind = noteKind;
          NoteRow = static_cast<int32_t>(k);
        }
      }
    }
  }
  if (options & (foDate | foTime)) {
    const AnsiString picture = GetDateFormatSwitch("DATE " + first);
    const std::vector<std::pair<AnsiString, int>>& pictures = Pictures((options & foTime) != 0);
    for (size_t k = 0; !picture.empty() && k < pictures.size(); ++k) {
      AnsiString expanded;
      ExpandDateTimeFormat(pictures[k].first, expanded, true);
      // Instruction writes pictures in expanded form, so that form is compared first; the
      // unexpanded picture is accepted too. A picture matching neither leaves the language's
      // default selected.
      if (expanded == picture || pictures[k].first == picture) (options & foTime ? TimeRow : DateRow) = static_cast<int32_t>(k);
    }
  }
  if (options & foNumber) {
    const bool page = kind == 33 || kind == 37;
    NumberRow = page ? kDefaultNumbering : 0;
    // A zero from the switch lookup leaves the preset row, which for kinds 33 and 37 is
    // kDefaultNumbering. Arabic is therefore recognised by its own token, so that a page number
    // set to it explicitly gets row 0.
    if (HasToken(first, "Arabic")) NumberRow = 0;
    else if (const int32_t style = GetNumberFormatSwitch("NUMBER " + first, 255); style != 0) NumberRow = style;
  }
  if (options & foCase) {
    CaseRow = 0;
    // The search ends at the first switch found; CaseRow 0 means that no case switch is written.
    for (int32_t c = 1; c < 5 && CaseRow == 0; ++c)
      if (HasToken(first, kFieldCaseSwitches[c])) CaseRow = c;
  }
}

void TFieldFormModel::SelectRow(int32_t row) {
  if (row < 0 || row >= kFieldKindCount) return;
  // The old kind's state has to be taken before FRow changes. Going from "Word Count" to "Current
  // Page Number" turns number row 0 into the default item, and going back restores 0. Between the
  // two page kinds nothing changes, so an explicit choice of row 0 survives.
  const bool pageBefore = HasDefaultNumbering();
  FRow = row;
  // The sixth number item comes and goes with the kinds that have it.
  if (HasDefaultNumbering() && !pageBefore && NumberRow == 0) NumberRow = kDefaultNumbering;
  if (!HasDefaultNumbering() && NumberRow == kDefaultNumbering) NumberRow = 0;
}

AnsiString TFieldFormModel::Description() const { return AnsiString(Kind().Description) + "."; }

bool TFieldFormModel::HasDefaultNumbering() const { return Kind().Kind == fkPage || Kind().Kind == fkPageRef; }

AnsiString TFieldFormModel::Sample(bool time, int32_t row) const {
  const std::vector<std::pair<AnsiString, int>>& pictures = Pictures(time);
  if (row < 0 || row >= static_cast<int32_t>(pictures.size())) return {};
  TDateTime moment = FNow;
  const TDocProperties& properties = FDoc.Properties;
  switch (Kind().Kind) {
    case fkCreateDate: moment = properties.Created; break;
    case fkSaveDate: moment = properties.Revised; break;
    case fkPrintDate: moment = properties.Printed; break;
    default: break;
  }
  // A document date of 0 is replaced by the current moment, so the sample still shows what the
  // picture looks like.
  if (moment == 0) moment = FNow;
  return FormatDateTimeLocale(pictures[static_cast<size_t>(row)].first, FLanguage, moment);
}

bool TFieldFormModel::OkEnabled() const {
  if (Kind().Kind == fkPageRef) return !FBookmarks.empty();
  // With several fields no note has to be selected, because each can keep its own bookmark. A
  // single field needs a valid note row.
  if (Kind().Kind == fkNoteRef)
    return FInstructions.size() > 1 || (NoteRow >= 0 && NoteRow < static_cast<int32_t>(Notes(NoteKind).size()));
  return true;
}

// Builds the text after the kind's name from the current selections. The field's old instruction
// is consulted only for a style, bookmark or note target that has no selection; its other contents
// are not carried over. For the file name including its path, without a case switch, the result is
// "\\p \\* MERGEFORMAT".
AnsiString TFieldFormModel::Instruction(size_t field, const AnsiString& noteBookmark) const {
  const TFieldKindRow& row = Kind();
  const AnsiString old = field < FInstructions.size() ? FInstructions[field] : AnsiString();
  std::vector<AnsiString> items;
  if (row.Switch[0] != 0) items.emplace_back(row.Switch);
  if (row.Options & foStyle) {
    AnsiString name;
    if (StyleRow >= 0 && StyleRow < static_cast<int32_t>(FStyles.size())) {
      name = FStyles[static_cast<size_t>(StyleRow)];
    } else {
      // Without a selected style the name comes from this field's own instruction, so several
      // fields with different styles can be edited together without becoming alike.
      int32_t index = -1;
      bool number = false;
      ParseStyleRefInstruction(FDoc.Styles(), "STYLEREF " + old, index, number, name);
    }
    items.push_back(Quoted(name));
    if (FromBottom) items.emplace_back("\\l");
  }
  if (row.Options & foBookmark) {
    AnsiString bookmark;
    if (BookmarkRow >= 0 && BookmarkRow < static_cast<int32_t>(FBookmarks.size())) {
      bookmark = FBookmarks[static_cast<size_t>(BookmarkRow)];
    } else {
      bool hyperlink = false, relative = false;
      ParsePageRefInstruction("PAGEREF " + old, hyperlink, relative, bookmark);
    }
    items.push_back(Quoted(bookmark));
  }
  if (row.Kind == fkPageRef) {
    if (Hyperlink) items.emplace_back("\\h");
    if (RelativePosition) items.emplace_back("\\p");
  }
  if (row.Options & (foDate | foTime)) {
    const bool time = (row.Options & foTime) != 0;
    const std::vector<std::pair<AnsiString, int>>& pictures = Pictures(time);
    const int32_t chosen = time ? TimeRow : DateRow;
    if (chosen >= 0 && chosen < static_cast<int32_t>(pictures.size())) {
      AnsiString expanded;
      ExpandDateTimeFormat(pictures[static_cast<size_t>(chosen)].first, expanded, true);
      items.push_back("\\@ " + Quoted(expanded));
    }
  }
  if ((row.Options & foCase) && CaseRow > 0 && CaseRow < 5) items.push_back(AnsiString("\\* ") + kFieldCaseSwitches[CaseRow]);
  // Only rows 0 to 4 have a switch. The default item writes none, which leaves the numbering
  // format out of the instruction.
  if ((row.Options & foNumber) && NumberRow >= 0 && NumberRow < 5)
    items.push_back(AnsiString("\\* ") + kFieldNumberSwitches[NumberRow]);
  if (row.Options & foNoteRef) {
    AnsiString target = noteBookmark;
    // An empty name means that no note was chosen, so the field goes on pointing at its present
    // target.
    if (target.empty()) {
      bool hyperlink = false, formatted = false;
      ParseNoteRefInstruction("NOTEREF " + old, hyperlink, formatted, target);
    }
    items.push_back(Quoted(target));
    if (Formatted) items.emplace_back("\\f");
    if (NoteHyperlink) items.emplace_back("\\h");
  }
  items.emplace_back("\\* MERGEFORMAT");
  AnsiString text;
  for (const AnsiString& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Names the selected note's reference, inserting a bookmark if none spans it. An empty result is
// no failure: it tells Instruction to keep each field's own target.
AnsiString TFieldFormModel::NoteBookmark() {
  if (!(Kind().Options & foNoteRef)) return {};
  const std::vector<TFieldNoteItem>& notes = Notes(NoteKind);
  if (NoteRow < 0 || NoteRow >= static_cast<int32_t>(notes.size()) || !notes[static_cast<size_t>(NoteRow)].Reference)
    return {};
  return NoteReferenceBookmark(FDoc, *notes[static_cast<size_t>(NoteRow)].Reference);
}

void TFieldFormModel::Accept(uint8_t& kind, std::vector<AnsiString>& instructions) {
  // The bookmark is settled once before the loop, since finding it may edit the document; all the
  // fields then share the one name.
  const AnsiString noteBookmark = NoteBookmark();
  instructions.clear();
  for (size_t k = 0; k < FInstructions.size(); ++k) instructions.push_back(Instruction(k, noteBookmark));
  kind = Kind().Kind;
  RememberedRow() = FRow;
}

// Reuses the first bookmark that covers the reference, otherwise inserts a new one through the
// command dispatcher. Reuse keeps repeated references to one note from adding a bookmark each
// time.
AnsiString NoteReferenceBookmark(TDoc& doc, TField& reference) {
  // A bookmark spanning the reference mark already names it.
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (field->Type == rtBookmark && ComparePositions(field->Start, reference.Start) <= 0 &&
        ComparePositions(field->End, reference.End) >= 0)
      return field->Text;
  }
  AnsiString name;
  // Numbers are tried upwards from 1 until a name is free: with "_Ref1" and "_Ref2" in use, the
  // result is "_Ref3".
  for (int n = 1;; ++n) {
    name = "_Ref" + std::to_string(n);
    if (!IsBookmarkNameUsed(doc, name)) break;
  }
  const TDocPos caret = doc.Edit.Caret;
  // The insert command is given only a name and works on the document's selection, so the
  // selection is moved onto the reference for the call. Selection and caret are copied first and
  // put back afterwards, leaving the user's place as it was.
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  doc.Edit.Selection.SetRange(reference.Start.Par, reference.Start.Char, reference.End.Par, reference.End.Char);
  doc.Edit.Caret = reference.End;
  TInsertBookmarkArgs insert;
  insert.Name = name;
  ExecuteCommand(doc, insert);
  doc.Edit.Selection.Assign(selection);
  doc.Edit.Caret = caret;
  return name;
}
