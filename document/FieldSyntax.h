#pragma once
// Field instructions in the syntax of Word field codes: the tokenizer, the parsers and builders
// of the instructions the program writes itself (HYPERLINK, TOC, SYMBOL, PAGEREF, NOTEREF,
// STYLEREF), and the format switches applied to field results.
//
// Instructions come from files: every parser accepts any text and answers defaults for what is
// missing.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "core/DateTime.h"

class TField;
class TStyleList;

// The tokens after the instruction's first word. Blanks outside double quotes separate tokens;
// a quoted argument loses its quotes, "\"" inside it becomes a quote and "\\" a backslash; a
// quoted argument directly followed by text is a token of its own.
std::vector<AnsiString> SplitFieldInstruction(const AnsiString& instruction);
// A backslash before every double quote and every backslash.
AnsiString EscapeFieldText(const AnsiString& text);

void ParseHyperlinkInstruction(const AnsiString& instruction, AnsiString& target, AnsiString& bookmark,
                               AnsiString& tooltip);
// HYPERLINK "target" [\l "bookmark"] [\o "tooltip"]; a target with "@" but neither "//" nor
// "mailto:" gets "mailto:" before it.
AnsiString BuildHyperlinkInstruction(const AnsiString& target, const AnsiString& bookmark,
                                     const AnsiString& tooltip);

struct TTocOptions {
  uint8_t ShowPageNumbers = 1;
  uint8_t RightAligned = 0;  // page numbers right-aligned with a tab leader
  uint8_t Leader = 0;        // 0-based leader number
  int32_t OutlineLevels = 3; // 1 to 9
  uint8_t HasSeparator = 0;
  AnsiString Separator;
};
void ParseTocInstruction(const AnsiString& instruction, TTocOptions& options);
AnsiString BuildTocInstruction(const TTocOptions& options);

// 1 "alphabetic", 2 "ALPHABETIC", 3 "roman", 4 "ROMAN" (exact case, checked in that order), else
// the default (255 giving 0). The result is a style of FormatNumber.
int32_t GetNumberFormatSwitch(const AnsiString& instruction, int32_t defaultStyle);
// The token after the last date-picture switch "\@"; empty when there is none.
AnsiString GetDateFormatSwitch(const AnsiString& instruction);

// The character code (the digits after the first blank; 63 without a blank) and the font named
// after "\f ".
int32_t ParseSymbolInstruction(const AnsiString& instruction, AnsiString& fontName);
AnsiString BuildSymbolInstruction(int32_t code, const AnsiString& fontName);

void ParsePageRefInstruction(const AnsiString& instruction, bool& hyperlink, bool& relative,
                             AnsiString& bookmark);
void ParseNoteRefInstruction(const AnsiString& instruction, bool& hyperlink, bool& noteFormat,
                             AnsiString& bookmark);

// A STYLEREF instruction: true when "\l" (search from the bottom of the page) is given; paragraphNumber
// tells "\n". The style name (cut before its first comma) is looked up by stored name, then by
// display name, then as a French built-in name by its English name; found, styleIndex is the
// style's index and styleName its stored name, else styleIndex is -1 and the name stays as written.
bool ParseStyleRefInstruction(const TStyleList& styles, const AnsiString& instruction, int32_t& styleIndex,
                              bool& paragraphNumber, AnsiString& styleName);

// The case switch of an instruction ("Upper", "Lower", "FirstCap", "Caps", exact case, checked
// in that order) applied to a result under the text locale.
WideString ApplyFieldCaseSwitch(const AnsiString& instruction, const WideString& text);
// A number result: FormatNumber with the number switch, then the case switch.
WideString FormatNumberFieldResult(const TField& field, int32_t number, int32_t defaultStyle);
// A date or time result: empty for a zero date-time; else the date-picture switch's picture or,
// without one, the first picture of the language's time list (TIME fields) or date list of the
// date and time options, then the case switch.
WideString FormatDateFieldResult(const TField& field, int32_t language, TDateTime dateTime);
