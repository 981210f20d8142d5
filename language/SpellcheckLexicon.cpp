/*
 * Holds a word list in one of two forms and looks words up in it. A compressed lexicon is inflated
 * and decoded into one area of zero-terminated entries, with offsets, ranges by first byte and
 * hash tables built over it. FindExact matches bytes, while FindEqual matches under the language's
 * collation and falls back to the halving search of FindEntry when no keys can be made. The other
 * form is a text file read into Words, which can be added to and turned back into text. The lookup
 * tables depend on the decoded area, so Reset clears them together with it.
 */
#include "language/SpellcheckLexicon.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "platform/Locale.h"
#include "language/LexiconCoding.h"

namespace {

// FNV-1a over the word's bytes.
uint64_t WordHash(std::string_view word) {
  uint64_t hash = 0xCBF29CE484222325u;
  // The cast keeps a byte above 127 from being sign-extended and altering the upper bits of the
  // hash.
  for (const char c : word) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3u;
  return hash;
}

// The locale a lexicon's words are collated under (a language without a sublanguage follows the
// user's).
uint32_t CollationLcid(uint32_t locale) { return ResolveLcid(locale == 0 ? 1024 : locale); }

}  // namespace

TSpellcheckLexicon::TSpellcheckLexicon(TLexiconKind kind, uint32_t language)
    : Kind(kind), Locale(language), Words(TWordCompare::LocaleIgnoreCase, language) {
  FirstIndex.fill(kNoWordIndex);
  LastIndex.fill(kNoWordIndex);
  // There is one offset more than there are words; the last marks the end of the area, here 0.
  WordPointers.push_back(0);
}

TSpellcheckLexicon::~TSpellcheckLexicon() = default;

// Clears the compressed form only: Kind, Locale and the Words list stay as they are.
void TSpellcheckLexicon::Reset() {
  WordCount = 0;
  WordAreaSize = 0;
  WordArea.clear();
  WordPointers.assign(1, 0);
  FirstIndex.fill(kNoWordIndex);
  LastIndex.fill(kNoWordIndex);
  Alphabet.clear();
  FFoundEntries.clear();
  FExactSlots.clear();
  FKeySlots.clear();
  FKeysBuilt = false;
  FPhrases = false;
}

