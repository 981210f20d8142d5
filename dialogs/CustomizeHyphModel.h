#pragma once
// The customisation dialog of hyphenation without its controls: the user's hyphenated words of a
// language as two parallel lists, the keys (words without hyphens, sorted ignoring case) and the
// lines shown (hyphenated words, in key order), with the typed pattern that adds or replaces a
// line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Types.h"

class TCustomizeHyphModel {
public:
  TCustomizeHyphModel(std::vector<AnsiString> keys, std::vector<AnsiString> lines);

  // The typed text as a pattern: blanks removed, runs of "-" made one, "-" at either end removed.
  static AnsiString NormalizePattern(const AnsiString& typed);
  static AnsiString KeyOf(const AnsiString& pattern);

  // The edit's text changed (typed, or copied from a click in the list): the first line whose key
  // begins with the typed key is selected (none when no key does).
  void SetTyped(const AnsiString& text);
  const AnsiString& Typed() const { return FTyped; }
  AnsiString Pattern() const { return NormalizePattern(FTyped); }

  // Add is possible for a pattern that is not already a line (exact case); it replaces the
  // selected line when that line's key is the pattern's key ignoring case.
  bool AddEnabled() const;
  bool Replacing() const;
  const char* AddCaption() const { return Replacing() ? "&Replace" : "&Add"; }
  bool DeleteEnabled() const { return Selected >= 0; }

  void Add();
  // A click in the list copies the line into the edit.
  void Click(int row);
  // The selected line goes; the next one (the previous after the last) is selected and copied.
  void Delete();
  // The lines of a file replace both lists; the edit is cleared.
  void LoadLines(const std::vector<AnsiString>& lines);
  static std::vector<AnsiString> ReadLinesFile(const std::filesystem::path& file);
  bool WriteLinesFile(const std::filesystem::path& file) const;
  // The save proposal: "Hyphenation Patterns %d.txt" in the folder, the first number from 1
  // that no file has.
  static std::filesystem::path ProposedSaveFile(const std::filesystem::path& folder);

  std::vector<AnsiString> Keys, Lines;
  int Selected = -1;

private:
  int FindKeyStart(const AnsiString& key) const;
  AnsiString FTyped;
};
