#pragma once
// What the document model asks of pictures, answered by the picture readers and writers of this
// folder. The composition root registers it at start-up (RegisterPictureServices).
#include "document/PictureServices.h"

class TPictureFormatServices final : public TPictureServices {
public:
  bool ReadDeclaredSize(TPictureKind kind, const uint8_t* data, size_t size, int32_t& width,
                        int32_t& height) const override;
  std::unique_ptr<TDecodedPicture> Decode(TPictureKind kind, const uint8_t* data, size_t size) const override;
  // Plays the metafile (pictures/MetafilePlayer).
  std::unique_ptr<TDecodedPicture> MetafileToBitmap(const uint8_t* data, size_t size, bool windowsMetafile,
                                                    int32_t width, int32_t height) const override;
  bool EncodePng(const TDecodedPicture& picture, std::vector<uint8_t>& png) const override;
  void DrawPlaceholderCaption(TCanvas& canvas, const TRect& rect, const AnsiString& caption,
                              int32_t fontHeight) const override;
};

// The one instance the composition roots register.
const TPictureFormatServices& PictureFormatServices();