namespace {

// Inflates exactly size bytes; false when the stream ends early, is damaged or runs on.
bool InflateExactly(const uint8_t* input, size_t inputSize, std::vector<uint8_t>& output, uint32_t size) {
  output.assign(size, 0);
  z_stream z{};
  if (inflateInit2(&z, 15) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(input);
  // zlib counts its input in 32 bits, so a larger size is capped rather than truncated to a
  // meaningless one.
  z.avail_in = static_cast<uInt>(std::min<size_t>(inputSize, 0x7FFFFFFF));
  z.next_out = output.data();
  z.avail_out = size;
  int r = inflate(&z, Z_FINISH);
  bool ok = false;
  if (r == Z_STREAM_END) {
    ok = z.total_out == size;
  } else if (r == Z_BUF_ERROR && z.avail_out == 0) {
    // Filled: the stream must end here and not hold more.
    uint8_t extra;
    // One spare byte tells an exact fit from an overlong stream: if the end is reached with that
    // byte unused, the stream held exactly size bytes.
    z.next_out = &extra;
    z.avail_out = 1;
    r = inflate(&z, Z_FINISH);
    ok = r == Z_STREAM_END && z.avail_out == 1;
  }
  inflateEnd(&z);
  return ok;
}

}  // namespace

// The header is checked before anything is allocated by its sizes. The lexicon is emptied first
// and again when decoding fails, so false leaves no words behind. A header with all three sizes
// zero gives a valid empty lexicon.
bool TSpellcheckLexicon::LoadCompressed(const uint8_t* bytes, size_t size) {
  Reset();
  Kind = lkCompressed;
  if (size < static_cast<size_t>(kLexiconHeaderSize) || ReadLittleEndian(bytes) != kLexiconSignature) return false;
  const uint32_t count = ReadLittleEndian(bytes + 4);
  const uint32_t streamSize = ReadLittleEndian(bytes + 8);
  const uint32_t areaSize = ReadLittleEndian(bytes + 12);
  const uint32_t language = ReadLittleEndian(bytes + 16);
  const uint8_t tabFlag = bytes[20];
  // Every word takes at least two bytes of the stream and two of the area.
  if (streamSize > kMaxLexiconStreamSize || areaSize > kMaxLexiconWordArea || count > streamSize / 2 ||
      count > areaSize / 2 || (count == 0) != (streamSize == 0) || (count == 0) != (areaSize == 0))
    return false;
  std::vector<uint8_t> stream;
  if (streamSize > 0 &&
      !InflateExactly(bytes + kLexiconHeaderSize, size - kLexiconHeaderSize, stream, streamSize))
    return false;
  // Set before decoding, which changes the case of letters and sorts under this locale.
  Locale = language;
  WordCount = static_cast<int32_t>(count);
  WordAreaSize = static_cast<int32_t>(areaSize);
  if (!DecodeStream(stream.data(), streamSize, tabFlag)) {
    Reset();
    return false;
  }
  return true;
}

// Each word is stored as the number of leading bytes it shares with the word before it, followed
// by its remaining bytes and a word end. Failures leave the loop by break rather than return, so
// that PopLangLocale is always reached.
bool TSpellcheckLexicon::DecodeStream(const uint8_t* stream, uint32_t size, uint8_t tabFlag) {
  WordArea.assign(static_cast<size_t>(WordAreaSize) + 4, 0);
  WordPointers.assign(static_cast<size_t>(WordCount) + 1, 0);
  PushLangLocale(Locale);
  uint32_t in = 0;
  uint32_t out = 0;
  int32_t index = 0;
  uint32_t previousStart = 0;
  uint32_t previousLength = 0;
  bool ok = true;
  while (in < size && ok) {
    if (index >= WordCount) {
      ok = false;
      break;
    }
    uint32_t shared = 0;
    // The first word has nothing to share and carries no count. Later, a byte above
    // kMaxSharedCount is already the word's first letter and the count is 0.
    if (index > 0 && stream[in] <= kMaxSharedCount) shared = stream[in++];
    if (shared > previousLength) {
      ok = false;
      break;
    }
    // The remaining bytes run to the word end; at least one must be there.
    const uint32_t restStart = in;
    while (in < size && stream[in] != kWordEnd) ++in;
    if (in >= size || in == restStart) {
      ok = false;
      break;
    }
    uint32_t restLength = in - restStart;
    ++in;  // the word end
    // A zero just before the word end says that the first letter changes case. After "march", a
    // count of 5 and a rest of only that zero give "March".
    const bool invertCase = index > 0 && stream[restStart + restLength - 1] == 0;
    if (invertCase) --restLength;
    const uint32_t length = shared + restLength;
    // The terminator needs room as well, hence the extra 1.
    if (length == 0 || out + length + 1 > static_cast<uint32_t>(WordAreaSize)) {
      ok = false;
      break;
    }
    char* word = WordArea.data() + out;
    // Copied from the decoded previous word, so its first letter arrives in the case it finally
    // had there.
    if (shared > 0) std::memmove(word, WordArea.data() + previousStart, shared);
    std::memcpy(word + shared, stream + restStart, restLength);
    // A zero inside a word would later be read as the start of a correction, so it is refused.
    if (std::memchr(word, 0, length)) {
      ok = false;
      break;
    }
    if (invertCase) word[0] = IsUpperChar(word[0]) ? LangLowerChar(word[0]) : LangUpperChar(word[0]);
    word[length] = 0;
    WordPointers[index] = out;
    const uint8_t first = static_cast<uint8_t>(word[0]);
    if (FirstIndex[first] == kNoWordIndex) FirstIndex[first] = index;
    LastIndex[first] = index;
    previousStart = out;
    previousLength = length;
    out += length + 1;
    ++index;
  }
  // The words must match the header's count and fill the area exactly; anything less or more is
  // treated as damage.
  ok = ok && index == WordCount && out == static_cast<uint32_t>(WordAreaSize);
  if (ok) {
    WordPointers[WordCount] = out;
    // Both cases of a letter share one range.
    for (int b = 32; b < 256; ++b) {
      const uint8_t upper = static_cast<uint8_t>(LangUpperChar(static_cast<char>(b)));
      const uint8_t lower = static_cast<uint8_t>(LangLowerChar(static_cast<char>(b)));
      if (upper == lower) continue;
      // Searches ignore case but start from the word's first byte, so either case must lead to the
      // entries of both: with 'A' at 5 to 20 and 'a' at 0 to 10, both get 0 to 20.
      int32_t first = kNoWordIndex;
      int32_t last = kNoWordIndex;
      for (uint8_t c : {upper, lower}) {
        if (FirstIndex[c] == kNoWordIndex) continue;
        first = first == kNoWordIndex ? FirstIndex[c] : std::min(first, FirstIndex[c]);
        last = last == kNoWordIndex ? LastIndex[c] : std::max(last, LastIndex[c]);
      }
      for (uint8_t c : {upper, lower}) {
        FirstIndex[c] = first;
        LastIndex[c] = last;
      }
    }
    bool present[256] = {};
    for (int32_t i = 0; i < WordAreaSize; ++i) present[static_cast<uint8_t>(WordArea[i])] = true;
    // Set by a blank anywhere in the area, including one within a correction.
    FPhrases = present[static_cast<uint8_t>(' ')];
    for (int b = 32; b < 256; ++b)
      if (present[b] && b != '\t') Alphabet.push_back(static_cast<char>(b));
    // The stable sort leaves characters that compare equal in byte order.
    std::stable_sort(Alphabet.begin(), Alphabet.end(), [this](char x, char y) {
      return CompareLanguageText(Locale, std::string_view(&x, 1), std::string_view(&y, 1), true) < 0;
    });
    // A tab separates a word from its corrections. As a zero it ends the word, so "teh\tthe" reads
    // as "teh" while "the" stays behind it. This must precede the index building, which reads each
    // entry up to its first zero.
    if (tabFlag)
      for (int32_t i = 0; i < WordAreaSize; ++i)
        if (WordArea[i] == '\t') WordArea[i] = 0;
    BuildExactIndex();
    BuildKeyIndex(CollationLcid(Locale));
  }
  PopLangLocale();
  return ok;
}

void TSpellcheckLexicon::BuildKeyIndex(uint32_t lcid) const {
  // Marked as built before any key is made, so a language without keys is not tried again at every
  // lookup; the empty table then sends FindEqual to FindEntry.
  FKeysBuilt = true;
  FKeyLcid = lcid;
  FKeySlots.clear();
  if (WordCount == 0) return;
  // The size is a power of two, so a mask can replace the remainder, and at least twice the word
  // count, so free slots remain to end a probe: 1000 words get 2048 slots.
  size_t size = 16;
  while (size < static_cast<size_t>(WordCount) * 2) size *= 2;
  std::vector<TKeySlot> slots(size);
  const size_t mask = size - 1;
  std::string key;
  for (int32_t index = 0; index < WordCount; ++index) {
    key.clear();
    if (!LanguageTextKey(Locale, Word(index), true, key)) return;  // no keys: FindEqual halves
    const uint64_t hash = WordHash(key);
    size_t at = hash & mask;
    while (slots[at].Entry != 0) at = (at + 1) & mask;
    // The low bits of the hash choose the slot and the high 32 are kept as a quick check. The
    // index is stored plus one because 0 marks a free slot.
    slots[at] = TKeySlot{static_cast<uint32_t>(hash >> 32), index + 1};
  }
  FKeySlots = std::move(slots);
}

// Finds an entry that compares equal under the lexicon's language, or gives -1. A caller may pass
// the same key object to several lexicons to save making the key again, but only for the same
// word.
int32_t TSpellcheckLexicon::FindEqual(std::string_view word, TWordKey* key) const {
  if (Kind != lkCompressed || word.empty() || WordCount == 0) return -1;
  const uint32_t lcid = CollationLcid(Locale);
  if (!FKeysBuilt || FKeyLcid != lcid) BuildKeyIndex(lcid);
  if (FKeySlots.empty()) return FindEntry(word);
  TWordKey own;
  if (key == nullptr) key = &own;
  // A key made for another locale is not comparable with this table and is made anew.
  if (!key->Made || key->Locale != Locale) {
    key->Locale = Locale;
    key->Made = true;
    key->Bytes.clear();
    key->Usable = LanguageTextKey(Locale, word, true, key->Bytes);
  }
  if (!key->Usable) return FindEntry(word);
  // As the halving, only among the entries of the word's first letter.
  const uint8_t first = static_cast<uint8_t>(word[0]);
  const int32_t lo = FirstIndex[first];
  const int32_t hi = LastIndex[first];
  if (lo == kNoWordIndex || hi == kNoWordIndex) return -1;
  const uint64_t hash = WordHash(key->Bytes);
  const uint32_t check = static_cast<uint32_t>(hash >> 32);
  const size_t mask = FKeySlots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const TKeySlot& slot = FKeySlots[at];
    if (slot.Entry == 0) return -1;
    const int32_t entry = slot.Entry - 1;
    // Different words may share a hash, so the full comparison decides; the check and the range
    // only spare most of those comparisons.
    if (slot.Hash == check && entry >= lo && entry <= hi && CompareLanguageText(Locale, Word(entry), word, true) == 0)
      return entry;
  }
}

