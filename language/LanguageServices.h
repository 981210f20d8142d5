#pragma once
// The language tools as the document model and the message facility see them (spelling and
// hyphenation): registered by
// the program's composition root (and by tests) for as long as the object lives. Going frees
// the spellcheck and hyphenation managers and puts the built-in answers back.
class TLanguageServices {
public:
  TLanguageServices();
  ~TLanguageServices();
  TLanguageServices(const TLanguageServices&) = delete;
  TLanguageServices& operator=(const TLanguageServices&) = delete;
};

class THyphenation;
// The hyphenation the language services register: the hyphenation manager's module data and the
// user's words (for tools that lay pages out as the program does).
const THyphenation& ManagedHyphenation();
