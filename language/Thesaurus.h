#pragma once
// The thesaurus: meanings and synonyms of an English word from the MyThes data that Debian
// installs (mythes-en-us). Words pass in Windows-1252.
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

class MyThes;

struct TThesaurusMeaning {
  AnsiString Definition;
  std::vector<AnsiString> Synonyms;
};

class TThesaurus {
public:
  // The index and data files; both must be readable.
  TThesaurus(const std::string& indexFile, const std::string& dataFile);
  ~TThesaurus();
  TThesaurus(const TThesaurus&) = delete;
  TThesaurus& operator=(const TThesaurus&) = delete;

  bool Available() const { return FThesaurus != nullptr; }
  // The meanings of a word (tried as typed, then in lower case); empty when it is unknown.
  std::vector<TThesaurusMeaning> Lookup(const AnsiString& word) const;

private:
  std::unique_ptr<MyThes> FThesaurus;
  std::string FEncoding;
};

// The English thesaurus of the system (/usr/share/mythes), made on first use; nullptr when the
// data is not installed.
const TThesaurus* EnglishThesaurus();
// Whether EnglishThesaurus() gives a thesaurus, answered without reading its data (the index alone
// takes a good part of a start-up to read): true when both files are readable.
bool EnglishThesaurusInstalled();

// The thesaurus window of the user interface: shows the meanings of a word and answers the
// replacement chosen. Registered by the interface; without it the thesaurus command is off.
using TShowThesaurus = bool (*)(const AnsiString& word, AnsiString& replacement);
void RegisterThesaurusWindow(TShowThesaurus show);
TShowThesaurus ThesaurusWindow();
