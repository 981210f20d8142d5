#pragma once
// TAutocorrectManager: the process-wide owner of the AutoCorrect rule sets, one per primary
// language, loaded on first use from the settings and never unloaded. It answers the spelling
// engine's questions about the rule sets while it lives.
#include <cstdint>
#include <memory>
#include <vector>

#include "editing/EditingServices.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectRules.h"

class TSettingsStorage;
class TAutocorrectManager;

// The rule sets as typing, smart spacing and the sentence rules of the editor read them: the
// spacing sets, the quotes kind, two spaces after a sentence, no-break spaces and the
// abbreviations.
class TAutocorrectTypingRules final : public TAutoCorrectRules {
public:
  explicit TAutocorrectTypingRules(const TAutocorrectManager& manager) : FManager(manager) {}
  const TAutoCorrectRuleSet& RulesFor(int32_t language) const override;

private:
  const TAutocorrectManager& FManager;
  mutable TAutoCorrectRuleSet FAnswer;  // the last answer, made again at each question
};

class TAutocorrectManager final : public TAutocorrectRules {
public:
  // Rule sets load from the storage (none: the built-in lists alone).
  explicit TAutocorrectManager(TSettingsStorage* storage);
  ~TAutocorrectManager() override;
  TAutocorrectManager(const TAutocorrectManager&) = delete;
  TAutocorrectManager& operator=(const TAutocorrectManager&) = delete;

  // The rule set of the language's primary language, loaded when it is not yet.
  TAutocorrectLangOptions& GetLangOptions(int32_t language);
  // A new pair of the language (right text in its code page); the spellcheckers of the
  // language take the changed pairs.
  void AddReplacement(int32_t language, const AnsiString& left, const AnsiString& right);
  // Writes every loaded rule set. With loadStored (the settings go to a named ini file, or the
  // program runs to shut down) every language that has a key of its own in the manager's storage
  // is loaded first, so that the written store holds them all.
  void SaveAll(TSettingsStorage& storage, bool loadStored = false);
  // The language's pairs or exceptions changed: its spellcheckers take them and every cached
  // spelling result goes.
  void RulesChanged(int32_t language);
  // The rule set of a language for the questions that cannot change it.
  const TAutocorrectLangOptions& Rules(int32_t language) const { return Find(language); }
  const TAutocorrectTypingRules& TypingRules() const { return FTypingRules; }

  std::vector<AnsiString> ExceptionWords(int32_t language) const override;
  std::vector<std::pair<AnsiString, AnsiString>> ReplacementPairs(int32_t language) const override;
  bool AcceptsUnaccentedCapitals(int32_t language) const override;
  bool SmartQuotes(int32_t language, char& opening, char& closing) const override;
  bool IsOrdinal(int32_t language, const AnsiString& word) const override;
  AnsiString ApplyLigatures(int32_t language, const AnsiString& word) const override;

private:
  TSettingsStorage* FStorage;
  const TAutocorrectRules& FBuiltIn;
  TAutocorrectTypingRules FTypingRules{*this};
  // Loading is a cache: the const questions of the spelling engine may load a rule set.
  mutable std::vector<std::unique_ptr<TAutocorrectLangOptions>> FLangOptions;
  TAutocorrectLangOptions& Find(int32_t language) const;
};

// The manager of the program (or a test) while it lives; it answers the spelling engine's and the
// editor's questions about the rule sets meanwhile.
void RegisterAutocorrectManager(TAutocorrectManager* manager);
// The registered manager; a missing one is an error that names it.
TAutocorrectManager& AutocorrectManager();
bool HasAutocorrectManager();
