// OpenDocument fields, hyperlinks, bookmarks and notes, and the passes that link tables of
// contents to headings and chapter fields to heading styles.
#include <algorithm>
#include <array>

#include "core/BuiltinNames.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "files/LoadState.h"
#include "formats/odt/OdtReader.h"

namespace {

// Tells ReadFieldElement which attribute to turn into a switch or argument at the end of the
// field's instruction.
enum class TFieldFormat : uint8_t { None, Number, Date, FileName, Chapter };

// Kind is the field kind handed to BeginField, which also uses it as an index into FieldKindNames.
struct TFieldElement {
  std::string_view Name;
  uint8_t Kind;
  TFieldFormat Format;
};

// Sorted by name.
constexpr std::array kFieldElements = std::to_array<TFieldElement>({
    {"text:chapter", fkStyleRef, TFieldFormat::Chapter},
    {"text:character-count", 28, TFieldFormat::Number},
    {"text:creation-date", fkCreateDate, TFieldFormat::Date},
    {"text:creation-time", fkCreateDate, TFieldFormat::Date},
    {"text:creator", 20, TFieldFormat::None},
    {"text:date", fkDate, TFieldFormat::Date},
    {"text:description", 19, TFieldFormat::None},
    {"text:file-name", 29, TFieldFormat::FileName},
    {"text:initial-creator", 17, TFieldFormat::None},
    {"text:keywords", 18, TFieldFormat::None},
    {"text:modification-date", fkSaveDate, TFieldFormat::Date},
    {"text:modification-time", fkSaveDate, TFieldFormat::Date},
    {"text:page-count", 26, TFieldFormat::Number},
    {"text:page-number", fkPage, TFieldFormat::Number},
    {"text:print-date", fkPrintDate, TFieldFormat::Date},
    {"text:print-time", fkPrintDate, TFieldFormat::Date},
    {"text:subject", 16, TFieldFormat::None},
    {"text:time", fkTime, TFieldFormat::Date},
    {"text:title", 15, TFieldFormat::None},
    {"text:word-count", 27, TFieldFormat::Number},
});

// FindFieldElement searches by halving, so a row out of order must fail the build.
static_assert(std::is_sorted(kFieldElements.begin(), kFieldElements.end(),
                             [](const TFieldElement& a, const TFieldElement& b) { return a.Name < b.Name; }));

// Returns null for a name not in the table. A found pointer refers to the constant table and stays
// valid.
const TFieldElement* FindFieldElement(std::string_view name) {
  const auto found = std::lower_bound(kFieldElements.begin(), kFieldElements.end(), name,
                                      [](const TFieldElement& entry, std::string_view key) { return entry.Name < key; });
  return found != kFieldElements.end() && found->Name == name ? &*found : nullptr;
}

// Indexed by the result of NumFormatCode, so the order here has to match the codes it returns.
constexpr const char* kNumberFormatNames[] = {"Arabic", "alphabetic", "ALPHABETIC", "roman", "ROMAN"};

// Whether the leading zero-width records of a paragraph hold the field's start mark.
bool ParStartsWithField(const TPar& par, const TField& field) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    // Text, or a record that takes up width, ends the search: a start mark behind visible content
    // does not count.
    if (item.Kind != TStreamItemKind::Record || !IsZeroWidthCode(item.Code)) return false;
    if (item.Code == rcRangeStart && static_cast<uint32_t>(item.Value) == field.Handle) return true;
  }
  return false;
}

}  // namespace

// Starts a field at the current position with its kind's name as instruction text. Callers add
// their switches to Text afterwards, and must write the rcRangeEnd mark themselves or through
// EndField.
TField* OdtReader::BeginField(int kind) {
  TField* field = NewField(rtField);
  field->Kind = static_cast<uint8_t>(kind);
  if (kind >= 0 && static_cast<size_t>(kind) < FieldKindNames.size()) field->Text = AnsiString(FieldKindNames[kind]);
  AppendMark(rcRangeStart, *field);
  return field;
}

