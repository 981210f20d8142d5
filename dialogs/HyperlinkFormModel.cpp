/*
 * Opening the dialog's model shapes the document's selection first and then fills the three edits
 * from it, either from an existing link's instruction or from the text around the caret. The
 * constructor remembers how the selection looked beforehand, and Cancel relies on that. Check must
 * return Done before Apply runs, because Check also fills in an empty display text. Apply turns
 * the edits back into one instruction string and hands it to the edit commands, so the document's
 * text changes only in Apply and Deactivate.
 */
#include "dialogs/HyperlinkFormModel.h"

#include <algorithm>
#include <string>

#include "core/CodePages.h"
#include "core/FormatSlots.h"
#include "core/GlobalObjects.h"
#include "core/HexDigits.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/TextRoutines.h"
#include "core/Url.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditFlags.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"

namespace {

constexpr uint8_t kMissingBookmarkMessage = 32;

// Folds only A to Z, so "DOC" equals "doc" while other letters must match exactly. The cast to
// uint8_t keeps bytes above 127 from turning into negative values before the comparison.
bool SameExtension(const WideString& a, const AnsiString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = static_cast<uint8_t>(b[i]);
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

THyperlinkFormModel::THyperlinkFormModel(TDoc& doc, TField* link) : FDoc(doc), FLink(link) {
  // Must be read before the code below selects anything: Cancel uses it to tell the user's own
  // selection from one made here.
  FHadSelection = doc.Edit.HasSelection();
  FSingleRange = doc.Edit.Selection.Count() <= 1;
  FHasBookmarks = DocumentHasBookmarks(doc);

  if (FLink) {
    const TDocRange range = GetFieldRange(doc, *FLink);
    SetSelection(doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
    FSingleRange = true;
    AnsiString target, bookmark, tooltip;
    ParseHyperlinkInstruction(FLink->Text, target, bookmark, tooltip);
    Tip = HyperlinkTargetText(tooltip);
    Url = HyperlinkTargetText(target);
    // Joins the parts in the form SplitTarget takes apart again: target "a.doc" with bookmark "x"
    // shows as "a.doc#x", and a bookmark alone as "#x".
    if (!bookmark.empty()) {
      Url += u'#';
      Url += HyperlinkTargetText(bookmark);
    }
  } else {
    if (doc.Edit.HasSelection() && FSingleRange) {
      // The closing paragraph mark is no part of a link.
      TDocRange range = *doc.Edit.Selection.GetRange(0);
      const TPar* last = doc.ParAt(range.End.Par);
      // With five letters and the mark, CharCount() is 6, so a selection 0..6 shrinks to 0..5. If
      // only the mark was selected, 5..6 becomes empty and a plain caret is set instead.
      if (last && range.End.Char >= last->CharCount() && range.End.Char > 0) {
        range.End.Char = last->CharCount() - 1;
        if (ComparePositions(range.Start, range.End) >= 0)
          SetCaretPos(doc, TDocPos{range.End.Par, range.End.Char, 0, 0}, cmDeselect);
        else
          SetSelection(doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
      }
    }
    if (FSingleRange) {
      // An address or file path written at the selection's start (or the caret).
      TDocPos at = doc.Edit.Caret;
      TDocRange selected{at, at};
      if (doc.Edit.HasSelection()) {
        selected = *doc.Edit.Selection.GetRange(0);
        at = selected.Start;
      }
      TDocSpan span;
      // An address takes precedence; a file path is looked for only when no address was found.
      GetAddressAt(doc, at, span);
      if (span.Count == 0) GetFilePathAt(doc, at, span);
      if (span.Count > 0) {
        const TDocRange found{span.Pos, TDocPos{span.Pos.Par, span.Pos.Char + span.Count, 0, 0}};
        // With just a caret, the text found is selected and becomes the target. An existing
        // selection is never widened: it supplies the target only when it covers exactly the text
        // found.
        if (!doc.Edit.HasSelection()) {
          SetSelection(doc, found.Start.Par, found.Start.Char, 0, found.End.Char, found.End.Par);
          Url = GetRangeTextW(doc, found, true);
        } else if (selected.Start.Par == found.Start.Par && selected.End.Par == found.End.Par &&
                   selected.Start.Char == found.Start.Char && selected.End.Char == found.End.Char) {
          Url = GetRangeTextW(doc, found, true);
        }
      }
    }
  }

  if (doc.Edit.HasSelection() && FSingleRange) {
    // Brings CurrentCharAttrs up to date with the selection set above, before its slots are tested
    // for undefined values.
    UpdateCurrentFormat(doc);
    const TDocRange range = *doc.Edit.Selection.GetRange(0);
    if (RangeHasSpecialChars(doc, range) || HasUndefinedCharSlot(doc.Edit.CurrentCharAttrs.Slots)) {
      FTextIsSelection = true;
    } else {
      Text = GetRangeTextW(doc, range, false);
      // A link that displays its own target gets an empty display edit. Check then fills it from
      // the target as it stands at OK, so changing the target changes the displayed text too.
      if (FLink && Text == Url) Text.clear();
    }
  }
}

bool THyperlinkFormModel::DocumentHasBookmarks(const TDoc& doc) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == rtBookmark) return true;
  return false;
}

// For a document in /a/b, the file /a/c/x.txt becomes "../c/x.txt". The error_code overload keeps
// a failure from throwing; on an error or an empty result, as when no relative path exists between
// the two, the path is used as it was passed in.
WideString THyperlinkFormModel::FileTarget(const std::filesystem::path& file, bool relative) const {
  std::filesystem::path shown = file;
  if (relative && !FDoc.FileName.empty()) {
    std::error_code error;
    const std::filesystem::path folder = FDoc.FileName.parent_path();
    std::filesystem::path made = std::filesystem::relative(file, folder, error);
    if (!error && !made.empty()) shown = made;
  }
  WideString text;
  Utf8ToWide(shown.string(), text);
  return text;
}

// "a#b#c" gives file "a" and bookmark "b#c", since only the first "#" separates. "#x" gives an
// empty file, which the callers take as a target inside this document.
void THyperlinkFormModel::SplitTarget(const WideString& target, WideString& file, WideString& bookmark) {
  file.clear();
  bookmark.clear();
  if (!target.empty() && target[0] == u'#') {
    bookmark = target.substr(1);
    return;
  }
  const size_t hash = target.empty() ? WideString::npos : target.find(u'#', 1);
  if (hash == WideString::npos) {
    file = target;
    return;
  }
  file = target.substr(0, hash);
  bookmark = target.substr(hash + 1);
}

// Scans from the end: "a%20b%2Fc" gives "%2F". Counting i down to 3 keeps the unsigned index from
// wrapping, and a text shorter than three characters never enters the loop. The test against 128
// comes before the cast to char, which would otherwise cut a wide character down to a false digit.
WideString THyperlinkFormModel::LastHexEscape(const WideString& text) {
  for (size_t i = text.size(); i >= 3; --i) {
    const size_t at = i - 3;
    const auto hex = [](char16_t c) { return c < 128 && HexDigitOf(static_cast<char>(c)) >= 0; };
    if (text[at] == u'%' && hex(text[at + 1]) && hex(text[at + 2])) return text.substr(at, 3);
  }
  return {};
}

THyperlinkFormModel::TOutcome THyperlinkFormModel::Check() {
  if (Url.empty()) {
    ShowInfoMsg("Please specify the file or Web page name you want to associate your hyperlink with.");
    return TOutcome::StayOnUrl;
  }
  WideString file, bookmark;
  SplitTarget(Url, file, bookmark);
  // Only a target starting with "#" is looked up; a bookmark named behind a file is not checked
  // for existence.
  if (Url[0] == u'#' && !IsBookmarkNameUsed(FDoc, WideToUserAnsi(bookmark))) {
    // An optional message (its answer may be kept) with Yes, No and Cancel: No offers the
    // document's bookmarks instead, Cancel keeps the dialog open as it is.
    MessageDlgInfo.OptionalMsgIndex = kMissingBookmarkMessage;
    const int answer = ShowMessageDlg(
        FillInValues("The \"%s\" bookmark could not be found in this document.\r\rClick \"Yes\" if you still want to create "
             "a hyperlink to this non-existent bookmark.\r\rClick \"No\" to choose a target from the existing "
             "bookmarks.",
             {WideToUtf8String(bookmark)}),
        mtConfirmation, mbYesNoCancel);
    // The index is shared by the message dialogs, so it is reset at once to keep the later
    // questions from counting as this optional message.
    MessageDlgInfo.OptionalMsgIndex = kNoIndex;
    if (answer == mrNo) return TOutcome::ChooseBookmark;
    if (answer != mrYes) return TOutcome::StayOnUrl;
  }
  // "#Intro" yields the display text "Intro"; other targets are shown whole. The No and Cancel
  // answers above return earlier and leave the edit empty.
  if (!FTextIsSelection && Text.empty()) Text = Url[0] == u'#' ? Url.substr(1) : Url;
  if (!file.empty() && Url.find(u'#', 1) != WideString::npos && !IsUrl(WideToUtf8String(Url))) {
    // The last dot is sought in the whole target, "#" included. "notes#1.doc" gives "doc" and
    // raises the question, while "report.doc#x" gives "doc#x", which is too long for the short
    // rule and passes unless the list holds that very text.
    const size_t dot = Url.rfind(u'.');
    const WideString extension = dot == WideString::npos ? WideString() : Url.substr(dot + 1);
    const std::vector<AnsiString>& listed = Options().Autocorrect.FileExts;
    const bool looksLikeFile =
        dot != WideString::npos &&
        ((extension.size() >= 1 && extension.size() <= 3) ||
         std::any_of(listed.begin(), listed.end(), [&](const AnsiString& known) { return SameExtension(extension, known); }));
    if (looksLikeFile &&
        ShowMessageDlg(FillInValues("This hyperlink targets what looks like a filename. The target name contains the character "
                            "\"#\" which is reserved by hyperlinks to flag bookmarks. Accordingly, any string of text "
                            "following this \"#\" will be treated by Quillora as a bookmark within a document.\r\rIs it "
                            "your intention to create a hyperlink to a bookmark named \"%s\" within a document called "
                            "\"%s\"?",
                            {WideToUtf8String(bookmark), WideToUtf8String(file)}),
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return TOutcome::Stay;
  }
  // Only the part before "#" is examined, so "my%20file.txt" asks about "%20" but an escape in the
  // bookmark does not. Web addresses are exempt, as escapes are normal there.
  if (!file.empty() && !IsUrl(WideToUtf8String(file))) {
    const WideString escape = LastHexEscape(file);
    if (!escape.empty() &&
        ShowMessageDlg(FillInValues("This hyperlink targets what looks like a filename containing characters encoded in a "
                            "hexadecimal format (\"%s\"). Hyperlinks to such files might not work correctly.\r\rAre you "
                            "sure that you want to create this hyperlink?",
                            {WideToUtf8String(escape)}),
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return TOutcome::Stay;
  }
  return TOutcome::Done;
}

// An empty file part is passed on as an empty target, leaving the bookmark, without its "#", to
// name the place.
AnsiString THyperlinkFormModel::Instruction() const {
  WideString file, bookmark;
  SplitTarget(Url, file, bookmark);
  return BuildHyperlinkInstruction(file.empty() ? AnsiString() : HyperlinkTargetBytes(FDoc, file),
                                   WideToUserAnsi(bookmark), WideToUserAnsi(Tip));
}

// Expects Check to have returned Done. FLink decides between inserting a link and editing one.
void THyperlinkFormModel::Apply() {
  const AnsiString instruction = Instruction();
  if (!FLink) {
    TInsertHyperlinkArgs insert;
    insert.Instruction = instruction;
    // The display text replaces the selection unless it is the selection's own text.
    const bool ownText = FDoc.Edit.HasSelection() && GetRangeTextW(FDoc, *FDoc.Edit.Selection.GetRange(0), false) == Text;
    // Text is sent along only for a single range or a caret, and only when it differs from what is
    // selected; otherwise the command gets the instruction alone.
    if (!FTextIsSelection && FSingleRange && !ownText) {
      insert.HasText = true;
      insert.Text = Text;
    }
    ExecuteCommand(FDoc, insert);
    return;
  }
  TEditFieldArgs edit;
  edit.Field = FLink;
  edit.Text = instruction;
  ExecuteCommand(FDoc, edit);
  if (FTextIsSelection) return;
  // Read after the instruction was changed, so the positions fit the document as it is now. FLink
  // has to stay valid across that command.
  const TDocRange range = GetFieldRange(FDoc, *FLink);
  if (GetRangeTextW(FDoc, range, false) == Text) return;
  // The new text goes over the link's text, the link kept, undone with the instruction.
  SetSelection(FDoc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
  // Both flags are held to the end of the function and so cover the replacement below.
  TScopedFlag keepSpanning(FDoc, dfKeepSpanningFields);
  TScopedFlag keepLink(FDoc, dfKeepHyperlinkOnReplace);
  TReplaceTextArgs typing;
  typing.Start = range.Start;
  typing.End = range.End;
  typing.Text = Text;
  ExecuteLinkedCommand(FDoc, EditAction(TEditFieldArgs::Action)->Kind, typing);
}

// The command's arguments name no field, so the caret is first put at the link's start. Does
// nothing when inserting.
void THyperlinkFormModel::Deactivate() {
  if (!FLink) return;
  const TDocRange range = GetFieldRange(FDoc, *FLink);
  SetCaretPos(FDoc, TDocPos{range.Start.Par, range.Start.Char, 0, 0}, cmDeselect);
  TDeactivateHyperlinkArgs deactivate;
  ExecuteCommand(FDoc, deactivate);
}

// A caret at 4 inside an address spanning 0..15 ends up at 15, not back at 4. If there was a
// selection at opening, the current one is left alone.
void THyperlinkFormModel::Cancel() {
  if (FHadSelection || !FDoc.Edit.HasSelection()) return;
  const TDocRange range = *FDoc.Edit.Selection.LastRange();
  SetCaretPos(FDoc, TDocPos{range.End.Par, range.End.Char, 0, 0}, cmDeselect);
}
