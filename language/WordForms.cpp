/*
 * Decides whether two words belong to one family by building both families and looking for a
 * shared member. A family comes from the user's lines and the built-in inflected lines, reached
 * through sorted indexes, and, where the built-in lines do not know the word, from forms made by
 * cutting affixes. Those forms are made in steps: a prefix comes off, then a suffix with its
 * spelling repairs, and the result is filtered against the built-in index. Made forms are
 * candidates for matching and need not be real words. The prefix switch is shared by the whole
 * process, while answers for word pairs are cached in the language data passed in.
 */
#include "language/WordForms.h"

#include <algorithm>
#include <cstring>

#include "core/LangCase.h"
#include "language/Spellchecker.h"

namespace {

// Affixes are lower case, because they are compared with a lower-cased word. An empty entry must
// not be added: AddWordForms reads the first character of a prefix and the last one of a suffix
// before anything else.
const TLangAffixes kEnglishAffixes{
    9,
    {"anti", "counter", "de", "dis", "dys", "extra", "fore", "hyper", "im", "in", "inter", "ir", "mega", "micro", "mid",
     "mini", "mis", "mono", "multi", "non", "out", "over", "post", "pre", "pro", "re", "semi", "sub", "super", "tele",
     "trans", "ultra", "un", "under"},
    {
    "'", "ic", "istic", "'d", "ed", "anced", "enced", "ified", "ioned", "ered", "ised", "icised", "alised",
    "tionised", "erised", "atised", "itised", "ated", "icated", "erated", "ested", "ized", "icized", "alized",
    "tionized", "erized", "atized", "itized", "hood", "ee", "ance", "ence", "icide", "age", "like", "able",
    "ionable", "isable", "erisable", "izable", "erizable", "ible", "aire", "ure", "ture", "ature", "ise", "alise",
    "tionise", "erise", "atise", "itise", "ate", "icate", "erate", "ite", "ive", "ative", "ize", "alize", "tionize",
    "erize", "atize", "itize", "ing", "ancing", "encing", "ioning", "ering", "ising", "alising", "tionising",
    "erising", "atising", "itising", "ating", "icating", "erating", "esting", "ifying", "izing", "alizing",
    "tionizing", "erizing", "atizing", "itizing", "ish", "al", "ical", "istical", "ial", "atorial", "ential", "inal",
    "ional", "ational", "itional", "ental", "mental", "estal", "ual", "estual", "ival", "atival", "full", "ifull",
    "ful", "ism", "alism", "entialism", "inalism", "ationalism", "ionism", "tionism", "ationism", "atism", "ivism",
    "ativism", "ian", "ician", "arian", "itarian", "ion", "tion", "ation", "cation", "ification", "isation",
    "icisation", "alisation", "erisation", "atisation", "itisation", "ization", "alization", "atization",
    "itization", "ition", "erization", "ship", "anceship", "atorship", "antship", "er", "eer", "ancer", "ier",
    "ifier", "iser", "atiser", "izer", "atizer", "or", "ator", "icator", "s", "'s", "ics", "istics", "ereds",
    "hoods", "es", "ances", "ences", "icides", "ees", "ages", "cies", "acies", "eracies", "ancies", "encies",
    "ifies", "aries", "onaries", "ionaries", "eries", "ories", "atories", "ties", "ities", "icities", "alities",
    "entialities", "inalities", "abilities", "isabilities", "izabilities", "ibilities", "arities", "ivities",
    "alties", "ables", "isables", "izables", "ibles", "aires", "ures", "tures", "atures", "ises", "alises",
    "tionises", "erises", "atises", "itises", "enses", "nesses", "ednesses", "ienesses", "ablenesses", "iblenesses",
    "atenesses", "ivenesses", "ativenesses", "ingnesses", "alnesses", "ousnesses", "ates", "icates", "erates",
    "ites", "entes", "ives", "atives", "izes", "alizes", "tionizes", "erizes", "atizes", "itizes", "ings", "ancings",
    "erings", "isings", "alisings", "atings", "ifyings", "izings", "alizings", "als", "icals", "ials", "atorials",
    "entials", "inals", "ionals", "ationals", "itionals", "mentals", "uals", "estuals", "ivals", "ativals", "fulls",
    "ifulls", "fuls", "isms", "alisms", "inalisms", "ationalisms", "ionisms", "tionisms", "ationisms", "atisms",
    "ivisms", "ians", "icians", "arians", "itarians", "ions", "tions", "ations", "cations", "ifications", "isations",
    "icisations", "alisations", "erisations", "atisations", "itisations", "izations", "alizations", "erizations",
    "atizations", "itizations", "itions", "ships", "anceships", "atorships", "antships", "ers", "ancers", "eers",
    "iers", "ifiers", "isers", "atisers", "izers", "atizers", "ors", "ators", "icators", "less", "ateless",
    "iveless", "ionless", "tionless", "ness", "edness", "ieness", "ableness", "ibleness", "ateness", "iveness",
    "ativeness", "ingness", "ishness", "iness", "liness", "ariness", "itariness", "alness", "entialness", "fullness",
    "fulness", "tionness", "lessness", "ousness", "uousness", "ants", "ents", "ients", "ments", "isements",
    "izements", "ests", "iests", "ists", "alists", "entialists", "ationalists", "ionists", "tionists", "ationists",
    "erists", "atists", "us", "ous", "ious", "itious", "uous", "ivous", "ant", "ent", "ient", "ment", "isement",
    "izement", "est", "iest", "ist", "alist", "entialist", "ationalist", "ionist", "tionist", "ationist", "erist",
    "atist", "cy", "acy", "eracy", "ancy", "ency", "ify", "ly", "ably", "isably", "izably", "ibly", "edly", "atedly",
    "ately", "ively", "atively", "ingly", "atingly", "ishly", "ily", "arily", "orily", "ally", "ically", "istically",
    "ially", "atorially", "entially", "ionally", "ationally", "entally", "estally", "ually", "estually", "fully",
    "ifully", "arly", "lessly", "ionlessly", "ousnessly", "ously", "iously", "uously", "antly", "ently", "ary",
    "onary", "ionary", "tionary", "itary", "ery", "ory", "atory", "icatory", "ty", "ity", "icity", "ality",
    "entiality", "inality", "ability", "isability", "izability", "ibility", "arity", "ivity", "alty",
    },
};

// With no prefixes and one suffix, "tables" gives just "table"; the English spelling repairs do
// not run for this language.
const TLangAffixes kFrenchAffixes{12, {}, {"s"}};

// English base forms a rest may take, tried in this order.
constexpr std::pair<const char*, const char*> kBaseFormPairs[] = {
    {"phobiacs", "phobe"}, {"phobiac", "phobe"}, {"phobia", "phobe"}, {"men", "man"}};

// Process-wide, not per language: AddWordForms reads it on each call, and CompletionFamilyForms
// turns it off for the length of one call.
bool gPrefixesOn = true;

// Expects lower case. The letter "y" counts as a vowel, so a stem ending in "y" gets no "e" or "y"
// put back. An apostrophe or a byte above ASCII is neither vowel nor consonant here.
bool IsFormVowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}
bool IsFormConsonant(char c) { return c >= 'a' && c <= 'z' && !IsFormVowel(c); }

