#pragma once
// The offer of a spellchecker for a language that has none. Nothing is downloaded or run: on
// Linux dictionaries come from the distribution, so a Yes names the Debian package that holds
// the language's dictionary. Each language is offered once per run of the program, whatever the
// answer.
#include <cstdint>
#include <string>
#include <vector>

struct TSpellcheckerDownload {
  int32_t Language;     // primary language (Norwegian: the full identifier)
  const char* Code;     // the language's code in the maker's download table
  const char* Package;  // the Debian package of its dictionary
};

// The download entry of a language: matched by its primary language, Norwegian (20) by the full
// identifier 1044 or 2068; nullptr when the table has none.
const TSpellcheckerDownload* FindSpellcheckerDownload(int32_t language);

// Asks about every noted language without a spellchecker not offered yet in this run (optional
// message 49), naming the package on Yes. True would mean the program must close for an
// installer; here it is always false.
bool OfferSpellcheckerDownload();
// The languages offered in this run are the spellcheck manager's OfferedLanguages().
// The information shown on Yes.
std::string SpellcheckerPackageMessage(const std::string& languageName, const std::string& package);
