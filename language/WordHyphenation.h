#pragma once
// The break points of one word from the language's patterns: a syllable rule proposes hyphens
// and the patterns (Liang's digit weights between letters) confirm, move or drop each one.
// Words are 8-bit text in the language's code page; nothing here needs more than the standard
// library, so the module builder in tools/ compiles the same procedure.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The patterns of a language, in module order, with a letter tree over them so that a word meets
// only the patterns that occur in it. Each pattern still counts at its first match only.
class THyphPatterns {
public:
  THyphPatterns() = default;
  // One pattern a line (CR LF or LF); empty lines are skipped.
  explicit THyphPatterns(std::string_view text);
  void Add(std::string_view pattern);
  size_t Count() const { return FPatterns.size(); }
  const std::string& Pattern(size_t index) const { return FPatterns[index].Line; }

  // Raises the weights of the text's gaps (weights[k]: the gap before text[k]; '#' none) by every
  // pattern at its first match in the text.
  void Weigh(std::string_view text, std::string& weights) const;

private:
  struct TPattern {
    std::string Line;     // as in the module
    std::string Letters;  // without the digits
  };
  struct TNode {
    char Letter = 0;
    std::vector<int32_t> Children;  // node indices
    std::vector<int32_t> Ends;      // patterns whose letters end here
  };
  void Apply(const TPattern& pattern, size_t at, std::string& weights) const;
  int32_t Child(int32_t node, char letter) const;

  std::vector<TPattern> FPatterns;
  std::vector<TNode> FNodes{TNode{}};  // node 0 is the root
};

// The 1-based position of the first place where the letter string matches the text ("?"
// matching any character but "."), 0 when none.
size_t PatternMatchAt(std::string_view letters, std::string_view text);

// The word with "-" where the syllable rule allows a break (English by its own rule and prefix
// table, every other language by the plain consonant rule).
std::string RuleHyphenate(std::string_view word, int32_t language);
// The syllable rule corrected by the patterns.
std::string PatternHyphenate(const THyphPatterns& patterns, std::string_view word, int32_t language);
// The letters before each "-" of a hyphenated form, ascending.
void HyphenPositions(std::string_view hyphenated, std::vector<int32_t>& positions);