bool EndsWith(const AnsiString& text, const char* ending) {
  const size_t length = std::strlen(ending);
  return text.size() >= length && text.compare(text.size() - length, length, ending) == 0;
}

// Keeps the order of first arrival, which later decides the order of the forms handed to the
// caller.
void AddOnce(std::vector<AnsiString>& list, const AnsiString& word) {
  if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
}

// The entries of a sorted index equal to the word (a word may stand in several lines).
std::pair<TWordGroupIndex::const_iterator, TWordGroupIndex::const_iterator>
EqualEntries(const TOverusedWordsLangData& data, const TWordGroupIndex& index, const AnsiString& word) {
  // The binary search holds only while the index is sorted by the same Compare that is used here.
  auto first = std::lower_bound(index.begin(), index.end(), word, [&data](const TWordIndexEntry& entry, const AnsiString& w) {
    return data.Compare(entry.Word, w) < 0;
  });
  auto last = first;
  while (last != index.end() && data.SameWord(last->Word, word)) ++last;
  return {first, last};
}

// Without an index nothing counts as known, so AddWordForms filters nothing out. With the language
// data the sorted index is searched; without it there is no ordering to rely on, and the entries
// are scanned one by one. The scan lower-cases the entry but not the word, so the word must come
// in lower case.
bool InIndex(const TWordGroupIndex* index, const AnsiString& word, const TOverusedWordsLangData* data) {
  if (!index) return false;
  if (data) {
    const auto [first, last] = EqualEntries(*data, *index, word);
    return first != last;
  }
  for (const TWordIndexEntry& entry : *index)
    if (LangLowerCase(entry.Word) == word) return true;
  return false;
}

