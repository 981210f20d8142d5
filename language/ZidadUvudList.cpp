/*
 * Puts selected document text into a spellchecker's word list and runs the dialog that edits that
 * list. Both commands find the spellchecker by language, stop with a message if there is none, and
 * wait for the list to load before touching it. Adding either raises the count of a known text or
 * inserts a new one; editing works on a copy of the texts that is written back only on OK. The
 * dialog is reached through a file-wide pointer that has to be registered before the edit command
 * can run.
 */
#include "language/ZidadUvudList.h"

#include <algorithm>
#include <utility>

#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "editing/TextQueries.h"
#include "editing/Typing.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/ZidadUvudOptions.h"

namespace {

constexpr int32_t kZidadUvudNoLanguage = 1024;
constexpr int32_t kZidadUvudHelpTopic = 20010;

// Not owned: nothing here deletes it, so whoever registers a dialog keeps it alive while it is
// registered. Null makes the edit command end with an error message.
TZidadUvudListDialog* gZidadUvudListDialog = nullptr;

std::string ZidadUvudLanguageName(int32_t language) {
  const AnsiString name = LangManager().GetLangName(static_cast<uint32_t>(language));
  // A language without a name is shown by its number, so messages and the caption are not left
  // with a gap.
  return name.empty() ? std::to_string(language) : name;
}

// The text locale of a language for as long as it lives.
struct TZidadUvudLocale {
  explicit TZidadUvudLocale(int32_t language) { PushLangLocale(static_cast<uint32_t>(language)); }
  ~TZidadUvudLocale() { PopLangLocale(); }
  // A copy would pop the locale a second time and unbalance the push and pop pairs.
  TZidadUvudLocale(const TZidadUvudLocale&) = delete;
  TZidadUvudLocale& operator=(const TZidadUvudLocale&) = delete;
};

// Paragraph decides first, so (2, 9) is before (3, 1). Equal positions are not before each other,
// which leaves an empty range unswapped.
bool ZidadUvudPosBefore(const TDocPos& a, const TDocPos& b) { return a.Par < b.Par || (a.Par == b.Par && a.Char < b.Char); }

}  // namespace

std::string ZidadUvudUnavailableMessage(int32_t language) {
  if (language == kZidadUvudNoLanguage)
    return "Zidad Uvud is not available for text fragments marked with the \"<none>\" language.";
  const std::string name = ZidadUvudLanguageName(language);
  return "Zidad Uvud is not available for the \"" + name +
         "\" language because you do not have a spellchecker for this language. Please install a spellchecker "
         "for \"" +
         name + "\" first.";
}

std::string ZidadUvudOverlongMessage() {
  return "The string that you want to add to Zidad Uvud is overlong. The maximum allowed is " +
         std::to_string(kMaxZidadUvudText) + " characters.";
}

AnsiString ZidadUvudEntryForm(TSpellchecker& spellchecker, const AnsiString& text) {
  // Pushed ahead of the first case test and popped on whichever return is taken.
  TZidadUvudLocale locale(spellchecker.Language);
  if (!std::any_of(text.begin(), text.end(), IsUpperChar)) return text;
  const AnsiString lower = LangLowerCase(text);
  TSuggestions forms;
  const uint8_t result = spellchecker.CheckWord(lower, nullptr, spellchecker.Language, &forms);
  if (result == crCorrect) return lower;
  // Comparing in lower case accepts a suggestion that differs only in capitals: for "LONDON", a
  // first suggestion "London" is taken, while "Londoner" is not and the text stays as typed.
  if (result == crMisspelt && !forms.empty() && LangLowerCase(forms.front()) == lower) return forms.front();
  return text;
}

void AddZidadUvudText(TSpellchecker& spellchecker, const AnsiString& text) {
  if (text.empty()) return;
  TWordList& words = spellchecker.ZidadUvudWords;
  int index;
  if (words.Find(text, index)) {
    TWordList::TItem& item = words.Items[static_cast<size_t>(index)];
    ++item.Value;
    if (text.size() < item.Text.size()) item.Text = text;
  } else {
    // The failed Find has left the insertion place in index. The entry form differs from the text
    // in case at most, so under a comparison that ignores case the place still fits and the list
    // stays in order.
    words.Items.insert(words.Items.begin() + index, {ZidadUvudEntryForm(spellchecker, text), 0});
  }
  spellchecker.SettingsModified = true;
}