// The element's content becomes the field's stored result. If reading it added no characters, a
// space is written so that the range between the marks is not empty.
void OdtReader::EndField(const TXML& element, TField& field) {
  const int32_t before = CurrentPar().CharCount();
  ReadElements(element);
  if (CurrentPar().CharCount() == before) InsertText(u" ");
  AppendMark(rcRangeEnd, field);
}

// Returns true when the element has been dealt with, even if nothing was written for it. Simple
// fields come from the table; tables of contents, links, bookmarks and notes have their own
// branches.
bool OdtReader::ReadFieldElement(const TXML& element) {
  const std::string_view name = element.Name;
  if (const TFieldElement* known = FindFieldElement(name)) {
    TField* field = BeginField(known->Kind);
    switch (known->Format) {
      case TFieldFormat::Number:
        // A format code of 3 adds " \* roman" to the instruction.
        if (element.HasAttr("style:num-format"))
          field->Text += std::string(" \\* ") + kNumberFormatNames[NumFormatCode(element.Attr("style:num-format"))];
        break;
      case TFieldFormat::Date:
        // The named date style is turned into a picture string and quoted after the \@ switch.
        if (element.HasAttr("style:data-style-name"))
          field->Text += " \\@ \"" + DateStyleFormat(element.Attr("style:data-style-name")) + "\"";
        break;
      case TFieldFormat::FileName:
        if (element.Attr("text:display") == u"full") field->Text += " \\p";
        break;
      // The text ends in, say, "Heading 2" within quotes. ResolveChapterFields later takes the
      // level from that last digit, so this form and its reading there must change together.
      case TFieldFormat::Chapter: {
        WideString level = element.Attr("text:outline-level");
        if (level.empty()) level = u"1";
        field->Text += " \"Heading " + Narrow(level) + "\"";
        ChapterFieldsMade = true;
        break;
      }
      case TFieldFormat::None: break;
    }
    EndField(element, *field);
    return true;
  }
  if (name == "text:table-of-content") {
    TField* field = BeginField(fkToc);
    field->Text += " \\h \\o \"1-9\"";
    // The level limit must be set before the entries are read, because ReadHyperlink stores it
    // with each link for ResolveOutlineLinks. EndField is not used: its character count looks at
    // the current paragraph, which changes as entries are read.
    const int32_t level = ParseInt(element.FindChild("text:table-of-content-source").Attr("text:outline-level"), 9);
    const int32_t savedLevel = TocLevel;
    TocLevel = std::clamp(level, 0, 9);
    InToc = true;
    // The entries are paragraphs: the field's marks stand before and after them.
    ReadElements(element);
    InToc = false;
    TocLevel = savedLevel;
    AppendMark(rcRangeEnd, *field);
    return true;
  }
  if (name == "text:a" || name == "draw:a") {
    ReadHyperlink(element);
    return true;
  }
  if (name == "text:bookmark" || name == "text:bookmark-start" || name == "text:bookmark-end") {
    ReadBookmark(element);
    return true;
  }
  if (name == "text:note") {
    const WideString kind = element.Attr("text:note-class");
    // A note without a class is swallowed. "footnote" selects mode 1, and other classes become
    // endnotes with mode 2.
    if (element.HasAttr("text:note-class")) ReadNote(element, kind == u"footnote" ? 1 : 2);
    return true;
  }
  // Document properties are read from meta.xml.
  return name.starts_with("dc:") || name.starts_with("meta:");
}