// The words of the family lines the index gives the word.
bool AddIndexedFamily(const TOverusedWordsLangData& data, const TWordGroupIndex& index,
                      const std::vector<AnsiString>& families, const AnsiString& word,
                      std::vector<AnsiString>& members) {
  bool added = false;
  const auto [first, last] = EqualEntries(data, index, word);
  for (auto at = first; at != last; ++at) {
    const TWordIndexEntry& entry = *at;
    // An entry whose line number lies outside the family list is passed over instead of being
    // read.
    if (entry.Line < 0 || entry.Line >= static_cast<int32_t>(families.size())) continue;
    const AnsiString& line = families[static_cast<size_t>(entry.Line)];
    size_t start = 0;
    // Cuts the line at its commas and trims spaces. For "show, shows" the first piece ends at 4
    // and the next starts at 5; the second ends at the line's size, 11, so start becomes 12 and
    // the loop ends. Empty pieces between commas are dropped.
    while (start <= line.size()) {
      size_t end = line.find(',', start);
      if (end == AnsiString::npos) end = line.size();
      AnsiString member = line.substr(start, end - start);
      while (!member.empty() && member.front() == ' ') member.erase(member.begin());
      while (!member.empty() && member.back() == ' ') member.pop_back();
      if (!member.empty()) {
        members.push_back(member);
        added = true;
      }
      start = end + 1;
    }
  }
  // True means that at least one member was found, which CollectFamily takes as the sign that no
  // rule-made forms are needed. The word itself is usually among the members, and duplicates are
  // left for the caller to drop.
  return added;
}

// Gathers the user's and the built-in members first and merges them into the list afterwards. A
// member of a user's line is listed before its own family is followed, so lines that refer to each
// other in a circle come to an end: the second visit finds the member listed. The depth limit
// bounds long chains as well.
void CollectFamily(const TOverusedWordsLangData& data, const AnsiString& word, std::vector<AnsiString>& list,
                   int depth) {
  std::vector<AnsiString> custom, inflected;
  AddIndexedFamily(data, data.CustomFamilyIndex, data.CustomFamilies, word, custom);
  // A hit in the user's families does not stop the rules from running; just a built-in family
  // does.
  if (!AddIndexedFamily(data, data.InflectedIndex, data.InflectedFamilies, word, inflected)) {
    std::vector<TTaggedWord> forms;
    // Passing the inflected index drops made forms that belong to some built-in family, so a cut
    // that happens to hit another known word does not join the two. The tag is not used here.
    AddWordForms(word, static_cast<int32_t>(data.Language), 0, forms, &data.InflectedIndex, &data);
    for (const TTaggedWord& form : forms) inflected.push_back(form.first);
  }
  const auto isListed = [&](const AnsiString& member) {
    return std::any_of(list.begin(), list.end(), [&](const AnsiString& w) { return data.SameWord(w, member); });
  };
  for (const AnsiString& member : custom) {
    if (data.SameWord(member, word) || isListed(member)) continue;
    list.push_back(member);
    // A user's family line leads on to the families of its members.
    if (depth < 16) CollectFamily(data, member, list, depth + 1);
  }
  // Built-in and rule-made members are listed but not followed further, unlike the user's.
  for (const AnsiString& member : inflected)
    if (!data.SameWord(member, word) && !isListed(member)) list.push_back(member);
  // The word comes last, and a nested call may have listed it already through a shared user's
  // line. The list therefore holds the word in the end even when no family is known.
  if (!isListed(word)) list.push_back(word);
}

}  // namespace

