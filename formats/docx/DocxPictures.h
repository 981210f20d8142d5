#pragma once
// Sizes of DOCX pictures: the scale a displayed size in EMU gives against the picture's natural
// size, the width and height of a VML "style", and the natural size this program keeps.
#include <cstdint>
#include <string_view>

// The percent scale that emu (914400 per inch) gives against a natural size in twips, rounded
// to the nearest integer and kept within 1..1000; 100 for a picture without a natural size.
int32_t DocxPictureScale(int64_t emu, int32_t naturalTwips);
// Reads "width" and "height" of a VML style ("width:72pt;height:1in") into EMU: values ending in
// "in" are inches, any other two-letter unit is taken as points. A declaration that does not
// read is skipped. True when either was found.
bool DocxVmlStyleSize(std::string_view style, int64_t& width, int64_t& height);
// Reads a picture's size of its own as this program keeps it ("1440 720": width and height in
// twips, each 1 to 31680). False, leaving both unchanged, for anything else.
bool DocxNaturalSize(std::string_view value, int32_t& width, int32_t& height);