void TSpellcheckLexicon::BuildExactIndex() {
  size_t size = 16;
  while (size < static_cast<size_t>(WordCount) * 2) size *= 2;
  // Sized like the key table, so at least half the slots stay free and FindExact's probe comes to
  // an end.
  FExactSlots.assign(size, 0);
  const size_t mask = size - 1;
  for (int32_t index = 0; index < WordCount; ++index) {
    const std::string_view word(Word(index));
    for (size_t at = WordHash(word) & mask;; at = (at + 1) & mask) {
      int32_t& slot = FExactSlots[at];
      if (slot == 0) {
        slot = index + 1;
        break;
      }
      if (std::string_view(Word(slot - 1)) == word) break;  // the first of equal entries stays
    }
  }
}

// Upper and lower case differ here, unlike in FindEqual. Without a loaded compressed area the
// table is empty and the answer is -1.
int32_t TSpellcheckLexicon::FindExact(std::string_view word) const {
  if (FExactSlots.empty() || word.empty()) return -1;
  const size_t mask = FExactSlots.size() - 1;
  for (size_t at = WordHash(word) & mask;; at = (at + 1) & mask) {
    const int32_t slot = FExactSlots[at];
    if (slot == 0) return -1;
    if (std::string_view(Word(slot - 1)) == word) return slot - 1;
  }
}

