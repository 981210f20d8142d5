#pragma once
// Word forms and word families: whether two words are forms of one another (shows, showed,
// showing), from the language's family lists and, for English (and minimally French), from forms
// made by cutting the language's prefixes and suffixes with English spelling repairs. Answers are
// cached per language.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/OverusedWordsData.h"
#include "core/Types.h"

class TSpellchecker;

// The affix rules of a language: its prefixes, and its suffixes ordered by their last character.
struct TLangAffixes {
  int32_t Language;  // primary language
  std::vector<const char*> Prefixes;
  std::vector<const char*> Suffixes;
};
// The rules of the language's primary language; nullptr for a language without them.
const TLangAffixes* FindLangAffixes(int32_t language);

// A form with the tag of the word it was made from.
using TTaggedWord = std::pair<AnsiString, int32_t>;

// The stems left when the suffix is cut from the word (which must be longer than the suffix
// by more than 2), with the English repairs: a doubled consonant or "ck" undoubled, "i" back to
// "y", an "e" or "y" put back after a consonant, "v" back to "f" and "fe", "-ition" from "-ish".
void AddSuffixStemVariants(const AnsiString& word, const AnsiString& suffix, bool english,
                           std::vector<AnsiString>& stems);
// Adds the forms the affix rules make of the word (lower-cased), each with the tag; forms shorter
// than 4 letters and forms of the language's inflected families are left out.
void AddWordForms(const AnsiString& word, int32_t language, int32_t tag, std::vector<TTaggedWord>& list,
                  const TWordGroupIndex* inflected = nullptr, const TOverusedWordsLangData* data = nullptr);
// Prefixes are not cut while this is off (word completions group their forms without them).
void SetWordFormPrefixes(bool on);

// Adds the word's family to the list: the user's families (followed on), the built-in inflected
// family or else the rule-made forms, then the word itself.
void CollectWordFamily(const TOverusedWordsLangData& data, const AnsiString& word, std::vector<AnsiString>& list);

// The forms a word completion is grouped by: the user's family and the built-in inflected family
// of the word, or, when the built-in families know nothing of it, the forms the suffix rules make
// (prefixes are not cut here).
std::vector<AnsiString> CompletionFamilyForms(const TOverusedWordsLangData& data, const AnsiString& word);

// 0 all lower case, 3 all upper case, 1 capitalised, 2 any other.
int WordCaseClass(const AnsiString& text, int32_t language);

// The two words are forms of one another. Words whose preferred forms (by the language's
// spellchecker, when it has one) differ in case class are related only when a family list joins
// them. Answers are kept in the data's related-pairs cache.
bool AreRelatedWords(TOverusedWordsLangData& data, const AnsiString& word1, const AnsiString& word2,
                     TSpellchecker* spellchecker);
