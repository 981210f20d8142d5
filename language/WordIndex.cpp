/*
 * Turns a paragraph's text into a list of counted words and phrases and keeps that list with the
 * paragraph. BuildWordIndex reuses the kept index while pfSpellingValid is set; otherwise
 * TIndexBuilder walks the paragraph's stream once. Characters gather in Word, finished words in
 * Words and finished sentences in Finished, while font and language records change how the text
 * after them is read. Finished is then visited twice, first to measure and then to fill the
 * parallel entries, sentence numbers and records. The sorted view is made separately, on request.
 */
#include "language/WordIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>

#include "core/CharClasses.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/TextQueries.h"
#include "language/AutocorrectRules.h"
#include "language/SpellcheckManager.h"
#include "language/SpellingText.h"
#include "platform/Locale.h"

namespace {

// EndWord drops words in this language, so they get no entry.
constexpr int32_t kIndexNoLanguage = 1024;
// The limit counts word places from the first word to the last, including words whose key is
// empty.
constexpr int32_t kMaxPhraseWords = 33;

// Build has already turned the other double quotes it knows into '"', so one quote is enough here.
bool IsPhraseBreak(char c) { return c == '"' || c == '(' || c == ')' || c == '[' || c == ']'; }

bool IsIndexDigit(char c) { return c >= '0' && c <= '9'; }

// "1,000", "3/4" and "10:30" pass; "5th" fails on its letters. The empty test must come first
// because text[0] is read next.
bool IsNumberText(const AnsiString& text) {
  return !text.empty() && IsIndexDigit(text[0]) &&
         std::all_of(text.begin(), text.end(), [](char c) { return IsIndexDigit(c) || c == ',' || c == '.' || c == '/' || c == ':'; });
}

// Start and End span the paragraph's text, End exclusive. Key may be a different, preferred form,
// so its length says nothing about the span.
struct TSentenceWord {
  AnsiString Key;
  int32_t Start = 0;
  int32_t End = 0;
  bool Numeral = false;
};

// In a finished sentence there are as many separators as words: the last one is what followed the
// last word, and VisitEntries looks at it for a hyphen.
struct TSentence {
  std::vector<TSentenceWord> Words;
  std::vector<AnsiString> Separators;
  int32_t Number = 0;
};

// The index as it is built: entries in sentence order and, within a sentence, by start (a word,
// then the phrases that start with it, shortest first).
struct TIndexOutput {
  TWordIndexKeys& Entries;
  std::vector<int32_t>& Sentences;
  std::vector<TWordRecord> Records;
};

// Ends of the paragraph's sentences (exclusive character indexes) as the editor finds its
// sentences: each from the character after the one before, the last at the paragraph's end.
std::vector<int32_t> SentenceEnds(TDoc& doc, int32_t parIndex, int32_t count) {
  std::vector<int32_t> ends;
  int32_t at = 0;
  while (at < count) {
    TDocRange range{};
    GetSentenceRange(doc, TDocPos{parIndex, at, 0, 0}, range);
    // A sentence that runs on into another paragraph is cut at this one's end.
    int32_t end = range.End.Par == parIndex ? range.End.Char : count;
    if (end <= at) end = at + 1;  // always forward
    ends.push_back(std::min(end, count));
    at = end;
  }
  return ends;
}

// The field's range is half open: one from character 5 to 9 of a paragraph covers 5 to 8.
// Paragraphs are compared first, so a link that spans several paragraphs covers the ones between
// as well.
bool InHyperlinkText(const TDoc& doc, int32_t par, int32_t index) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (!field || field->Type != rtField || field->Kind != fkHyperlink) continue;
    const bool after = field->Start.Par < par || (field->Start.Par == par && field->Start.Char <= index);
    const bool before = field->End.Par > par || (field->End.Par == par && field->End.Char > index);
    if (after && before) return true;
  }
  return false;
}

// Good for one Build only: Position, SentenceNumber and Finished are never set back.
class TIndexBuilder {
public:
  TIndexBuilder(TDoc& doc, TPar& par, int32_t parIndex) : Doc(doc), Par(par), ParIndex(parIndex) {
    const int32_t language = doc.DefaultAttrs[csLanguage];
    Language = language > 0 ? language : static_cast<int32_t>(UserDefaultLcid());
  }

