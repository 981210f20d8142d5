#pragma once
// The CF_HTML convention of web content on the clipboard: a header of byte offsets that says
// where the page and the copied fragment lie, followed by the page. The clipboard of this
// platform carries the page alone; the header is made when it is read and dropped when it is
// written.
#include <cstdint>
#include <string>
#include <string_view>

// The fragment markers a page written for the clipboard carries.
inline constexpr std::string_view kStartFragmentMarker = "<!--StartFragment-->\r\n";
inline constexpr std::string_view kEndFragmentMarker = "<!--EndFragment-->\r\n";

// Decimal digits left-padded with "0" to 10 characters.
std::string FormatOffset10(int64_t number);

// The block for a page: the 105-byte header (with a "SourceURL:" line after it when a source
// address is given) and the page. The fragment runs from the byte after the start marker line
// to the line break before the end marker; without markers it is the whole page.
std::string MakeCfHtml(std::string_view page, std::string_view sourceUrl = {});

// The page of a block: the bytes from StartHTML to EndHTML (to the end when EndHTML is missing
// or beyond it); a text without a readable header is taken as the page itself.
std::string PageOfCfHtml(std::string_view block);

// The value after "SourceURL:" in the text: its source-address characters up to the first
// other character (a line break ends it), trimmed of spaces; empty without one.
std::string CfHtmlSourceUrl(std::string_view text);

// The copied fragment of a block: StartFragment to EndFragment when both lie inside the block in
// order; otherwise the page between its fragment markers, or the whole page.
std::string FragmentOfCfHtml(std::string_view block);

// The text a browser shows for an HTML fragment (UTF-8), as UTF-16 little-endian code units:
// tags dropped, character references decoded, white space folded, paragraphs, line breaks,
// list items, headings and table rows on lines of their own (CR LF), cells separated by tabs;
// scripts, styles and comments give nothing. Bytes that are no UTF-8 are taken as
// Windows-1252.
std::u16string HtmlFragmentText(std::string_view html);
