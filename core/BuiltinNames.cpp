/*
 * Holds the word processor's fixed name tables and turns a typed or stored name back into its
 * built-in meaning. The style tables are parallel: a French name is looked up by position and the
 * English name at the same position is the answer. Field keywords likewise become their position
 * in their table, while a field switch in one of four languages becomes the English word of its
 * row. Accented text is kept as Windows-1252 bytes, so the switch and style lookups decode to
 * UTF-16 before changing case; field keywords are plain ASCII and skip that. The tables are
 * constant, and a failed lookup gives -1 or an empty result.
 */
#include "core/BuiltinNames.h"

// The position is the style's number, and BuiltinStyleNamesFrench must keep the same order,
// because EnglishStyleName carries an index from one table to the other. Inserting or moving an
// entry in one table alone would pair every later style with the wrong translation. The array size
// is fixed too: too few names would leave empty ones at the end without a compile error.
const std::array<std::string_view, 92> BuiltinStyleNames = {
    "Normal",  // 0
    "Heading 1",  // 1
    "Heading 2",  // 2
    "Heading 3",  // 3
    "Heading 4",  // 4
    "Heading 5",  // 5
    "Heading 6",  // 6
    "Heading 7",  // 7
    "Heading 8",  // 8
    "Heading 9",  // 9
    "Index 1",  // 10
    "Index 2",  // 11
    "Index 3",  // 12
    "Index 4",  // 13
    "Index 5",  // 14
    "Index 6",  // 15
    "Index 7",  // 16
    "Index 8",  // 17
    "Index 9",  // 18
    "TOC 1",  // 19
    "TOC 2",  // 20
    "TOC 3",  // 21
    "TOC 4",  // 22
    "TOC 5",  // 23
    "TOC 6",  // 24
    "TOC 7",  // 25
    "TOC 8",  // 26
    "TOC 9",  // 27
    "Normal Indent",  // 28
    "Footnote Text",  // 29
    "Annotation Text",  // 30
    "Header",  // 31
    "Footer",  // 32
    "Index Heading",  // 33
    "Caption",  // 34
    "Table of Figures",  // 35
    "Envelope Address",  // 36
    "Envelope Return",  // 37
    "Footnote Reference",  // 38
    "Annotation Reference",  // 39
    "Line Number",  // 40
    "Page Number",  // 41
    "Endnote Reference",  // 42
    "Endnote Text",  // 43
    "Table of Authorities",  // 44
    "Macro Text",  // 45
    "TOA Heading",  // 46
    "List",  // 47
    "List 2",  // 48
    "List 3",  // 49
    "List 4",  // 50
    "List 5",  // 51
    "List Bullet",  // 52
    "List Bullet 2",  // 53
    "List Bullet 3",  // 54
    "List Bullet 4",  // 55
    "List Bullet 5",  // 56
    "List Number",  // 57
    "List Number 2",  // 58
    "List Number 3",  // 59
    "List Number 4",  // 60
    "List Number 5",  // 61
    "Title",  // 62
    "Closing",  // 63
    "Signature",  // 64
    "Default Paragraph Font",  // 65
    "Body Text",  // 66
    "Body Text Indent",  // 67
    "List Continue",  // 68
    "List Continue 2",  // 69
    "List Continue 3",  // 70
    "List Continue 4",  // 71
    "List Continue 5",  // 72
    "Message Header",  // 73
    "Subtitle",  // 74
    "Salutation",  // 75
    "Date",  // 76
    "Body Text First Indent",  // 77
    "Body Text First Indent 2",  // 78
    "Note Heading",  // 79
    "Body Text 2",  // 80
    "Body Text 3",  // 81
    "Body Text Indent 2",  // 82
    "Body Text Indent 3",  // 83
    "Block Text",  // 84
    "Hyperlink",  // 85
    "Followed Hyperlink",  // 86
    "Strong",  // 87
    "Emphasis",  // 88
    "Document Map",  // 89
    "Plain Text",  // 90
    "TOC Title",  // 91
};

