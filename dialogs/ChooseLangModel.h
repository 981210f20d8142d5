#pragma once
// The language chooser without its widget: the lines in their order (the recently used
// languages, "no language" when offered, every language known, then the language given when it
// is none of these), the line chosen, and what OK answers.
#include <cstdint>
#include <vector>

// One line of a language list: its language and whether a separator follows it (after the last
// recently used language).
struct TLanguageLine {
  uint32_t Language;
  bool Separator;
};
// The recently used languages, "no language" (1024) when offered, then every language known.
std::vector<TLanguageLine> LanguageLines(bool offerNoLanguage);

// The chooser's flags.
enum TChooseLangFlag : uint8_t {
  clOfferNoLanguage = 1,  // the "no language" line (1024)
  clReportSame = 2,       // OK answers true even for the language given
};

class TChooseLangModel {
public:
  TChooseLangModel(int32_t initial, uint8_t flags);

  const std::vector<TLanguageLine>& Lines() const { return FLines; }
  // The first line of the language given; -1 when nothing is chosen.
  int Selected() const { return FSelected; }
  void Select(int line);
  // The chosen line's language; kUndefined when none.
  int32_t Chosen() const;
  // OK (or a double click): the choice goes to the front of the recently used languages; true
  // when it differs from the language given or clReportSame asks, language then holding it.
  bool Accept(int32_t& language) const;

private:
  std::vector<TLanguageLine> FLines;
  int FSelected = -1;
  int32_t FInitial;
  uint8_t FFlags;
};
