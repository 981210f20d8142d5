/*
 * Creates, removes, rewrites and follows HYPERLINK fields. A link is a field whose instruction
 * text holds target, bookmark and tooltip, and functions that need these parts parse it again from
 * that text. Edits that touch several places run from the last position to the first, so positions
 * still to be handled stay valid. They then leave the caret and selection for afterwards in the
 * document's post actions. Targets are turned into instruction bytes when a link is made and back
 * into a path or address when it is followed.
 */
#include "editing/Hyperlinks.h"

#include <algorithm>
#include <memory>

#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "core/HexDigits.h"
#include "core/Hyperlinks.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/Url.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/CompoundFragment.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/Bookmarks.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/EditingHost.h"
#include "editing/FieldCommands.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/Formatting.h"
#include "editing/CaretMoves.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

// Sorted by start position because the functions that change links walk the result backwards: a
// change to a later link must not move the ones still waiting. The pointers belong to the
// document.
std::vector<TField*> ListedHyperlinks(TDoc& doc) {
  std::vector<TField*> links;
  for (TField* field : ListedFields(doc))
    if (field->Type == rtField && field->Kind == fkHyperlink && FieldInText(doc, field->Handle)) links.push_back(field);
  std::sort(links.begin(), links.end(), [&](const TField* a, const TField* b) { return ComparePositions(a->Start, b->Start) < 0; });
  return links;
}

// The range holds the last paragraph mark of a footnote or endnote.
bool HoldsLastNoteMark(TDoc& doc, const TDocRange& range) {
  const int32_t story = doc.StoryOfPar(range.End.Par);
  if (story != stFootnotes && story != stEndnotes) return false;
  const TPar* par = doc.ParAt(range.End.Par);
  // CharCount includes the paragraph mark, so an end before CharCount leaves the mark out of the
  // range.
  if (!par || range.End.Char < par->CharCount()) return false;
  const TField* note = doc.FindNoteRangeAt(TDocPos{range.End.Par, 0, 0, 0}, rtNoteText);
  // A note over paragraphs 4 to 6 with a range ending at the end of 5 gives false, since the note
  // still keeps its last mark; ending at the end of 6 gives true. When no note range is found, the
  // paragraph counts as the last one.
  return !note || note->End.Par <= range.End.Par;
}

