/*
 * Stores a tree of keys and typed values and converts it to and from a line-based text. Keys sit
 * in one sorted map under their full path, not in nested nodes, so finding a subtree relies on the
 * sort order, and the public calls normalize the path they are given. Names and paths ignore the
 * case of A-Z. Writing picks the most readable form that keeps a value's exact bytes, and reading
 * accepts each of those forms and skips lines it cannot understand.
 */
#include "core/RegistryTree.h"

#include <vector>

#include "core/HexDigits.h"

namespace {

constexpr std::string_view kHeader = "Quillora settings 1";

// Only A-Z is folded, without the locale, so the key order is the same on each run. Bytes from 128
// up compare as they are.
unsigned char Fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

const char kLowerHexDigits[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char c) {
  out += kLowerHexDigits[c >> 4];
  out += kLowerHexDigits[c & 15];
}

// Control characters are escaped so that a path stays on one line, and "%" itself so that decoding
// is unambiguous: "a%b" becomes "a%25b". A "]" needs no escape, since Parse takes the last
// character of the line as the closing bracket.
std::string EncodePath(const std::string& path) {
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == '%') {
      out += '%';
      AppendHexByte(out, c);
    } else {
      out += ch;
    }
  }
  return out;
}

bool DecodePath(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both hex digits must be there: "a%4" is refused. On failure out may hold a part of the path.
    if (i + 2 >= text.size()) return false;
    const int high = HexDigitOf(text[i + 1]), low = HexDigitOf(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Escapes the quote, the backslash and control characters, so a line break becomes \x0a and the
// value stays on its line. Unquote accepts exactly these escapes.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '"') {
      out += '\\';
      out += ch;
    } else if (c < 32 || c == 127) {
      out += "\\x";
      AppendHexByte(out, c);
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

// Reads a quoted text starting at pos (which must hold the opening quote); pos ends after the
// closing quote. False on anything malformed.
bool Unquote(std::string_view line, size_t& pos, std::string& out) {
  out.clear();
  if (pos >= line.size() || line[pos] != '"') return false;
  for (size_t i = pos + 1; i < line.size(); ++i) {
    const char ch = line[i];
    if (ch == '"') {
      pos = i + 1;
      return true;
    }
    if (ch != '\\') {
      out += ch;
      continue;
    }
    if (++i >= line.size()) return false;
    if (line[i] == '\\' || line[i] == '"') {
      out += line[i];
    } else if (line[i] == 'x') {
      if (i + 2 >= line.size()) return false;
      const int high = HexDigitOf(line[i + 1]), low = HexDigitOf(line[i + 2]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      return false;
    }
  }
  return false;
}

bool DecodeHexBytes(std::string_view text, std::string& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigitOf(text[i]), low = HexDigitOf(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

std::string FormatValue(const TRegistryValue& value) {
  // A DWORD of any other length falls through to the hex form, which keeps its bytes. The bytes 2C
  // 01 00 00 make 300, written as "dword:0000012c".
  if (value.Type == kRegDword && value.Data.size() == 4) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(value.Data[i]);
    std::string out = "dword:";
    for (int shift = 28; shift >= 0; shift -= 4) out += kLowerHexDigits[(v >> shift) & 15];
    return out;
  }
  // The quoted form leaves out the last zero byte and ParseValue adds it again. Text stored
  // without that zero must go out as hex, or it would come back one byte longer.
  if (value.Type == kRegSz && !value.Data.empty() && value.Data.back() == '\0')
    return Quote(std::string_view(value.Data).substr(0, value.Data.size() - 1));
  std::string out = "hex(" + std::to_string(value.Type) + "):";
  for (const char ch : value.Data) AppendHexByte(out, static_cast<unsigned char>(ch));
  return out;
}

bool ParseValue(std::string_view text, TRegistryValue& value) {
  if (text.substr(0, 6) == "dword:") {
    const std::string_view digits = text.substr(6);
    if (digits.size() != 8) return false;
    uint32_t v = 0;
    for (const char ch : digits) {
      const int d = HexDigitOf(ch);
      if (d < 0) return false;
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    value.Type = kRegDword;
    value.Data.clear();
    for (int i = 0; i < 4; ++i) value.Data += static_cast<char>((v >> (8 * i)) & 0xFF);
    return true;
  }
  if (!text.empty() && text[0] == '"') {
    size_t pos = 0;
    std::string s;
    if (!Unquote(text, pos, s) || pos != text.size()) return false;
    value.Type = kRegSz;
    value.Data = s + '\0';
    return true;
  }
  if (text.substr(0, 4) == "hex(") {
    const size_t close = text.find("):");
    // The type number starts at 4, so a close between 5 and 14 allows one to ten digits. That is
    // enough for any 32-bit number and too few to overflow the 64-bit sum; larger values are
    // refused below.
    if (close == std::string_view::npos || close == 4 || close > 14) return false;
    uint64_t type = 0;
    for (const char ch : text.substr(4, close - 4)) {
      if (ch < '0' || ch > '9') return false;
      type = type * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (type > UINT32_MAX) return false;
    value.Type = static_cast<uint32_t>(type);
    return DecodeHexBytes(text.substr(close + 2), value.Data);
  }
  return false;
}

}  // namespace

bool TRegistryTree::TNameLess::operator()(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// DeleteKey depends on this order. By plain character codes "A B" would land between "A" and
// "A\B", because a space sorts before a backslash, and would split the subtree.
bool TRegistryTree::TPathLess::operator()(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The separator sorts before every other character, so children follow their parent.
    const unsigned char x = a[i] == '\\' ? 0 : Fold(a[i]);
    const unsigned char y = b[i] == '\\' ? 0 : Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Drops empty parts: "\A\\B\" becomes "A\B". Letter case is kept, and a path of separators alone
// becomes the empty root path.
std::string TRegistryTree::NormalizePath(std::string_view path) {
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    const size_t next = path.find('\\', i);
    const size_t end = next == std::string_view::npos ? path.size() : next;
    if (end > i) {
      if (!out.empty()) out += '\\';
      out.append(path.substr(i, end - i));
    }
    i = end + 1;
  }
  return out;
}

bool TRegistryTree::KeyExists(std::string_view path) const {
  const std::string key = NormalizePath(path);
  // The root counts as existing even when the map has no entry for it.
  return key.empty() || FKeys.find(key) != FKeys.end();
}

void TRegistryTree::CreateKey(std::string_view path) {
  const std::string key = NormalizePath(path);
  if (key.empty()) return;
  // Makes the missing parents first: "A\B\C" adds "A", then "A\B". Keys already there keep their
  // values and their spelling.
  for (size_t i = key.find('\\'); i != std::string::npos; i = key.find('\\', i + 1)) {
    const std::string parent = key.substr(0, i);
    if (FKeys.find(parent) == FKeys.end()) FKeys.emplace(parent, TKey{});
  }
  if (FKeys.find(key) == FKeys.end()) FKeys.emplace(key, TKey{});
}

bool TRegistryTree::DeleteKey(std::string_view path) {
  const std::string key = NormalizePath(path);
  auto it = FKeys.find(key);
  if (key.empty() || it == FKeys.end()) return false;
  // The trailing separator keeps a sibling such as "AB" from being taken for a child of "A".
  const std::string prefix = key + '\\';
  it = FKeys.erase(it);
  // Subkeys sort right after their key.
  auto isBelow = [&](const std::string& other) {
    if (other.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (Fold(other[i]) != Fold(prefix[i])) return false;
    return true;
  };
  while (it != FKeys.end() && isBelow(it->first)) it = FKeys.erase(it);
  return true;
}

// The pointer leads into the tree itself, so it must not be used after the value is deleted or the
// tree is replaced.
const TRegistryValue* TRegistryTree::FindValue(std::string_view path, std::string_view name) const {
  const auto key = FKeys.find(NormalizePath(path));
  if (key == FKeys.end()) return nullptr;
  const auto value = key->second.Values.find(name);
  return value == key->second.Values.end() ? nullptr : &value->second;
}

void TRegistryTree::SetValue(std::string_view path, std::string_view name, TRegistryValue value) {
  const std::string key = NormalizePath(path);
  CreateKey(key);
  // CreateKey skips the root, so for an empty path it is this lookup that adds the entry. A value
  // set again under another letter case keeps its first spelling.
  auto& values = FKeys[key].Values;
  auto it = values.find(name);
  if (it == values.end()) values.emplace(std::string(name), std::move(value));
  else it->second = std::move(value);
}

bool TRegistryTree::DeleteValue(std::string_view path, std::string_view name) {
  const auto key = FKeys.find(NormalizePath(path));
  if (key == FKeys.end()) return false;
  const auto value = key->second.Values.find(name);
  if (value == key->second.Values.end()) return false;
  key->second.Values.erase(value);
  return true;
}

// The output follows the sorted order, so equal contents with equal spelling give equal text,
// which Commit uses to skip needless saves. A key without values still gets its bracket line and
// so survives a reload.
std::string TRegistryTree::Serialize() const {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [path, key] : FKeys) {
    out += "\n[" + EncodePath(path) + "]\n";
    for (const auto& [name, value] : key.Values) out += Quote(name) + "=" + FormatValue(value) + "\n";
  }
  return out;
}

TRegistryTree TRegistryTree::Parse(std::string_view text) {
  TRegistryTree tree;
  std::string current;
  bool haveKey = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line == kHeader) continue;
    if (line.front() == '[') {
      std::string path;
      // A malformed bracket line clears haveKey, so the values under it are dropped instead of
      // landing in the key before it.
      haveKey = line.size() >= 2 && line.back() == ']' && DecodePath(line.substr(1, line.size() - 2), path);
      if (haveKey) {
        // "[]" is the root, which holds values of its own when they were set there.
        current = NormalizePath(path);
        if (current.empty())
          tree.FKeys.try_emplace(current);
        else
          tree.CreateKey(current);
      }
      continue;
    }
    if (!haveKey) continue;
    size_t pos = 0;
    std::string name;
    TRegistryValue value;
    // The name is unquoted before "=" is looked for, because a name may contain that character
    // itself.
    if (!Unquote(line, pos, name) || pos >= line.size() || line[pos] != '=') continue;
    if (!ParseValue(line.substr(pos + 1), value)) continue;
    // When a name occurs twice in a key, the later line wins.
    tree.SetValue(current, name, std::move(value));
  }
  return tree;
}
