// The font faces kept from an earlier run are read from the user's cache folder, which anything
// of the user's may have written: whatever it holds, every entry taken must be whole, and what is
// taken must read back the same after it is written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/FontFaceCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<TFaceInfo> faces = ParseFontFaceCache(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<const TFaceInfo*> pointers;
  for (const TFaceInfo& face : faces) {
    if (face.File.empty() || face.File[0] != '/' || face.Charsets.empty() || face.WeightClass < 1 ||
        face.WeightClass > 1000)
      abort();
    pointers.push_back(&face);
  }
  const std::vector<TFaceInfo> again = ParseFontFaceCache(FormatFontFaceCache(pointers));
  if (again.size() != faces.size()) abort();
  for (size_t i = 0; i < faces.size(); ++i)
    if (again[i].File != faces[i].File || again[i].Family != faces[i].Family ||
        again[i].Charsets != faces[i].Charsets || again[i].FileTime != faces[i].FileTime)
      abort();
  return 0;
}
