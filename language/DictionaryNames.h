#pragma once
// The names a spellchecker gives the user dictionaries it makes.
#include <string>

// The first "My Dictionary <n>.tlx" of the folder that names no file.
std::string NewDictionaryFileName(const std::string& folder);