bool TSpellcheckLexicon::HasCorrections(int32_t index) const {
  // strlen stops at the first zero while the stored length covers the corrections too: "teh\0the"
  // gives 3 against 7.
  return static_cast<int32_t>(std::strlen(Word(index))) < StoredLength(index);
}

std::vector<AnsiString> TSpellcheckLexicon::Corrections(int32_t index) const {
  std::vector<AnsiString> result;
  const char* word = Word(index);
  const char* end = word + StoredLength(index);
  const char* p = word + std::strlen(word);
  // For "teh\0the\0ten" p starts at 3, steps to 4 and takes "the" up to 7, then steps to 8 and
  // takes "ten" up to the end at 11.
  while (p < end) {
    ++p;  // the terminator before each correction
    const char* stop = std::find(p, end, '\0');
    result.emplace_back(p, stop);
    p = stop;
  }
  return result;
}

namespace {

// Limits the memory for remembered answers: when the table is this full it is emptied and starts
// again.
constexpr size_t kMaxRememberedEntries = 100000;

}  // namespace

// Halves the range of the word's first letter, which requires the entries there to be in the order
// of CompareLanguageText. If several compare equal, the one met first by halving is returned, not
// necessarily the lowest.
int32_t TSpellcheckLexicon::FindEntry(std::string_view word) const {
  if (Kind != lkCompressed || word.empty() || WordCount == 0) return -1;
  // The answers hold for one collation: a locale without a sublanguage follows the user's.
  const uint32_t lcid = ResolveLcid(Locale);
  if (lcid != FFoundLcid || FFoundEntries.size() >= kMaxRememberedEntries) {
    FFoundEntries.clear();
    FFoundLcid = lcid;
  }
  // Room for a good part of the answers at once: growing the table step by step costs more than
  // the answers save on a text of many different words.
  if (FFoundEntries.bucket_count() < kMaxRememberedEntries / 4) FFoundEntries.reserve(kMaxRememberedEntries / 4);
  if (const auto known = FFoundEntries.find(word); known != FFoundEntries.end()) return known->second;
  int32_t found = -1;
  const uint8_t first = static_cast<uint8_t>(word[0]);
  int32_t lo = FirstIndex[first];
  int32_t hi = LastIndex[first];
  if (lo != kNoWordIndex && hi != kNoWordIndex) {
    while (lo <= hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      const int r = CompareLanguageText(Locale, Word(mid), word, true);
      if (r == 0) {
        found = mid;
        break;
      }
      if (r < 0) lo = mid + 1;
      else hi = mid - 1;
    }
  }
  // Misses are remembered as -1 too, so a repeated unknown word costs one table lookup.
  FFoundEntries.emplace(std::string(word), found);
  return found;
}

