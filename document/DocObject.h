#pragma once
// Document objects: pictures and embedded OLE objects. Each stands in the text as one
// character (record code 28 or 29) whose value is the object's handle. The object keeps the
// display size and scale; its image holder keeps the encoded picture in a backing file of its
// own in the program's private temporary folder and decodes it only while it is needed, so that
// documents with many large pictures stay within the process-wide picture-memory budget.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "document/PictureServices.h"

class TDoc;
class TDocObject;
class TCanvas;

// Raised by LoadPngImageFromMemory when the block is no readable PNG picture.
class EPictureError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The header of a Windows metafile source, kept so that the picture is written back as read.
struct TMetafileHeader {
  int32_t MappingMode = 8;
  int32_t ExtentX = 0;
  int32_t ExtentY = 0;
};

// What a paint of an object is given.
struct TObjectPaint {
  TCanvas* Canvas = nullptr;
  TRect Rect;
  uint32_t Flags = 0;  // opSelected, opPale, opOtherDevice
  // The character height of a placeholder's caption: 8 points at the view's zoom.
  int32_t CaptionHeight = -21;
};
// opOtherDevice: painted for a printer, not the window.
enum TObjectPaintFlags : uint32_t { opSelected = 1, opPale = 2, opOtherDevice = 4 };

class TDocObjectImage {
public:
  explicit TDocObjectImage(TDocObject* owner);
  // Frees the decoded forms, closes the backing file and deletes it.
  ~TDocObjectImage();
  TDocObjectImage(const TDocObjectImage&) = delete;
  TDocObjectImage& operator=(const TDocObjectImage&) = delete;

  int32_t ColorCountCache = 0;  // distinct colours, 0 until computed
  TPictureKind Kind = pkPng;
  TDocObject* Owner;
  uint8_t Unloaded = 1;         // nothing is decoded
  int64_t MemoryEstimate = 0;   // what the decoded picture costs while loaded
  int32_t PaintCount = 0;       // the least painted loaded picture is unloaded first
  int32_t SameSizePaints = 0;
  int32_t LastPaintWidth = 0;
  int32_t LastPaintHeight = 0;
  TMetafileHeader MetafileHeader;
  uint8_t WindowsMetafile = 0;  // the source was a Windows metafile

  // Sets the backing file: the dispatcher-adopted file itself, or a new temporary file holding
  // a copy of sourceFile, or else the buffer. False when no backing file could be made (the
  // picture then never loads).
  bool StoreData(const std::filesystem::path& sourceFile, const uint8_t* buffer, size_t size);
  bool HasBackingFile() const { return FFile >= 0; }
  const std::filesystem::path& BackingFile() const { return FFileName; }
  // The encoded bytes; false when the backing file cannot be read.
  bool ReadData(std::vector<uint8_t>& data) const;
  // Both encoded pictures are equal byte for byte.
  bool SameData(const TDocObjectImage& other) const;

  // Unloads (frees every decoded form) or loads (decodes the backing file by kind). A picture
  // that cannot be loaded stays unloaded without a report. Nothing when the state is already so.
  void SetUnloaded(bool unloaded);
  // Loads a PNG or JPEG picture with the pixels its caller already decoded from the backing
  // data, so that they are not decoded again; the memory budget applies as when loading.
  void SetDecoded(std::unique_ptr<TDecodedPicture> decoded);
  // The estimate of the decoded form: a metafile's size in bytes; width x height x 3.
  void UpdateMemorySize();
  // For a metafile, once: the PNG rendering at the object's device size that writers use.
  const std::vector<uint8_t>& BuildPNGCache();
  // Computed once: the distinct colours (counting stops above 256).
  int32_t ColorCount();
  void Paint(const TObjectPaint& paint);
  // The decoded picture while loaded.
  const TDecodedPicture* Decoded() const { return FDecoded.get(); }

private:
  bool UseScaledBitmap(int32_t width, int32_t height, bool pale) const;
  std::unique_ptr<TDecodedPicture> RenderMetafile(int32_t width, int32_t height) const;

  std::filesystem::path FFileName;
  int FFile = -1;
  std::unique_ptr<TDecodedPicture> FDecoded;  // PNG and JPEG while loaded
  std::vector<uint8_t> FMetafileBits;          // a metafile while loaded
  std::vector<uint8_t> FPngCache;
  bool FPngCacheBuilt = false;
  std::unique_ptr<TDecodedPicture> FScaled;
  bool FScaledPale = false;
};

class TDocObject {
public:
  explicit TDocObject(TDoc* owner);
  virtual ~TDocObject();
  TDocObject(const TDocObject&) = delete;
  TDocObject& operator=(const TDocObject&) = delete;

  virtual bool IsOleObject() const { return false; }

  TDoc* Owner;
  int32_t Width = 0;    // unscaled display size, twips
  int32_t Height = 0;
  int32_t HScale = 100;
  int32_t VScale = 100;
  uint8_t Inline = 1;     // 0: the picture carries picture properties
  uint8_t FitToPage = 0;  // scaled to fit the page width
  int32_t FitScale = 0;   // the one scale used both ways while FitToPage is set
  std::unique_ptr<TDocObjectImage> Image;
  uint32_t Handle = 0;

  // The fit scale twice while fit to page is set, else the two scales.
  void GetScale(int32_t& horizontal, int32_t& vertical) const;
  // The unscaled size in unzoomed device units, each at most 4000.
  void GetDeviceSize(int32_t& width, int32_t& height) const;
};

class TDocPicture : public TDocObject {
public:
  using TDocObject::TDocObject;
};

class TDocOLEObject : public TDocObject {
public:
  using TDocObject::TDocObject;
  bool IsOleObject() const override { return true; }
  std::vector<uint8_t> NativeData;  // the object's own data block
};

// The process-wide picture-memory budget. The document dispatcher sets the limit from the
// settings and decides which pictures stay loaded; the holders raise and lower the total.
struct TPictureMemory {
  int64_t Total = 0;
  int64_t Limit = int64_t{256} << 20;
  const TDocObjectImage* LastPainted = nullptr;
  // While set, StoreData takes a file a reader has just extracted as the backing file itself.
  bool AdoptFiles = false;
  bool Exceeded() const { return Total > Limit; }
};
TPictureMemory& PictureMemory();

// Among the document's loaded pictures other than skip, the one painted least; nullptr if none.
TDocObjectImage* OldestLoadedPicture(TDoc& doc, const TDocObjectImage* skip);
// Whether a just-painted picture may stay loaded; may unload another picture to make room.
bool ReleasePictureMemory(TDocObjectImage& image);

// Decodes a PNG block; raises EPictureError when it cannot be read.
std::unique_ptr<TDecodedPicture> LoadPngImageFromMemory(const uint8_t* data, size_t size);
// True when a file lies directly in the private temporary folder, was made there by this
// program (a regular file of ours with a name of the temporary-file families) and may be adopted.
bool IsAdoptableTempFile(const std::filesystem::path& file);