// Writes a link as a field around its content. A link without an address leaves only its content.
void OdtReader::ReadHyperlink(const TXML& element) {
  if (!element.HasAttr("xlink:href")) {
    ReadElements(element);
    return;
  }
  const std::string href = Narrow(element.Attr("xlink:href"));
  const size_t hash = href.find('#');
  // "a.odt#Intro" splits into target "a.odt" and bookmark "Intro", and "#Intro" has an empty
  // target. Without a hash the whole address is the target, since substr with npos takes
  // everything.
  const std::string target = href.substr(0, hash);
  const std::string bookmark = hash == std::string::npos ? std::string() : href.substr(hash + 1);
  TField* field = NewField(rtField);
  field->Kind = fkHyperlink;
  field->Text = BuildHyperlinkInstruction(target, bookmark, "");
  // Kept by field, because the table of contents has been left by the time ResolveOutlineLinks
  // asks for the limit.
  LinkTocLevel[field] = TocLevel;
  AppendMark(rcRangeStart, *field);
  const TCharFormat savedParagraph = ParChar;
  const TCharFormat savedSpan = SpanChar;
  EmitRunFormat();
  const int32_t before = CurrentPar().CharCount();
  ReadElements(element);
  if (CurrentPar().CharCount() == before) InsertText(u" ");
  // The content may have changed both formats, for instance by reading whole paragraphs, so they
  // are put back and written out before the end mark.
  ParChar = savedParagraph;
  SpanChar = savedSpan;
  EmitRunFormat();
  AppendMark(rcRangeEnd, *field);
}

// A point bookmark gets both marks at once. A start is held in OpenBookmarks until an end with the
// same name arrives; an end with no open start writes nothing.
void OdtReader::ReadBookmark(const TXML& element) {
  if (Mode == 3 || !element.HasAttr("text:name")) return;
  const std::string name = Narrow(element.Attr("text:name"));
  if (element.Name == "text:bookmark") {
    TField* bookmark = NewField(rtBookmark);
    bookmark->Text = name;
    AppendMark(rcRangeStart, *bookmark);
    AppendMark(rcRangeEnd, *bookmark);
  } else if (element.Name == "text:bookmark-start") {
    TField* bookmark = NewField(rtBookmark);
    bookmark->Text = name;
    AppendMark(rcRangeStart, *bookmark);
    OpenBookmarks.push_back(bookmark);
  } else {
    // Searched from the latest start backwards, so of two open bookmarks with one name the inner
    // one closes first.
    for (auto it = OpenBookmarks.rbegin(); it != OpenBookmarks.rend(); ++it) {
      if ((*it)->Text != name) continue;
      TField& bookmark = **it;
      // std::next(it).base() is the forward iterator to the same element. The reference above is
      // to the field itself, not to the vector's slot, so it survives the erase.
      OpenBookmarks.erase(std::next(it).base());
      // An end at the start of a still empty paragraph goes to the end of the previous one,
      // keeping the bookmark out of the new paragraph. If the bookmark also began here, its end
      // must stay, or it would come before its start.
      TPar* previous = ParInList(ParCountInList() - 2);
      if (CurrentPar().CharCount() == 0 && previous != nullptr && !ParStartsWithField(CurrentPar(), bookmark))
        previous->AppendRecord(rcRangeEnd, static_cast<int32_t>(bookmark.Handle));
      else
        AppendMark(rcRangeEnd, bookmark);
      break;
    }
  }
}

// Called twice for each note, for the reference in the text and for the label in the note, so both
// show the same thing. An automatic note gets the number character, others their own citation, or
// "?" if that is empty.
void OdtReader::WriteNoteCitation(const TXML& note, bool automatic) {
  if (automatic) {
    AppendSpecial(ccNoteRef);
    return;
  }
  const int32_t before = CurrentPar().CharCount();
  ReadElements(note.FindChild("text:note-citation"));
  if (CurrentPar().CharCount() == before) InsertText(u"?");
}

