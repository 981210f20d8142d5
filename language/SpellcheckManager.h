#pragma once
// TSpellcheckManager: the one process-wide owner of the installed spellcheckers. It finds them
// in the Spellcheck folders at first use, answers which spellchecker serves a language, keeps
// the generation counter that makes every cached spelling result stale at once, and shares
// lexicon files between spellcheckers. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"
#include "language/Spellchecker.h"
#include "language/WordSpan.h"

class TDoc;
class TSpellcheckLexicon;

// CheckFlags bits.
enum TCheckFlag : uint8_t {
  cfDialogAsked = 0x01,      // the spellcheck dialog asks the caret command to go on
  cfWildcard = 0x02,         // lexicon lookups make the wildcard probe
  cfMessageOpen = 0x04,      // a message dialog is open: painting starts no checks
  cfLigatures = 0x08,        // the checked word had ligatures expanded
};

// A word or phrase offered to complete the typed text: while the list is ranked its object is
// the index of its candidate in the spellchecker's ZidadUvudWords (-1: from another list).
struct TCompletion {
  AnsiString Text;
  int32_t Object = -1;
  bool operator==(const TCompletion&) const = default;
};

// The typed text that a chosen completion replaces.
struct TCompletionSpan {
  int32_t Par = 0;
  int32_t Start = 0;
  int32_t Length = 0;
};

// The word at the caret, for the spelling pop-up menu.
struct TMisspeltWordAtCaretPos {
  TWordSpan Span;
  int32_t RangeStartPar = 0, RangeStartChar = 0, RangeEndPar = 0, RangeEndChar = 0;
  TSpellchecker* Spellchecker = nullptr;
  AnsiString Word;
  AnsiString PairText;
  int32_t Language = 0;
  bool Misspelt = false;
  bool Doubled = false;
  bool NoSpellchecker = false;
  TSuggestions Suggestions;
};

class TSpellcheckManager {
public:
  // Folders searched for settings files (with their subfolders), in order.
  explicit TSpellcheckManager(std::vector<std::string> folders);
  ~TSpellcheckManager();
  TSpellcheckManager(const TSpellcheckManager&) = delete;
  TSpellcheckManager& operator=(const TSpellcheckManager&) = delete;

  void LoadSpellcheckers();
  bool HasSpellchecker(int32_t language);
  TSpellchecker* FindSpellchecker(int32_t language, bool init);
  void InvalidateResults();
  // Some spellchecker holds words ignored in this run; forgetting them all (the results are
  // computed again).
  bool HasIgnoredWords() const;
  void ClearIgnoredWords();
  void ResetAll();
  // The word to check at a position and its language (length 0: none). WordBoundaries.cpp.
  void GetWordAt(TDoc& doc, const TDocPos& pos, TWordSpan& span, int32_t& language);
  // Walks a range word by word (SpellcheckRun.cpp). Mode 0 the interactive check with the
  // spellcheck dialog (quiet: a one-word check, without questions or report), 1 a background
  // slice from the document's background position, 2 the given range, 3 the next misspelling
  // from the caret, 4 the next word in a language without a spellchecker.
  void RunSpellcheck(TDoc& doc, int mode, const TDocRange* range, bool quiet = false);
  // Mode 5: the selected word replaced by a suggestion chosen in the spelling pop-up menu (in
  // the code page of the word's language), as one undo step.
  void RunSpellcheck(TDoc& doc, int mode, const AnsiString& replacement);
  // The word at the active document's caret for the spelling pop-up menu (AutoSpell.cpp).
  void CheckWordAtCaret();
  // Goes to the next spelling problem of the active document; true when the caret is on one
  // (the caller opens the spelling pop-up menu there).
  bool IdleCheck();

  // Zidad Uvud (ZidadUvudCompletions.cpp). The completions for the text typed before the
  // document's caret (empty when nothing applies), with the spellchecker and span they belong to.
  void ComputeCompletions(TDoc& doc, bool overwriteMode);
  // Counts the typed text of a range (one paragraph) with the one or two words before it in the
  // spellchecker's phrase list.
  void CollectTypedWords(TDoc& doc, const TDocRange& range, TSpellchecker& spellchecker);
  // A chosen completion: its typed text counts once less, and the inserted range is collected.
  void CompletionAccepted(TDoc& doc, const TDocRange& inserted, const AnsiString& typed);

  // The user's own Spellcheck folder (the first searched), where new dictionaries go.
  std::string UserFolder() const { return FFolders.empty() ? std::string() : FFolders[0]; }

  // The shared lexicon of a path, or nullptr.
  TSpellcheckLexicon* FindSharedLexicon(const std::string& fileName) const;
  void AddSharedLexicon(TSpellcheckLexicon* lexicon);
  // Removes and frees it.
  void DropSharedLexicon(TSpellcheckLexicon* lexicon);

  uint32_t Generation = 1;
  std::vector<std::unique_ptr<TSpellchecker>> Spellcheckers;
  TSpellchecker* FixedSpellchecker = nullptr;
  std::vector<std::unique_ptr<TSpellcheckLexicon>> SharedLexicons;
  uint8_t CheckFlags = 0;
  TMisspeltWordAtCaretPos MisspeltWordAtCaret;
  std::vector<TCompletion> Completions;
  TSpellchecker* CompletionSpellchecker = nullptr;
  TCompletionSpan CompletionSpan;

private:
  bool LoadSettingsOf(TSpellchecker& spellchecker);
  TSpellchecker* Ready(TSpellchecker* spellchecker, bool init);
  TSpellchecker* ExactPass(int32_t language, bool init);
  void Drop(TSpellchecker* spellchecker);
  std::vector<std::string> FFolders;
};

// The manager, made (and its spellcheckers listed) on first call.
TSpellcheckManager& SpellcheckManager();
// The manager when one was made, else nullptr (nothing is made).
TSpellcheckManager* ExistingSpellcheckManager();
// Frees the manager and the scratch lists (at exit, and between tests).
void FreeSpellcheckGlobals();
// The folders the next manager searches: the user's Spellcheck folder (data folder kind 5)
// and the read-only system one by default.
void SetSpellcheckFolders(const std::vector<std::string>& folders);
// The system folder of the program's own lexicons: <program folder>/../share/quillora/Spellcheck/.
std::string SystemSpellcheckFolder();
// The folder whose hunspell dictionaries get settings files synthesised for them.
void SetHunspellDictionaryFolder(const std::string& folder);
const std::string& HunspellDictionaryFolder();

TSuggestions& QuickSuggestions();
std::vector<int32_t>& MissingLanguages();
std::vector<int32_t>& OfferedLanguages();
std::vector<int32_t>& ReportedLanguages();

// The forms of a word's family (the user's and the built-in families of its language) that
// completions are grouped by; registered by the program, which answers only once the word-usage
// data was asked for in the run (an empty answer: no grouping).
using TCompletionFamilies = std::function<std::vector<AnsiString>(int32_t language, const AnsiString& word)>;
void RegisterCompletionFamilies(TCompletionFamilies families);

// The spelling options (Flags2) as the checks see them.
int32_t SpellFlags();
void SetSpellFlags(int32_t flags);
