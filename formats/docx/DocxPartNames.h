#pragma once
// Part names of an Open Packaging package as the DOCX reader resolves them: a "PartName" of the
// content types, a relationship "Target" taken against the part that holds the relationship,
// and the relationships part that belongs beside a part. The result is the name of a ZIP entry
// ("word/document.xml": no leading "/"); nothing here ever becomes a path of the file system.
//
// Names are percent-decoded before they are resolved. A name that would leave the package root ("..", "/../x"), or that holds a backslash, a NUL,
// a drive letter, a scheme ("http:") or another colon is refused, so a hostile package can
// only ever name its own entries.
#include <string>
#include <string_view>

// The entry of a part name ("/word/document.xml" or "word/document.xml"); false when refused.
bool DocxResolvePartName(std::string_view partName, std::string& entry);
// The entry a relationship target names, relative to the folder of the source entry (an
// absolute target starts at the package root); "." and ".." segments are resolved. False when
// refused.
bool DocxResolveTarget(std::string_view sourceEntry, std::string_view target, std::string& entry);
// The relationships entry of a part: "word/document.xml" gives "word/_rels/document.xml.rels".
std::string DocxRelationshipsEntry(std::string_view entry);
// The folder of an entry with its final "/" ("word/" for "word/document.xml"; empty at the root).
std::string_view DocxEntryFolder(std::string_view entry);
// Replaces every "%xx" escape of two hexadecimal digits by its byte; other text stays.
std::string DocxPercentDecode(std::string_view text);
