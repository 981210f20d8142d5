/*
 * Holds the word lists of each language: inflected families, homophone groups, ignored pairs and
 * unwanted words. A list of groups is a vector of comma-separated lines plus an index that maps
 * each form to its line number. The index must be sorted in the order Compare gives, because the
 * lookups are binary searches. The store creates a language's data on request, takes the built-in
 * lists from a resource or a compressed cache file, and merges in the user's lists from the
 * options. For saving it gives back either the raw block it was loaded with or a fresh encoding of
 * its lists.
 */
#include "core/OverusedWordsData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <system_error>
#include <unistd.h>

#include "core/CodePages.h"
#include "core/DataLocations.h"
#include "core/Resources.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "core/TextLines.h"
#include "platform/Collation.h"

namespace {

constexpr uint32_t kEnglish = 9;
// The low ten bits of a language id are the primary language, so 0x0409 and 0x0809 both give 9 and
// share one set of lists.
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;

// Empty items are kept and there is always at least one item: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty item.
std::vector<AnsiString> SplitAt(const AnsiString& text, char separator) {
  std::vector<AnsiString> items;
  size_t start = 0;
  for (size_t at = text.find(separator); at != AnsiString::npos; at = text.find(separator, start)) {
    items.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  items.push_back(text.substr(start));
  return items;
}

// Every line followed by CR LF.
AnsiString Text(const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (const AnsiString& line : lines) text += line + "\r\n";
  return text;
}

// Limits both the compressed file as read and its inflated content.
constexpr size_t kMaxCacheBytes = 64u << 20;

// Low byte first whatever the machine's byte order, as TCacheReader::Int32 expects: 258 is written
// as 02 01 00 00. The value goes through an unsigned type so that the shifts work on plain bits
// for negative numbers too.
void PutInt32(std::string& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Reads the cache's fields; every read fails past the end.
struct TCacheReader {
  // A view only: the buffer behind it must outlive the reader.
  std::string_view Bytes;
  // Never passes Bytes.size(), so the subtraction in the length checks can't wrap around. A failed
  // read leaves it where it was.
  size_t Pos = 0;
  bool Int32(int32_t& value) {
    if (Bytes.size() - Pos < 4) return false;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(Bytes[Pos + k])) << (8 * k);
    Pos += 4;
    value = static_cast<int32_t>(v);
    return true;
  }
  bool Text(size_t length, AnsiString& text) {
    if (Bytes.size() - Pos < length) return false;
    text.assign(Bytes.substr(Pos, length));
    Pos += length;
    return true;
  }
  // Reads a length of one or two bytes, low byte first; other widths are not decoded. With width 2
  // the bytes 2C 01 give 300.
  bool Length(size_t width, size_t& length) {
    if (Bytes.size() - Pos < width) return false;
    length = static_cast<uint8_t>(Bytes[Pos]);
    if (width == 2) length |= static_cast<size_t>(static_cast<uint8_t>(Bytes[Pos + 1])) << 8;
    Pos += width;
    return true;
  }
};

// The cache file's place: the user's cache folder (empty: none).
std::filesystem::path CachePath(const std::string& name) {
  const std::string folder = GetCacheFolder();
  // An empty name is how a caller asks for no cache; the homophone lists do this.
  if (folder.empty() || name.empty()) return {};
  return std::filesystem::path(folder) / name;
}

// A missing file and one over the limit both give an empty string, which the caller treats as no
// cache.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes;
  char buffer[65536];
  // The last, partly filled read puts the stream in a failed state, so gcount must be tested as
  // well or the tail of the file would be lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxCacheBytes) return {};
  }
  return bytes;
}

// Written beside the file and renamed over it, so a reader never sees half a file.
void WriteAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // The process id keeps two running programs from writing the same part file. Staying in the
  // target's folder lets the rename replace the file in one step instead of copying between file
  // systems.
  const std::filesystem::path part = path.string() + "." + std::to_string(getpid()) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Catches a failed open, write or flush alike. Failure is silent because the cache can be
    // rebuilt from the resource on a later run.
    if (!out) {
      std::filesystem::remove(part, error);
      return;
    }
  }
  std::filesystem::rename(part, path, error);
  if (error) std::filesystem::remove(part, error);
}

}  // namespace