// The accents are single Windows-1252 bytes, not UTF-8. A literal is split where the letter after
// an escape is itself a hex digit: "exp\xE9" "diteur" must stay in two pieces, since \xE9d would
// be read as one longer escape. "L\xE9gende" needs no split, as g is not a hex digit.
const std::array<std::string_view, 92> BuiltinStyleNamesFrench = {
    "Normal",  // 0
    "Titre 1",  // 1
    "Titre 2",  // 2
    "Titre 3",  // 3
    "Titre 4",  // 4
    "Titre 5",  // 5
    "Titre 6",  // 6
    "Titre 7",  // 7
    "Titre 8",  // 8
    "Titre 9",  // 9
    "Index 1",  // 10
    "Index 2",  // 11
    "Index 3",  // 12
    "Index 4",  // 13
    "Index 5",  // 14
    "Index 6",  // 15
    "Index 7",  // 16
    "Index 8",  // 17
    "Index 9",  // 18
    "TM 1",  // 19
    "TM 2",  // 20
    "TM 3",  // 21
    "TM 4",  // 22
    "TM 5",  // 23
    "TM 6",  // 24
    "TM 7",  // 25
    "TM 8",  // 26
    "TM 9",  // 27
    "Retrait normal",  // 28
    "Note de bas de page",  // 29
    "Annotation",  // 30
    "En-t\xEAte",  // 31
    "Pied de page",  // 32
    "Titre d'index",  // 33
    "L\xE9gende",  // 34
    "Table des illustrations",  // 35
    "Adresse destinataire",  // 36
    "Adresse exp\xE9" "diteur",  // 37
    "Appel de note de bas de page",  // 38
    "Appel d'annotation",  // 39
    "Num\xE9ro de ligne",  // 40
    "Num\xE9ro de page",  // 41
    "Appel de note de fin",  // 42
    "Note de fin",  // 43
    "Table de r\xE9" "f\xE9rences juridiques",  // 44
    "Texte de macro",  // 45
    "Titre de table de r\xE9" "f\xE9rences",  // 46
    "Liste",  // 47
    "Liste 2",  // 48
    "Liste 3",  // 49
    "Liste 4",  // 50
    "Liste 5",  // 51
    "Liste \xE0 puces",  // 52
    "Liste \xE0 puces 2",  // 53
    "Liste \xE0 puces 3",  // 54
    "Liste \xE0 puces 4",  // 55
    "Liste \xE0 puces 5",  // 56
    "Liste \xE0 num\xE9ros",  // 57
    "Liste \xE0 num\xE9ros 2",  // 58
    "Liste \xE0 num\xE9ros 3",  // 59
    "Liste \xE0 num\xE9ros 4",  // 60
    "Liste \xE0 num\xE9ros 5",  // 61
    "Titre",  // 62
    "Salutations",  // 63
    "Signature",  // 64
    "Police par d\xE9" "faut",  // 65
    "Corps de texte",  // 66
    "Retrait corps de texte",  // 67
    "Liste continue",  // 68
    "Liste continue 2",  // 69
    "Liste continue 3",  // 70
    "Liste continue 4",  // 71
    "Liste continue 5",  // 72
    "En-t\xEAte de message",  // 73
    "Sous-titre",  // 74
    "Salutation",  // 75
    "Date",  // 76
    "Retrait corps et 1re ligne",  // 77
    "Retrait corps et 1re ligne 2",  // 78
    "Titre de note",  // 79
    "Corps de texte 2",  // 80
    "Corps de texte 3",  // 81
    "Retrait corps de texte 2",  // 82
    "Retrait corps de texte 3",  // 83
    "Normal centr\xE9",  // 84
    "Lien hypertexte",  // 85
    "Lien hypertexte suivi",  // 86
    "Gras",  // 87
    "Italique",  // 88
    "Plan de document",  // 89
    "Texte brut",  // 90
    "Titre TM",  // 91
};

#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

// The position is the field kind that FieldKindFromName returns, so "PAGE" at position 33 is kind
// 33. A "?" holds the place of a number that has no keyword; removing one would shift the kinds
// after it.
const std::array<std::string_view, 92> FieldKindNames = {
    "?", "?", "BOOKMARK", "REF", "XE", "FTNREF", "SET", "IF", "INDEX", "TC",                      // 0-9
    "STYLEREF", "RD", "SEQ", "TOC", "INFO", "TITLE", "SUBJECT", "AUTHOR", "KEYWORDS", "COMMENTS",  // 10-19
    "LASTSAVEDBY", "CREATEDATE", "SAVEDATE", "PRINTDATE", "REVNUM", "EDITTIME", "NUMPAGES", "NUMWORDS",
    "NUMCHARS", "FILENAME",                                                                        // 20-29
    "TEMPLATE", "DATE", "TIME", "PAGE", "=", "QUOTE", "?", "PAGEREF", "ASK", "FILLIN",             // 30-39
    "?", "NEXT", "NEXTIF", "SKIPIF", "MERGEREC", "DDE", "DDEAUTO", "?", "PRINT", "EQ",             // 40-49
    "?", "MACROBUTTON", "AUTONUMOUT", "AUTONUMLGL", "AUTONUM", "?", "LINK", "SYMBOL", "EMBED",
    "MERGEFIELD",                                                                                  // 50-59
    "USERNAME", "USERINITIALS", "USERADDRESS", "BARCODE", "DOCVARIABLE", "SECTION", "SECTIONPAGES",
    "INCLUDEPICTURE", "INCLUDETEXT", "FILESIZE",                                                   // 60-69
    "FORMTEXT", "FORMCHECKBOX", "NOTEREF", "TOA", "TA", "MERGESEQ", "?", "PRIVATE", "DATABASE",
    "AUTOTEXT",                                                                                    // 70-79
    "COMPARE", "ADDIN", "?", "FORMDROPDOWN", "ADVANCE", "DOCPROPERTY", "?", "?", "HYPERLINK",
    "AUTOTEXTLIST",                                                                                // 80-89
    "LISTNUM", "?"};                                                                               // 90-91

