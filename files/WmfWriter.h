#pragma once
// Metafiles that draw one bitmap: the Windows metafile in which pictures go into RTF when
// compact pictures are off, so that readers that know only metafiles show them, and the files
// a picture saved as a metafile becomes.
#include <cstdint>
#include <vector>

struct TDecodedPicture;

// The metafile (no placeable header): anisotropic mapping over the bitmap's pixel size and one
// StretchDIB record holding the pixels as a bottom-up 24-bit DIB. False (and wmf empty) for a
// picture without pixels or with a side above 32767.
bool BitmapToWindowsMetafile(const TDecodedPicture& picture, std::vector<uint8_t>& wmf);

// The placeable header a Windows metafile file starts with: the picture's box in twips (1440
// units an inch), from the pixel size at 96 pixels an inch.
std::vector<uint8_t> PlaceableMetafileHeader(int32_t width, int32_t height);

// An enhanced metafile of a header, one StretchDIBits record holding the pixels as a bottom-up
// 24-bit DIB and the end record; the frame is the pixel size at 96 pixels an inch. False (and
// emf empty) for a picture without pixels or with a side above 32767.
bool BitmapToEnhancedMetafile(const TDecodedPicture& picture, std::vector<uint8_t>& emf);