// Appends the whole family of the word, the word itself included, to forms without clearing it.
// Only the first index entry equal to the word is used, so a word standing in several families
// brings in just one of them.
void AddFamilyForms(const TOverusedWordsLangData& data, const AnsiString& word, const TWordGroupIndex& index,
                    const std::vector<AnsiString>& lines, std::vector<AnsiString>& forms) {
  const auto at = std::lower_bound(index.begin(), index.end(), word,
                                   [&data](const TWordIndexEntry& entry, const AnsiString& w) { return data.Compare(entry.Word, w) < 0; });
  // The search stops at the first entry not less than the word, which may be a different word, so
  // equality is tested too. The line number is checked because index and lines are passed
  // separately and need not match.
  if (at == index.end() || !data.SameWord(at->Word, word) || at->Line < 0 || static_cast<size_t>(at->Line) >= lines.size())
    return;
  for (AnsiString& form : SplitAt(lines[static_cast<size_t>(at->Line)], ',')) forms.push_back(std::move(form));
}

// Expands forms that share a beginning with the form before them. A first byte from 0x0E to 0x1F
// stands for 1 to 18 leading bytes of the previous form. After "walk", the form 0x11 "ed" copies
// 17 - 13 = 4 bytes and becomes "walked".
void DecodeFrontCodedCommaLists(std::vector<AnsiString>& lines) {
  // Carried over from one line to the next, so the lines must be decoded in order from the first
  // and none may be dropped beforehand.
  AnsiString previous;
  for (AnsiString& line : lines) {
    AnsiString decoded;
    size_t start = 0;
    for (;;) {
      const size_t comma = line.find(',', start);
      AnsiString form = line.substr(start, comma == AnsiString::npos ? AnsiString::npos : comma - start);
      if (!form.empty()) {
        const uint8_t code = static_cast<uint8_t>(form[0]);
        if (code >= 0x0E && code <= 0x1F)
          form = previous.substr(0, std::min<size_t>(code - 13, previous.size())) + form.substr(1);
      }
      // Beyond the first form the comma is put back even around empty forms, so the decoded line
      // has as many items as the coded one.
      if (start > 0) decoded += ',';
      decoded += form;
      previous = form;
      if (comma == AnsiString::npos) break;
      start = comma + 1;
    }
    line = std::move(decoded);
  }
}

// Layout: a zero, the number of lines, each line after a two-byte length, the number of index
// entries, then each entry as a one-byte length, the word and its line number. DecodeFamilyCache
// reads the same order, so both must change together.
std::string EncodeFamilyCache(const std::vector<AnsiString>& lines, const TWordGroupIndex& index) {
  std::string out;
  PutInt32(out, 0);
  PutInt32(out, static_cast<int32_t>(lines.size()));
  for (const AnsiString& line : lines) {
    const size_t length = std::min<size_t>(line.size(), 0xFFFF);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out.append(line, 0, length);
  }
  int32_t count = 0;
  // Words over 255 bytes don't fit the one-byte length and are skipped below. The count has to
  // leave them out too, or the reader would look for entries that aren't there.
  for (const TWordIndexEntry& entry : index) count += entry.Word.size() <= 0xFF ? 1 : 0;
  PutInt32(out, count);
  for (const TWordIndexEntry& entry : index) {
    if (entry.Word.size() > 0xFF) continue;
    out += static_cast<char>(entry.Word.size());
    out += entry.Word;
    PutInt32(out, entry.Line);
  }
  return out;
}

// Fills both lists or, on any failure, leaves both empty. The entries keep the order in which they
// were written; nothing is sorted here.
bool DecodeFamilyCache(std::string_view bytes, std::vector<AnsiString>& lines, TWordGroupIndex& index) {
  lines.clear();
  index.clear();
  TCacheReader reader{bytes, 0};
  int32_t reserved = 0, families = 0, entries = 0;
  // Each family takes at least its two length bytes, so a count above half the remaining bytes
  // can't be true and is refused before the loop.
  bool ok = reader.Int32(reserved) && reader.Int32(families) && families >= 0 &&
            static_cast<size_t>(families) <= (bytes.size() - reader.Pos) / 2;
  for (int32_t i = 0; ok && i < families; ++i) {
    size_t length = 0;
    AnsiString line;
    ok = reader.Length(2, length) && reader.Text(length, line);
    if (ok) lines.push_back(std::move(line));
  }
  // An entry takes at least five bytes: one for the length and four for the line number.
  ok = ok && reader.Int32(entries) && entries >= 0 && static_cast<size_t>(entries) <= (bytes.size() - reader.Pos) / 5;
  for (int32_t i = 0; ok && i < entries; ++i) {
    size_t length = 0;
    TWordIndexEntry entry;
    // Refusing line numbers outside the families lets the index be used as subscripts into lines.
    ok = reader.Length(1, length) && reader.Text(length, entry.Word) && reader.Int32(entry.Line) && entry.Line >= 0 &&
         entry.Line < families;
    if (ok) index.push_back(std::move(entry));
  }
  // Left-over bytes mean the content is not what the encoder writes, so they count as damage.
  if (ok && reader.Pos == bytes.size()) return true;
  lines.clear();
  index.clear();
  return false;
}

