#pragma once
// The namespaces the package readers know, with the prefix the program uses for each, so that a
// name reads the same whatever prefix a file declared for its namespace.
#include <string_view>

// The program's prefix of a namespace URI ("" for the package namespaces read without one);
// nullptr for a namespace the program does not know.
const char* KnownNamespacePrefix(std::string_view uri);
