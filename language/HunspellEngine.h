#pragma once
// The hunspell engine behind the five calls the spellchecker makes. Instances are numbered
// handles (0 = none); words pass in the spellchecker's 8-bit code page and are converted to
// the dictionary's own encoding here.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"

// 0 when either file cannot be read or the engine refuses them.
int32_t HunspellInitialize(const std::string& affixFile, const std::string& dictionaryFile);
void HunspellUninitialize(int32_t handle);
bool HunspellSpell(int32_t handle, const AnsiString& word, int codePage);
// The engine's suggestions in its order, converted to the code page (those it cannot hold are
// left out).
std::vector<AnsiString> HunspellSuggest(int32_t handle, const AnsiString& word, int codePage);
