// Links in a document window: a click released on its press pixel follows a hyperlink, a page
// reference or a note reference; the tool tip over a link names its target (or the sentence at
// its bookmark), over a note reference it shows the note's text, over the gap between pages how
// to hide or show the white space.
#include <algorithm>
#include <cstdio>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "editing/Bookmarks.h"
#include "editing/CaretMoves.h"
#include "editing/FieldRegistry.h"
#include "editing/JumpHistory.h"
#include "editing/TextQueries.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

// Serves twice: it caps the bookmark sentence in a hint, and it is the longest stretch for which
// BookmarkSentence widens a sentence to the paragraph's end.
constexpr size_t kLinkHintLength = 128;
constexpr size_t kNoteHintLength = 1024;
constexpr int32_t kNoteHintParagraphs = 16;
constexpr int32_t kLinkHintAgain = 50, kGapHintAgain = 200;

// Each byte becomes the UTF-16 unit of the same value. Going through unsigned char keeps high
// bytes from being sign-extended: 0xE9 gives U+00E9, not U+FFE9.
WideString LinkWiden(const AnsiString& text) {
  WideString wide;
  for (const char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

// Strips control characters as well as spaces, so carriage returns at either end go too; text made
// up only of these comes back empty.
WideString Trimmed(const WideString& text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  return text.substr(first, last - first);
}

// The characters from..to of a paragraph as UTF-16 text (objects and marks as they stand).
WideString ParagraphChars(TDoc& doc, int32_t index, int32_t from, int32_t to) {
  TPar* par = doc.ParAt(index);
  if (!par) return {};
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  from = std::clamp(from, 0, par->CharCount());
  // The lower bound is the already clamped start, so the length below cannot be negative: from 5,
  // to 3 gives 5..5, an empty string.
  to = std::clamp(to, from, par->CharCount());
  return chars ? WideString(chars + from, static_cast<size_t>(to - from)) : WideString();
}

// A range that crosses paragraphs yields only the rest of its first paragraph; a missing paragraph
// yields empty text.
WideString RangeChars(TDoc& doc, const TDocRange& range) {
  if (range.Start.Par != range.End.Par) {
    const TPar* par = doc.ParAt(range.Start.Par);
    return ParagraphChars(doc, range.Start.Par, range.Start.Char, par ? par->CharCount() : 0);
  }
  return ParagraphChars(doc, range.Start.Par, range.Start.Char, range.End.Char);
}

// The sentence a link to a bookmark points at, as its hint shows it.
WideString BookmarkSentence(TDoc& doc, const TField& bookmark) {
  TDocRange sentence;
  GetSentenceRange(doc, bookmark.Start, sentence);
  TPar* par = doc.ParAt(sentence.Start.Par);
  if (!par) return {};
  if (!SamePosition(sentence.Start, sentence.End)) {
    const int32_t last = par->CharCount() - 1;
    // When the rest of the paragraph is short, the hint takes all of it. With 101 characters and a
    // sentence from 10 to 40, last is 100, the stretch is 90, and the end moves to 100.
    if (last >= sentence.End.Char && last - sentence.Start.Char <= static_cast<int32_t>(kLinkHintLength))
      sentence.End = {sentence.Start.Par, last, 0, 0};
  }
  WideString text = RangeChars(doc, sentence);
  if (text.size() > 1) text.pop_back();
  const TDocSpan span{sentence.Start, sentence.End.Char - sentence.Start.Char};
  // An enumeration word alone says little about the target, so the sentence after it is shown
  // instead.
  if (!text.empty() && IsEnumerationWord(doc, span, GetRangeText(doc, sentence))) {
    TDocRange next;
    GetSentenceRange(doc, sentence.End, next);
    text = RangeChars(doc, next);
    if (text.size() > 1) text.pop_back();
  }
  // The test uses the first sentence's start, so the list number also goes before a following
  // sentence that replaced an enumeration word.
  if (sentence.Start.Char == 0) text = par->GetListNumberText() + text;
  return Trimmed(text);
}

// The text of a note: its first paragraph (without a leading symbol field's character) and up
// to sixteen paragraphs after it, each after a carriage return.
WideString NoteHintText(TDoc& doc, TField& noteReference) {
  TField* note = noteReference.NoteText;
  if (!note) return {};
  const TDocRange range = GetFieldRange(doc, *note);
  WideString text;
  for (int32_t index = range.Start.Par; index <= range.End.Par && index <= range.Start.Par + kNoteHintParagraphs;
       ++index) {
    const TPar* par = doc.ParAt(index);
    if (!par) break;
    int32_t from = index == range.Start.Par ? range.Start.Char : 0;
    // Paragraphs before the note's last one leave out their final character, since the loop adds
    // its own separator; the last one stops where the note's range ends.
    int32_t to = index == range.End.Par ? range.End.Char : par->CharCount() - 1;
    if (index == range.Start.Par) {
      TField* symbol = FindFieldAt(doc, {index, from, 0, 0}, nullptr, nullptr, fkSymbol, rtField);
      if (symbol) ++from;
      text += ParagraphChars(doc, index, from, to);
    } else {
      text += u'\r';
      text += ParagraphChars(doc, index, from, to);
    }
  }
  // Trimming comes before the length check, so blanks at the ends don't count towards the limit.
  // Cut text ends up at 1027 characters with its dots.
  text = Trimmed(text);
  if (text.size() > kNoteHintLength) {
    text.resize(kNoteHintLength);
    text += u"...";
  }
  return text;
}

}  // namespace

// A hyperlink field wins over other fields at the same spot; those count only if they carry the
// hyperlink switch. The result can therefore be of another kind, and callers must check Kind.
TField* TDocForm::LinkAt(const TDocHitInfo& hit) const {
  if (!hit.HasPosition() || !hit.OnLine || !hit.WithinText || FDoc->IsParInactive(hit.Position.Par)) return nullptr;
  if (TField* link = FindFieldAt(*FDoc, hit.CharPosition, nullptr, nullptr, fkHyperlink, rtField)) return link;
  TField* field = FindFieldAt(*FDoc, hit.CharPosition, nullptr, nullptr, kAnyFieldKind, rtField);
  return field && field->HasHyperlinkSwitch() ? field : nullptr;
}

bool TDocForm::FollowLinkOnRelease(const TMouseMessage& message) {
  const bool pending = FMouse.LinkClickPending;
  // Cleared before the first return, so a press can lead to at most one follow, whatever the
  // outcome here.
  FMouse.LinkClickPending = false;
  // The match is exact: a press at (100, 40) released at (101, 40) follows nothing and is left to
  // the normal release handling.
  if (!pending || message.Point.X != FMouse.PressPoint.X || message.Point.Y != FMouse.PressPoint.Y) return false;
  if (Options().Edit.CtrlClkToFollowHLink && !(message.KeyState & mkControl)) return false;
  TDocHitInfo hit;
  HitTest(message.Point.X, message.Point.Y, hit);
  TField* link = LinkAt(hit);
  if (!link) return false;
  // The press on the link also began a character selection and captured the mouse. Release returns
  // as soon as this method reports true, so the mode has to be ended here.
  CancelMode();
  TDoc& doc = *FDoc;
  switch (link->Kind) {
    case fkHyperlink:
      WindowShell().FollowHyperlink(doc, *link);
      break;
    case fkPageRef: {
      bool hyperlink = false, relative = false;
      AnsiString bookmark;
      ParsePageRefInstruction(link->Text, hyperlink, relative, bookmark);
      GoToBookmark(doc, bookmark, false, link);
      break;
    }
    case fkNoteRef: {
      TField* target = link->FindRefTarget(doc);
      // A reference whose note can't be found moves nothing, yet the click still counts as
      // handled.
      if (!target || !target->NoteText) break;
      // Recorded before the caret moves, with the link as the place jumped from.
      PushJumpHistory(doc, *link);
      const TDocRange note = GetFieldRange(doc, *target->NoteText);
      MoveCaret(doc, note.Start.Par, note.Start.Char, cmDeselect, -1);
      FView->ScrollCaretIntoView(1);
      break;
    }
    default: break;
  }
  return true;
}

TDocHint TDocForm::HintAt(TPoint point) {
  TDocHint hint;
  if (!IsLive() || IsTrackingMouse() || WindowShell().MouseMode() != 0) return hint;
  TDocHitInfo hit;
  HitTest(point.X, point.Y, hit);
  TDoc& doc = *FDoc;
  const bool activeText = hit.HasPosition() && !doc.IsParInactive(hit.Position.Par);
  // Checked before the general exit for points off active text, because the gap has no text
  // position and would otherwise get no hint.
  if (!activeText && !hit.LineBox && hit.AtPageGap) {
    hint.Text = LinkWiden(Options().View.HideWhiteSpace ? "Double-click to show white space"
                                                       : "Double-click to hide white space");
    hint.Shown = true;
    hint.AskAgainAfter = kGapHintAgain;
    return hint;
  }
  if (!activeText) return hint;
  TField* link = LinkAt(hit);
  if (link && (link->Kind == fkHyperlink || link->Kind == fkPageRef)) {
    AnsiString target, bookmark, tooltip;
    bool hyperlink = false, relative = false;
    if (link->Kind == fkHyperlink)
      ParseHyperlinkInstruction(link->Text, target, bookmark, tooltip);
    else
      ParsePageRefInstruction(link->Text, hyperlink, relative, bookmark);
    // Page references fill no tooltip, so they go on to the bookmark. For hyperlinks a tooltip
    // wins; otherwise target "a.htm" with bookmark "x" shows "a.htm#x", and a bookmark alone shows
    // its sentence or "#x".
    WideString text = LinkWiden(tooltip);
    if (text.empty()) {
      if (bookmark.empty()) {
        text = LinkWiden(target);
      } else if (!target.empty()) {
        text = LinkWiden(target + "#" + bookmark);
      } else if (const TField* mark = doc.FindBookmark(bookmark)) {
        text = BookmarkSentence(doc, *mark);
        if (text.empty()) text = LinkWiden("#" + bookmark);
        // Cut here, before the Ctrl+Click line is added, so that line is never shortened.
        if (text.size() > kLinkHintLength) text.resize(kLinkHintLength);
      } else {
        text = LinkWiden("#" + bookmark);
      }
    }
    if (Options().Edit.CtrlClkToFollowHLink) {
      // Press arms no link click while a selection exists, so the Ctrl+Click advice would not hold
      // then.
      if (doc.Edit.HasSelection()) return hint;
      if (!text.empty()) text += u"\r\rUse Ctrl+Click to follow hyperlink";
    }
    hint.Text = text;
    hint.Link = link;
    hint.Shown = true;
    hint.AskAgainAfter = kLinkHintAgain;
    return hint;
  }
  TField* reference = hit.NoteReference;
  // A note reference directly under the pointer comes first; a cross-reference to a note is
  // resolved to the reference it names and shows the same text.
  if (!reference && link && link->Kind == fkNoteRef) reference = link->FindRefTarget(doc);
  if (!reference) return hint;
  hint.Text = NoteHintText(doc, *reference);
  if (hint.Text.empty()) return hint;
  hint.Link = reference;
  hint.Shown = true;
  hint.AskAgainAfter = kLinkHintAgain;
  return hint;
}
