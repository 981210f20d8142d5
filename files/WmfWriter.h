#pragma once
// A Windows metafile that draws one bitmap: the form in which pictures go into RTF when
// compact pictures are off, so that readers that know only metafiles show them.
#include <cstdint>
#include <vector>

struct TDecodedPicture;

// The metafile (no placeable header): anisotropic mapping over the bitmap's pixel size and one
// StretchDIB record holding the pixels as a bottom-up 24-bit DIB. False (and wmf empty) for a
// picture without pixels or with a side above 32767.
bool BitmapToWindowsMetafile(const TDecodedPicture& picture, std::vector<uint8_t>& wmf);