  void Build(TIndexOutput& out);

private:
  void EndWord();
  // Closes the gap after the last stored word. Once that gap has its separator the call does
  // nothing, so Build can make it for every character of a word. Runs of spaces shrink to one, and
  // an empty gap becomes a single space, so a stored separator is never empty and its first
  // character can be read.
  void StorePendingSeparator() {
    if (Separators.size() >= Words.size()) return;
    AnsiString separator;
    for (char c : Separator)
      if (!(c == ' ' && !separator.empty() && separator.back() == ' ')) separator += c;
    if (separator.empty()) separator = " ";
    Separators.push_back(separator);
    Separator.clear();
  }
  void FinishSentence();
  // Calls visit(i, j, key, numeral, phrase) for each entry of the sentence in order: word i
  // (j == i), then the phrases from word i to word j.
  template <typename TVisit>
  void VisitEntries(const TSentence& sentence, TVisit visit);
  // The spellchecker of the current language, looked up once per language met.
  TSpellchecker* Spellchecker() {
    // The language is remembered even when no spellchecker was found, so a failed search is not
    // repeated for every word.
    if (CheckerLanguage != Language) {
      Checker = SpellcheckManager().FindSpellchecker(Language, true);
      CheckerLanguage = Language;
    }
    return Checker;
  }

  TDoc& Doc;
  TPar& Par;
  int32_t ParIndex;
  int32_t Language;
  AnsiString Word;
  int32_t WordStart = 0;
  // The paragraph character index, on the same scale as SentenceEnds: one step for a text byte or
  // a special item, none for a formatting record.
  int32_t Position = 0;
  AnsiString Separator;
  std::vector<TSentenceWord> Words;
  std::vector<AnsiString> Separators;  // Separators[k]: between word k and word k + 1
  int32_t SentenceNumber = 0;
  std::vector<TSentence> Finished;  // the sentences with words, to be entered once all are known
  TSpellchecker* Checker = nullptr;
  int32_t CheckerLanguage = -1;
  // The sentence's keys joined as its phrases join them, and where each key stands in it.
  AnsiString Joined;
  std::vector<std::pair<size_t, size_t>> KeySpans;
};

// Called at every delimiter, so an empty Word is usual. Word is cleared before the early returns;
// otherwise a dropped word would run into the next one.
void TIndexBuilder::EndWord() {
  if (Word.empty()) return;
  AnsiString word = Word;
  int32_t start = WordStart;
  int32_t end = WordStart + static_cast<int32_t>(Word.size());
  Word.clear();
  if (InHyperlinkText(Doc, ParIndex, start) || Language == kIndexNoLanguage) return;
  TSpellchecker* spellchecker = Spellchecker();
  // Leading apostrophes go while the word with them is not correct (without a spellchecker
  // nothing tells, and they stay).
  while (spellchecker && !word.empty() && word[0] == '\'' &&
         spellchecker->CheckSpelling(word, nullptr, Language, nullptr, true) != crCorrect) {
    // Start moves with the text, so the record begins at the first character kept: "'hello" at 4
    // becomes "hello" at 5.
    word.erase(0, 1);
    ++start;
  }
  // A closing apostrophe is cut off: "dogs'" counts as "dogs" and ends one earlier. With an inner
  // one the word is normalized, and End moves by the change in length while Start stays: if
  // "dog's" comes back as "dog", End drops by 2.
  if (word.find('\'') != AnsiString::npos) {
    if (word.back() == '\'') {
      word.pop_back();
      --end;
    } else {
      const AnsiString normal = NormalizeSpellingWord(word, Language, true);
      end += static_cast<int32_t>(normal.size()) - static_cast<int32_t>(word.size());
      word = normal;
    }
  }
  // A lone apostrophe has become empty by now.
  if (word.empty() || word == "&") return;
  // Tested on the word as written, before the preferred form replaces it as the key.
  const bool numeral = IsNumberText(word) || AutocorrectRules().IsOrdinal(Language, word);
  Words.push_back({spellchecker ? spellchecker->GetPreferredForm(word) : word, start, end, numeral});
}

void TIndexBuilder::FinishSentence() {
  EndWord();
  if (!Words.empty()) {
    StorePendingSeparator();
    Finished.push_back({std::move(Words), std::move(Separators), SentenceNumber});
  }
  // Sentences without words use up a number too, so the numbers stay in step with the order of
  // SentenceEnds.
  ++SentenceNumber;
  Words.clear();
  Separators.clear();
  Separator.clear();
}