// Goes into Words, which the searches over the compressed area do not consult.
void TSpellcheckLexicon::AddWord(std::string_view word) {
  Words.Add(word);
  Modified = true;
}

bool TSpellcheckLexicon::LoadText(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  // Cleared only after the file was read, so a failed load keeps the previous words.
  Words.Clear();
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    // CR followed by LF counts as one break, so "a\r\nb" gives two lines without an empty one
    // between them.
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    const bool last = end >= bytes.size();
    start = end + 1;
    // Blank lines and comments are dropped. Text will not write them again, so the list now
    // differs from its file and is marked as modified.
    if (line.empty() || line[0] == '#' || line[0] == ';') {
      // A final line break leaves no line behind it.
      if (!(last && line.empty())) Modified = true;
    } else {
      Words.Items.push_back({line, 0});
    }
    if (last) break;
  }
  // The lines were appended directly to Items, so the order of the list is established here in one
  // go.
  Words.Sort();
  return true;
}

// Each word ends in a line break, the last one too, which LoadText reads back without seeing an
// extra line.
AnsiString TSpellcheckLexicon::Text() const {
  AnsiString text;
  for (const TWordList::TItem& item : Words.Items) {
    text += item.Text;
    text += "\r\n";
  }
  return text;
}

// Counts the blanks of the entry with the most, over Words only: "New York City" gives 2, an empty
// list 0.
int32_t TSpellcheckLexicon::MaxEntryBlanks() const {
  int32_t most = 0;
  for (const TWordList::TItem& item : Words.Items)
    most = std::max<int32_t>(most, static_cast<int32_t>(std::count(item.Text.begin(), item.Text.end(), ' ')));
  return most;
}

bool TSpellcheckLexicon::HoldsPhrases() const {
  // The compressed area does not change after decoding, so one flag is enough; Words can grow and
  // is searched at each call.
  if (Kind == lkCompressed) return FPhrases;
  return std::any_of(Words.Items.begin(), Words.Items.end(),
                     [](const TWordList::TItem& item) { return item.Text.find(' ') != AnsiString::npos; });
}
