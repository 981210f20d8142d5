#pragma once
// Commands that change a setting of the whole document: its hyphenation options (edit action
// 47) and its default language (edit action 25).
#include <cstdint>

class TDoc;

// values: the automatic-hyphenation flag in the low byte (the hyphenate-capitals flag in the
// next), the hyphenation zone in twips and the most consecutive hyphenated lines (0: no limit).
void ChangeHyphOptions(TDoc& doc, const int32_t values[3]);
// Nothing when the language is already the default one or no operation is open.
void SetDefaultLanguage(TDoc& doc, int32_t language);
// The language given to this document as its own default (edit action 25), 0 when it has
// none: every document starts with the program's default language for new text, which names
// no choice made for the document.
int32_t DocumentDefaultLanguage(const TDoc& doc);

// Registers edit actions 25 and 47.
void RegisterDocumentSettingsActions();