// Percent-encoded UTF-8 of the characters beyond ASCII; with all, the characters a file URL
// reserves ("%", blanks, "#", "?") too, so that decoding gives the path back.
AnsiString PercentEncodedTarget(const WideString& text, bool all) {
  AnsiString utf8;
  WideToUtf8(text, utf8);
  AnsiString out;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    // Works on single UTF-8 bytes, so one character can give several escapes: U+00E9 is the bytes
    // C3 A9 and becomes "%C3%A9". "%" itself must be escaped for file paths, or a name holding
    // "%41" would decode to "A".
    if (byte >= 0x80 || (all && (c == '%' || c == ' ' || c == '#' || c == '?'))) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

AnsiString PercentDecodedPath(const AnsiString& text) {
  AnsiString out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after the sign; anything else is copied unchanged, so "50%"
    // stays "50%". "%41" gives 4 * 16 + 1 = 65, "A", and the index then skips both digits.
    if (text[i] == '%' && i + 2 < text.size() && HexDigitOf(text[i + 1]) >= 0 && HexDigitOf(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitOf(text[i + 1]) * 16 + HexDigitOf(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The text a link shows when it shows its target: "a.htm" with bookmark "x" gives "a.htm#x", a
// bookmark alone "#x". Empty when the instruction names neither, which callers take as nothing to
// show.
AnsiString DisplayTarget(const TField& link) {
  AnsiString target, bookmark, tooltip;
  ParseHyperlinkInstruction(link.Text, target, bookmark, tooltip);
  return bookmark.empty() ? target : target + "#" + bookmark;
}

}  // namespace

TCharFormat HyperlinkAttrs() {
  TCharFormat attrs;
  ClearCharFormat(attrs);
  attrs[csUnderline] = Options().Edit.HLinkULine;
  attrs[csColor] = Options().Edit.HLinkColor;
  return attrs;
}

void InsertHyperlink(TDoc& doc, const AnsiString& instruction, const TEditText* text) {
  // A copy is walked because the loop sets the document's own selection to one range after another
  // for typing.
  TCompoundFragment copy;
  copy.Assign(doc.Edit.Selection);
  const TDocPos caret = doc.Edit.Caret;
  // Without a selection the link goes at the caret, wherever the collapsed range was left.
  if (copy.IsEmpty()) copy.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  TDocPos caretAfter = caret;
  // Last range first: typing and field marks in a later range leave the positions of the earlier
  // ones as they were.
  for (int32_t r = copy.Count() - 1; r >= 0; --r) {
    TDocRange range = *copy.GetRange(r);
    range.Start.Line = range.End.Line = 0;
    if (copy.IsEmpty() || text) {
      TScopedFlag keepSpanning(doc, dfKeepSpanningFields);
      const bool wiseCut = Options().Edit.WiseCutPaste;
      // The option is program-wide, so it is switched off for this one call and put back right
      // after it.
      Options().Edit.WiseCutPaste = false;
      doc.Edit.Selection.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
      doc.Edit.Caret = range.End;
      TypeText(doc, text ? *text : WideEditText(u"?"), idWide);
      Options().Edit.WiseCutPaste = wiseCut;
      // The typed text may be longer or shorter than what it replaced, so the link's end is read
      // from the caret that typing left in the post actions.
      range.End = GetPostActions(doc).Caret;
      range.End.Line = 0;
      if (r == copy.Count() - 1) caretAfter = range.End;
    }
    TField* link = doc.NewField(rtField);
    link->Kind = fkHyperlink;
    link->Text = instruction;
    InsertFieldMarks(doc, link, range.Start, range.End, kMarkLast, kMarkLast);
    RecordFontFormat(doc, range, HyperlinkAttrs());
  }
  // Set after the loop, since typing writes its own caret into the same post actions.
  TPostActions& post = GetPostActions(doc);
  post.Caret = caretAfter;
  post.Selection.Clear();
  post.Selection.SetRange(caretAfter.Par, caretAfter.Char, caretAfter.Par, caretAfter.Char);
}

void DeactivateHyperlink(TDoc& doc, TField& link) {
  // Taken before the field is deleted, because the text still has to be reformatted once the link
  // is gone.
  const TDocRange range = GetFieldRange(doc, link);
  DeleteField(doc, link);
  TPar* par = doc.ParAt(range.Start.Par);
  if (!par) return;
  // The mark is not counted as link text: with five characters and the mark, CharCount is 6 and a
  // link from 0 to 5 covers the whole paragraph. No neighbouring text is left to copy from then,
  // so the paragraph style supplies the values.
  const bool wholePar = range.Start.Char == 0 && range.End.Par == range.Start.Par && range.End.Char >= par->CharCount() - 1;
  TCharFormat around;
  if (wholePar) {
    const TStyle* style = doc.Styles().At(par->Format[psStyle]);
    if (style) around = style->CharFormat;
    else ClearCharFormat(around);
  } else if (range.Start.Char > 0) {
    GetCharAttrsAt(doc, range.Start, around);
  } else {
    // A link at the start of its paragraph has no text before it there, so the attributes come
    // from one character past its end.
    GetCharAttrsAt(doc, TDocPos{range.End.Par, range.End.Char + 1, 0, 0}, around);
  }
  TCharFormat change;
  // Slots left unset are not recorded, so bold, font or size given to the link text survive.
  ClearCharFormat(change);
  change[csUnderline] = around[csUnderline];
  change[csColor] = around[csColor];
  RecordFontFormat(doc, range, change);
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Clear();
  post.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
}

void DeactivateListedHyperlinks(TDoc& doc) {
  // Each DeactivateHyperlink call collapses the selection in the post actions, so the caret and
  // selection from before the loop are kept and put back at the end.
  const TDocPos caret = doc.Edit.Caret;
  TCompoundFragment selection;
  selection.Assign(doc.Edit.Selection);
  std::vector<TField*> links = ListedHyperlinks(doc);
  for (auto it = links.rbegin(); it != links.rend(); ++it) DeactivateHyperlink(doc, **it);
  TPostActions& post = GetPostActions(doc);
  post.Caret = caret;
  post.Selection.Assign(selection);
}

bool HyperlinkShowsOtherThanTarget(TDoc& doc) {
  for (TField* link : ListedHyperlinks(doc)) {
    const AnsiString display = DisplayTarget(*link);
    // Links with neither target nor bookmark are passed over, as ShowHyperlinkTargets has nothing
    // to write for them.
    if (!display.empty() && GetRangeText(doc, GetFieldRange(doc, *link)) != display) return true;
  }
  return false;
}

void ShowHyperlinkTargets(TDoc& doc) {
  std::vector<TField*> links = ListedHyperlinks(doc);
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    TField& link = **it;
    const AnsiString display = DisplayTarget(link);
    const TDocRange range = GetFieldRange(doc, link);
    // Replacing this text would take the note's closing mark with it. Just this link is skipped,
    // with a message; the loop goes on with the others.
    if (HoldsLastNoteMark(doc, range)) {
      ShowInfoMsg("This operation is not possible when the selection includes the last paragraph mark of a "
                  "footnote/endnote.");
      continue;
    }
    // A text that already equals the target is left alone, so nothing is recorded for it.
    if (GetRangeText(doc, range) == display || display.empty()) continue;
    TScopedFlag commandText(doc, dfCommandText);
    TScopedFlag keepSpanning(doc, dfKeepSpanningFields);
    TScopedFlag keepLink(doc, dfKeepHyperlinkOnReplace);
    std::u16string wide;
    for (char c : display) wide += static_cast<char16_t>(static_cast<uint8_t>(c));
    ReplaceText(doc, range.Start, range.End, WideEditText(wide), idWide);
  }
}

AnsiString HyperlinkTargetBytes(const TDoc& doc, const WideString& target) {
  AnsiString bytes;
  WideToAnsiCP(target, UserAnsiCodePage, bytes);
  WideString back;
  AnsiToWideCP(bytes, UserAnsiCodePage, back);
  // The round trip finds characters the code page lacks: they come back changed, and the target
  // then needs one of the encoded forms below.
  if (back == target) return bytes;
  AnsiString utf8;
  WideToUtf8(target, utf8);
  // A web address may already hold "%", "#" or "?" with their URL meaning, so these stay and just
  // the bytes beyond ASCII are escaped.
  if (IsUrl(utf8)) return PercentEncodedTarget(target, false);
  std::filesystem::path file(utf8);
  if (file.is_relative() && !doc.FileName.empty()) file = doc.FileName.parent_path() / file;
  // Still relative means the document has no folder to start from, so no file URL can be built.
  if (file.is_relative()) return PercentEncodedTarget(target, false);
  WideString wide;
  Utf8ToWide(file.lexically_normal().string(), wide);
  return "file://" + PercentEncodedTarget(wide, true);
}

WideString HyperlinkTargetText(const AnsiString& bytes) {
  WideString text;
  AnsiToWideCP(bytes, UserAnsiCodePage, text);
  return text;
}

AnsiString ResolveHyperlinkTarget(const TDoc& doc, const AnsiString& target) {
  AnsiString path = target;
  if (path.rfind("file://", 0) == 0) {
    // A file URL's path is percent-encoded UTF-8.
    path = PercentDecodedPath(path.substr(7));
  } else {
    if (IsUrl(target)) return target;
    path = UserAnsiToUtf8(path);
  }
  std::filesystem::path file(path);
  // In a document without a file name a relative target stays relative.
  if (file.is_absolute() || doc.FileName.empty()) return file.lexically_normal().string();
  return (doc.FileName.parent_path() / file).lexically_normal().string();
}

void FollowHyperlink(TDoc& doc, TField& link, THyperlinkServices& services) {
  AnsiString target, bookmark, tooltip;
  ParseHyperlinkInstruction(link.Text, target, bookmark, tooltip);
  // A bookmark without a target lies in this document, so neither the sound nor the services are
  // involved.
  if (target.empty() && !bookmark.empty()) {
    GoToBookmark(doc, bookmark, false, &link);
    return;
  }
  EditingHost().PlayEventSound(10140);
  if (!IsUrl(target) || target.find("file://") != AnsiString::npos) {
    // The current folder is never changed: relative targets resolve against the document's.
    const AnsiString file = ResolveHyperlinkTarget(doc, target);
    // A bookmark in a document open here is gone to there; handing that file to the desktop
    // would open a second copy elsewhere. A document the link opens in this program is gone
    // to its bookmark once it is open.
    AnsiString path = file;
    if (path.rfind("file://", 0) == 0) path.erase(0, 7);
    if (!bookmark.empty()) {
      if (TDoc* other = EditingHost().ActivateOpenDocument(std::filesystem::path(path))) {
        GoToBookmark(*other, bookmark, false);
        return;
      }
    }
    ::FollowHyperlink(file, services);
    // Asked again because following the link may just have opened the document here. If the
    // desktop opened it elsewhere, no document is returned and no jump is made.
    if (!bookmark.empty())
      if (TDoc* opened = EditingHost().ActivateOpenDocument(std::filesystem::path(path)); opened && opened != &doc)
        GoToBookmark(*opened, bookmark, false);
    return;
  }
  ::FollowHyperlink(bookmark.empty() ? target : target + "#" + bookmark, services);
}

std::vector<TField*> BrokenBookmarkLinks(TDoc& doc) {
  // The loop below goes through the fields by index, so the index is brought up to date first.
  RefreshFieldIndex(doc);
  std::vector<TField*> links;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type != rtField || field->Kind != fkHyperlink || doc.StoryOfPar(field->Start.Par) == stHeadersFooters) continue;
    AnsiString target, bookmark, tooltip;
    ParseHyperlinkInstruction(field->Text, target, bookmark, tooltip);
    // A link with a target as well is not tested, since its bookmark belongs to that target and
    // not to this document.
    if (target.empty() && !bookmark.empty() && !IsBookmarkNameUsed(doc, bookmark)) links.push_back(field);
  }
  return links;
}

bool SelectBrokenBookmarkLinks(TDoc& doc) {
  const std::vector<TField*> links = BrokenBookmarkLinks(doc);
  if (links.empty()) return false;
  if (ShowOptionalMessage("One or several hyperlinks in this document are referring to bookmarks that no longer exist. "
                          "Would you like Quillora to select these hyperlinks?\r\rWhen they are selected, you can "
                          "deactivate, or delete them all at one go.\r\rIf you want to deal with these hyperlinks one by "
                          "one, do no forget to format the multiple selection in any suitable way first so that you do "
                          "not lose track of the hyperlinks.",
                          mtConfirmation, 38) != mrYes)
    return false;
  // The links found lie outside headers and footers, so that editing mode is left before they are
  // selected.
  if (doc.IsEditingHeaderFooter()) EditingHost().RunModeCommand(doc, kModeHeaderFooter);
  TCompoundFragment selection;
  for (TField* link : links) {
    const TDocRange range = GetFieldRange(doc, *link);
    selection.Insert(selection.Count(), range);
  }
  selection.Normalize();
  doc.Edit.Selection.Assign(selection);
  UpdateCurrentFormat(doc);
  // The list of links was not empty, so a first range exists.
  const TDocPos start = selection.GetRange(0)->Start;
  {
    TScopedFlag quiet(doc, dfNoSelectionRepaint);
    SetCaretPos(doc, start, 0);
  }
  // Assigned again after the caret is placed, so that the selection holds the links whatever
  // SetCaretPos did to it.
  doc.Edit.Selection.Assign(selection);
  if (TDocView* view = FirstView(doc)) view->ScrollCaretIntoView(0);
  doc.RepaintViews();
  EditingHost().UpdateMainWindow();
  return true;
}

void RegisterHyperlinkCommands() {
  RegisterEditAction<TDeactivateHyperlinkArgs>([](TDoc& doc, TDeactivateHyperlinkArgs&) {
    if (TField* link = FindFieldAtCaret(doc, nullptr, fkHyperlink)) DeactivateHyperlink(doc, *link);
  });
  RegisterEditAction<TDeactivateListedHyperlinksArgs>(
      [](TDoc& doc, TDeactivateListedHyperlinksArgs&) { DeactivateListedHyperlinks(doc); });
  RegisterEditAction<TInsertHyperlinkArgs>([](TDoc& doc, TInsertHyperlinkArgs& a) {
    AnsiString instruction = a.Instruction;
    // A ready instruction is used as given. Otherwise the target is split at its first "#":
    // "a.htm#b" gives file "a.htm" and bookmark "b", while "#b" leaves the file empty and makes a
    // link within the document.
    if (instruction.empty()) {
      WideString file = a.Target, bookmark;
      const size_t hash = file.find(u'#');
      if (hash != WideString::npos) {
        bookmark = file.substr(hash + 1);
        file.resize(hash);
      }
      instruction = BuildHyperlinkInstruction(file.empty() ? AnsiString() : HyperlinkTargetBytes(doc, file),
                                              WideToUserAnsi(bookmark), WideToUserAnsi(a.Tooltip));
    }
    const TEditText text = WideEditText(a.HasText ? a.Text : a.Target);
    // Null means that the selected text itself becomes the link. Without a selection something has
    // to be typed: the given text, or else the target as entered, "#" part included.
    InsertHyperlink(doc, instruction, a.HasText || !doc.Edit.HasSelection() ? &text : nullptr);
  });
  RegisterEditAction<TShowHyperlinkTargetsArgs>([](TDoc& doc, TShowHyperlinkTargetsArgs&) { ShowHyperlinkTargets(doc); });
}
