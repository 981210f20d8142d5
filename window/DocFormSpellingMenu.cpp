// The spelling pop-up menu at a misspelt word: composed from the layout of the finding's kind,
// shown below the word clear of its lines, and the choices made in it.
#include "window/DocFormSpellingMenu.h"

#include <algorithm>

#include "core/CodePages.h"
#include "core/Options.h"
#include "core/LangManager.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "window/DocForm.h"

namespace {

constexpr int kWindows1252 = 1252;
// The language of text marked as having none.
constexpr int32_t kNoLanguage = 1024;

WideString FromWindows1252(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, kWindows1252, wide);
  return wide;
}

// Every "&" doubled, so that the caption shows it.
WideString DoubledAmpersands(const WideString& text) {
  // "R&D" comes out as "R&&D"; a single "&" would be taken as the mark of an access letter.
  WideString out;
  for (char16_t c : text) {
    out += c;
    if (c == u'&') out += c;
  }
  return out;
}

// Copies a layout node and, by recursion, its sub-items. A leaf with a positive tag starts out as
// a plain command of that number; separators, parents of sub-menus and tags of 0 or below keep
// sckNone, so a click on them does nothing.
TSpellingMenuItem ItemOf(const TMenuNode& node) {
  TSpellingMenuItem item;
  item.Separator = node.Caption == "-";
  if (!item.Separator) item.Caption = FromWindows1252(node.Caption);
  item.Tag = node.Tag;
  if (!item.Separator && node.Items.empty() && node.Tag > 0) item.Choice = {sckCommand, node.Tag};
  for (const TMenuNode& child : node.Items) item.Items.push_back(ItemOf(child));
  return item;
}

// Searches depth first, an item before its sub-items, and gives nullptr when the tag is absent.
// The pointer leads into the vector itself, so it goes stale once items are inserted there.
TSpellingMenuItem* FindItem(std::vector<TSpellingMenuItem>& items, int32_t tag) {
  for (TSpellingMenuItem& item : items) {
    if (item.Tag == tag) return &item;
    if (TSpellingMenuItem* found = FindItem(item.Items, tag)) return found;
  }
  return nullptr;
}

// Puts the items in before the item of the tag, wherever it stands.
bool InsertBefore(std::vector<TSpellingMenuItem>& items, int32_t tag, const std::vector<TSpellingMenuItem>& added) {
  // The search has to end right after the insertion, which shifts the vector being walked. The
  // item with the tag stays, behind the added ones. ComposeSpellingMenu ignores the result, so a
  // layout without the tag simply goes without these items.
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Tag == tag) {
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), added.begin(), added.end());
      return true;
    }
    if (InsertBefore(items[i].Items, tag, added)) return true;
  }
  return false;
}

std::vector<TSpellingMenuItem> SuggestionItems(const TSpellingFinding& finding, TSpellingChoiceKind kind) {
  std::vector<TSpellingMenuItem> items;
  for (size_t i = 0; i < finding.Suggestions.size(); ++i) {
    TSpellingMenuItem item;
    item.Caption = DoubledAmpersands(finding.Suggestions[i]);
    // Index 0 gives -1 and index 2 gives -3. Being negative, these tags cannot match the positive
    // layout tags that are still searched for after the suggestions are in.
    item.Tag = -1 - static_cast<int32_t>(i);
    item.Choice = {kind, static_cast<int32_t>(i)};
    items.push_back(std::move(item));
  }
  return items;
}

// With several user dictionaries the item gets one sub-item per dictionary and loses its own
// command; with one, the editing item says that a window opens.
void DictionaryItems(std::vector<TSpellingMenuItem>& items, const TSpellingFinding& finding, int32_t tag,
                     TSpellingChoiceKind kind) {
  TSpellingMenuItem* item = FindItem(items, tag);
  if (!item) return;
  // With one dictionary or none, the item keeps the choice ItemOf gave it, so a leaf still runs
  // its own tag as a command instead of reaching SpellingChoice.
  if (finding.Dictionaries.size() > 1) {
    for (size_t i = 0; i < finding.Dictionaries.size(); ++i) {
      TSpellingMenuItem sub;
      sub.Caption = DoubledAmpersands(finding.Dictionaries[i]);
      sub.Tag = static_cast<int32_t>(i);
      sub.Choice = {kind, static_cast<int32_t>(i)};
      item->Items.push_back(std::move(sub));
    }
    item->Tag = 0;
    item->Choice = {};
  } else if (finding.Dictionaries.size() == 1 && tag == kTagEditDictionary) {
    item->Caption += u"...";
  }
}

}  // namespace

// The kind of problem is tested first, so the suggestions decide the layout only for a word that
// is neither doubled nor without a spellchecker.
const char* SpellingMenuLayout(const TSpellingFinding& finding) {
  if (finding.Problem == spDoubled) return "DBLDWRD";
  if (finding.Problem == spNoSpellchecker) return "NOSPELLCHECKER";
  return finding.Suggestions.empty() ? "MSPLTWRD_NOSUGG" : "MSPLTWRD";
}

