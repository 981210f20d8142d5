/*
 * Finds the places where a word may be hyphenated. A rule pass first puts hyphens into the word by
 * its vowels and consonants, and for English by its prefixes. A tree of weighted letter patterns
 * then gives the gaps between letters a digit, and hyphens on gaps with an even digit are moved to
 * a better neighbour or removed. The hyphenated text can finally be turned into a list of letter
 * counts. Matching works on lower-cased single-byte text, while the hyphens go into the word with
 * its own capitals.
 */
#include "language/WordHyphenation.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Expects a lower-cased byte. Of the upper half, 224 to 253 count as vowels except 231, 240, 241
// and 247.
bool IsHyphVowel(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y': return true;
    default: break;
  }
  return (c >= 224 && c <= 230) || (c >= 232 && c <= 239) || (c >= 242 && c <= 246) || (c >= 248 && c <= 253);
}

// Lower case of the single-byte code pages the patterns come in: ASCII and the upper half's
// capitals 192-222 (the multiplication sign excepted).
char HyphLower(char ch) {
  // The cast matters where char is signed: bytes above 127 would be negative and miss the range.
  const auto c = static_cast<unsigned char>(ch);
  if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215)) return static_cast<char>(c + 32);
  return ch;
}

// Works byte for byte, so an index into the lowered text fits the original word as well.
std::string HyphLowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = HyphLower(c);
  return lower;
}

bool IsEnglish(int32_t language) { return (language & 0x3FF) == 9; }

// Form must hold the same letters as Prefix plus hyphens, because PrefixInWord replaces its
// letters one by one with those of the word.
struct THyphPrefix {
  std::string_view Prefix, Form;
};

// The first match wins, so a longer prefix must stand before a shorter one that begins it: "under"
// before "un", "des" before "de".
constexpr THyphPrefix kEnglishPrefixes[] = {
    {"after", "af-ter-"}, {"air", "air-"},     {"anti", "an-ti-"},     {"under", "un-der-"}, {"over", "over-"},
    {"trans", "trans-"},  {"back", "back-"},   {"un", "un-"},          {"in", "in-"},        {"non", "non-"},
    {"re", "re-"},        {"out", "out-"},     {"per", "per-"},        {"psycho", "psy-cho-"}, {"sub", "sub-"},
    {"sup", "sup-"},      {"para", "para-"},   {"semi", "semi-"},      {"pre", "pre-"},      {"tele", "tele-"},
    {"en", "en-"},        {"des", "des-"},     {"dis", "dis-"},        {"de", "de-"},        {"mis", "mis-"},
    {"micro", "mi-cro-"}, {"stereo", "stereo-"},
};

// The prefix's hyphenated form in the word's own letters.
std::string PrefixInWord(std::string_view word, std::string_view form) {
  std::string out;
  size_t letter = 0;
  // "Undergo" with the form "un-der-" gives "Un-der-", keeping the capital.
  for (char c : form) out += c == '-' ? '-' : word[letter++];
  return out;
}

// An even digit forbids a gap. A gap no pattern touched holds "#", which sorts below the digits
// and is neither even nor odd in these tests; "0" and "1" count as neither too.
bool IsEvenWeight(char w) { return w == '2' || w == '4' || w == '6' || w == '8'; }
bool IsOddHighWeight(char w) { return w == '5' || w == '7' || w == '9'; }
bool IsOddWeight(char w) { return w == '3' || IsOddHighWeight(w); }

}  // namespace

// Takes one pattern a line, with or without a carriage return; blank lines are skipped, and the
// last line needs no line end.
THyphPatterns::THyphPatterns(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) Add(line);
    start = end + 1;
  }
}

// Returns -1 when there is no such branch. The root's children are looked up in a table by byte,
// those of other nodes by their place in Letters, which runs parallel to Children.
int32_t THyphPatterns::Child(int32_t node, char letter) const {
  if (letter == '?') return FNodes[static_cast<size_t>(node)].Any;
  if (node == 0) return FRoot[static_cast<unsigned char>(letter)];
  const TNode& n = FNodes[static_cast<size_t>(node)];
  const size_t at = n.Letters.find(letter);
  return at == std::string::npos ? -1 : n.Children[at];
}

