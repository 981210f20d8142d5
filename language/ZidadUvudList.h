#pragma once
// The user's hand on a spellchecker's Zidad Uvud word list: a selected text put into it
// (Tools > Add to Zidad Uvud), the list shown for editing and written back (Tools > Zidad Uvud),
// and the messages of both commands.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "language/StringListEditor.h"

class TDoc;
class TSpellchecker;
class TZidadUvudOptions;

// The longest text the list takes, in characters.
inline constexpr int kMaxZidadUvudText = 63;

// Why a language has no Zidad Uvud: text without a language (1024), or no spellchecker for it.
std::string ZidadUvudUnavailableMessage(int32_t language);
// A selected text longer than kMaxZidadUvudText.
std::string ZidadUvudOverlongMessage();

// The form in which a text that is not in the list yet goes in. A text without capitals goes in
// as it is. One with capitals is checked in lower case: a word that is right in lower case was
// only capitalised where it stood and goes in lower case; a word the spellchecker knows only
// capitalised (a name: its first suggestion is the lower-cased text in other case) goes in the
// spellchecker's form; anything else (unknown words, acronyms the lexicons lack) as typed.
AnsiString ZidadUvudEntryForm(TSpellchecker& spellchecker, const AnsiString& text);

// Puts a text (in the language's code page, 1 to kMaxZidadUvudText characters) into the word
// list: a text already there (compared as the list compares, ignoring case) counts once more and
// is replaced by the new one when that is shorter; a new one goes in with the count 0 in the form
// ZidadUvudEntryForm gives. The spellchecker's settings are marked changed. The caller has waited
// for the cache loader.
void AddZidadUvudText(TSpellchecker& spellchecker, const AnsiString& text);

// The word list's texts in order, for the list editor.
std::vector<AnsiString> ZidadUvudListTexts(const TSpellchecker& spellchecker);
// The edited texts become the word list: a text that was there (in any case) keeps its count, a new one starts
// at 0. The spellchecker's settings are marked changed.
void SetZidadUvudListTexts(TSpellchecker& spellchecker, const std::vector<AnsiString>& texts);

// Tools > Add to Zidad Uvud. Each selected range, the last first: its text in its first paragraph
// without leading blanks goes into the list of the spellchecker of the typing language (an empty
// one is skipped; one longer than the list takes is refused with a message, and the command ends
// there). Without a spellchecker for the language a message says so; a selection of several
// languages (no typing language) adds nothing.
void AddSelectionToZidadUvud(TDoc& doc);

// The list editor with the Zidad Uvud options above the list, as the program shows it.
class TZidadUvudListDialog {
public:
  virtual ~TZidadUvudListDialog();
  // True on OK (the request's list then holds the edited texts). The options write their values
  // as the user changes them.
  virtual bool Edit(TStringListRequest& request, TZidadUvudOptions& options) = 0;
};
void RegisterZidadUvudListDialog(TZidadUvudListDialog* dialog);

// Tools > Zidad Uvud: the word list of the spellchecker of the typing language (for a selection
// of several languages, the language at its start) in the list editor, with the options. OK
// writes the edited list back and marks the spellchecker's settings to be saved (entries, typed or
// loaded from a file, are at most kMaxZidadUvudText characters long); Cancel leaves
// the list and puts the options back as they were. Without a spellchecker for the language a
// message says so; without a registered dialog an error names it. True on OK.
bool EditZidadUvudList(TDoc& doc, std::function<void()> spellAsYouTypeOn);