TSpellingMenu ComposeSpellingMenu(const std::vector<TMenuNode>& layout, const TSpellingFinding& finding,
                                  const std::vector<uint32_t>& languages,
                                  const std::function<AnsiString(uint32_t)>& languageName) {
  TSpellingMenu menu;
  for (const TMenuNode& node : layout) menu.Items.push_back(ItemOf(node));
  DictionaryItems(menu.Items, finding, kTagAddToDictionary, sckAddToDictionary);
  DictionaryItems(menu.Items, finding, kTagEditDictionary, sckEditDictionary);
  // A doubled word gets neither suggestions nor languages, only the dictionary items if its layout
  // has them.
  if (finding.Problem == spDoubled) return menu;
  InsertBefore(menu.Items, kTagSuggestions, SuggestionItems(finding, sckReplace));
  InsertBefore(menu.Items, kTagAutoCorrectSuggestions, SuggestionItems(finding, sckAutoCorrect));
  // The recent languages and the word's own.
  std::vector<uint32_t> shown(languages.begin(), languages.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                           languages.size(), kSpellingMenuLanguages)));
  const auto wordLanguage = static_cast<uint32_t>(finding.Language);
  // The word's own language is offered even when the limit cut it off: with eight recent languages
  // and the word's in eighth place, the first six are listed and the word's follows as a seventh.
  if (std::find(shown.begin(), shown.end(), wordLanguage) == shown.end()) shown.push_back(wordLanguage);
  std::vector<TSpellingMenuItem> items;
  for (uint32_t language : shown) {
    TSpellingMenuItem item;
    item.Caption = DoubledAmpersands(Utf8ToWideString(languageName(language)));
    item.Tag = -static_cast<int32_t>(language);
    item.Checked = language == wordLanguage;
    item.Choice = {sckLanguage, static_cast<int32_t>(language)};
    items.push_back(std::move(item));
  }
  InsertBefore(menu.Items, kTagLanguages, items);
  return menu;
}

// Decides whether the spelling menu applies at the caret and stores the finding in FSpelling, from
// which ShowSpellingMenu and SpellingMenuChosen work. A selection rules the menu out unless
// selectedWord is set and it is a single range.
bool TDocForm::CheckSpellingAtCaret(bool selectedWord) {
  TDoc& doc = *FDoc;
  const TCompoundFragment& selection = doc.Edit.Selection;
  // Cleared ahead of the first early return, so that a result of false leaves no finding of an
  // earlier call behind.
  FSpelling = {};
  const bool hasSelection = doc.Edit.HasSelection();
  if (selection.Count() > 1 || (hasSelection && !selectedWord)) return false;
  TDocRange selected{};
  if (hasSelection) selection.GetBounds(selected);
  // Both bits are required: flags of 0x80 alone end here, 0x180 goes on.
  const int32_t flags = Options().SpellFlags2;
  if (!(flags & kSpellingAsYouType) || !(flags & kUnderlineMisspellings)) return false;
  // A copy, because the provider may change the document it is given; the word is checked against
  // this position, and the caret is put back to it when nothing usable is found.
  const TDocPos caret = doc.Edit.Caret;
  TSpellingFinding finding;
  // The order matters: the finding is read only after the provider has returned true. An empty
  // word range is refused, and so is a selection reaching outside the word: for a word at
  // characters 10 to 15, a selection from 11 to 14 passes and one from 8 to 14 does not.
  const bool found = TypingHelpers().MisspelledAtCaret(doc, finding) && finding.Problem != spNone &&
                     finding.Language != kNoLanguage && ComparePositions(finding.Word.Start, finding.Word.End) < 0 &&
                     PosInClosedRange(caret, finding.Word) &&
                     (!hasSelection || (PosInClosedRange(selected.Start, finding.Word) &&
                                        PosInClosedRange(selected.End, finding.Word)));
  if (!found) {
    doc.Edit.Caret = caret;
    return false;
  }
  FSpelling = std::move(finding);
  return true;
}

