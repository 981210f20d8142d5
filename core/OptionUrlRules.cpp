/*
 * Looks up domains by comparing list entries one by one, and forwards the word test.
 */
#include "core/OptionUrlRules.h"

#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/StringList.h"

bool TOptionUrlRules::IsTopLevelDomain(std::string_view extension) const {
  const AnsiString wanted(extension);
  for (int i = 0; i < FDomains.Count(); ++i)
    if (LangStrIComp(FDomains[i].c_str(), wanted.c_str()) == 0) return true;
  return false;
}

// The leading :: selects the global function; plain lookup would find this member.
bool TOptionUrlRules::IsCapitalizedWord(std::string_view word) const { return ::IsCapitalizedWord(AnsiString(word)); }