// Writes the reference into the running text, then opens a story for the note, builds its label,
// reads the body and closes the story. The state of the surrounding paragraph is put aside
// meanwhile.
void OdtReader::ReadNote(const TXML& element, int mode) {
  // Mode stays non-zero while a body is being read, so a note within a note is dropped here.
  if (Mode != 0 || Fragment || InStory()) return;
  const bool inParagraph = InParagraph;
  // The note sits inside an open paragraph. If this stayed set, the body's paragraphs would be
  // queued for after that paragraph instead of going into the note.
  InParagraph = false;
  const TXML& citation = element.FindChild("text:note-citation");
  const bool automatic = !citation.HasAttr("text:label");

  TField* reference = NewField(rtNoteRef);
  reference->Automatic = automatic ? 1 : 0;
  AppendMark(rcRangeStart, *reference);
  // The raised position is written directly, without touching LastWritten, so the value put back
  // afterwards is the one the surrounding run had. Text already at position 1 needs neither
  // record.
  if (LastWritten[csVertPos] == 1) {
    WriteNoteCitation(element, automatic);
  } else {
    AppendRecord(csVertPos, 1);
    WriteNoteCitation(element, automatic);
    AppendRecord(csVertPos, LastWritten[csVertPos]);
  }
  AppendMark(rcRangeEnd, *reference);

  Mode = mode;
  OpenStory();
  TField* body = NewField(rtNoteText);
  // Reference and text point at each other, so either can be reached from the other.
  body->Reference = reference;
  reference->NoteText = body;
  AppendMark(rcRangeStart, *body);
  TField* label = NewField(rtNoteLabel);
  label->Reference = reference;
  AppendMark(rcRangeStart, *label);
  AppendRecord(csVertPos, 1);
  WriteNoteCitation(element, automatic);
  AppendRecord(csVertPos, 0);
  AppendMark(rcRangeEnd, *label);
  // What was written goes to the start of the note's first paragraph.
  PendingContent.Clear();
  PendingContent.AppendMemory(CurrentPar().Stream);
  // The label waits in PendingContent because ReadParagraph has to write the paragraph's format
  // records before it. Emptying the open paragraph keeps the label from appearing twice.
  CurrentPar().DeleteStream(0, CurrentPar().Stream.Size());

  // Reading the body overwrites these formats, and they are needed for the rest of the outer
  // paragraph. With no list and a depth of -1, the note does not join the list around it and a
  // list inside it starts at the top level.
  const TCharFormat paragraph = ParChar;
  const TCharFormat span = SpanChar;
  const TCharFormat written = LastWritten;
  TAutoList* list = CurrentList;
  const int32_t depth = ListDepth;
  CurrentList = nullptr;
  ListDepth = -1;
  ReadElements(element.FindChild("text:note-body"));
  // Anything still queued has to be written while the note's story is open.
  ReadDeferred();
  ParChar = paragraph;
  SpanChar = span;
  LastWritten = written;
  CurrentList = list;
  ListDepth = depth;

  DropEmptyLastParagraph();
  if (ParCountInList() == 1 && CurrentPar().CharCount() == 0) {
    // The body made no paragraph: one with the note mark and a space.
    TPar& only = CurrentPar();
    only.DeleteStream(0, only.Stream.Size());
    only.InsertStream(0, PendingContent.Data(), PendingContent.Size());
    InsertText(u" ");
    AppendSpecial(ccParMark);
  }
  // Cleared in case no paragraph took the label, which would otherwise turn up in the next
  // paragraph read.
  PendingContent.Clear();
  AppendMark(rcRangeEnd, *body);
  body->Endnote = mode == 2 ? 1 : 0;
  CloseStory(mode == 2 ? stEndnotes : stFootnotes);
  Mode = 0;
  InParagraph = inParagraph;
}