namespace {

// Changes a to z only, whatever the locale; digits, signs such as "=" and bytes above 127 come
// back as they are.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool SameAsciiText(std::string_view a, std::string_view b) {
  // Equal lengths are what let the loop index both texts with i; it also keeps a mere prefix such
  // as "PAGE" from matching "PAGEREF".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Upper case of Windows-1252 text.
std::string UpperCp1252(std::string_view text) {
  // The round trip through UTF-16 is what raises accented letters: byte E9 (é) becomes C9 (É),
  // which AsciiUpper would leave alone.
  return WideToCodePage(1252, LocaleUpperCase(kLocaleUserDefault, CodePageToWide(1252, text)));
}

}  // namespace

// Matches the whole keyword without regard to ASCII case: "page" gives 33. Blanks are not trimmed,
// and an unknown or empty keyword gives -1.
int FieldKindFromName(std::string_view keyword) {
  // The placeholder is skipped explicitly, otherwise the keyword "?" would come back as kind 0.
  for (size_t i = 0; i < FieldKindNames.size(); ++i)
    if (FieldKindNames[i] != "?" && SameAsciiText(FieldKindNames[i], keyword)) return static_cast<int>(i);
  return -1;
}

// Each row gives one switch in English, French, German and Spanish. Entries must be upper case in
// Windows-1252, because EnglishFieldSwitch raises only the keyword and then compares exactly; a
// lower-case entry could not match.
const std::array<TFieldSwitchName, 12> FieldSwitchNames = {{
    {"ALPHABETIC", "ALPHABETIQUE", "ALPHABETISCH", "ALFAB\xC9TICO"},
    {"ARABIC", "ARABE", "ARABISCH", "AR\xC1" "BIGO"},
    {"CAPS", "INITIALESMAJ", "INITIAL", "MAY\xDASCULAS"},
    {"CARDTEXT", "TEXTECARD", "GRUNDTEXT", "CARDTEXTO"},
    {"CHARFORMAT", "FORMATCAR", "ZEICHENFORMAT", "FORMATOCAR\xC1" "C"},
    {"DOLLARTEXT", "TEXTEMONNAIE", "W\xC4HRUNGSTEXT", "TEXTOMONEDA"},
    {"FIRSTCAP", "PREMIEREMAJ", "SATZANFANGGROSS", "PRIMERAMAY\xDAS"},
    {"HEXLOWER", "HEXMINUSCULE", "HEXKLEINBUCHSTABEN", "HEXMIN\xDAS"},
    {"MERGEFORMAT", "FUSIONFORMAT", "FORMATVERBINDEN", "COMFORMATO"},
    {"ORDINAL", "ORDINAL", "ORDNUNGSZAHL", "ORDINAL"},
    {"ORDTEXT", "TEXTEORD", "ORDTEXT", "ORDTEXTO"},
    {"ROMANUPPER", "ROMAINMAJUSCULE", "R\xD6MISCHGROSSBUCHSTABEN", "ROMANOMAY\xDAS"},
}};

// Accepts a switch in any of the four languages and any case: "arabe" becomes "ARABE", matches the
// French column and gives "ARABIC". An English word gives itself in upper case, and an unknown one
// gives an empty view. The result refers to the constant table, not to the local upper-case copy,
// so it stays valid after the return.
std::string_view EnglishFieldSwitch(std::string_view keyword) {
  const std::string upper = UpperCp1252(keyword);
  for (const TFieldSwitchName& s : FieldSwitchNames)
    if (upper == s.English || upper == s.French || upper == s.German || upper == s.Spanish) return s.English;
  return {};
}