// The low ten bits of a Windows language identifier are the primary language, so regional variants
// share one table: 1033 and 2057 both give 9, and 1036 gives 12. The tables are static, and the
// caller does not own the result.
const TLangAffixes* FindLangAffixes(int32_t language) {
  switch (language & 0x3FF) {
    case 9: return &kEnglishAffixes;
    case 12: return &kFrenchAffixes;
    default: return nullptr;
  }
}

void SetWordFormPrefixes(bool on) { gPrefixesOn = on; }

void AddSuffixStemVariants(const AnsiString& word, const AnsiString& suffix, bool english,
                           std::vector<AnsiString>& stems) {
  // The stem keeps at least three letters: "shows" loses its "s", but "used" is not cut by "ed",
  // as 4 is not more than 2 + 2.
  if (suffix.empty() || word.size() <= suffix.size() + 2 || !EndsWith(word, suffix.c_str())) return;
  const AnsiString stem = word.substr(0, word.size() - suffix.size());
  AddOnce(stems, stem);
  if (!english) return;
  const char last = stem.back();
  // These repairs undo spelling changes that happen before a suffix starting with a vowel. They
  // are added beside the plain stem, not in place of it, since nothing here can tell which
  // spelling is the real one.
  if (IsFormVowel(suffix[0])) {
    const char before = stem.size() >= 2 ? stem[stem.size() - 2] : 0;
    // "stopped" gives "stopp" and then "stop"; "panicking" gives "panick" and then "panic".
    if ((before == last && IsFormConsonant(last)) || EndsWith(stem, "ck")) AddOnce(stems, stem.substr(0, stem.size() - 1));
    // "tried" leaves "tri", which becomes "try".
    if (last == 'i') AddOnce(stems, stem.substr(0, stem.size() - 1) + "y");
    if (IsFormConsonant(last)) {
      // "making" leaves "mak" and gains "make"; "harmonize" leaves "harmon" and gains "harmony"
      // from the next line.
      AddOnce(stems, stem + "e");
      AddOnce(stems, stem + "y");
    }
    // "agreed" leaves "agre", which needs its second "e" back to become "agree".
    if (suffix == "ed" && last == 'e') AddOnce(stems, stem + "e");
    if (suffix == "es" && last == 'v') {
      // "wolves" needs the first of these two endings to reach "wolf", "knives" the second to
      // reach "knife".
      AddOnce(stems, stem.substr(0, stem.size() - 1) + "f");
      AddOnce(stems, stem.substr(0, stem.size() - 1) + "fe");
    }
  }
  // Stands outside the vowel branch because the suffix starts with "t". Longer suffixes with the
  // same start count too: "demolition" and "abolitionist" lead to "demolish" and "abolish".
  if (suffix.compare(0, 4, "tion") == 0 && last == 'i') AddOnce(stems, stem + "sh");
}

