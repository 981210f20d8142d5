#pragma once
// The rich-message markup of message and tip texts: "^" and one code letter. b, i, u and s
// toggle bold, italic, underline and strike-out; A, R, B, G and F set the colour (automatic, red,
// blue, green, fuchsia); d returns to the defaults; p breaks the line; "^^" shows one "^". A "^"
// before any other character is dropped with it, and so is a "^" at the very end. Codes are
// case-sensitive. A value put into a message text (a file name, a word) goes in through
// RichLiteral, so that it shows as it stands.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct TRichAttributes {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  char Color = 'A';  // A, R, B, G or F
  bool operator==(const TRichAttributes&) const = default;
};

// A run of text in one state, or a line break (empty text).
struct TRichRun {
  std::string Text;
  TRichAttributes Attributes;
  bool LineBreak = false;
};

// The colour of a code as 0x00BBGGRR; kAutoColor (0xFF000000) for A and unknown codes.
uint32_t RichColorValue(char code);

std::vector<TRichRun> ParseRichMessage(std::string_view text);
// The value as a message text shows it literally: every "^" doubled. The UTF-16 form serves
// messages built as wide text.
std::string RichLiteral(std::string_view value);
std::u16string RichLiteral(std::u16string_view value);
// The message with each "%s" taking the next value, in order, as RichLiteral shows it. One pass
// over the message: a value is never scanned again, so a "%s" or "%%" in a value stays as typed
// and never takes a later value; a "%s" left without a value stays, and so does any other "%".
std::string FillInValues(std::string_view text, std::initializer_list<std::string_view> values);
// The text without markup, line breaks as "\n".
std::string RichMessagePlainText(std::string_view text);
// The text as HTML for a rich-text label: the emphasis and colours as elements, line breaks as
// <br>, everything else escaped.
std::string RichMessageToHtml(std::string_view text);
