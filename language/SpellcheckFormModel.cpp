/*
 * Turns a spellcheck question into the texts a dialog shows, and a button press into a change to
 * the spellchecker and a next step for the dialog. The constructor converts the word, the proposal
 * and the suggestions from the language's code page to wide text; ReplacementText and Click
 * convert back before anything reaches the spellchecker. The dialog may change Replacement and
 * Selected in between, and both are read afresh at each call. After Click answers CloseOk, Action
 * tells the run whether to replace the word.
 */
#include "language/SpellcheckFormModel.h"

#include <filesystem>

#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectRules.h"
#include "language/DictionaryNames.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "platform/CodePage.h"

namespace {

std::string Utf8(const WideString& text) { return WideToCodePage(kCodePageUtf8, text); }

std::string Quoted(const char* format, const WideString& first, const WideString* second = nullptr) {
  std::string text = format;
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, Utf8(first));
  if (second) {
    // The search resumes behind the inserted word, so a "%s" within that word is not taken for the
    // second place. In 'Replace "%s" with "%s"' the first place is at 9, and after "teh" the
    // search starts at 12.
    const size_t next = text.find("%s", at + Utf8(first).size());
    if (next != std::string::npos) text.replace(next, 2, Utf8(*second));
  }
  return text;
}

}  // namespace

