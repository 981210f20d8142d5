#pragma once
// The spelling pop-up menu of a document window: the layout of the finding's kind ("DBLDWRD",
// "NOSPELLCHECKER", "MSPLTWRD_NOSUGG", "MSPLTWRD") with the suggestions, the AutoCorrect
// suggestions, the user dictionaries and the recent languages put in at the items of their Tags,
// and the clipboard commands and the object menus after them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/MenuData.h"
#include "core/Types.h"
#include "window/DocFormServices.h"

// One item; captions are UTF-16 with "&" before the access letter.
struct TSpellingMenuItem {
  WideString Caption;
  bool Separator = false;
  int32_t Tag = 0;
  bool Checked = false;
  TSpellingChoice Choice;
  std::vector<TSpellingMenuItem> Items;
};

struct TSpellingMenu {
  std::vector<TSpellingMenuItem> Items;
  // The main window's menus appended whole after the items ("-": a separator).
  std::vector<std::string> Parts;
};

// Tags the spelling layouts mark their places with.
inline constexpr int32_t kTagSuggestions = 812, kTagAddToDictionary = 816, kTagEditDictionary = 817,
                         kTagAutoCorrectSuggestions = 818, kTagLanguages = 820;
// The spelling options ("Flags2"): spell as you type, underline misspellings.
inline constexpr int32_t kSpellingAsYouType = 0x80, kUnderlineMisspellings = 0x100;
// At most this many recent languages are offered.
inline constexpr size_t kSpellingMenuLanguages = 6;

// The layout a finding's menu starts from.
const char* SpellingMenuLayout(const TSpellingFinding& finding);
// The menu of the finding on its layout (captions of the layout in Windows-1252). languages are
// the recent languages, most recent first; languageName names one (UTF-8).
TSpellingMenu ComposeSpellingMenu(const std::vector<TMenuNode>& layout, const TSpellingFinding& finding,
                                  const std::vector<uint32_t>& languages,
                                  const std::function<AnsiString(uint32_t)>& languageName);
