#pragma once
// What telling an address from a file name asks of the program: the option store's list of
// top-level domain names and the text locale's idea of a capitalised word. Registered with
// SetUrlTextRules at start-up, in place of the fixed list and ASCII test that stand in before.
#include "core/Url.h"

class TStringList;

class TOptionUrlRules final : public TUrlTextRules {
public:
  explicit TOptionUrlRules(const TStringList& domains) : FDomains(domains) {}

  bool IsTopLevelDomain(std::string_view extension) const override;
  bool IsCapitalizedWord(std::string_view word) const override;

private:
  const TStringList& FDomains;
};
