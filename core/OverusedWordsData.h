#pragma once
// The word-usage data of the languages: per primary language, the families of inflected forms and
// the groups of words that sound alike (built in, and the user's own), the repeated word pairs not
// worth reporting and the words the user does not want. The option store keeps one object per
// language, made on first request; the user's lists come from the stored "LangCustomData" value,
// which is parsed once and written back unchanged while nobody asked for the data. English has
// built-in families (made from the hunspell dictionary when the program is built) and homophones;
// the expanded families are cached in the user's cache folder, so the large list is parsed once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Types.h"

struct TOverusedWordsOptions;

// Words with the line of their family or group, sorted by the language's comparison.
struct TWordIndexEntry {
  AnsiString Word;
  int32_t Line = 0;
};
using TWordGroupIndex = std::vector<TWordIndexEntry>;

class TOverusedWordsLangData {
public:
  explicit TOverusedWordsLangData(uint32_t language) : Language(language) {}

  uint32_t Language;
  std::vector<AnsiString> InflectedFamilies;  // one family per line, forms separated by ","
  TWordGroupIndex InflectedIndex;
  TWordGroupIndex HomophoneIndex;                  // the group lines themselves are not kept
  std::vector<AnsiString> CustomFamilies;
  std::vector<AnsiString> CustomHomophones;
  TWordGroupIndex CustomFamilyIndex;
  TWordGroupIndex CustomHomophoneIndex;
  std::vector<AnsiString> IgnoredPairs;       // sorted; "word,word" lines
  std::vector<AnsiString> UnwantedWords;      // sorted
  AnsiString DefaultIgnoredPairs;
  // Answers of the word-form question, by "first/second" (1 related, 0 not).
  std::unordered_map<AnsiString, uint8_t> RelatedPairsCache;

  // The custom indexes again from the custom lists; family lines sharing a form become one line.
  void BuildCustomIndexes();
  // Equal under the language's comparison, case ignored.
  bool SameWord(const AnsiString& a, const AnsiString& b) const;
  // A and B share a family or group of the index (every entry equal to either counts).
  bool InSameGroup(const AnsiString& a, const AnsiString& b, const TWordGroupIndex& index) const;

  // Sorts an index or a list by the language's comparison.
  void SortIndex(TWordGroupIndex& index) const;
  void SortList(std::vector<AnsiString>& list) const;
  int Compare(const AnsiString& a, const AnsiString& b) const;
};

// Appends every form of the family line the word stands in (the first one when several) to forms.
void AddFamilyForms(const TOverusedWordsLangData& data, const AnsiString& word, const TWordGroupIndex& index,
                    const std::vector<AnsiString>& lines, std::vector<AnsiString>& forms);

// Expands comma lists in place: each form whose first byte is 0x0E..0x1F takes the first (byte -
// 13) characters of the form decoded before it (across line ends) in front of the rest.
void DecodeFrontCodedCommaLists(std::vector<AnsiString>& lines);

// The families cache: the family lines and their index (in sorted order), as the file holds them
// once inflated; reading checks every count and length against the bytes there are.
std::string EncodeFamilyCache(const std::vector<AnsiString>& lines, const TWordGroupIndex& index);
bool DecodeFamilyCache(std::string_view bytes, std::vector<AnsiString>& lines, TWordGroupIndex& index);

// The family lines of a built-in resource with every form indexed (sorted by the data's
// comparison). With a cache name the families come from that file of the user's cache folder
// when it is sound, and the file is written when they had to be read from the resource.
std::vector<AnsiString> LoadFamilyList(const TOverusedWordsLangData& data, TWordGroupIndex& index,
                                       const std::string& resourceName, const std::string& cacheName);

// The English default of the ignored pairs.
inline constexpr char kEnglishIgnoredPairs[] = "a,a\r\na,an\r\nan,an\r\nas,as\r\nof,of\r\nthe,the\r\nto,to\r\n";

class TOverusedWordsStore {
public:
  // options holds the raw value read at load time.
  explicit TOverusedWordsStore(TOverusedWordsOptions& options);
  ~TOverusedWordsStore();

  // The object of the language's primary language, made on first request (the stored value is
  // parsed first when it has not been).
  TOverusedWordsLangData& GetOverusedWordsLangData(uint32_t language);
  // The stored value is still unparsed.
  bool RawDataPending() const;
  // Some part of the program asked for the data.
  bool Requested() const { return FRequested; }
  // The value to store: the raw one while unparsed, else one record per language that differs
  // from its defaults (empty for none).
  std::vector<uint8_t> CustomDataToSave() const;

private:
  TOverusedWordsLangData& Add(std::unique_ptr<TOverusedWordsLangData> data);

  TOverusedWordsOptions& FOptions;
  std::vector<std::unique_ptr<TOverusedWordsLangData>> FLanguages;
  bool FRequested = false;
};