int32_t THyphPatterns::AddChild(int32_t node, char letter) {
  const auto next = static_cast<int32_t>(FNodes.size());
  FNodes.emplace_back();
  // The reference is taken after the new node is appended, because growing the vector may move the
  // nodes.
  TNode& n = FNodes[static_cast<size_t>(node)];
  if (letter == '?') {
    n.Any = next;
  } else {
    n.Letters += letter;
    n.Children.push_back(next);
    // Child and Weigh read the root's children from this table, so it must be kept in step.
    if (node == 0) FRoot[static_cast<unsigned char>(letter)] = next;
  }
  return next;
}

// A digit belongs to the gap after the letters read so far: "hy3ph" stores digit 3 at offset 2 on
// the node reached by h, y, p, h.
void THyphPatterns::Add(std::string_view line) {
  std::vector<TWeight> weights;
  int32_t node = 0;
  uint32_t letters = 0;
  for (char c : line) {
    if (c >= '0' && c <= '9') {
      weights.push_back({letters, c});
      continue;
    }
    int32_t next = Child(node, c);
    if (next < 0) next = AddChild(node, c);
    node = next;
    ++letters;
  }
  if (letters == 0) return;  // a line of weights alone matches nothing
  TNode& end = FNodes[static_cast<size_t>(node)];
  end.End = true;
  // Patterns with the same letters share an end node, and the highest digit for an offset stays:
  // "a1b" and "a2b" together give 2.
  for (const TWeight& weight : weights) {
    const auto same = std::find_if(end.Weights.begin(), end.Weights.end(),
                                   [&](const TWeight& w) { return w.Offset == weight.Offset; });
    if (same == end.Weights.end()) end.Weights.push_back(weight);
    else same->Digit = std::max(same->Digit, weight.Digit);
  }
  FPatterns.emplace_back(line);
}

// Raises weights[i], the gap before text[i], to the highest digit that falls on it. A pattern
// counts at its leftmost match alone: "an1" in ".banana." weighs the gap at 4 and not the one at
// 6.
void THyphPatterns::Weigh(std::string_view text, std::string& weights) const {
  if (weights.size() < text.size()) weights.resize(text.size(), '#');
  // The nodes whose patterns met their first match already, a bit each, cleared again at the
  // end; and the "?" branches put aside while one path is followed (node, letters matched).
  thread_local std::vector<uint64_t> metBits;
  thread_local std::vector<int32_t> met;
  thread_local std::vector<std::pair<int32_t, size_t>> aside;
  std::vector<uint64_t>& bits = metBits;
  std::vector<int32_t>& metNodes = met;
  std::vector<std::pair<int32_t, size_t>>& pending = aside;
  // The bits are shared by the pattern sets used on this thread, so they must be zero again when
  // the call ends.
  if (bits.size() * 64 < FNodes.size()) bits.resize((FNodes.size() + 63) / 64, 0);
  const size_t size = text.size();
  const int32_t rootAny = FNodes[0].Any;
  for (size_t start = 0; start < size; ++start) {
    const char first = text[start];
    pending.clear();
    // A "?" stands for one letter but not for the dot that marks a word boundary.
    if (rootAny >= 0 && first != '.') pending.push_back({rootAny, 1});
    int32_t node = FRoot[static_cast<unsigned char>(first)];
    size_t depth = 1;
    while (true) {
      // Follows one path of letters from the node, putting "?" branches aside.
      while (node >= 0) {
        const TNode& n = FNodes[static_cast<size_t>(node)];
        if (n.End) {
          uint64_t& word = bits[static_cast<size_t>(node) >> 6];
          const uint64_t bit = uint64_t{1} << (node & 63);
          if (!(word & bit)) {
            word |= bit;
            metNodes.push_back(node);
            for (const TWeight& w : n.Weights) {
              // A digit after the last letter of a pattern can fall just past the text, hence the
              // bound.
              const size_t place = start + w.Offset;
              if (place < weights.size() && w.Digit > weights[place]) weights[place] = w.Digit;
            }
          }
        }
        const size_t at = start + depth;
        if (at >= size) break;
        const char c = text[at];
        // The branch has used up this character, so it is stored with one more letter matched.
        if (n.Any >= 0 && c != '.') pending.push_back({n.Any, depth + 1});
        const size_t child = n.Letters.find(c);
        node = child == std::string::npos ? -1 : n.Children[child];
        ++depth;
      }
      if (pending.empty()) break;
      std::tie(node, depth) = pending.back();
      pending.pop_back();
    }
  }
  // Clearing through the list of met nodes costs as much as the matches, not as the whole tree.
  for (int32_t node : metNodes) bits[static_cast<size_t>(node) >> 6] = 0;
  metNodes.clear();
}