std::vector<AnsiString> ZidadUvudListTexts(const TSpellchecker& spellchecker) {
  std::vector<AnsiString> texts;
  texts.reserve(spellchecker.ZidadUvudWords.Items.size());
  for (const TWordList::TItem& item : spellchecker.ZidadUvudWords.Items) texts.push_back(item.Text);
  return texts;
}

void SetZidadUvudListTexts(TSpellchecker& spellchecker, const std::vector<AnsiString>& texts) {
  TWordList& words = spellchecker.ZidadUvudWords;
  // Built with the comparison and language of the old list, so that later lookups in it follow the
  // same order.
  TWordList edited(words.Compare, words.Language);
  for (const AnsiString& text : texts) {
    if (text.empty()) continue;
    int index;
    // Counts come from the old list, which therefore has to stay untouched until the loop is done.
    // If "foo" had the count 5, an edited "Foo" keeps 5; a text not found starts at 0.
    const int32_t count = words.Find(text, index) ? words.Items[static_cast<size_t>(index)].Value : 0;
    edited.Add(text, count);
  }
  words.Items = std::move(edited.Items);
  spellchecker.SettingsModified = true;
}

void AddSelectionToZidadUvud(TDoc& doc) {
  // The typing language itself: a selection of several languages has none.
  const int32_t language = doc.Edit.CurrentCharAttrs[csLanguage];
  if (language == kUndefined) return;
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(language, true);
  if (!spellchecker) {
    ShowInfoMsg(ZidadUvudUnavailableMessage(language));
    return;
  }
  spellchecker->WaitForZidadUvudLoad();
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t i = selection.Count() - 1; i >= 0; --i) {
    // A copy, so putting the ends in order below does not alter the user's selection.
    TDocRange range = *selection.GetRange(i);
    if (ZidadUvudPosBefore(range.End, range.Start)) std::swap(range.Start, range.End);
    WideString text = GetRangeTextW(doc, range, true);
    const size_t blanks = text.find_first_not_of(u' ');
    // Only the space character counts as a blank here. For "  abc" the first other character is at
    // 2 and two characters go; a text of spaces alone is erased whole and then skipped.
    text.erase(0, blanks == WideString::npos ? text.size() : blanks);
    if (text.empty()) continue;
    // Measured before the conversion to the language's code page: 63 characters pass, 64 are
    // refused. Ranges handled earlier in the loop stay in the list after the refusal.
    if (text.size() > static_cast<size_t>(kMaxZidadUvudText)) {
      ShowInfoMsg(ZidadUvudOverlongMessage());
      return;
    }
    AddZidadUvudText(*spellchecker, spellchecker->WideToLanguage(text));
  }
}

TZidadUvudListDialog::~TZidadUvudListDialog() = default;

void RegisterZidadUvudListDialog(TZidadUvudListDialog* dialog) { gZidadUvudListDialog = dialog; }

bool EditZidadUvudList(TDoc& doc, std::function<void()> spellAsYouTypeOn) {
  const int32_t language = GetCaretLanguage(doc);
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(language, true);
  if (!spellchecker) {
    ShowInfoMsg(ZidadUvudUnavailableMessage(language));
    return false;
  }
  if (!gZidadUvudListDialog) {
    ShowErrorMsg("The Zidad Uvud word list editor is not available.");
    return false;
  }
  spellchecker->WaitForZidadUvudLoad();
  // Created before the dialog opens because its constructor records the values that a cancel puts
  // back.
  TZidadUvudOptions options(*spellchecker, std::move(spellAsYouTypeOn));
  std::vector<AnsiString> texts = ZidadUvudListTexts(*spellchecker);
  TStringListRequest request;
  // The request points at the local texts and its close check refers to the local options, so the
  // dialog must be finished with both when Edit returns.
  request.List = &texts;
  request.Caption = "Zidad Uvud - " + ZidadUvudLanguageName(language);
  request.Label = "Typed &words and phrases:";
  request.Language = spellchecker->Language;
  request.HelpTopic = kZidadUvudHelpTopic;
  request.MaxEntryLength = kMaxZidadUvudText;
  // Lines loaded from a file keep to the length a typed entry has.
  request.Validate = [](const AnsiString& text) { return text.size() <= static_cast<size_t>(kMaxZidadUvudText); };
  request.CloseCheck = [&options] { return options.Validate(); };
  // On a cancel the edited texts are simply dropped; the word list has not been touched up to
  // here.
  if (!gZidadUvudListDialog->Edit(request, options)) {
    options.Restore();
    return false;
  }
  SetZidadUvudListTexts(*spellchecker, texts);
  options.Accept();
  return true;
}
