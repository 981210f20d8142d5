/*
 * Checks spelling and fetches suggestions through libhunspell for callers that hold only an
 * integer handle. Initializing puts an engine instance into a process-wide map under a fresh
 * number; spelling and suggesting look the instance up, turn the word from the caller's code page
 * into the dictionary's encoding and pass it on. Suggestions make the way back through the same
 * encoding. Spelling answers are remembered in the instance, for one code page at a time.
 */
#include "language/HunspellEngine.h"

#include <hunspell/hunspell.h>
#include <unicode/ucnv.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/CodePage.h"

namespace {

struct TInstance {
  // Owned by the map's entry, but without a destructor here: only HunspellUninitialize releases
  // it.
  Hunhandle* Handle = nullptr;
  std::string Encoding;
  // Answers already given: the dictionary never changes while the instance lives, and typing
  // and the background pass ask about the same words again and again.
  std::unordered_map<AnsiString, bool> Answers;
  // The keys of Answers are raw bytes, which mean a word only together with this code page; 0
  // until the first spelling call.
  int AnswersCodePage = 0;
};

// At this size the answers are dropped all at once and gathered anew, which bounds the memory
// without tracking their age.
constexpr size_t kMaxRememberedAnswers = 100000;

// A std::map leaves its elements in place as others come and go, so a pointer from Find holds
// until its own handle is erased.
std::map<int32_t, TInstance>& Instances() {
  static std::map<int32_t, TInstance> instances;
  return instances;
}

// Starts at 1 because 0 reports failure; a released number is not given out again.
int32_t gNextHandle = 1;

bool IsUtf8(const std::string& encoding) { return encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8"; }

// UTF-16 to the dictionary's encoding; false when a character has no place in it.
bool ToEncoding(const std::string& encoding, const std::u16string& text, std::string& out) {
  if (IsUtf8(encoding)) {
    out = WideToCodePage(kCodePageUtf8, text);
    return true;
  }
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(encoding.c_str(), &error);
  if (U_FAILURE(error)) return false;
  // ICU's default is to put a substitute for a character it cannot convert, and a different word
  // would then be looked up. Stopping turns that into an error and a false result.
  ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  out.assign(text.size() * 4 + 4, '\0');
  const int32_t n = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                    &error);
  ucnv_close(converter);
  if (U_FAILURE(error)) return false;
  out.resize(static_cast<size_t>(n));
  return true;
}

std::u16string FromEncoding(const std::string& encoding, const char* text) {
  if (IsUtf8(encoding)) return CodePageToWide(kCodePageUtf8, text);
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(encoding.c_str(), &error);
  // A failed conversion gives an empty text, which HunspellSuggest skips.
  if (U_FAILURE(error)) return {};
  std::u16string out(std::char_traits<char>::length(text) + 1, u'\0');
  const int32_t n = ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  text, -1, &error);
  ucnv_close(converter);
  if (U_FAILURE(error)) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

TInstance* Find(int32_t handle) {
  auto it = Instances().find(handle);
  return it == Instances().end() ? nullptr : &it->second;
}

// The word in the dictionary's encoding; false when the code page text cannot be put there.
bool Encode(const TInstance& instance, const AnsiString& word, int codePage, std::string& out) {
  // Plain ASCII of a Windows code page reads the same in UTF-8 and the ISO 8859 encodings: most
  // words are passed on as they stand.
  const bool windows = (codePage >= 1250 && codePage <= 1258) || codePage == 874;
  const std::string& encoding = instance.Encoding;
  if (windows && (IsUtf8(encoding) || encoding.starts_with("ISO8859") || encoding.starts_with("ISO-8859")) &&
      std::all_of(word.begin(), word.end(), [](char c) { return c > 0 && static_cast<uint8_t>(c) < 0x80; })) {
    out = word;
    return true;
  }
  const std::u16string wide = CodePageToWide(codePage, word);
  return ToEncoding(instance.Encoding, wide, out);
}

}  // namespace

int32_t HunspellInitialize(const std::string& affixFile, const std::string& dictionaryFile) {
  // The engine builds an instance even for files it cannot open.
  if (access(affixFile.c_str(), R_OK) != 0 || access(dictionaryFile.c_str(), R_OK) != 0) return 0;
  Hunhandle* handle = Hunspell_create(affixFile.c_str(), dictionaryFile.c_str());
  if (!handle) return 0;
  const char* encoding = Hunspell_get_dic_encoding(handle);
  const int32_t id = gNextHandle++;
  TInstance& instance = Instances()[id];
  instance.Handle = handle;
  instance.Encoding = encoding ? encoding : "ISO8859-1";
  return id;
}

void HunspellUninitialize(int32_t handle) {
  auto it = Instances().find(handle);
  if (it == Instances().end()) return;
  // The engine goes before the entry, since the entry holds the pointer to it.
  Hunspell_destroy(it->second.Handle);
  Instances().erase(it);
}

bool HunspellSpell(int32_t handle, const AnsiString& word, int codePage) {
  TInstance* instance = Find(handle);
  if (!instance || word.empty()) return false;
  if (instance->AnswersCodePage != codePage || instance->Answers.size() >= kMaxRememberedAnswers) {
    instance->Answers.clear();
    instance->AnswersCodePage = codePage;
  }
  if (const auto known = instance->Answers.find(word); known != instance->Answers.end()) return known->second;
  std::string encoded;
  // A word that cannot be encoded counts as misspelled without asking the engine, and that answer
  // is remembered too.
  const bool correct = Encode(*instance, word, codePage, encoded) && Hunspell_spell(instance->Handle, encoded.c_str()) != 0;
  instance->Answers.emplace(word, correct);
  return correct;
}

std::vector<AnsiString> HunspellSuggest(int32_t handle, const AnsiString& word, int codePage) {
  std::vector<AnsiString> result;
  const TInstance* instance = Find(handle);
  std::string encoded;
  if (!instance || word.empty() || !Encode(*instance, word, codePage, encoded)) return result;
  char** list = nullptr;
  const int count = Hunspell_suggest(instance->Handle, &list, encoded.c_str());
  for (int i = 0; i < count; ++i) {
    const std::u16string wide = FromEncoding(instance->Encoding, list[i]);
    // The round trip finds characters the code page lacks: with 1252, a suggestion containing
    // U+0151 does not come back equal and is dropped rather than offered misspelled.
    if (!wide.empty() && CodePageToWide(codePage, WideToCodePage(codePage, wide)) == wide)
      result.push_back(WideToCodePage(codePage, wide));
  }
  if (list) Hunspell_free_list(instance->Handle, &list, count);
  return result;
}
