#pragma once
// The font faces of the document model answered from the font manager's table: what a program
// registers at start-up once the managers exist, so that 8-bit text reads in the code page of
// its font's charset.
#include <cstdint>

#include "document/Services.h"

class TFontManager;

class TFontTableFaces final : public TFontFaces {
public:
  // The manager must outlive the registration.
  explicit TFontTableFaces(const TFontManager& manager) : FManager(manager) {}
  bool SameFace(int32_t font1, int32_t font2) const override;
  int32_t CharSet(int32_t font) const override;

private:
  const TFontManager& FManager;
};