// Asks only when the list is empty. A refusal or a missing dictionary folder gives false and
// changes nothing.
bool EnsureUserDictionary(TSpellchecker& spellchecker, int32_t language) {
  if (!spellchecker.EditableLexicons.empty()) return true;
  const std::string question = "No custom dictionary is currently available for this language (" +
                               LangManager().GetLangName(static_cast<uint32_t>(language)) +
                               "). Would you like to create one?";
  if (ShowMessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return false;
  const std::string folder = spellchecker.DictionaryFolder();
  if (folder.empty()) return false;
  spellchecker.AddLexicon(NewDictionaryFileName(folder), 2);
  // The list was empty before, so the new dictionary is its first.
  spellchecker.SelectedDictionary = 0;
  // The list itself decides, so a dictionary that could not be added gives false.
  return !spellchecker.EditableLexicons.empty();
}

TSpellcheckFormModel::TSpellcheckFormModel(const TSpellcheckQuestion& question) : FQuestion(question) {
  TSpellchecker* spellchecker = question.Spellchecker;
  // Without a spellchecker code page 1252 stands in, and ReplacementText uses the same one on the
  // way back.
  const auto wide = [&](const AnsiString& text) {
    return spellchecker ? spellchecker->LanguageToWide(text) : CodePageToWide(1252, text);
  };
  // The word and the proposal are cut to 63 characters; suggestions keep their full length.
  MisspeltWord = wide(question.Word).substr(0, 63);
  Replacement = wide(question.Proposed).substr(0, 63);
  for (const AnsiString& suggestion : question.Suggestions) Suggestions.push_back(wide(suggestion));
  ReadDictionaries();
}

void TSpellcheckFormModel::ReadDictionaries() {
  Dictionaries.clear();
  TSpellchecker* spellchecker = FQuestion.Spellchecker;
  if (!spellchecker) return;
  for (const TSpellchecker::TLexiconItem& item : spellchecker->EditableLexicons) {
    const std::string name = std::filesystem::path(item.FileName).stem().string();
    Dictionaries.push_back(CodePageToWide(kCodePageUtf8, name));
  }
  // A selection that is still valid stays. Otherwise the spellchecker's own choice is taken if it
  // fits, else the first: with two dictionaries left and Selected 2, a SelectedDictionary of 1
  // gives 1, and one of 5 gives 0.
  if (Dictionaries.empty()) Selected = -1;
  else if (Selected < 0 || Selected >= static_cast<int>(Dictionaries.size()))
    Selected = spellchecker->SelectedDictionary >= 0 && spellchecker->SelectedDictionary < static_cast<int>(Dictionaries.size())
                   ? spellchecker->SelectedDictionary
                   : 0;
}

std::string TSpellcheckFormModel::Caption() const {
  return "Spellcheck - " + LangManager().GetLangName(static_cast<uint32_t>(FQuestion.Language));
}

std::string TSpellcheckFormModel::Description() const {
  return FQuestion.Doubled ? "&Doubled words:" : "&Missing from the dictionary:";
}

// Compares the code page bytes as the question holds them, not the converted and shortened wide
// texts.
int TSpellcheckFormModel::ProposedIndex() const {
  for (size_t i = 0; i < FQuestion.Suggestions.size(); ++i)
    if (FQuestion.Suggestions[i] == FQuestion.Proposed) return static_cast<int>(i);
  return -1;
}

// Built from the current Replacement, so the hints must be fetched again once the user has edited
// it.
TSpellcheckHints TSpellcheckFormModel::Hints() const {
  TSpellcheckHints hints;
  hints.Change = Quoted("Replace current document occurrence of \"%s\" with \"%s\"", MisspeltWord, &Replacement);
  hints.ChangeAll = Quoted("Replace all document occurrences of \"%s\" with \"%s\"", MisspeltWord, &Replacement);
  hints.Ignore = Quoted("Ignore current document occurrence of \"%s\"", MisspeltWord);
  hints.IgnoreAll = Quoted("Ignore all document occurrences of \"%s\"", MisspeltWord);
  // Without a user dictionary both hints about adding stay empty.
  if (Selected >= 0) {
    hints.AddToLex = Quoted("Add document word \"%s\" to current user dictionary", MisspeltWord);
    if (!Replacement.empty())
      hints.AddReplacementToLex = Quoted(
          "Suggested replacement \"%s\"\ris added to the current user dictionary\rand substitutes for the document "
          "word",
          Replacement);
  }
  return hints;
}

AnsiString TSpellcheckFormModel::ReplacementText() const {
  return FQuestion.Spellchecker ? FQuestion.Spellchecker->WideToLanguage(Replacement)
                                : WideToCodePage(1252, Replacement);
}

// Records the pair for the rest of the run and replaces the present occurrence through Action, as
// the Change button does.
TSpellcheckStep TSpellcheckFormModel::ChangeAll() {
  if (FQuestion.Quiet) {
    // A check of one word cannot change the others: offer the whole document instead.
    if (ShowMessageDlg("This function requires spellchecking of the entire document.\r\rDo you want Quillora to start "
                       "spellchecking the whole document?",
                       mtConfirmation, mbYesNo) != mrYes)
      return TSpellcheckStep::Stay;
    // The flag is left with the manager, while the one-word check itself ends as if cancelled.
    SpellcheckManager().CheckFlags |= cfDialogAsked;
    return TSpellcheckStep::CloseCancel;
  }
  TSpellchecker* spellchecker = FQuestion.Spellchecker;
  if (spellchecker && spellchecker->ChangeAllList) {
    AnsiString word = spellchecker->WideToLanguage(MisspeltWord);
    // The low ten bits drop the sublanguage: 0x0409 and 0x0809 both give 9.
    const int32_t primary = spellchecker->Language & 0x3FF;
    if (primary == 9 || primary == 12) ExpandLigatures(word);
    const AnsiString replacement = ReplacementText();
    TSpellcheckLexicon& list = *spellchecker->ChangeAllList;
    // The word carries the position its replacement is about to take, so this must come before the
    // push_back: with four replacements stored the word gets 4, and its replacement lands at index
    // 4.
    list.Words.Add(word, static_cast<int32_t>(list.Replacements.size()));
    list.Replacements.push_back(replacement);
    // The autocorrect entry uses the word as listed above, with its ligatures already expanded.
    if (Options().Autocorrect.SplChkrAdds && HasAutocorrectManager())
      AutocorrectManager().AddReplacement(spellchecker->Language, word, replacement);
  }
  Action = 1;
  return TSpellcheckStep::CloseOk;
}

bool TSpellcheckFormModel::EnsureUserDictionary() {
  TSpellchecker* spellchecker = FQuestion.Spellchecker;
  if (!spellchecker) return false;
  // Noted before the call, because afterwards a new dictionary looks the same as an old one.
  const bool had = !spellchecker->EditableLexicons.empty();
  // The leading colons reach the free function; without them the member's own name would hide it.
  if (!::EnsureUserDictionary(*spellchecker, FQuestion.Language)) return false;
  if (!had) {
    // Set before reading the list, since ReadDictionaries keeps a selection that is in range.
    Selected = 0;
    ReadDictionaries();
  }
  return true;
}

// Action changes only on the paths that close with CloseOk, so it means nothing after the other
// steps.
TSpellcheckStep TSpellcheckFormModel::Click(int tag) {
  TSpellchecker* spellchecker = FQuestion.Spellchecker;
  switch (tag) {
    case sbChange:
      Action = 1;
      return TSpellcheckStep::CloseOk;
    case sbChangeAll:
      return ChangeAll();
    case sbIgnore:
      Action = 0;
      return TSpellcheckStep::CloseOk;
    case sbIgnoreAll:
      if (spellchecker) spellchecker->IgnoreWord(spellchecker->WideToLanguage(MisspeltWord));
      Action = 0;
      return TSpellcheckStep::CloseOk;
    case sbAddToLex:
      // The order of the conditions matters: EnsureUserDictionary may change Selected from -1 to
      // 0, and the following call reads it. If the word cannot be added, the dialog stays open.
      if (spellchecker && EnsureUserDictionary() &&
          spellchecker->AddWordToDictionary(spellchecker->WideToLanguage(MisspeltWord), Selected)) {
        Action = 0;
        return TSpellcheckStep::CloseOk;
      }
      return TSpellcheckStep::Stay;
    case sbAddReplacementToLex:
      if (Replacement.empty()) {
        ShowInfoMsg("Please specify the word you want added to the dictionary.");
        return TSpellcheckStep::FocusReplacement;
      }
      // Once the replacement is in the dictionary, the word is also replaced in the document, by
      // way of the Change button.
      if (spellchecker && EnsureUserDictionary() &&
          spellchecker->AddWordToDictionary(ReplacementText(), Selected))
        return Click(sbChange);
      return TSpellcheckStep::Stay;
    case sbEditLex:
      if (spellchecker) {
        spellchecker->EditDictionary(Selected, spellchecker->WideToLanguage(MisspeltWord));
        // Editing may alter the list of dictionaries, so the names and the selection are read
        // again.
        ReadDictionaries();
      }
      return TSpellcheckStep::Stay;
    case sbCancel:
    // An unknown tag ends the run like Cancel.
    default:
      return TSpellcheckStep::CloseCancel;
  }
}
