#pragma once
// A picture of a document file's first page: the file is loaded into a document of its own
// (nothing that the open documents, their windows or the status bar hold is touched, because
// every load keeps its state to itself), laid out in page layout at 100 % in a bare view and
// painted from the top left of an off-screen bitmap at least as large as the screen. The clip
// previews and the envelope preview make one per picture.
#include <cstdint>
#include <filesystem>
#include <memory>

class TDoc;
class TDocView;
class TFixedDocView;
class TServiceBitmap;

class TDocPreviewer {
public:
  TDocPreviewer();
  ~TDocPreviewer();
  TDocPreviewer(const TDocPreviewer&) = delete;
  TDocPreviewer& operator=(const TDocPreviewer&) = delete;

  // Loads the file in the format (7 detects) without asking anything: a file another program
  // holds is read from a copy, an encrypted one or one not of the format fails, and no picture
  // is fetched from the network. A document loaded before is dropped first. False (and nothing
  // loaded) when the file cannot be read; no message is shown.
  bool LoadFile(const std::filesystem::path& file, int32_t format);
  void Unload();
  bool Loaded() const { return FDoc != nullptr; }
  TDoc* Document() const { return FDoc.get(); }

  // The size of the first page in pixels at 100 % (zero when nothing is loaded).
  int32_t PageWidth() const;
  int32_t PageHeight() const;
  // The bitmap's size for a screen: the screen, or the page and 20 pixels when that is larger.
  static int32_t BitmapExtent(int32_t screen, int32_t page) { return page + 20 > screen ? page + 20 : screen; }

  // Paints the first page into the bitmap, sized BitmapExtent of the largest screen each way (a
  // bitmap that cannot grow so far is replaced). False when nothing is loaded or no raster back
  // end makes a canvas.
  bool RenderToBitmap(std::unique_ptr<TServiceBitmap>& bitmap);

private:
  std::unique_ptr<TDoc> FDoc;
  std::unique_ptr<TFixedDocView> FWindow;
  std::unique_ptr<TDocView> FView;
};