// Returns the lines and fills the index, whose line numbers refer to the returned vector. Both are
// empty when there is neither a usable cache nor a resource.
std::vector<AnsiString> LoadFamilyList(const TOverusedWordsLangData& data, TWordGroupIndex& index,
                                       const std::string& resourceName, const std::string& cacheName) {
  std::vector<AnsiString> lines;
  index.clear();
  const std::filesystem::path cache = CachePath(cacheName);
  bool fromCache = false;
  if (!cache.empty()) {
    const std::string file = ReadWhole(cache);
    std::vector<uint8_t> inflated;
    // A missing, damaged or foreign file counts as no cache: the families come from the resource.
    if (!file.empty() && ZlibDecompress(std::vector<uint8_t>(file.begin(), file.end()), inflated, kMaxCacheBytes) &&
        inflated.size() > 4)
      fromCache = DecodeFamilyCache(std::string_view(reinterpret_cast<const char*>(inflated.data()), inflated.size()),
                                    lines, index) &&
                  !index.empty();
    // Decoding can succeed with families but no index entries. Those lines must go before the
    // resource is tried.
    if (!fromCache) {
      lines.clear();
      index.clear();
    }
  }
  if (index.empty()) {
    if (const auto resource = FindResourceData("TXT", resourceName)) {
      lines = SplitLines(AnsiString(reinterpret_cast<const char*>(resource->Data), resource->Size));
      // Must come before the split below, since a coded form means nothing without the one before
      // it.
      DecodeFrontCodedCommaLists(lines);
      for (size_t i = 0; i < lines.size(); ++i)
        for (AnsiString& form : SplitAt(lines[i], ',')) index.push_back({std::move(form), static_cast<int32_t>(i)});
      data.SortIndex(index);
    }
  }
  // Written only after a build from the resource, once the index is sorted, so a later run can use
  // the entries as they are read.
  if (!cache.empty() && !index.empty() && !fromCache) {
    const std::string table = EncodeFamilyCache(lines, index);
    WriteAtomically(cache, ZlibCompress(std::vector<uint8_t>(table.begin(), table.end())));
  }
  return lines;
}

