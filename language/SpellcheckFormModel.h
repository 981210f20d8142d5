#pragma once
// What the spellcheck dialog decides without its controls: the texts it shows, the hints of its
// buttons, the user dictionaries it offers, and what each button does to the spellchecker and
// to the run that asked (replace the word or leave it, go on or stop).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "language/SpellcheckDialog.h"

// The buttons by their tags.
enum TSpellcheckButton : int {
  sbChange = 0,
  sbChangeAll = 1,
  sbIgnore = 2,
  sbIgnoreAll = 3,
  sbAddToLex = 4,
  sbAddReplacementToLex = 5,
  sbEditLex = 6,
  sbCancel = 7,
};

// How the dialog goes on after a button.
enum class TSpellcheckStep : uint8_t {
  Stay,             // the dialog stays open
  CloseOk,          // the run goes on (Action says whether the word is replaced)
  CloseCancel,      // the run ends
  FocusReplacement  // the dialog stays, the replacement edit takes the focus
};

struct TSpellcheckHints {
  std::string Change, ChangeAll, Ignore, IgnoreAll, AddToLex, AddReplacementToLex;  // UTF-8
};

class TSpellcheckFormModel {
public:
  explicit TSpellcheckFormModel(const TSpellcheckQuestion& question);

  // "Spellcheck - <the language's name>".
  std::string Caption() const;
  // The label over the word: a misspelling or a doubled pair.
  std::string Description() const;
  // The suggestion the list starts on (the proposed replacement), -1 for none.
  int ProposedIndex() const;
  WideString MisspeltWord;
  WideString Replacement;
  std::vector<WideString> Suggestions;
  // The user dictionaries: file names without extension; Selected -1 when there is none.
  std::vector<WideString> Dictionaries;
  int Selected = -1;

  TSpellcheckHints Hints() const;
  // The replacement in the spellchecker's code page (what the run types over the word).
  AnsiString ReplacementText() const;

  // Runs a button; Action is 1 afterwards when the word is to be replaced.
  TSpellcheckStep Click(int tag);
  // Makes sure the spellchecker has a user dictionary, asking to create one; true when it has
  // one afterwards (a new one is then offered and chosen).
  bool EnsureUserDictionary();
  // The dictionaries as the spellchecker has them now.
  void ReadDictionaries();

  uint8_t Action = 0;
  // A check of one word: its occurrence cannot be passed over to go on.
  bool Quiet() const { return FQuestion.Quiet; }

private:
  TSpellcheckStep ChangeAll();

  TSpellcheckQuestion FQuestion;
};

// The spellchecker has a user dictionary, or the user agreed to make one ("No custom dictionary
// is currently available for this language ..."): true when it has one afterwards.
bool EnsureUserDictionary(TSpellchecker& spellchecker, int32_t language);
