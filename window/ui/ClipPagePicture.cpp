/*
 * Turns a clip file into a QImage by one of two routes: a document is loaded, laid out and painted
 * by a previewer local to the call, a picture is decoded into raw pixels. Both routes answer a
 * failure with a null image.
 */
#include "window/ui/ClipPagePicture.h"

#include <algorithm>
#include <memory>

#include "core/SuppressedMessages.h"
#include "document/Doc.h"
#include "editing/AttributeQueries.h"
#include "editing/FieldUpdate.h"
#include "files/DocFormats.h"
#include "platform/ServiceBitmap.h"
#include "platform/ui/ServiceBitmapCanvas.h"
#include "window/DocPreviewer.h"
#include "window/InlinePreviewCache.h"

QImage RenderClipFirstPage(const std::filesystem::path& clip, bool updateFields) {
  TDocPreviewer previewer;
  if (!previewer.LoadFile(clip, kFormatDetect)) return {};
  if (updateFields) {
    const TSuppressedMessages quiet;
    TDocRange main;
    GetMainTextRange(*previewer.Document(), main);
    ExecuteUpdateFields(*previewer.Document(), main);
  }
  std::unique_ptr<TServiceBitmap> bitmap;
  if (!previewer.RenderToBitmap(bitmap) || !bitmap) return {};
  const QImage whole = ServiceBitmapImage(*bitmap);
  // The bitmap covers the screen; the page sits at its top left. The copy outlives the bitmap.
  // On a high-density screen the bitmap holds several pixels per unit.
  const int scale = std::max(1, whole.width() / std::max(1, bitmap->Width()));
  // A bitmap 1920 units wide whose image has 3840 pixels gives scale 2, so a page of 800 units is
  // cut at 1600 pixels. A page larger than the bitmap is cut at its edge.
  const int width = std::min(whole.width(), previewer.PageWidth() * scale);
  const int height = std::min(whole.height(), previewer.PageHeight() * scale);
  if (width <= 0 || height <= 0) return {};
  return whole.copy(0, 0, width, height);
}

QImage ClipPictureImage(const std::string& clip) {
  TDecodedPicture picture;
  if (!DecodeClipPicture(clip, picture) || picture.Width <= 0 || picture.Height <= 0) return {};
  // This image only borrows the decoded pixels, which go with picture at the return; the copy owns
  // its own.
  const QImage view(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * 4, QImage::Format_RGB32);
  return view.copy();
}