// Returns the 1-based place of the leftmost match, or 0 for none or for empty letters: "?a" in
// ".bab" gives 2, since "?" refuses the dot.
size_t PatternMatchAt(std::string_view letters, std::string_view text) {
  if (letters.empty() || letters.size() > text.size()) return 0;
  for (size_t start = 0; start + letters.size() <= text.size(); ++start) {
    size_t k = 0;
    while (k < letters.size() &&
           (letters[k] == text[start + k] || (letters[k] == '?' && text[start + k] != '.')))
      ++k;
    if (k == letters.size()) return start + 1;
  }
  return 0;
}

std::string RuleHyphenate(std::string_view word, int32_t language) {
  std::string form(word);
  if (word.size() <= 3) return form;
  const std::string w = HyphLowerCase(word);
  const bool english = IsEnglish(language);
  // The rest is hyphenated in its own right and may start with another prefix. It is not empty and
  // is shorter than the word, so the recursion ends.
  if (english)
    for (const THyphPrefix& prefix : kEnglishPrefixes)
      if (w[0] == prefix.Prefix[0] && w.size() > prefix.Prefix.size() &&
          w.compare(0, prefix.Prefix.size(), prefix.Prefix) == 0)
        return PrefixInWord(word, prefix.Form) + RuleHyphenate(word.substr(prefix.Prefix.size()), language);

  // From the end: a, 1-based, is the character last looked at; a hyphen goes after it.
  size_t a = w.size();
  const auto vowelAt = [&](size_t oneBased) { return IsHyphVowel(w[oneBased - 1]); };
  // Going from the end keeps a valid as an index into form, since earlier hyphens lie to its
  // right. English "happen" passes "n", "e" and one "p", leaving a at 3: "hap-pen".
  while (a > 0) {
    int consonants = 0;
    while (a > 0 && !vowelAt(a)) {
      --a;
      ++consonants;
    }
    int taken = 0;
    if (english) {
      if (a > 0) --a;  // one vowel
      if (a > 0 && !vowelAt(a)) {
        --a;
        ++consonants;
      }
      taken = consonants;
    } else {
      while (a > 0 && vowelAt(a)) --a;
      if (a > 0) {  // the consonant before the vowels always
        --a;
        ++taken;
        // Further ones while the one before is a consonant too, so one stays before the hyphen.
        while (a > 1 && !vowelAt(a) && !vowelAt(a - 1)) {
          --a;
          ++taken;
        }
      }
    }
    // Leaves at least two characters before the hyphen and three after it. In a language other
    // than English "banane" is refused a hyphen after 4 and gets one after 2: "ba-nane".
    if (a > 1 && a + 2 < form.size() && taken >= 1) form.insert(a, 1, '-');
  }
  // No hyphen splits off the consonants before the first vowel.
  for (size_t j = 0; j < form.size();) {
    const char c = HyphLower(form[j]);
    if (c == '-') {
      // English "strength" comes out of the loop as "st-rength" and is joined again here.
      if (j > 0 && form[j - 1] != '-' && !IsHyphVowel(HyphLower(form[j - 1]))) {
        form.erase(j, 1);
        continue;
      }
    } else if (IsHyphVowel(c)) {
      break;
    }
    ++j;
  }
  return form;
}

