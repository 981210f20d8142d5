// The words a user adds: the ignore list of the session and the user dictionaries.
#include <filesystem>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "language/AutoSpell.h"
#include "language/DictionaryNames.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellingText.h"
#include "language/StringListEditor.h"
#include "language/WordCase.h"

namespace fs = std::filesystem;

// Tries "My Dictionary 1.tlx", then 2 and so on, and returns the first name that nothing stands
// under. symlink_status does not follow links, so a link whose target is gone still counts as
// taken. Nothing is created here: the name stays free until a file is written under it.
std::string NewDictionaryFileName(const std::string& folder) {
  for (int n = 1;; ++n) {
    const fs::path path = fs::path(folder) / ("My Dictionary " + std::to_string(n) + ".tlx");
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error))) return path.string();
  }
}

namespace {

// Every cached answer goes, and the active document is checked again.
void WordsChanged() {
  SpellcheckManager().InvalidateResults();
  if (TDoc* doc = ActiveSpellingDocument()) {
    RestartAutoSpellcheck(*doc);
    RepaintSpellMarks(*doc);
  }
}

}  // namespace

void TSpellchecker::WriteUserDictionary(TSpellcheckLexicon& lexicon) {
  // Written at once, atomically: a word the user added survives whatever ends the program.
  lexicon.Modified = true;
  // The flag is cleared only after a successful save, so after a failed one the lexicon still
  // counts as having unsaved words.
  if (SaveTextLexicon(lexicon)) lexicon.Modified = false;
  else ShowErrorMsg("Error writing file \"" + RichLiteral(lexicon.FileName) + "\".");
}

void TSpellchecker::IgnoreWord(const AnsiString& word) {
  if (!IgnoreAllList) return;
  IgnoreAllList->AddWord(NormalizeSpellingWord(word, Language, true));
  WordsChanged();
}

bool TSpellchecker::HasIgnoredWords() const { return IgnoreAllList && IgnoreAllList->Words.Count() > 0; }

void TSpellchecker::ClearIgnoredWords() {
  // With nothing to clear, the cached answers stand and the document is not checked again.
  if (!HasIgnoredWords()) return;
  IgnoreAllList->Words.Clear();
  IgnoreAllList->Modified = true;
  WordsChanged();
}

// A negative index asks for a new dictionary, which is then taken as entry 0 and selected. The
// result points into EditableLexicons; it is null without a dictionary folder, for an index past
// the end, and for an entry that has no lexicon.
TSpellchecker::TLexiconItem* TSpellchecker::UserDictionary(int index) {
  if (index < 0) {
    const std::string folder = DictionaryFolder();
    if (folder.empty()) return nullptr;
    AddLexicon(NewDictionaryFileName(folder), 2);
    SelectedDictionary = 0;
    index = 0;
  }
  if (index >= static_cast<int>(EditableLexicons.size()) || !EditableLexicons[static_cast<size_t>(index)].Lexicon)
    return nullptr;
  return &EditableLexicons[static_cast<size_t>(index)];
}

bool TSpellchecker::EditDictionary(int index, const AnsiString& word) {
  const TLexiconItem* dictionary = UserDictionary(index);
  if (!dictionary) return false;
  const TLexiconItem& item = *dictionary;
  TSpellcheckLexicon& lexicon = *item.Lexicon;
  // The editor works on this copy, so a cancel leaves the lexicon's words as they were.
  std::vector<AnsiString> entries;
  for (const TWordList::TItem& entry : lexicon.Words.Items) entries.push_back(entry.Text);
  TStringListRequest request;
  request.List = &entries;
  request.Caption = "Dictionary \"" + fs::path(item.FileName).filename().string() + "\"";
  request.Label = "&Words:";
  request.Language = Language;
  request.InitialText = LanguageToWide(word);
  if (!EditStringList(request)) return false;
  // The list is rebuilt from the edited copy, which covers added, changed and removed words alike.
  lexicon.Words.Clear();
  for (const AnsiString& entry : entries) {
    lexicon.AddWord(entry);
    NoteEntryWords(entry);
  }
  WriteUserDictionary(lexicon);
  WordsChanged();
  return true;
}

bool TSpellchecker::AddWordToDictionary(const AnsiString& word, int index) {
  const TLexiconItem* dictionary = UserDictionary(index);
  if (!dictionary) return false;
  TSpellcheckLexicon& lexicon = *dictionary->Lexicon;
  AnsiString entry = NormalizeSpellingWord(word, Language, true);
  // A cancelled case question leaves before the lexicon's words or its file are touched.
  if (!AdjustWordCase(entry, Language)) return false;
  lexicon.AddWord(entry);
  NoteEntryWords(entry);
  WriteUserDictionary(lexicon);
  WordsChanged();
  return true;
}
