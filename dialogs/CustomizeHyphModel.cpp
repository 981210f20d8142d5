/*
 * Keeps hyphenated words and their hyphen-free keys in two lists that share an index, and edits
 * them through one typed text. `SetTyped` and `Click` set both the text and `Selected`, and `Add`
 * and `Delete` then act on that selection. Each change has to touch both lists at the same index
 * and keep the keys in `CompareKeys` order, on which the binary search in `Add` depends.
 */
#include "dialogs/CustomizeHyphModel.h"

#include <algorithm>
#include <fstream>
#include <numeric>

#include "core/LangCase.h"

namespace {

int CompareKeys(const AnsiString& a, const AnsiString& b) { return LangLowerCase(a).compare(LangLowerCase(b)); }
bool SameKey(const AnsiString& a, const AnsiString& b) { return CompareKeys(a, b) == 0; }

}  // namespace

TCustomizeHyphModel::TCustomizeHyphModel(std::vector<AnsiString> keys, std::vector<AnsiString> lines)
    : Keys(std::move(keys)), Lines(std::move(lines)) {
  // Makes the lists equally long: surplus lines are dropped and missing ones become empty.
  Lines.resize(Keys.size());
}

// " -hy--phen- " becomes "hy-phen". Blanks are skipped before the hyphen test, so "- -" also
// counts as one run.
AnsiString TCustomizeHyphModel::NormalizePattern(const AnsiString& typed) {
  AnsiString pattern;
  for (char c : typed) {
    if (c == ' ' || c == '\t') continue;
    if (c == '-' && (pattern.empty() || pattern.back() == '-')) continue;
    pattern += c;
  }
  while (!pattern.empty() && pattern.back() == '-') pattern.pop_back();
  return pattern;
}

AnsiString TCustomizeHyphModel::KeyOf(const AnsiString& pattern) {
  AnsiString key;
  for (char c : pattern)
    if (c != '-') key += c;
  return key;
}

int TCustomizeHyphModel::FindKeyStart(const AnsiString& key) const {
  // An empty key is a prefix of every key and would select the first line.
  if (key.empty()) return -1;
  const AnsiString lower = LangLowerCase(key);
  // In sorted order a word comes before its extensions, so typing "tab" finds "tab" ahead of
  // "table".
  for (size_t i = 0; i < Keys.size(); ++i)
    if (LangLowerCase(Keys[i]).compare(0, lower.size(), lower) == 0) return static_cast<int>(i);
  return -1;
}

void TCustomizeHyphModel::SetTyped(const AnsiString& text) {
  FTyped = text;
  Selected = FindKeyStart(KeyOf(Pattern()));
}

bool TCustomizeHyphModel::Replacing() const {
  return Selected >= 0 && SameKey(Keys[static_cast<size_t>(Selected)], KeyOf(Pattern()));
}

bool TCustomizeHyphModel::AddEnabled() const {
  const AnsiString pattern = Pattern();
  return !pattern.empty() && std::find(Lines.begin(), Lines.end(), pattern) == Lines.end();
}

void TCustomizeHyphModel::Add() {
  if (!AddEnabled()) return;
  const AnsiString pattern = Pattern(), key = KeyOf(pattern);
  if (Replacing()) {
    // The keys differ at most in case, so the entry keeps its sorted place and no move is needed.
    Keys[static_cast<size_t>(Selected)] = key;
    Lines[static_cast<size_t>(Selected)] = pattern;
    return;
  }
  const auto at = std::lower_bound(Keys.begin(), Keys.end(), key,
                                   [](const AnsiString& a, const AnsiString& b) { return CompareKeys(a, b) < 0; });
  // Taken before the insertion, which invalidates the iterator `at`.
  const auto index = at - Keys.begin();
  Keys.insert(at, key);
  Lines.insert(Lines.begin() + index, pattern);
  Selected = static_cast<int>(index);
}

void TCustomizeHyphModel::Click(int row) {
  if (row < 0 || row >= static_cast<int>(Lines.size())) return;
  FTyped = Lines[static_cast<size_t>(row)];
  // Set directly instead of by searching, so that the clicked row stays selected even if an
  // earlier key matches too.
  Selected = row;
}

void TCustomizeHyphModel::Delete() {
  if (Selected < 0 || Selected >= static_cast<int>(Lines.size())) return;
  Keys.erase(Keys.begin() + Selected);
  Lines.erase(Lines.begin() + Selected);
  if (Lines.empty()) {
    Selected = -1;
    FTyped.clear();
    return;
  }
  // After the erase the same index names the next line; deleting the last of five selects row 3.
  Click(std::min(Selected, static_cast<int>(Lines.size()) - 1));
}

void TCustomizeHyphModel::LoadLines(const std::vector<AnsiString>& lines) {
  std::vector<AnsiString> patterns;
  for (const AnsiString& line : lines) {
    const AnsiString pattern = NormalizePattern(line);
    if (!pattern.empty()) patterns.push_back(pattern);
  }
  std::vector<size_t> order(patterns.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes and not the patterns; being stable, it leaves patterns with equal keys in the
  // order of the file.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CompareKeys(KeyOf(patterns[a]), KeyOf(patterns[b])) < 0; });
  Keys.clear();
  Lines.clear();
  for (size_t i : order) {
    Keys.push_back(KeyOf(patterns[i]));
    Lines.push_back(patterns[i]);
  }
  FTyped.clear();
  Selected = -1;
}

std::vector<AnsiString> TCustomizeHyphModel::ReadLinesFile(const std::filesystem::path& file) {
  std::vector<AnsiString> lines;
  std::ifstream in(file, std::ios::binary);
  AnsiString line;
  // A file of patterns is small; a huge one is read only so far.
  constexpr size_t kMaxLines = 100000;
  while (lines.size() < kMaxLines && std::getline(in, line)) {
    // Binary mode keeps the CR of a CR LF ending, so it is removed here. A file that cannot be
    // opened gives an empty list.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool TCustomizeHyphModel::WriteLinesFile(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const AnsiString& line : Lines) out << line << "\r\n";
  return static_cast<bool>(out);
}

std::filesystem::path TCustomizeHyphModel::ProposedSaveFile(const std::filesystem::path& folder) {
  for (int n = 1;; ++n) {
    const std::filesystem::path file = folder / ("Hyphenation Patterns " + std::to_string(n) + ".txt");
    std::error_code error;
    // The link itself is tested, so a dangling link also takes up its number. A status that cannot
    // be read counts as free, which ends the loop.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return file;
  }
}
