#pragma once
// Pictures in a format of its own: "PIC" w h and then w x h pixels of one colour byte each
// (Encode makes one). Decodes are counted and placeholder captions recorded. A test may have
// every picture decode at one size instead, whatever its bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "document/PictureServices.h"

namespace testsupport {

class TScriptedPictureServices final : public TPictureServices {
public:
  // When set, every picture (of the kind, when one is given) decodes at this size in one grey.
  struct TAnyPicture {
    int32_t Width = 0, Height = 0;
    uint8_t Grey = 0;
    std::optional<TPictureKind> Kind;
  };
  std::optional<TAnyPicture> AnyPicture;
  // Cleared: no metafile plays (as when no renderer could draw it).
  bool PlaysMetafiles = true;

  static std::vector<uint8_t> Encode(int32_t width, int32_t height, uint8_t colour = 7) {
    std::vector<uint8_t> data = {'P', 'I', 'C'};
    data.resize(11);
    std::memcpy(&data[3], &width, 4);
    std::memcpy(&data[7], &height, 4);
    data.insert(data.end(), static_cast<size_t>(width) * static_cast<size_t>(std::max(height, 0)), colour);
    return data;
  }
  bool ReadDeclaredSize(TPictureKind, const uint8_t* data, size_t size, int32_t& width,
                        int32_t& height) const override {
    if (size < 11 || std::memcmp(data, "PIC", 3) != 0) return false;
    std::memcpy(&width, data + 3, 4);
    std::memcpy(&height, data + 7, 4);
    return true;
  }
  std::unique_ptr<TDecodedPicture> Decode(TPictureKind kind, const uint8_t* data, size_t size) const override {
    ++Decodes;
    if (AnyPicture) {
      if (AnyPicture->Kind && kind != *AnyPicture->Kind) return nullptr;
      auto picture = std::make_unique<TDecodedPicture>(AnyPicture->Width, AnyPicture->Height);
      std::fill(picture->Pixels.begin(), picture->Pixels.end(), AnyPicture->Grey);
      return picture;
    }
    int32_t width = 0, height = 0;
    if (!ReadDeclaredSize(kind, data, size, width, height)) return nullptr;
    if (size < 11 + static_cast<size_t>(width) * static_cast<size_t>(height)) return nullptr;
    auto picture = std::make_unique<TDecodedPicture>(width, height);
    for (int32_t k = 0; k < width * height; ++k) picture->Pixels[static_cast<size_t>(k) * 4] = data[11 + k];
    return picture;
  }
  std::unique_ptr<TDecodedPicture> MetafileToBitmap(const uint8_t*, size_t, bool, int32_t width,
                                                    int32_t height) const override {
    if (!PlaysMetafiles || width <= 0 || height <= 0) return nullptr;
    return std::make_unique<TDecodedPicture>(width, height);
  }
  bool EncodePng(const TDecodedPicture& picture, std::vector<uint8_t>& png) const override {
    png = Encode(picture.Width, picture.Height);
    return true;
  }
  void DrawPlaceholderCaption(TCanvas&, const TRect& rect, const AnsiString& caption,
                              int32_t fontHeight) const override {
    Captions.push_back(caption);
    CaptionRect = rect;
    CaptionHeight = fontHeight;
  }
  mutable int Decodes = 0;
  mutable std::vector<AnsiString> Captions;
  mutable TRect CaptionRect;
  mutable int32_t CaptionHeight = 0;
};

}  // namespace testsupport