namespace {

bool IsAsciiText(const AnsiString& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

// The code page reads bytes below 0x80 as those characters (then ASCII text is its own UTF-8).
bool KeepsAscii(int codePage) {
  // Compare asks this for every pair of ASCII words, so the last answer is kept, one per thread.
  // Zero means nothing is remembered yet.
  thread_local int lastCodePage = 0;
  thread_local bool lastKeeps = false;
  if (codePage != lastCodePage || lastCodePage == 0) {
    std::string ascii(0x80, '\0');
    for (int c = 0; c < 0x80; ++c) ascii[static_cast<size_t>(c)] = static_cast<char>(c);
    WideString wide;
    AnsiToWideCP(ascii, codePage, wide);
    lastKeeps = wide.size() == ascii.size();
    for (size_t c = 0; lastKeeps && c < wide.size(); ++c) lastKeeps = wide[c] == static_cast<char16_t>(c);
    lastCodePage = codePage;
  }
  return lastKeeps;
}

}  // namespace

// Orders words without regard to case, in the language's own sort order. Both routes use the same
// flags and must agree on the order, since one sort or search may take either from pair to pair.
int TOverusedWordsLangData::Compare(const AnsiString& a, const AnsiString& b) const {
  if (a == b) return 0;
  const int codePage = LocaleCodePage(Language);
  // ASCII words (most of them) go to the same collator as they are, unconverted.
  if (IsAsciiText(a) && IsAsciiText(b) && KeepsAscii(codePage))
    if (const UCollator* collator = StringSortCollator(Language, kCompareIgnoreCase | kCompareStringSort))
      return CollateUtf8(collator, a, b);
  WideString wideA, wideB;
  AnsiToWideCP(a, codePage, wideA);
  AnsiToWideCP(b, codePage, wideB);
  return CompareStringLocale(Language, wideA, wideB, kCompareIgnoreCase | kCompareStringSort);
}

bool TOverusedWordsLangData::SameWord(const AnsiString& a, const AnsiString& b) const { return Compare(a, b) == 0; }

void TOverusedWordsLangData::SortIndex(TWordGroupIndex& index) const {
  // Sort keys once per entry rather than a conversion and a collation per comparison: the
  // built-in families index holds well over a hundred thousand forms.
  const UCollator* collator = StringSortCollator(Language, kCompareIgnoreCase | kCompareStringSort);
  std::vector<std::string> keys(index.size());
  const int codePage = LocaleCodePage(Language);
  // Turns false without a collator or at the first word that gets no key. The index is still
  // untouched then, and the slower sort by Compare takes over.
  bool keyed = collator != nullptr;
  for (size_t i = 0; keyed && i < index.size(); ++i) {
    WideString wide;
    AnsiToWideCP(index[i].Word, codePage, wide);
    keyed = CollationKeyUtf16(collator, wide, keys[i]);
  }
  if (!keyed) {
    std::stable_sort(index.begin(), index.end(),
                     [this](const TWordIndexEntry& a, const TWordIndexEntry& b) { return Compare(a.Word, b.Word) < 0; });
    return;
  }
  // Positions are sorted instead of entries, so that keys[i] goes on belonging to index[i]. Keys
  // b, a, c give the order 1, 0, 2.
  std::vector<size_t> order(index.size());
  std::iota(order.begin(), order.end(), 0);
  // Stable, so equal words keep the order they were added in and a lookup finds the entry of the
  // earliest line first.
  std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
  TWordGroupIndex sorted;
  sorted.reserve(index.size());
  for (const size_t i : order) sorted.push_back(std::move(index[i]));
  index = std::move(sorted);
}

void TOverusedWordsLangData::SortList(std::vector<AnsiString>& list) const {
  std::stable_sort(list.begin(), list.end(), [this](const AnsiString& a, const AnsiString& b) { return Compare(a, b) < 0; });
}

bool TOverusedWordsLangData::InSameGroup(const AnsiString& a, const AnsiString& b, const TWordGroupIndex& index) const {
  // The lines of every entry equal to a word (a word may stand in several groups).
  const auto groupsOf = [this, &index](const AnsiString& word) {
    std::vector<int32_t> lines;
    auto first = std::lower_bound(index.begin(), index.end(), word,
                                  [this](const TWordIndexEntry& entry, const AnsiString& w) { return Compare(entry.Word, w) < 0; });
    for (; first != index.end() && SameWord(first->Word, word); ++first) lines.push_back(first->Line);
    return lines;
  };
  const std::vector<int32_t> groupsA = groupsOf(a);
  if (groupsA.empty()) return false;
  for (const int32_t line : groupsOf(b))
    if (std::find(groupsA.begin(), groupsA.end(), line) != groupsA.end()) return true;
  return false;
}

// Merges user families that share a form, then rebuilds both custom indexes. It changes
// CustomFamilies itself: "go,went" and "walk,went" become the single line "go,went,walk,went".
// Call it again after the user's lists change.
void TOverusedWordsLangData::BuildCustomIndexes() {
  // The answers kept may have been given without the user's families as they are now.
  RelatedPairsCache.clear();
  CustomFamilyIndex.clear();
  const auto findForm = [this](const AnsiString& form) {
    // A linear search, because the index is not sorted until all the lines are in.
    return std::find_if(CustomFamilyIndex.begin(), CustomFamilyIndex.end(),
                        [this, &form](const TWordIndexEntry& entry) { return SameWord(entry.Word, form); });
  };
  for (size_t line = 0; line < CustomFamilies.size();) {
    const std::vector<AnsiString> forms = SplitAt(CustomFamilies[line], ',');
    int32_t target = static_cast<int32_t>(line);
    // The first form already known decides which family the line joins. The line's own forms are
    // added only afterwards, so a form repeated within it is not taken for a match.
    for (const AnsiString& form : forms)
      if (const auto found = findForm(form); found != CustomFamilyIndex.end()) {
        target = found->Line;
        break;
      }
    for (const AnsiString& form : forms) CustomFamilyIndex.push_back({form, target});
    if (target == static_cast<int32_t>(line)) {
      ++line;
      continue;
    }
    // A form of an earlier family: the line joins that family and goes; the next line moves up.
    CustomFamilies[static_cast<size_t>(target)] += "," + CustomFamilies[line];
    // The target is an earlier line, so the erase doesn't shift any line number already in the
    // index.
    CustomFamilies.erase(CustomFamilies.begin() + static_cast<std::ptrdiff_t>(line));
  }
  SortIndex(CustomFamilyIndex);
  // Homophone groups are not merged: a word may stand in several, and InSameGroup compares all of
  // its lines.
  CustomHomophoneIndex.clear();
  for (size_t line = 0; line < CustomHomophones.size(); ++line)
    for (const AnsiString& form : SplitAt(CustomHomophones[line], ','))
      CustomHomophoneIndex.push_back({form, static_cast<int32_t>(line)});
  SortIndex(CustomHomophoneIndex);
}

// Keeps a reference, so the options must outlive the store.
TOverusedWordsStore::TOverusedWordsStore(TOverusedWordsOptions& options) : FOptions(options) {}

TOverusedWordsStore::~TOverusedWordsStore() = default;

// True until the first request for a language decodes the loaded block.
bool TOverusedWordsStore::RawDataPending() const { return FOptions.HaveRawCustomData; }

// Takes ownership and completes the data before anyone can look it up. The returned reference
// stays good when more languages are added, since the container holds pointers.
TOverusedWordsLangData& TOverusedWordsStore::Add(std::unique_ptr<TOverusedWordsLangData> data) {
  // The built-in families and homophones of the language (none for most).
  const std::string number = std::to_string(data->Language);
  data->InflectedFamilies =
      LoadFamilyList(*data, data->InflectedIndex, "INFLECTEDFORMS_" + number, "infl" + number + ".tmp");
  // The lines are dropped because a homophone test needs only the line numbers in the index.
  LoadFamilyList(*data, data->HomophoneIndex, "HOMOPHONES_" + number, "");
  data->SortList(data->IgnoredPairs);
  data->SortList(data->UnwantedWords);
  data->BuildCustomIndexes();
  FLanguages.push_back(std::move(data));
  return *FLanguages.back();
}

TOverusedWordsLangData& TOverusedWordsStore::GetOverusedWordsLangData(uint32_t language) {
  FRequested = true;
  const uint32_t primary = language & kPrimaryLanguageMask;
  // The first request, for whatever language, decodes the records of all languages.
  // CustomDataToSave encodes from FLanguages afterwards, so a record left out here would be lost
  // at the next save.
  if (FOptions.HaveRawCustomData) {
    for (const TLangCustomData& record : DecodeLangCustomData(FOptions.RawCustomData)) {
      auto data = std::make_unique<TOverusedWordsLangData>(record.Lang & kPrimaryLanguageMask);
      data->CustomFamilies = SplitLines(record.Lists[0]);
      data->CustomHomophones = SplitLines(record.Lists[1]);
      data->IgnoredPairs = SplitLines(record.Lists[2]);
      data->UnwantedWords = SplitLines(record.Lists[3]);
      // Only the defaults are noted; the ignored pairs stay as the user saved them, even if that
      // list is empty.
      if (data->Language == kEnglish) data->DefaultIgnoredPairs = kEnglishIgnoredPairs;
      Add(std::move(data));
    }
    FOptions.HaveRawCustomData = false;
    FOptions.RawCustomData.clear();
  }
  for (const auto& data : FLanguages)
    if (data->Language == primary) return *data;
  // A language without a saved record starts with empty lists, except that English begins with the
  // default ignored pairs.
  auto data = std::make_unique<TOverusedWordsLangData>(primary);
  if (primary == kEnglish) {
    data->DefaultIgnoredPairs = kEnglishIgnoredPairs;
    data->IgnoredPairs = SplitLines(kEnglishIgnoredPairs);
  }
  return Add(std::move(data));
}

std::vector<uint8_t> TOverusedWordsStore::CustomDataToSave() const {
  // If no language was requested in this run, the loaded block goes back byte for byte, without
  // being decoded.
  if (FOptions.HaveRawCustomData) return FOptions.RawCustomData;
  std::vector<TLangCustomData> records;
  for (const auto& data : FLanguages) {
    TLangCustomData record;
    record.Lang = data->Language;
    // The order must match the Lists subscripts 0 to 3 in GetOverusedWordsLangData.
    record.Lists = {Text(data->CustomFamilies), Text(data->CustomHomophones), Text(data->IgnoredPairs),
                    Text(data->UnwantedWords)};
    record.DefaultList2 = data->DefaultIgnoredPairs;
    records.push_back(std::move(record));
  }
  return EncodeLangCustomData(records);
}
