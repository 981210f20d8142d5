#pragma once
// The break points of one word from the language's patterns: a syllable rule proposes hyphens
// and the patterns (Liang's digit weights between letters) confirm, move or drop each one.
// Words are 8-bit text in the language's code page; nothing here needs more than the standard
// library, so the module builder in tools/ compiles the same procedure.
#include <array>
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
  const std::string& Pattern(size_t index) const { return FPatterns[index]; }

  // Raises the weights of the text's gaps (weights[k]: the gap before text[k]; '#' none) by every
  // pattern at its first match in the text.
  void Weigh(std::string_view text, std::string& weights) const;

private:
  // A weight of the patterns ending at a node: the gap Offset letters after the match's start.
  struct TWeight {
    uint32_t Offset;
    char Digit;
  };
  // A node of the letter tree. The letters of its children (but "?") are kept together so that
  // the child for a letter is found in one short scan; "?" has a place of its own since it
  // follows every letter but ".".
  struct TNode {
    std::string Letters;            // of the children, in the order of Children
    std::vector<int32_t> Children;  // node indices
    int32_t Any = -1;               // the "?" child
    // Of every pattern whose letters end here, merged: a gap's highest digit (the weighting
    // takes the maximum, so patterns with the same letters act as one).
    std::vector<TWeight> Weights;
    bool End = false;
  };
  int32_t Child(int32_t node, char letter) const;
  int32_t AddChild(int32_t node, char letter);

  std::vector<std::string> FPatterns;  // as in the module
  std::vector<TNode> FNodes{TNode{}};  // node 0 is the root
  // The root's child for each letter but "?" (-1: none): most letters of a word start nothing.
  std::array<int32_t, 256> FRoot = [] {
    std::array<int32_t, 256> none;
    none.fill(-1);
    return none;
  }();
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
