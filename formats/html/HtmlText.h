#pragma once
// The small pieces every HTML the program writes is made of (web pages, copies for other
// programs, e-books): colour names, text and attribute escaping, CSS numbers and lengths, and
// link targets that are safe to follow.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Types.h"

// A named colour of HTML, as (colour 0x00BBGGRR, name).
struct THTML_Color {
  int32_t Color;
  const char* Name;
};
inline constexpr THTML_Color kHtmlColors[16] = {
    {0x000000, "black"}, {0x008000, "green"},  {0xC0C0C0, "silver"}, {0x00FF00, "lime"},
    {0x808080, "gray"},  {0x008080, "olive"},  {0xFFFFFF, "white"},  {0x00FFFF, "yellow"},
    {0x000080, "maroon"}, {0x800000, "navy"},  {0x0000FF, "red"},    {0xFF0000, "blue"},
    {0x800080, "purple"}, {0x808000, "teal"},  {0xFF00FF, "fuchsia"}, {0xFFFF00, "aqua"}};

// A character written as a named reference, in ascending code order.
struct THTML_ReservedChar {
  char16_t Code;
  const char* Entity;
};
inline constexpr THTML_ReservedChar kHtmlReservedChars[17] = {
    {0x22, "&quot;"},    {0x26, "&amp;"},     {0x27, "&#39;"},     {0x3C, "&lt;"},     {0x3E, "&gt;"},
    {0x84, "&bdquo;"},   {0x85, "&hellip;"},  {0x91, "&lsquo;"},   {0x92, "&rsquo;"},  {0x93, "&ldquo;"},
    {0x94, "&rdquo;"},   {0xA0, "&nbsp;"},    {0x2018, "&lsquo;"}, {0x2019, "&rsquo;"}, {0x201C, "&ldquo;"},
    {0x201D, "&rdquo;"}, {0x201E, "&bdquo;"}};

// The colour's name when it is one of the named colours, else "#rrggbb" in lower case.
std::string HtmlColorText(int32_t color);

// Text for an element's content (UTF-16 in, UTF-8 out): a space after a space becomes a
// no-break space, the reserved characters (the quote marks, "&", "<" and ">" among them) their
// references. Unpaired surrogates become U+FFFD.
std::string EscapeHtmlText(std::u16string_view text);
// Text for a quoted attribute value: "&", "<", ">", '"' and "'" as references, UTF-8 kept.
std::string HtmlAttrText(std::string_view utf8);
// The same for text in a code page's bytes, converted to UTF-8 first.
std::string HtmlAttrTextAnsi(const AnsiString& text);

// A number of the style sheet: at most 5 significant digits, "." as decimal separator, no
// trailing zeros, whatever the locale says.
std::string CssNumber(double value, int significant = 5);
// A length in points from twips, rounded to tenths of a point (283 twips: "14.2pt").
std::string TwipsToCssPt(int32_t twips);

// A path as it stands in a URL: "/" for "\", "%20" for a space.
std::string HtmlUrlPath(std::string_view path);

// Link targets a page may carry: web and mail addresses (http, https, ftp, mailto), file
// addresses and paths, and anchors ("#name"). Anything with another scheme (javascript:,
// data:, vbscript: ...) is refused, however it hides its scheme behind blanks or control
// characters.
bool IsSafeHtmlLink(std::string_view target);
