/*
 * Reads and writes name=text settings grouped under bracketed section lines. In reading mode the
 * constructor parses the whole file once into sorted sections and groups; OpenKey then picks the
 * group that later reads search, so it must come before them. In writing mode OpenKey and the
 * Write methods only append lines in memory, and Commit or the destructor saves them. Both modes
 * put KeyPrefix before the section name. Typed reads and writes all go through the stored text.
 */
#include "core/IniFile.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "core/LangCompare.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

namespace {

// Decides between UTF-8 and Windows-1252 for a whole file. A 1252 "é" followed by "a" (E9 61)
// fails because 0x61 is no continuation byte.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
    else return false;
    // A sequence cut off by the end of the data is invalid; this also keeps s[i + k] in range.
    if (n - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past U+10FFFF. E0 80 80 has a valid lead byte
    // but yields 0, below 0x800, so it fails here.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

std::string Cp1252ToUtf8(const std::string& s) {
  return WideToCodePage(kCodePageUtf8, CodePageToWide(1252, s));
}

// Characters, not bytes: the short-line rule counts what a Windows reader would see.
size_t CharCount(const AnsiString& s) {
  size_t count = 0;
  for (const char ch : s)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

int CompareNames(const AnsiString& a, const AnsiString& b) { return LangStrIComp(a.c_str(), b.c_str()); }

// Index of the first item equal to text in a list sorted with CompareNames, or -1.
int FindSorted(const TStringList& list, const AnsiString& text) {
  // Lower-bound search: lo ends at the first item not less than text, which may be Count(), hence
  // the range test before the comparison. An unsorted list would give wrong answers.
  int lo = 0, hi = list.Count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (CompareNames(list[mid], text) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo < list.Count() && CompareNames(list[lo], text) == 0 ? lo : -1;
}

}  // namespace

// On failure value is left untouched. Trailing blanks, a lone sign and empty text all fail.
bool ParseIniInteger(const AnsiString& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
    // Stops before n can overflow 64 bits on long digit runs. The extra 1 lets "-2147483648"
    // through, since n is still positive here; "2147483648" is refused by the range test after the
    // sign is applied.
    if (n > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return false;
  value = static_cast<int32_t>(n);
  return true;
}

int TIniFileGroup::Find(const AnsiString& name) const {
  const int i = FindSorted(Names, name);
  return i < 0 ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(Names.Object(i)));
}

std::vector<AnsiString> TIniFile::DecodeLines(const std::string& raw) {
  std::string bytes = raw;
  // The byte order mark goes first, otherwise the first line would not start with "[" and its
  // section would be missed.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (!IsValidUtf8(bytes)) bytes = Cp1252ToUtf8(bytes);
  std::vector<AnsiString> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Keeps a last line without a line end; a file that ends with one gets no extra empty line.
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

TIniFile::TIniFile(const std::filesystem::path& fileName, TMode mode) : FFileName(fileName), FMode(mode) {
  if (FMode == ReadMode) Load();
}

TIniFile::~TIniFile() {
  // A writing file to which nothing was added is not saved, so the old file stays as it was.
  if (FMode == WriteMode && FDirty) Commit();
}

void TIniFile::Load() {
  std::string bytes;
  {
    std::ifstream in(FFileName, std::ios::binary);
    if (!in) return;  // an unreadable file reads as empty
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Sections in file order first; a repeated name reuses its group.
  struct TRawSection {
    AnsiString Name;
    std::vector<AnsiString> Lines;
  };
  std::vector<TRawSection> raw;
  // Points into raw, whose push_back may move the elements; it is therefore set again right after
  // each one. Lines before the first section have no group and are dropped.
  TRawSection* current = nullptr;
  for (AnsiString& line : DecodeLines(bytes)) {
    if (CharCount(line) <= 2) continue;
    if (line[0] == '[') {
      // Drops the first and the last character without checking that the last is "]".
      AnsiString name = line.substr(1, line.size() - 2);
      auto it = std::find_if(raw.begin(), raw.end(), [&](const TRawSection& s) { return CompareNames(s.Name, name) == 0; });
      if (it == raw.end()) {
        raw.push_back({std::move(name), {}});
        current = &raw.back();
      } else {
        current = &*it;
      }
      continue;
    }
    if (current) current->Lines.push_back(std::move(line));
  }
  for (TRawSection& section : raw) {
    auto group = std::make_unique<TIniFileGroup>();
    for (const AnsiString& line : section.Lines) {
      // Splits at the first "=", so "a=b=c" gives the name "a" and the text "b=c". Lines without
      // "=" are ignored.
      const size_t eq = line.find('=');
      if (eq == AnsiString::npos) continue;
      const int textIndex = group->Texts.Add(line.substr(eq + 1));
      // Texts is never sorted, so the index stored with the name still finds its text after Names
      // is sorted.
      group->Names.Add(line.substr(0, eq), reinterpret_cast<void*>(static_cast<intptr_t>(textIndex)));
    }
    // Lookups ignore case and search by halving, so the names must be sorted that way before the
    // first Find.
    group->Names.CaseSensitive = false;
    group->Names.Sort();
    FSections.Add(section.Name, group.get());
    FGroups.push_back(std::move(group));
  }
  FSections.CaseSensitive = false;
  FSections.Sort();
}

bool TIniFile::KeyExists(const AnsiString& name) {
  return FMode == ReadMode && FindSorted(FSections, KeyPrefix + name) >= 0;
}

void TIniFile::OpenKey(const AnsiString& name) {
  if (FMode == WriteMode) {
    // An empty line separates sections, but none precedes the first.
    if (!FLines.empty()) FLines.emplace_back();
    FLines.push_back("[" + KeyPrefix + name + "]");
    FDirty = true;
    return;
  }
  const int i = FindSorted(FSections, KeyPrefix + name);
  // For an unknown section FCurrent becomes null, and reads return their defaults instead of
  // values from the section opened before.
  FCurrent = i < 0 ? nullptr : static_cast<TIniFileGroup*>(FSections.Object(i));
}

const AnsiString* TIniFile::FindText(const AnsiString& name) const {
  if (!FCurrent) return nullptr;
  const int i = FCurrent->Find(name);
  return i < 0 ? nullptr : &FCurrent->Texts[i];
}

bool TIniFile::ValueExists(const AnsiString& name) { return FindText(name) != nullptr; }

bool TIniFile::ReadBool(const AnsiString& name, bool defaultValue) {
  const AnsiString* text = FindText(name);
  // Only the exact text "1" is true; any other stored text is false, not the default.
  return text ? *text == "1" : defaultValue;
}

int32_t TIniFile::ReadInteger(const AnsiString& name, int32_t minValue, int32_t maxValue, int32_t defaultValue) {
  const AnsiString* text = FindText(name);
  int32_t value;
  // The default is returned as given, even when it lies outside the range; only other stored
  // values are clamped.
  if (!text || !ParseIniInteger(*text, value) || value == defaultValue) return defaultValue;
  // std::clamp needs ordered bounds. With range 1 to 10 and default 5, a stored 50 reads as 10.
  return std::clamp(value, minValue, std::max(minValue, maxValue));
}

AnsiString TIniFile::ReadString(const AnsiString& name, const AnsiString& defaultValue) {
  const AnsiString* text = FindText(name);
  return text ? *text : defaultValue;
}

void TIniFile::WriteBool(const AnsiString& name, bool value) { WriteString(name, value ? "1" : "0"); }

void TIniFile::WriteInteger(const AnsiString& name, int32_t value) { WriteString(name, std::to_string(value)); }

void TIniFile::WriteString(const AnsiString& name, const AnsiString& value) {
  if (FMode != WriteMode) return;
  FLines.push_back(name + "=" + value);
  FDirty = true;
}

AnsiString TIniFile::Text() const {
  AnsiString text;
  for (const AnsiString& line : FLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

int TIniFile::Commit() {
  if (FMode != WriteMode) return 0;
  const int error = SaveFileAtomically(FFileName, Text());
  // After a failed save the flag stays set, so the destructor tries once more.
  if (error == 0) FDirty = false;
  return error;
}