// Three lists of date and time patterns: day first, month first, and French. The first two fill 22
// of the 31 places and the rest are empty views, so a reader must stop at the first empty pattern.
// Case matters, MM being the month and mm the minutes, and quoted text such as 'le' is literal.
const std::array<std::array<std::string_view, 31>, 3> DateTimePresets = {{
    {"ddddd", "dddddd", "dd MMMM yyyy", "dd/MM/yy", "yyyy-MM-dd", "dd-MMM-yy", "dd.MM.yyyy", "dd MMM. yy",
     "MMMM yy", "MMM-yy", "dd/MM/yyyy HH:mm", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm tt",
     "dd/MM/yyyy HH:mm:ss tt", "dddd, dd MMMM yyyy, HH:mm", "dddd, dd MMMM yyyy, hh:mm tt",
     "dddd, dd MMMM yyyy, HH:mm:ss", "dddd, dd MMMM yyyy, hh:mm:ss tt", "HH:mm", "HH:mm:ss", "h:mm tt",
     "h:mm:ss tt"},
    {"ddddd", "dddddd", "MMMM dd, yyyy", "dd MMMM yyyy", "M/dd/yy", "yyyy-MM-dd", "dd-MMM-yy", "M.dd.yyyy",
     "MMM. dd, yy", "MMMM yy", "M/dd/yyyy HH:mm", "M/dd/yyyy HH:mm:ss", "M/dd/yyyy HH:mm tt",
     "M/dd/yyyy HH:mm:ss tt", "dddd, MMMM dd, yyyy, HH:mm", "dddd, MMMM dd, yyyy, hh:mm tt",
     "dddd, MMMM dd, yyyy, HH:mm:ss", "dddd, MMMM dd, yyyy, hh:mm:ss tt", "HH:mm", "HH:mm:ss", "h:mm tt",
     "h:mm:ss tt"},
    {"ddddd", "dddddd", "dd/MM/yy", "'le' dd/MM/yy", "dd/MM/yyyy", "'le' dd/MM/yyyy", "dd.MM.yyyy", "dd.MM.yy",
     "yy-MM-dd", "dddd d MMMM yyyy", "'le' d MMMM yyyy", "dddd, 'le' d MMMM yyyy", "'le' dddd d MMMM yyyy",
     "d MMMM, yyyy", "dd-MMM-yyyy", "dd-MMM-yy", "MMMM yyyy", "dd/MM/yyyy HH:mm:ss", "dddd, d MMMM yyyy HH:mm:ss",
     "dddd, d MMMM yyyy HH:mm", "dddd, hh:mm", "d MMMM yyyy, hh:mm", "dd-MMM-yy, hh:mm", "dddd, dd-MMM-yy hh:mm",
     "dd-MMM-yy, HH:mm", "dd-MMM-yy, HH:mm:ss", "dddd d MMMM yyyy, hh:mm", "dddd d MMMM yyyy, hh:mm:ss", "HH:mm",
     "HH:mm:ss", "hh 'h' mm"},
}};

// Lower case and without the dot, so an extension has to be brought to that form before it is
// compared.
const std::array<std::string_view, 10> PictureFileExtensions = {"bmp", "emf", "wmf", "jpg", "gif",
                                                                "png", "tif", "pcd", "pcx", "tga"};

// Gives the English name of a built-in style from its French one, ignoring case: "titre 1" is
// found at position 1 and gives "Heading 1". The whole name must match, since "Salutations" is
// "Closing" while "Salutation" is "Salutation".
AnsiString EnglishStyleName(const AnsiString& name) {
  const std::u16string lower = LocaleLowerCase(kLocaleUserDefault, CodePageToWide(1252, name));
  for (size_t i = 0; i < BuiltinStyleNamesFrench.size(); ++i) {
    const std::u16string french = CodePageToWide(1252, BuiltinStyleNamesFrench[i]);
    // The length test spares most entries the lower-casing. It relies on lower-casing not changing
    // a name's length, because the French side is measured before the conversion and the given
    // name after it.
    if (french.size() == lower.size() && LocaleLowerCase(kLocaleUserDefault, french) == lower)
      return AnsiString(BuiltinStyleNames[i]);
  }
  // Reached for custom styles and also for English names that differ from the French, such as
  // "Heading 1"; an empty result therefore means no translation was found, not that the style is
  // not built in.
  return {};
}
