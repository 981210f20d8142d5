#pragma once
// The words of a hunspell dictionary with every form its affix rules derive, for the build tools
// that make the program's lexicons and hyphenation module from them.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

inline bool ReadWholeFile(const std::string& name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The lines of a text file (LF or CR LF), without their ends.
inline std::vector<std::string> AffixFileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A hunspell dictionary's words (UTF-8, as <base>.dic and <base>.aff spell them) with every form
// its affix rules derive (prefixes, suffixes and, where both allow it, the two together), as
// hunspell itself accepts them; false when the files cannot be read. Handles the plain
// affix files of the English dictionaries: one-character flags, no continuation flags; entries
// that only stand in compounds are left out.
struct TAffixRule {
  std::string Strip, Add;
  std::vector<std::string> Condition;  // one element per character: "." any, "[...]" / "[^...]" a set, or a character
};
struct TAffixClass {
  bool Prefix = false;
  bool Cross = false;
  std::vector<TAffixRule> Rules;
};

inline std::vector<std::string> ConditionElements(const std::string& condition) {
  std::vector<std::string> elements;
  for (size_t i = 0; i < condition.size();) {
    if (condition[i] == '[') {
      const size_t end = condition.find(']', i);
      if (end == std::string::npos) break;
      elements.push_back(condition.substr(i, end - i + 1));
      i = end + 1;
    } else {
      size_t length = 1;  // a UTF-8 character whole
      while (i + length < condition.size() && (static_cast<uint8_t>(condition[i + length]) & 0xC0) == 0x80) ++length;
      elements.push_back(condition.substr(i, length));
      i += length;
    }
  }
  return elements;
}

inline bool ElementMatches(const std::string& element, char c) {
  if (element == ".") return true;
  if (element.size() > 1 && element[0] == '[') {
    const bool negated = element[1] == '^';
    const std::string set = element.substr(negated ? 2 : 1, element.size() - (negated ? 3 : 2));
    return (set.find(c) != std::string::npos) != negated;
  }
  return element.size() == 1 && element[0] == c;
}

inline bool ConditionHolds(const TAffixRule& rule, const std::string& word, bool prefix) {
  const size_t n = rule.Condition.size();
  if (n > word.size()) return false;
  for (size_t k = 0; k < n; ++k) {
    const char c = prefix ? word[k] : word[word.size() - n + k];
    if (!ElementMatches(rule.Condition[k], c)) return false;
  }
  return true;
}

inline bool ApplyAffix(const TAffixRule& rule, const std::string& word, bool prefix, std::string& out) {
  if (!ConditionHolds(rule, word, prefix) || rule.Strip.size() >= word.size()) return false;
  if (prefix) {
    if (word.compare(0, rule.Strip.size(), rule.Strip) != 0) return false;
    out = rule.Add + word.substr(rule.Strip.size());
  } else {
    if (word.compare(word.size() - rule.Strip.size(), rule.Strip.size(), rule.Strip) != 0) return false;
    out = word.substr(0, word.size() - rule.Strip.size()) + rule.Add;
  }
  return true;
}

inline bool HunspellWordForms(const std::string& base, std::vector<std::string>& words) {
  std::string aff, dic;
  if (!ReadWholeFile(base + ".aff", aff) || !ReadWholeFile(base + ".dic", dic)) return false;
  std::map<char, TAffixClass> classes;
  char onlyInCompound = 0;
  for (const std::string& line : AffixFileLines(aff)) {
    std::vector<std::string> fields;
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
      if (end > i) fields.push_back(line.substr(i, end - i));
      i = end;
    }
    if (fields.size() >= 2 && fields[0] == "ONLYINCOMPOUND") onlyInCompound = fields[1][0];
    if (fields.size() < 4 || (fields[0] != "SFX" && fields[0] != "PFX") || fields[1].size() != 1) continue;
    TAffixClass& affix = classes[fields[1][0]];
    affix.Prefix = fields[0] == "PFX";
    if (fields.size() == 4 && (fields[2] == "Y" || fields[2] == "N")) {
      affix.Cross = fields[2] == "Y";
      continue;
    }
    if (fields.size() < 5 || fields[3].find('/') != std::string::npos) continue;
    TAffixRule rule;
    rule.Strip = fields[2] == "0" ? "" : fields[2];
    rule.Add = fields[3] == "0" ? "" : fields[3];
    rule.Condition = ConditionElements(fields[4]);
    affix.Rules.push_back(rule);
  }
  const std::vector<std::string> lines = AffixFileLines(dic);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t slash = line.find('/');
    const std::string stem = line.substr(0, std::min(slash, line.find_first_of(" \t")));
    const std::string flags = slash == std::string::npos ? "" : line.substr(slash + 1, line.find_first_of(" \t", slash) - slash - 1);
    if (stem.empty() || (onlyInCompound && flags.find(onlyInCompound) != std::string::npos)) continue;
    words.push_back(stem);
    std::vector<std::string> prefixed;  // with a cross-product prefix, for the suffixes
    for (char flag : flags) {
      const auto it = classes.find(flag);
      if (it == classes.end() || !it->second.Prefix) continue;
      for (const TAffixRule& rule : it->second.Rules) {
        std::string form;
        if (!ApplyAffix(rule, stem, true, form)) continue;
        words.push_back(form);
        if (it->second.Cross) prefixed.push_back(form);
      }
    }
    for (char flag : flags) {
      const auto it = classes.find(flag);
      if (it == classes.end() || it->second.Prefix) continue;
      for (const TAffixRule& rule : it->second.Rules) {
        std::string form;
        if (ApplyAffix(rule, stem, false, form)) words.push_back(form);
        if (!it->second.Cross) continue;
        for (const std::string& withPrefix : prefixed)
          if (ApplyAffix(rule, withPrefix, false, form)) words.push_back(form);
      }
    }
  }
  return true;
}