// Works on two lists: forms holds what may still be cut, and result what will be handed out. For
// "unhappiness" the prefix cut adds "happiness", whose suffix "iness" leaves "happ", and the
// repairs add "hap", "happe" and "happy". A language without affix rules yields the lower-cased
// word alone, still subject to the filter at the end.
void AddWordForms(const AnsiString& word, int32_t language, int32_t tag, std::vector<TTaggedWord>& list,
                  const TWordGroupIndex* inflected, const TOverusedWordsLangData* data) {
  const AnsiString w = LangLowerCase(word);
  std::vector<AnsiString> result{w};
  const TLangAffixes* affixes = FindLangAffixes(language);
  if (affixes) {
    const bool english = affixes->Language == 9;
    std::vector<AnsiString> forms{w};
    // Dropping the final "e" lets a verb meet its inflections: "organize" gives "organiz", the
    // same stem that "organizing" has without "ing".
    if (english && w.size() > 6 && w.back() == 'e') AddOnce(forms, w.substr(0, w.size() - 1));
    // Goes straight into result, so these forms are not cut further: "postmen" gives "postman",
    // and "claustrophobia" gives "claustrophobe".
    const auto basePairs = [&](const AnsiString& rest) {
      for (const auto& [ending, base] : kBaseFormPairs) {
        const size_t length = std::strlen(ending);
        if (rest.size() > length + 2 && EndsWith(rest, ending))
          AddOnce(result, rest.substr(0, rest.size() - length) + base);
      }
    };
    if (gPrefixesOn && !w.empty())
      for (const char* prefix : affixes->Prefixes) {
        const size_t length = std::strlen(prefix);
        // At least four letters must remain, so "undo" stays whole. Prefixes are tried
        // independently on the full word, not one after another: "international" yields both
        // "ternational" and "national".
        if (prefix[0] != w[0] || w.size() <= length + 3 || w.compare(0, length, prefix) != 0) continue;
        const AnsiString rest = w.substr(length);
        AddOnce(forms, rest);
        if (english && rest.size() > 6 && rest.back() == 'e') AddOnce(forms, rest.substr(0, rest.size() - 1));
        if (english) basePairs(rest);
      }
    // The suffixes of every form made so far; the stems they give are not cut again.
    const std::vector<AnsiString> bases = forms;
    for (auto s = bases.rbegin(); s != bases.rend(); ++s) {
      if (s->empty()) continue;
      for (const char* suffix : affixes->Suffixes) {
        const size_t length = std::strlen(suffix);
        // Comparing last letters first spares the full suffix test for most of the long table.
        if (suffix[length - 1] == s->back()) AddSuffixStemVariants(*s, suffix, english, forms);
      }
      if (!english) continue;
      const AnsiString& f = *s;
      const size_t n = f.size();
      // "bubbly" gives "bubbl" and "bubble".
      if (n > 4 && f[n - 1] == 'y' && IsFormConsonant(f[n - 2])) {
        AddOnce(forms, f.substr(0, n - 1));
        AddOnce(forms, f.substr(0, n - 1) + "e");
      }
      // "cookie" gives "cook", "cooke" and "cooky"; the next block does the same for the plural
      // "cookies".
      if (n > 5 && EndsWith(f, "ie") && IsFormConsonant(f[n - 3])) {
        AddOnce(forms, f.substr(0, n - 2));
        AddOnce(forms, f.substr(0, n - 2) + "e");
        AddOnce(forms, f.substr(0, n - 2) + "y");
      }
      if (n > 6 && EndsWith(f, "ies") && IsFormConsonant(f[n - 4])) {
        AddOnce(forms, f.substr(0, n - 3));
        AddOnce(forms, f.substr(0, n - 3) + "e");
        AddOnce(forms, f.substr(0, n - 3) + "y");
      }
      // "chemistry" gives "chemist"; the plural "chemistries" gets there by the "tries" rule
      // below.
      if (n > 6 && EndsWith(f, "try")) AddOnce(forms, f.substr(0, n - 2));
      // Lets spellings with "ph" and "f" meet: "sulphur" gives "sulfur".
      if (n > 6 && f.find("ph") != AnsiString::npos) {
        AnsiString plain = f;
        for (size_t at = plain.find("ph"); at != AnsiString::npos; at = plain.find("ph", at + 1)) plain.replace(at, 2, "f");
        AddOnce(forms, plain);
      }
      if (n > 8 && EndsWith(f, "tries")) AddOnce(forms, f.substr(0, n - 4));
    }
    for (const AnsiString& form : forms) AddOnce(result, form);
    if (english) basePairs(w);
  }
  for (const AnsiString& form : result) {
    // The filter covers the word itself too, so a short word or one with a built-in family may add
    // nothing.
    if (form.size() < 4 || InIndex(inflected, form, data)) continue;
    // A form that is already listed keeps its earlier tag, so when two words make the same form,
    // the first one owns it.
    const bool listed = std::any_of(list.begin(), list.end(), [&](const TTaggedWord& t) { return t.first == form; });
    if (!listed) list.emplace_back(form, tag);
  }
}

