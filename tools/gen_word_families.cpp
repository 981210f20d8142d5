// Builds the built-in families of inflected forms of a language from a hunspell dictionary: each
// dictionary word with suffix flags gives one family, the word and every form its suffix rules
// make (close: closed, closes, closing), possessives left out. The families are written one a line, forms separated by
// ",", in Windows-1252, each form front-coded against the form before it (a first byte 0x0E..0x1F
// stands for that many characters less 13 of the previous form).
//
//   gen_word_families <dictionary.aff> <dictionary.dic> <output.txt>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TSuffixRule {
  std::string Strip, Add;
  std::vector<std::string> Condition;  // one character class per position, from the left
};

// "[^abc]", "[abc]" or a single character, one per position.
std::vector<std::string> ParseCondition(const std::string& text) {
  std::vector<std::string> parts;
  if (text == ".") return parts;
  for (size_t k = 0; k < text.size();) {
    if (text[k] == '[') {
      const size_t end = text.find(']', k);
      if (end == std::string::npos) return {};
      parts.push_back(text.substr(k, end - k + 1));
      k = end + 1;
    } else {
      // One UTF-8 character.
      size_t length = 1;
      const unsigned char c = static_cast<unsigned char>(text[k]);
      if (c >= 0xF0) length = 4;
      else if (c >= 0xE0) length = 3;
      else if (c >= 0xC0) length = 2;
      parts.push_back(text.substr(k, length));
      k += length;
    }
  }
  return parts;
}

bool ClassHas(const std::string& part, char c) {
  if (part == ".") return true;
  if (part.size() >= 2 && part.front() == '[') {
    const bool negated = part[1] == '^';
    const std::string members = part.substr(negated ? 2 : 1, part.size() - (negated ? 3 : 2));
    return (members.find(c) != std::string::npos) != negated;
  }
  return part.size() == 1 && part[0] == c;
}

// The condition holds for the word's end (ASCII conditions; others never match).
bool Matches(const std::vector<std::string>& condition, const std::string& word) {
  if (condition.size() > word.size()) return false;
  const size_t start = word.size() - condition.size();
  for (size_t i = 0; i < condition.size(); ++i)
    if (!ClassHas(condition[i], word[start + i])) return false;
  return true;
}

// UTF-8 to Windows-1252 for the Latin-1 range; false when a character has no single byte.
bool ToCp1252(const std::string& utf8, std::string& out) {
  out.clear();
  for (size_t k = 0; k < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[k]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++k;
    } else if ((c & 0xE0) == 0xC0 && k + 1 < utf8.size()) {
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[k + 1]) & 0x3Fu);
      if (code < 0xA0 || code > 0xFF) return false;
      out += static_cast<char>(code);
      k += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Front-coded against the previous form: the shared start (2 to 18 characters) becomes one byte.
std::string Coded(const std::string& form, const std::string& previous) {
  size_t shared = 0;
  while (shared < form.size() && shared < previous.size() && form[shared] == previous[shared] && shared < 18) ++shared;
  // A form is never coded down to nothing: the reader keeps empty forms as they come.
  if (shared == form.size()) --shared;
  if (shared < 2) return form;
  return std::string(1, static_cast<char>(13 + shared)) + form.substr(shared);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gen_word_families <dictionary.aff> <dictionary.dic> <output.txt>\n";
    return 2;
  }
  std::ifstream aff(argv[1]);
  std::ifstream dic(argv[2]);
  if (!aff || !dic) {
    std::cerr << "gen_word_families: cannot read the dictionary\n";
    return 1;
  }
  std::map<char, std::vector<TSuffixRule>> suffixes;
  std::string line;
  while (std::getline(aff, line)) {
    std::istringstream fields(line);
    std::string tag, flag, strip, add, condition;
    fields >> tag >> flag;
    if (tag != "SFX" || flag.size() != 1) continue;
    fields >> strip >> add >> condition;
    // The header line of a block ("SFX D Y 4") has a count where the condition stands.
    if (condition.empty()) continue;
    TSuffixRule rule;
    rule.Strip = strip == "0" ? std::string() : strip;
    add = add.substr(0, add.find('/'));
    rule.Add = add == "0" ? std::string() : add;
    rule.Condition = ParseCondition(condition);
    suffixes[flag[0]].push_back(rule);
  }
  std::vector<std::vector<std::string>> families;
  bool first = true;
  while (std::getline(dic, line)) {
    if (first) {  // the entry count
      first = false;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string stem = line.substr(0, slash);
    std::string flags = line.substr(slash + 1);
    flags = flags.substr(0, flags.find_first_of(" \t"));
    std::vector<std::string> forms{stem};
    for (const char flag : flags) {
      const auto found = suffixes.find(flag);
      if (found == suffixes.end()) continue;
      for (const TSuffixRule& rule : found->second) {
        if (!Matches(rule.Condition, stem)) continue;
        if (!rule.Strip.empty() &&
            (stem.size() < rule.Strip.size() || stem.compare(stem.size() - rule.Strip.size(), rule.Strip.size(), rule.Strip) != 0))
          continue;
        const std::string form = stem.substr(0, stem.size() - rule.Strip.size()) + rule.Add;
        // Possessives say nothing about a word's family: every noun has one.
        if (form.find('\'') != std::string::npos) continue;
        if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
      }
    }
    if (forms.size() < 2) continue;
    std::vector<std::string> coded;
    bool usable = true;
    for (const std::string& form : forms) {
      std::string bytes;
      if (!ToCp1252(form, bytes) || bytes.find(',') != std::string::npos) usable = false;
      coded.push_back(bytes);
    }
    if (usable) families.push_back(coded);
  }
  std::ofstream out(argv[3], std::ios::binary);
  std::string previous;
  for (const std::vector<std::string>& family : families) {
    for (size_t i = 0; i < family.size(); ++i) {
      if (i) out << ',';
      out << Coded(family[i], previous);
      previous = family[i];
    }
    out << '\n';
  }
  if (!out) {
    std::cerr << "gen_word_families: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