// Gives links to an outline entry a real bookmark to point at. Links are paired with headings
// purely by order: the first unresolved link takes the first paragraph within its level limit, and
// so on. Links left over keep their old instruction.
void OdtReader::ResolveOutlineLinks() {
  std::vector<AnsiString> names;
  std::vector<TField*> links;
  for (int32_t i = 0; i < Doc.FieldCount(); ++i) {
    TField* field = Doc.FieldAt(i);
    if (field->Type == rtBookmark) names.push_back(field->Text);
  }
  std::sort(names.begin(), names.end());
  // Collected from the last field to the first, so links.back() is the earliest one and pop_back
  // moves on to the next.
  for (int32_t i = Doc.FieldCount() - 1; i >= 0; --i) {
    TField* field = Doc.FieldAt(i);
    if (field->Type != rtField || field->Kind != fkHyperlink) continue;
    AnsiString target, bookmark, tooltip;
    ParseHyperlinkInstruction(field->Text, target, bookmark, tooltip);
    // "|outline" has 8 characters, so something must stand before it. A link whose bookmark really
    // exists is left as it is.
    if (bookmark.size() > 8 && bookmark.ends_with("|outline") &&
        !std::binary_search(names.begin(), names.end(), bookmark))
      links.push_back(field);
  }
  int32_t number = 0;
  // Gives h1, h2 and so on, skipping names the document already uses. The counter only rises, so
  // new names cannot repeat either.
  auto nextName = [&] {
    AnsiString name;
    do name = AnsiString(1, 'h').append(std::to_string(++number));
    while (std::binary_search(names.begin(), names.end(), name));
    return name;
  };
  for (int32_t i = 0; i <= Doc.StoryEnd(stMain) && !links.empty(); ++i) {
    TPar* par = Doc.ParAt(i);
    TField* link = links.back();
    const auto level = LinkTocLevel.find(link);
    const int32_t tocLevel = level != LinkTocLevel.end() ? level->second : 9;
    // A limit of 3 accepts outline levels 0 to 2. Even the widest limit, 9, passes over body text,
    // whose level is 9. The link stays in line for the next paragraph.
    if (par == nullptr || par->Format[psOutlineLevel] >= tocLevel) continue;
    TField* bookmark = NewField(rtBookmark);
    bookmark->Text = nextName();
    // Both records go in at position 0, so the end is inserted first and the start then lands in
    // front of it.
    par->InsertRecord(0, rcRangeEnd, static_cast<int32_t>(bookmark->Handle));
    par->InsertRecord(0, rcRangeStart, static_cast<int32_t>(bookmark->Handle));
    AnsiString target, old, tooltip;
    ParseHyperlinkInstruction(link->Text, target, old, tooltip);
    link->Text = BuildHyperlinkInstruction(target, bookmark->Text, tooltip);
    links.pop_back();
  }
}

// Replaces the "Heading n" in chapter fields with the style the document uses most for that
// outline level. It counts finished paragraphs, so it has to run after the body is read.
void OdtReader::ResolveChapterFields() {
  TStyleList& styles = Doc.Styles();
  std::vector<int32_t> uses(static_cast<size_t>(styles.Count()), 0);
  // The open paragraph after the last paragraph end is none of the document's.
  const int32_t last = Doc.StoryEnd(stMain);
  for (int32_t i = 0; i <= last; ++i) {
    if (i == last && Doc.ParAt(i)->CharCount() == 0) break;
    const int32_t style = Doc.ParAt(i)->Format[psStyle];
    if (styles.IsValidIndex(style)) ++uses[static_cast<size_t>(style)];
  }
  int32_t chosen[9];
  int32_t most[9];
  std::fill(std::begin(chosen), std::end(chosen), -1);
  std::fill(std::begin(most), std::end(most), 0);
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const int32_t level = styles[i]->ResolvedParFormat[psOutlineLevel];
    if (level < 0 || level >= 9 || uses[static_cast<size_t>(i)] == 0) continue;
    // On a tie the later style in the list wins. Styles no paragraph uses were passed over above.
    if (uses[static_cast<size_t>(i)] >= most[level]) {
      most[level] = uses[static_cast<size_t>(i)];
      chosen[level] = i;
    }
  }
  for (int32_t i = 0; i < Doc.FieldCount(); ++i) {
    TField* field = Doc.FieldAt(i);
    if (field->Type != rtField || field->Kind != fkStyleRef) continue;
    const size_t open = field->Text.find('"');
    const size_t close = field->Text.rfind('"');
    // Covers a missing quote, a single quote and empty quotes, so name has at least one character
    // when back() is called.
    if (open == AnsiString::npos || close <= open + 1) continue;
    const AnsiString name = field->Text.substr(open + 1, close - open - 1);
    const char digit = name.back();
    if (digit < '1' || digit > '9') continue;
    const int32_t level = digit - '1';
    // "Heading 2" gives level 1. If no used style has that level, the field keeps its text.
    if (chosen[level] >= 0) field->Text = "STYLEREF \"" + styles[chosen[level]]->DisplayName + "\"";
  }
}