// Entries already in the list count as listed: they are neither added again nor followed.
void CollectWordFamily(const TOverusedWordsLangData& data, const AnsiString& word, std::vector<AnsiString>& list) {
  CollectFamily(data, word, list, 0);
}

std::vector<AnsiString> CompletionFamilyForms(const TOverusedWordsLangData& data, const AnsiString& word) {
  std::vector<AnsiString> forms;
  AddFamilyForms(data, word, data.CustomFamilyIndex, data.CustomFamilies, forms);
  // The count before the second lookup shows whether the built-in families added anything; if they
  // did not, the suffix rules take over.
  const size_t custom = forms.size();
  AddFamilyForms(data, word, data.InflectedIndex, data.InflectedFamilies, forms);
  if (forms.size() == custom) {
    std::vector<TTaggedWord> made;
    const bool prefixes = gPrefixesOn;
    // The switch must be put back right after the call, as other callers of AddWordForms read the
    // same variable.
    gPrefixesOn = false;
    AddWordForms(word, static_cast<int32_t>(data.Language), 0, made, &data.InflectedIndex, &data);
    gPrefixesOn = prefixes;
    for (TTaggedWord& form : made) forms.push_back(std::move(form.first));
  }
  return forms;
}

int WordCaseClass(const AnsiString& text, int32_t) {
  bool cased = false;
  for (char c : text) cased |= IsCasedChar(c);
  // Text without a cased character, such as a number, counts as lower case. Upper case is tested
  // before capitalised, so text that meets both tests gets 3.
  if (!cased || IsAllLower(text)) return 0;
  if (IsAllUpper(text)) return 3;
  if (IsCapitalized(text)) return 1;
  return 2;
}

bool AreRelatedWords(TOverusedWordsLangData& data, const AnsiString& word1, const AnsiString& word2,
                     TSpellchecker* spellchecker) {
  // The key keeps the words' order and case, so the same pair swapped has an entry of its own.
  const AnsiString key = word1 + "/" + word2;
  if (const auto cached = data.RelatedPairsCache.find(key); cached != data.RelatedPairsCache.end())
    return cached->second != 0;
  // Without a spellchecker there are no preferred forms to compare, and the families decide alone.
  bool compare = true;
  if (spellchecker) {
    const int32_t language = static_cast<int32_t>(data.Language);
    // Keeps a name apart from a common word that the rules would join: preferred forms of class 1
    // and class 0 go on to the family comparison just when a family line holds both words.
    compare = WordCaseClass(spellchecker->GetPreferredForm(word1), language) ==
                  WordCaseClass(spellchecker->GetPreferredForm(word2), language) ||
              data.InSameGroup(word1, word2, data.InflectedIndex) ||
              data.InSameGroup(word1, word2, data.CustomFamilyIndex);
  }
  bool related = false;
  if (compare) {
    std::vector<AnsiString> first, second;
    CollectWordFamily(data, word1, first);
    CollectWordFamily(data, word2, second);
    // Lower-casing must come before the sort, since the binary search below relies on the order of
    // the lowered words.
    for (AnsiString& member : first) member = LangLowerCase(member);
    std::sort(first.begin(), first.end());
    for (const AnsiString& member : second)
      if (!member.empty() && std::binary_search(first.begin(), first.end(), LangLowerCase(member))) {
        related = true;
        break;
      }
  }
  // A negative answer is cached too. The cache is read before the families, so a later change to
  // them does not alter an answer stored here.
  data.RelatedPairsCache[key] = related ? 1 : 0;
  return related;
}
