#pragma once
// The font-substitute table: 71 font names and the face that stands in for each, for
// documents that name fonts the system does not have. The table has cycles
// (Arial -> Helvetica -> Arial); whoever follows it stops at them.
#include <string>
#include <vector>

class TFontSubstituteTable {
public:
  // Built from the fixed pairs, split at their first comma, the names sorted.
  TFontSubstituteTable();

  // The substitute of a name (compared without case), or nullptr.
  const std::string* Find(const std::string& name) const;
  int Count() const { return static_cast<int>(FSubstitutes.size()); }

private:
  struct TName {
    std::string Name;
    int Row;  // the row of its substitute
  };
  std::vector<TName> FNames;  // sorted by name without case
  std::vector<std::string> FSubstitutes;
};

// The process-wide table: made and freed with the other global objects (nullptr outside that
// time); the font manager falls back to a table of its own without it.
extern TFontSubstituteTable* FontSubstitutes;

// Font names compare without case (ASCII letters), byte by byte otherwise.
int CompareFontNames(const std::string& a, const std::string& b);
inline bool SameFontName(const std::string& a, const std::string& b) { return CompareFontNames(a, b) == 0; }
