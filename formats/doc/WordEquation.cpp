#include "formats/doc/WordEquation.h"

#include <vector>

namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The switch name after a backslash at "at" (letters, or the one character "*"); empty when
// none.
std::u16string SwitchAt(std::u16string_view text, size_t at) {
  std::u16string name;
  if (at + 1 >= text.size() || text[at] != u'\\') return name;
  if (text[at + 1] == u'*') return u"*";
  for (size_t i = at + 1; i < text.size() && IsLetter(text[i]); ++i) name.push_back(Lower(text[i]));
  return name;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits the argument list that starts after the "(" at "open": the arguments at the outer level
// (escaped characters stay escaped). False when the list does not close.
bool SplitArguments(std::u16string_view text, size_t open, std::vector<std::u16string_view>& arguments) {
  int depth = 0;
  size_t start = open + 1;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\\') {
      ++i;  // whatever follows a backslash is no delimiter
      continue;
    }
    if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      if (depth == 0) {
        arguments.push_back(text.substr(start, i - start));
        return true;
      }
      --depth;
    } else if (c == u',' && depth == 0) {
      arguments.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return false;
}

// A raised guide: "\s" with "\up" among its switches, then its parenthesised text.
bool IsRaisedGuide(std::u16string_view argument) {
  argument = Trimmed(argument);
  if (SwitchAt(argument, 0) != u"s") return false;
  bool up = false;
  size_t i = 0;
  while (i < argument.size() && argument[i] != u'(') {
    if (argument[i] == u'\\') {
      const std::u16string name = SwitchAt(argument, i);
      up = up || name == u"up";
      i += 1 + name.size();
    } else {
      ++i;
    }
  }
  return up && i < argument.size() && argument.back() == u')';
}

// Plain text with its escapes resolved; false when it holds a switch.
bool PlainText(std::u16string_view argument, std::u16string& text) {
  text.clear();
  for (size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] == u'\\') {
      if (i + 1 >= argument.size()) return false;
      const char16_t next = argument[i + 1];
      if (next != u',' && next != u'(' && next != u')' && next != u'\\') return false;
      text.push_back(next);
      ++i;
    } else {
      text.push_back(argument[i]);
    }
  }
  return true;
}

}  // namespace

bool PhoneticGuideBaseText(std::u16string_view instruction, std::u16string& base) {
  base.clear();
  std::u16string_view text = Trimmed(instruction);
  if (text.size() < 2 || Lower(text[0]) != u'e' || Lower(text[1]) != u'q' ||
      (text.size() > 2 && !IsBlank(text[2]) && text[2] != u'\\'))
    return false;
  // The overstrike switch, outside quoted switch arguments.
  bool quoted = false;
  size_t at = 2;
  for (; at < text.size(); ++at) {
    if (text[at] == u'"') quoted = !quoted;
    if (!quoted && text[at] == u'\\' && SwitchAt(text, at) == u"o") break;
  }
  if (at >= text.size()) return false;
  // Its alignment switches up to the argument list.
  at += 2;
  while (at < text.size() && text[at] != u'(') {
    if (text[at] == u'\\') {
      const std::u16string name = SwitchAt(text, at);
      if (name.empty() || name == u"*") return false;
      at += 1 + name.size();
    } else if (IsBlank(text[at])) {
      ++at;
    } else {
      return false;
    }
  }
  std::vector<std::u16string_view> arguments;
  if (at >= text.size() || !SplitArguments(text, at, arguments) || arguments.size() != 2) return false;
  const bool guideFirst = IsRaisedGuide(arguments[0]);
  if (guideFirst == IsRaisedGuide(arguments[1])) return false;
  return PlainText(guideFirst ? arguments[1] : arguments[0], base) && !base.empty();
}