std::string PatternHyphenate(const THyphPatterns& patterns, std::string_view word, int32_t language) {
  std::string form = RuleHyphenate(word, language);
  // The dots let patterns tie themselves to the start or end of the word.
  const std::string text = "." + HyphLowerCase(word) + ".";
  std::string weights(text.size(), '#');
  patterns.Weigh(text, weights);
  // weights[k] now belongs to the gap before the word's letter k.
  weights = weights.substr(1, word.size());
  // Places outside the word read as "#", as if no pattern had touched them.
  const auto weight = [&](int64_t letter) {
    return letter >= 0 && letter < static_cast<int64_t>(weights.size()) ? weights[static_cast<size_t>(letter)] : '#';
  };
  const bool english = IsEnglish(language);
  size_t j = 0;   // index into form
  int64_t p = 0;  // letters before j
  while (j < form.size()) {
    if (form[j] != '-') {
      ++j;
      ++p;
      continue;
    }
    if (!IsEvenWeight(weight(p))) {  // the patterns allow this gap
      ++j;
      continue;
    }
    // The limits on i keep two characters before a hyphen moved left, and the limit on following
    // keeps three after one moved right. A strong odd digit, 5, 7 or 9, one or two gaps to the
    // left is preferred to the other choices.
    const size_t i = j + 1;  // the hyphen's 1-based place
    const size_t following = form.size() - i;
    const auto moveLeft = [&](size_t letters) {
      form.erase(j, 1);
      form.insert(j - letters, 1, '-');
      ++j;  // past the hyphen's old place: the letters it jumped are counted already
    };
    const auto moveRight = [&] {
      // Leaves j on the moved hyphen, so the loop looks at it again. Both callers have checked
      // that the new gap is not even, so it is then accepted.
      std::swap(form[j], form[j + 1]);
      ++j;
      ++p;
      if (j + 1 < form.size() && form[j + 1] == '-') form.erase(j + 1, 1);
    };
    // Moving left never puts the hyphen beside another one.
    if (i > 3 && IsOddHighWeight(weight(p - 1)) && form[j - 2] != '-') {
      moveLeft(1);
    } else if (i > 4 && IsOddHighWeight(weight(p - 2)) && form[j - 3] != '-') {
      moveLeft(2);
    } else if (english) {
      // English moves over a consonant unless the next gap is even, but over a vowel just for a
      // strong odd digit. To the left it needs 3 or more, odd; failing both, the hyphen goes.
      if (following > 3 && !IsEvenWeight(weight(p + 1)) &&
          (!IsHyphVowel(HyphLower(form[j + 1])) || IsOddHighWeight(weight(p + 1))))
        moveRight();
      else if (i > 3 && IsOddWeight(weight(p - 1)) && form[j - 2] != '-')
        moveLeft(1);
      else
        form.erase(j, 1);
    } else {
      // Here the right needs a strong odd digit, while the left needs just a gap that is not even.
      if (following > 3 && IsOddHighWeight(weight(p + 1)))
        moveRight();
      else if (i > 3 && !IsEvenWeight(weight(p - 1)) && form[j - 2] != '-')
        moveLeft(1);
      else
        form.erase(j, 1);
    }
  }
  return form;
}

// "un-der-go" adds 2 and 5. A leading hyphen is ignored and doubled ones count once. The list is
// not cleared first.
void HyphenPositions(std::string_view hyphenated, std::vector<int32_t>& positions) {
  int32_t letters = 0;
  for (char c : hyphenated) {
    if (c == '-') {
      if (letters > 0 && (positions.empty() || positions.back() != letters)) positions.push_back(letters);
    } else {
      ++letters;
    }
  }
}
