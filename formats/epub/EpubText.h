#pragma once
// The small pieces an e-book is made of: the strings of the published standards (OPF 2.0,
// Dublin Core 1.1, NCX 2005-1, OCF, XHTML 1.1, kept in the EPUB resources), XML text that every
// reading system takes (no named entity beyond XML's own five, no character XML forbids),
// lengths in em, page file names, language codes, the author's sort form and the book's GUID.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Types.h"

// A string of the standards by its key ("opf-namespace", "ncx-doctype" ...); empty when the
// resource lacks it.
std::string EpubStandard(std::string_view key);

// The fixed OCF container document, without a line end.
std::string EpubContainerXml();

// UTF-16 text as XML content or a quoted attribute value in UTF-8: "&", "<", ">" and '"' as
// XML's references, a no-break space as "&#160;", characters XML 1.0 forbids (controls,
// U+FFFE, U+FFFF) dropped and unpaired surrogates as U+FFFD.
std::string EpubXmlText(std::u16string_view text);
// The same for 8-bit text of the user's code page.
std::string EpubXmlTextAnsi(std::string_view text);

// A length in em of the base size (half-points): two significant digits, "." as separator,
// "0" alone for nothing, a leading "0." losing its zero (240 twips at 24: "1em"; 120: ".5em").
std::string EpubEm(int32_t twips, int32_t baseHalfPoints);

// "001.html", "012.html", "1000.html".
std::string EpubPageFileName(int32_t number);

// The ISO 639-1 code of a primary language id (the low ten bits of a Windows language id);
// "en" for a language without one.
std::string EpubLanguageCode(int32_t primaryLanguage);

// The author as catalogues sort it: "Last, First Middle" (particles "La"/"Le" and suffixes
// "Jr.", "II", "III" kept with the surname).
WideString AuthorFileAs(const WideString& author);

// A new random GUID (UUID version 4) from getrandom: upper-case hexadecimal in the groups
// 8-4-4-4-12, without braces.
std::string NewEpubGuid();

// Where a build takes the GUID of a book without an identifier: NewEpubGuid unless a test
// sets another source.
using TEpubGuidSource = std::function<std::string()>;

// The title-page word of the navigation by language ("Titelblatt", "Page titre" ... "Title page").
WideString EpubTitlePageWord(int32_t primaryLanguage);