// Build runs this twice per sentence and relies on getting the same entries both times. A phrase
// key is a view into Joined, which the next call rebuilds, so the visitor must copy what it keeps.
template <typename TVisit>
void TIndexBuilder::VisitEntries(const TSentence& sentence, TVisit visit) {
  const std::vector<TSentenceWord>& words = sentence.Words;
  const std::vector<AnsiString>& separators = sentence.Separators;
  auto before = [&](size_t j) -> const AnsiString& { return separators[j - 1]; };
  // A phrase is its first key followed by every later non-empty key with the separator before
  // it: the slice of the joined keys from its first key to its last.
  Joined.clear();
  KeySpans.assign(words.size(), {0, 0});
  for (size_t k = 0; k < words.size(); ++k) {
    if (words[k].Key.empty()) continue;
    // With "big", "red" and "dog" joined by spaces, the spans are 0-3, 4-7 and 8-11, and the
    // phrase of the last two is the slice from 4 to 11. Empty keys keep the span 0-0, which is
    // never used.
    if (k > 0) Joined += before(k);
    KeySpans[k].first = Joined.size();
    Joined += words[k].Key;
    KeySpans[k].second = Joined.size();
  }
  for (size_t i = 0; i < words.size(); ++i) {
    const TSentenceWord& word = words[i];
    visit(i, i, std::string_view(word.Key), word.Numeral, false);
    // No phrase starts inside a hyphenated compound: "well-known fact" gives no "known fact".
    if (i + 1 == words.size() || word.Key.empty() || (i > 0 && before(i)[0] == '-')) continue;
    bool numeral = word.Numeral;
    for (size_t j = i + 1; j < words.size() && j <= i + kMaxPhraseWords - 1; ++j) {
      const AnsiString& separator = before(j);
      // Every longer phrase from word i would contain this break as well, so the search stops
      // instead of skipping.
      if (std::any_of(separator.begin(), separator.end(), IsPhraseBreak)) break;
      if (words[j].Key.empty()) continue;
      numeral = numeral || words[j].Numeral;
      // Nor does a phrase end inside a compound: "very well-known" is entered, "very well" is not.
      // The numeral flag is updated before this test, so a number in a skipped end still marks the
      // longer phrases.
      const bool hyphenAfter = j < separators.size() && !separators[j].empty() && separators[j][0] == '-';
      if (hyphenAfter) continue;
      visit(i, j, std::string_view(Joined).substr(KeySpans[i].first, KeySpans[j].second - KeySpans[i].first), numeral, true);
    }
  }
}

void TIndexBuilder::Build(TIndexOutput& out) {
  if (Par.CharCount() <= 1) return;
  const std::vector<int32_t> ends = SentenceEnds(Doc, ParIndex, Par.CharCount());
  size_t sentence = 0;
  bool symbolFont = false;
  TStreamWalker walker(Par.Stream);
  TStreamItem item;
  // Runs after the character has been handled, so a sentence's last character still belongs to it.
  // With ends 12 and 30, the character at 11 moves Position to 12 and closes the first sentence.
  auto afterPosition = [&] {
    ++Position;
    while (sentence < ends.size() && Position >= ends[sentence]) {
      FinishSentence();
      ++sentence;
    }
  };
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      const auto* bytes = reinterpret_cast<const char*>(Par.Stream.Data()) + item.Offset;
      for (int32_t k = 0; k < item.Length; ++k) {
        uint8_t c = static_cast<uint8_t>(bytes[k]);
        // Text in a symbol font is not read as letters: each character ends the word and stands
        // for a space.
        if (symbolFont) {
          EndWord();
          Separator += ' ';
        } else {
          // The apostrophes and double quotes of the code page are reduced to one form each, which
          // the tests below, EndWord and IsPhraseBreak rely on.
          if (IsSpellingApostrophe(c, Language)) c = '\'';
          else if (c == 132 || c == 147 || c == 148 || c == 171 || c == 187) c = '"';
          const bool delimiter = IsDelimiterChar[c] || (c == '\'' && IsElisionLanguage(Language));
          // Punctuation between two digits stays in the number: "3.5" is one word, while the last
          // dot of "3.5." ends it. The look ahead stops at the end of the text item.
          const bool joinsNumber = delimiter && !Word.empty() && IsIndexDigit(Word.back()) &&
                                   (c == ',' || c == '.' || c == '/' || c == ':') && k + 1 < item.Length &&
                                   IsIndexDigit(bytes[k + 1]);
          if (delimiter && !joinsNumber) {
            EndWord();
            // These signs end a word but leave no trace in the separator, so they don't show up in
            // phrase keys.
            if (c != '#' && c != '$' && c != 128) Separator += static_cast<char>(c);
          } else {
            // Must come before the character is added: it fixes the gap between the last stored
            // word and the one starting here.
            StorePendingSeparator();
            if (Word.empty()) WordStart = Position;
            Word += static_cast<char>(c);
          }
        }
        afterPosition();
      }
    } else if (item.Kind == TStreamItemKind::Record) {
      if (item.Code == csFont) {
        symbolFont = FontFaces().CharSet(item.Value) == 2;
      } else if (item.Code == csLanguage) {
        Language = item.Value > 0 ? item.Value : static_cast<int32_t>(UserDefaultLcid());
      } else if (item.Code >= rcSpecialChar && item.Code <= rcObject) {
        // A special item fills one character position and parts words. Some kinds count as a
        // hyphen, which makes VisitEntries treat the words around them as a compound.
        EndWord();
        const int32_t kind = item.Value & 0xFF;
        Separator += item.Code == rcSpecialChar && kind >= 13 && kind <= 16 ? '-' : ' ';
        afterPosition();
      }
    }
  }
  // Enters what was gathered after the last sentence end reached.
  if (!Words.empty() || !Word.empty()) FinishSentence();
  // Sized once: a paragraph's entries and their keys are many.
  size_t entries = 0;
  size_t bytes = 0;
  for (const TSentence& sentence : Finished)
    VisitEntries(sentence, [&](size_t, size_t, std::string_view key, bool, bool) {
      ++entries;
      bytes += key.size();
    });
  out.Entries.reserve(entries, bytes);
  out.Sentences.reserve(entries);
  out.Records.reserve(entries);
  for (const TSentence& sentence : Finished)
    VisitEntries(sentence, [&](size_t i, size_t j, std::string_view key, bool numeral, bool phrase) {
      // The three lists grow together, so one index serves them all. A phrase's record runs from
      // its first word's Start to its last word's End.
      out.Entries.push_back(key);
      out.Sentences.push_back(sentence.Number);
      out.Records.push_back({ParIndex, sentence.Words[i].Start, sentence.Words[j].End, static_cast<uint8_t>(numeral),
                             static_cast<uint8_t>(phrase), 0, 0});
    });
}

}  // namespace