// Needs the finding that CheckSpellingAtCaret stored. It measures the word on screen, composes the
// items, appends the menus of the objects at the click and hands everything to the host.
void TDocForm::ShowSpellingMenu(TDocPos at) {
  if (!IsLive() || !FHost) return;
  TDoc& doc = *FDoc;
  TDocView& view = *FView;
  // Below the word, clear of the lines it stands on.
  const auto caretLine = [&](const TDocPos& pos, int32_t& top, int32_t& bottom, int32_t& x) {
    // The document's caret is borrowed for measuring, since the view works out a screen point only
    // for the caret. It stays at the measured position until SetCaretPos further down.
    doc.Edit.Caret = pos;
    doc.LocatePosition(doc.Edit.Caret, false);
    view.UpdateCaretShape();
    view.CalcCaretPoint();
    const TPoint point = DocToWindowPoint({view.CaretX, view.CaretY});
    top = point.Y;
    bottom = point.Y + view.CaretShape.Height;
    x = point.X + view.CaretShape.XOffset;
  };
  int32_t top = 0, bottom = 0, x = 0, ignored = 0;
  caretLine(FSpelling.Word.Start, top, ignored, x);
  // This call must come second, because its x replaces the start's and puts the menu at the word's
  // end. For a word broken over two lines, with carets at Y 100 and 120 and a height of 18, top is
  // 100, bottom is 138 and the menu opens at Y 139.
  caretLine(FSpelling.Word.End, ignored, bottom, x);
  const TRect exclusion{0, top, ClientWidth(), bottom};
  const TPoint point{x + 1, bottom + 1};

  std::vector<TMenuNode> layout;
  const char* name = SpellingMenuLayout(FSpelling);
  if (!LoadMenuResource(name, layout, {}).Ok)
    throw std::logic_error(std::string("the menu layout \"") + name + "\" is missing from the resources");
  TSpellingMenu menu = ComposeSpellingMenu(layout, FSpelling, LangManager().History,
                                           [](uint32_t language) { return LangManager().GetLangName(language); });
  if (doc.Edit.HasSelection()) {
    TSpellingMenuItem separator;
    separator.Separator = true;
    menu.Items.push_back(separator);
    for (int32_t command : {3420, 3340, 3360, 3200}) {
      TSpellingMenuItem item;
      // Not passed through DoubledAmpersands, as the "&" in this caption does mark the access
      // letter.
      item.Caption = Utf8ToWideString(WindowShell().MenuItemCaption(command));
      item.Tag = command;
      item.Choice = {sckCommand, command};
      menu.Items.push_back(std::move(item));
    }
  }
  // The objects at the click and their menus.
  SetCaretPos(doc, at, 0);
  CollectObjects(at, true);
  const TDocFormObjects& objects = FObjects;
  // The three kinds share one separator: a hyperlink inside a table of contents adds "-", "HLINK"
  // and "TOC".
  if (!objects.Fields.empty() || !objects.Hyperlinks.empty() || !objects.Tocs.empty()) {
    menu.Parts.emplace_back("-");
    if (!objects.Fields.empty()) menu.Parts.emplace_back("FIELD");
    if (!objects.Hyperlinks.empty()) menu.Parts.emplace_back("HLINK");
    if (!objects.Tocs.empty()) menu.Parts.emplace_back("TOC");
  }
  if (!objects.NoteRefs.empty() || !objects.Notes.empty()) {
    menu.Parts.emplace_back("-");
    // When both note references and notes were collected, only the menu for the references is
    // added.
    menu.Parts.emplace_back(objects.NoteRefs.empty() ? "NOTE" : "NOTEREF");
  }
  const TPar* caretPar = doc.ParAt(doc.Edit.Caret.Par);
  if (caretPar && caretPar->Format[psList] != 0) {
    menu.Parts.emplace_back("-");
    menu.Parts.emplace_back("LIST");
  }
  if (!doc.Edit.HasSelection()) UpdateCaret();
  ViewNotifications().InvalidateCommandStates();
  // The menu is the user's doing: the idle work waits until it is done with.
  WindowShell().StampUserAction();
  FHost->ShowSpellingPopup(menu, point, exclusion);
}

// Commands and languages are dealt with here; the other kinds leave the switch by break and go to
// the typing helpers, whose built-in version throws.
void TDocForm::SpellingMenuChosen(const TSpellingChoice& choice) {
  if (!IsLive()) return;
  TDoc& doc = *FDoc;
  const TDocRange word = FSpelling.Word;
  switch (choice.Kind) {
    case sckNone:
      return;
    case sckCommand:
      WindowShell().ExecuteCommand(choice.Value);
      return;
    case sckLanguage: {
      // The word takes the language, which moves to the front of the history.
      SetSelection(doc, word.Start.Par, word.Start.Char, 0, word.End.Char, word.End.Par);
      TFormatFontArgs args;
      // Cleared first so that the language is the one attribute filled in before the command runs
      // on the selected word.
      ClearCharFormat(args.Attrs);
      args.Attrs[csLanguage] = choice.Value;
      ExecuteCommand(doc, args);
      LangManager().AddToHistory(static_cast<uint32_t>(choice.Value));
      return;
    }
    case sckReplace:
    case sckAutoCorrect:
      // The selection must be in place before SpellingChoice runs, which expects a word to be
      // replaced to be selected already. The dictionary choices leave the selection alone.
      SetSelection(doc, word.Start.Par, word.Start.Char, 0, word.End.Char, word.End.Par);
      break;
    case sckAddToDictionary:
    case sckEditDictionary:
      break;
  }
  // The choice's value is an index into the lists of FSpelling, so this must still be the finding
  // the menu was composed from.
  TypingHelpers().SpellingChoice(doc, FSpelling, choice);
}
