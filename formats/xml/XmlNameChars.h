#pragma once
// Which characters make an XML name, as the package readers judge names.
#include <cstdint>

// A character that may begin a name (a letter, '_' or ':').
bool IsXmlNameStartChar(uint32_t code);
// A character that may stand anywhere in a name after its first.
bool IsXmlNameChar(uint32_t code);