TWordRecord TWordIndex::Record(int32_t index) const {
  TWordRecord record;
  // 16 is the size of TWordRecord, which the header asserts.
  Records.Read(&record, index * 16, 16);
  return record;
}

AnsiString GetPreferredFormForLang(TDoc&, const AnsiString& word, int32_t language) {
  if (word.empty()) return {};
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(language, true);
  return spellchecker ? spellchecker->GetPreferredForm(word) : word;
}

void TWordIndexKeys::Replace(size_t k, std::string_view text) {
  const AnsiString replacement(text);  // the text may lie in the buffer
  const size_t start = FStarts[k];
  const size_t length = FStarts[k + 1] - start;
  // Owned copies a shared buffer first, so a reader holding it keeps the old bytes.
  Owned().replace(start, length, replacement);
  const auto delta = static_cast<int64_t>(replacement.size()) - static_cast<int64_t>(length);
  // Later keys shift by the change in length: a 5-byte key replaced by 3 bytes moves them back by
  // 2.
  for (size_t i = k + 1; i < FStarts.size(); ++i) FStarts[i] = static_cast<uint32_t>(FStarts[i] + delta);
}

// Positions are sorted rather than keys, and stably, so equal keys stay in entry order. Items is
// filled directly because TWordList::Add would merge duplicates. A key changed later isn't noticed
// until SortedStale is called.
const TWordList& TWordIndex::EntriesSorted() {
  if (!FSortedValid) {
    // Through the const reference, indexing gives plain views instead of TKey proxies.
    const TWordIndexKeys& keys = Entries;
    std::vector<int32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int32_t a, int32_t b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    FSorted.Clear();
    FSorted.Items.reserve(order.size());
    for (const int32_t k : order) FSorted.Items.push_back({AnsiString(keys[static_cast<size_t>(k)]), k});
    FSortedValid = true;
  }
  return FSorted;
}

TWordIndex& BuildWordIndex(TDoc& doc, TPar& par, int32_t parIndex) {
  std::unique_ptr<TLangMarks>& kept = par.LanguageState().WordIndex;
  if (!kept) kept = std::make_unique<TWordIndex>();
  auto& index = static_cast<TWordIndex&>(*kept);
  if (!(par.Flags & pfSpellingValid)) {
    index.Entries.clear();
    index.Sentences.clear();
    index.Records.Clear();
    index.SortedStale();
    TIndexOutput out{index.Entries, index.Sentences, {}};
    TIndexBuilder(doc, par, parIndex).Build(out);
    index.Records.Append(out.Records.data(), static_cast<int32_t>(out.Records.size() * sizeof(TWordRecord)));
    par.Flags |= pfSpellingValid;
  }
  // Done for a kept index too, since the paragraph's number may have changed while its text did
  // not. Par is the first field of the record, hence the write at its start.
  for (int32_t i = 0; i < index.Count(); ++i) std::memcpy(index.Records.Data() + i * 16, &parIndex, 4);
  return index;
}
