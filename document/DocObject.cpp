/*
 * Keeps the encoded bytes of each picture in a temporary file and holds the decoded form in memory
 * only while the budget allows. StoreData fills the file, SetUnloaded(false) reads and decodes it,
 * and Paint draws the result and then lets ReleasePictureMemory decide what has to go. The budget
 * is shared by all documents: its Total is the sum of the estimates of the loaded pictures, so a
 * picture must change between loaded and unloaded only through SetUnloaded or SetDecoded. An
 * unloaded picture loses nothing, since it can be read from its file again.
 */
#include "document/DocObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "core/Colors.h"
#include "core/DataLocations.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "platform/Canvas.h"
#include "platform/WholeFiles.h"

namespace {

// Copies an open file into another from its start.
bool CopyFileData(int from, int to) {
  uint8_t buffer[65536];
  off_t offset = 0;
  for (;;) {
    // Reading at an explicit offset ignores the descriptor's own position, so the copy begins at
    // byte 0 wherever that stands.
    const ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
    if (got < 0) {
      // A signal interrupted the read before any data came; the same offset is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    if (!WriteToDescriptor(to, buffer, static_cast<size_t>(got))) return false;
    offset += got;
  }
}

// Resolves links and relative parts. Failure gives an empty path, so a caller must test for empty
// before comparing: two failures would compare equal.
std::filesystem::path RealPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  return ec ? std::filesystem::path() : real;
}

// Inverts a rectangle (solid where the surface has no raster operations).
void Invert(TCanvas& canvas, const TRect& rect) {
  if (rect.IsEmpty()) return;
  if (canvas.SupportsRasterOps())
    canvas.FillRect(rect, 0, TRasterOp::Not);
  else
    canvas.FillRect(rect, 0);
}

}  // namespace

// ---- the image holder -------------------------------------------------------------------------

TDocObjectImage::TDocObjectImage(TDocObject* owner) : Owner(owner) {}

// Unloading comes first, so that the estimate leaves the shared total. LastPainted is cleared
// because it would otherwise point to a freed image. The file goes too, even one that was adopted.
TDocObjectImage::~TDocObjectImage() {
  SetUnloaded(true);
  if (PictureMemory().LastPainted == this) PictureMemory().LastPainted = nullptr;
  if (FFile >= 0) ::close(FFile);
  if (!FFileName.empty()) ::unlink(FFileName.c_str());
}

// An adopted file is deleted with its image, so it must carry one of the two name prefixes, be a
// regular file of the effective user with a single hard link, and lie directly in the temp folder.
bool IsAdoptableTempFile(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (name.compare(0, 4, "~Qul") != 0 && name.compare(0, 3, "Qul") != 0) return false;
  struct stat info {};
  // lstat describes a symbolic link itself, not its target, so the regular-file test below turns
  // links down.
  if (::lstat(file.c_str(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
  const std::filesystem::path folder = RealPath(GetTempFolder());
  return !folder.empty() && RealPath(file.parent_path()) == folder;
}

// Replaces the picture's data. The old file and the caches are dropped first, so after a failure
// the image holds no data at all. A source file takes precedence over the buffer; with neither, an
// empty file is stored.
bool TDocObjectImage::StoreData(const std::filesystem::path& sourceFile, const uint8_t* buffer, size_t size) {
  SetUnloaded(true);
  if (FFile >= 0) ::close(FFile);
  if (!FFileName.empty()) ::unlink(FFileName.c_str());
  FFile = -1;
  FFileName.clear();
  FPngCache.clear();
  FPngCacheBuilt = false;
  ColorCountCache = 0;

  std::filesystem::path name;
  if (PictureMemory().AdoptFiles && !sourceFile.empty() && IsAdoptableTempFile(sourceFile)) {
    name = sourceFile;
  } else {
    // The new name is created exclusively in the private folder, so nothing else can stand there.
    const std::string temp = UniqueTempFileName(".tmp");
    if (temp.empty()) return false;
    name = temp;
    // No O_CREAT: the file already exists under its unique name. O_NOFOLLOW makes the open fail if
    // a link stands there instead.
    const int out = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    bool ok = out >= 0;
    if (ok && !sourceFile.empty()) {
      const int in = ::open(sourceFile.c_str(), O_RDONLY | O_CLOEXEC);
      ok = in >= 0 && CopyFileData(in, out);
      if (in >= 0) ::close(in);
    } else if (ok && size > 0) {
      ok = buffer && WriteToDescriptor(out, buffer, size);
    }
    // close can report a write error that came late, so its result counts as well.
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (!ok) {
      ::unlink(name.c_str());
      return false;
    }
  }
  // This read-only descriptor stays open as long as the data is kept, and ReadData uses it.
  // FFileName is set only after the open succeeds, so the destructor has no failed name to delete.
  FFile = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (FFile < 0) {
    ::unlink(name.c_str());
    return false;
  }
  ::posix_fadvise(FFile, 0, 0, POSIX_FADV_SEQUENTIAL);
  FFileName = name;
  return true;
}

// Returns the whole file, or false with data left empty. An empty file is a success with no bytes;
// SetUnloaded rejects that case itself.
bool TDocObjectImage::ReadData(std::vector<uint8_t>& data) const {
  data.clear();
  if (FFile < 0) return false;
  struct stat info {};
  if (::fstat(FFile, &info) != 0 || info.st_size < 0 || info.st_size > INT32_MAX) return false;
  data.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t got = ::pread(FFile, data.data() + done, data.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes before the expected size means the file became shorter after fstat; a partial
    // picture is not handed out.
    if (got <= 0) {
      data.clear();
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

// Compares the stored bytes, not the pixels. Two different images of which one cannot be read are
// not the same.
bool TDocObjectImage::SameData(const TDocObjectImage& other) const {
  if (&other == this) return true;
  std::vector<uint8_t> a, b;
  return ReadData(a) && other.ReadData(b) && a == b;
}

// Loading is a request that can fail: Unloaded then stays set, and callers such as Paint and
// ColorCount test it afterwards.
void TDocObjectImage::SetUnloaded(bool unloaded) {
  // Repeating the current state does nothing, which keeps an estimate from being added to or taken
  // from the total twice.
  if ((Unloaded != 0) == unloaded) return;
  TPictureMemory& budget = PictureMemory();
  if (unloaded) {
    FDecoded.reset();
    FMetafileBits.clear();
    FMetafileBits.shrink_to_fit();
    FScaled.reset();
    // Takes off what loading added, so MemoryEstimate must not change while the picture is loaded.
    budget.Total -= MemoryEstimate;
    Unloaded = 1;
    return;
  }
  std::vector<uint8_t> data;
  if (!ReadData(data) || data.empty()) return;
  if (Kind == pkMetafile) {
    FMetafileBits = std::move(data);
  } else {
    // The declared size is checked before anything is decoded: a header that claims a huge
    // picture must not make the decoder allocate it.
    int32_t width = 0, height = 0;
    if (!PictureServices().ReadDeclaredSize(Kind, data.data(), data.size(), width, height)) return;
    if (width <= 0 || height <= 0) return;
    // Three bytes per pixel: 4000 by 3000 needs 36,000,000 bytes. The product is formed in 64
    // bits, as it could overflow 32.
    if (static_cast<int64_t>(width) * height * 3 > budget.Limit) return;
    FDecoded = PictureServices().Decode(Kind, data.data(), data.size());
    // The decoder's result is checked too, since its size need not match the declared one.
    if (!FDecoded || FDecoded->Width <= 0 || FDecoded->Height <= 0) {
      FDecoded.reset();
      return;
    }
  }
  Unloaded = 0;
  UpdateMemorySize();
  budget.Total += MemoryEstimate;
}

// Takes over a picture that is already decoded, which saves reading the file. It is dropped when
// the image is already loaded, is a metafile or exceeds the limit.
void TDocObjectImage::SetDecoded(std::unique_ptr<TDecodedPicture> decoded) {
  if (!Unloaded || Kind == pkMetafile || !decoded || decoded->Width <= 0 || decoded->Height <= 0) return;
  TPictureMemory& budget = PictureMemory();
  if (static_cast<int64_t>(decoded->Width) * decoded->Height * 3 > budget.Limit) return;
  FDecoded = std::move(decoded);
  Unloaded = 0;
  UpdateMemorySize();
  budget.Total += MemoryEstimate;
}

// A metafile counts its bytes, any other picture three bytes per pixel: 100 by 50 gives 15,000.
// Must run before the estimate is added to the total.
void TDocObjectImage::UpdateMemorySize() {
  if (Kind == pkMetafile)
    MemoryEstimate = static_cast<int64_t>(FMetafileBits.size());
  else if (FDecoded)
    MemoryEstimate = static_cast<int64_t>(FDecoded->Width) * FDecoded->Height * 3;
}

// Only metafiles are converted. The bytes come from the file, so this works while the picture is
// unloaded and leaves the budget alone.
const std::vector<uint8_t>& TDocObjectImage::BuildPNGCache() {
  if (Kind != pkMetafile || FPngCacheBuilt) return FPngCache;
  // Set before the work, so a failed conversion is not tried again until StoreData resets it.
  FPngCacheBuilt = true;
  std::vector<uint8_t> data;
  if (!ReadData(data)) return FPngCache;
  int32_t width = 0, height = 0;
  if (Owner) Owner->GetDeviceSize(width, height);
  auto bitmap = PictureServices().MetafileToBitmap(data.data(), data.size(), WindowsMetafile != 0, width, height);
  if (!bitmap || !PictureServices().EncodePng(*bitmap, FPngCache)) FPngCache.clear();
  return FPngCache;
}

// Works on the loaded bits, so the picture must be loaded first.
std::unique_ptr<TDecodedPicture> TDocObjectImage::RenderMetafile(int32_t width, int32_t height) const {
  return PictureServices().MetafileToBitmap(FMetafileBits.data(), FMetafileBits.size(), WindowsMetafile != 0,
                                            width, height);
}

// A cached 0 means not counted yet, so a failed attempt is repeated at the next call.
int32_t TDocObjectImage::ColorCount() {
  if (ColorCountCache != 0) return ColorCountCache;
  SetUnloaded(false);
  if (Unloaded) return 0;
  if (Kind == pkMetafile) {
    int32_t width = 0, height = 0;
    if (Owner) Owner->GetDeviceSize(width, height);
    if (auto bitmap = RenderMetafile(width, height)) ColorCountCache = CountPictureColors(*bitmap);
  } else if (FDecoded) {
    ColorCountCache = CountPictureColors(*FDecoded);
  }
  // Counting may have loaded the picture; over the budget it is let go at once, and the count
  // survives.
  if (PictureMemory().Exceeded()) SetUnloaded(true);
  return ColorCountCache;
}

// A pale picture needs the copy, as the decoded one must stay unchanged. Otherwise a copy pays
// only after repeated paints: a new size sets SameSizePaints to 0, so the tenth paint in a row at
// that size is the first to pass 8.
bool TDocObjectImage::UseScaledBitmap(int32_t width, int32_t height, bool pale) const {
  if (pale) return true;
  if (Kind == pkMetafile || !FDecoded || SameSizePaints <= 8) return false;
  const int64_t area = static_cast<int64_t>(FDecoded->Width) * FDecoded->Height;
  // Areas from 128 by 128 up to 2048 by 1536 pixels qualify, both included.
  if (area < 16384 || area > 3145728) return false;
  const bool scaled = (Owner && (Owner->HScale != 100 || Owner->VScale != 100)) || FDecoded->Width != width ||
                      FDecoded->Height != height;
  return scaled;
}

void TDocObjectImage::Paint(const TObjectPaint& paint) {
  if (!paint.Canvas) return;
  TCanvas& canvas = *paint.Canvas;
  const TRect& rect = paint.Rect;
  const TDoc* doc = Owner ? Owner->Owner : nullptr;
  const bool otherDevice = paint.Flags & opOtherDevice;
  const bool preview = doc && doc->PrintPreview;
  const bool selected = paint.Flags & opSelected;
  const bool pale = paint.Flags & opPale;

  // Placeholders appear only in normal screen painting; other devices and the print preview get
  // the real picture.
  if (!DocPreferences().PicturePlaceholders() || otherDevice || preview) {
    SetUnloaded(false);
    if (Unloaded) return;
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    if (width == LastPaintWidth && height == LastPaintHeight) {
      ++SameSizePaints;
    } else {
      LastPaintWidth = width;
      LastPaintHeight = height;
      SameSizePaints = 0;
    }
    std::unique_ptr<TDecodedPicture> rendered;
    const TDecodedPicture* source = FDecoded.get();
    if (Kind == pkMetafile) {
      rendered = RenderMetafile(width, height);
      source = rendered.get();
    }
    if (source) {
      // Another device gets the source at full detail, and the pale flag has no effect there.
      if (otherDevice || !UseScaledBitmap(width, height, pale)) {
        canvas.DrawImage(rect, source->View());
      } else {
        // One scaled copy is kept; a change of size or paleness rebuilds it.
        if (!FScaled || FScaled->Width != width || FScaled->Height != height || FScaledPale != pale) {
          FScaled = ScalePicture(*source, width, height);
          if (FScaled && pale) PaleBitmap(*FScaled);
          FScaledPale = pale;
        }
        if (FScaled) canvas.DrawImage(rect, FScaled->View());
      }
    }
    ++PaintCount;
    // PaintCount is already raised, as it is compared with other pictures' counts. LastPainted is
    // set only afterwards, so the release still sees which picture was painted before this one.
    if (!ReleasePictureMemory(*this)) SetUnloaded(true);
    PictureMemory().LastPainted = this;
  } else {
    if (!selected) {
      const int32_t color = ColorManager ? ColorManager->ActivePalette()[cePageBorderAndShadow] : 0x808080;
      const TPen pen{static_cast<TColor>(color) & 0xFFFFFF, 1, TRasterOp::Copy};
      // Right and bottom lie just outside the rectangle, hence the - 1; the fifth point closes the
      // frame.
      const TPoint frame[5] = {{rect.Left, rect.Top}, {rect.Right - 1, rect.Top}, {rect.Right - 1, rect.Bottom - 1},
                               {rect.Left, rect.Bottom - 1}, {rect.Left, rect.Top}};
      canvas.Polyline(frame, 5, pen);
    }
    PictureServices().DrawPlaceholderCaption(canvas, rect, Owner && Owner->IsOleObject() ? "OLE Object" : "Picture",
                                             paint.CaptionHeight);
  }

  if (!selected) return;
  // A fit-to-page object gets a plain frame two pixels wide without handles. The side strips stop
  // short of the corners, which would otherwise be inverted back.
  if (Owner && Owner->FitToPage) {
    Invert(canvas, {rect.Left, rect.Top, rect.Right, rect.Top + 2});
    Invert(canvas, {rect.Left, rect.Bottom - 2, rect.Right, rect.Bottom});
    Invert(canvas, {rect.Left, rect.Top + 2, rect.Left + 2, rect.Bottom - 2});
    Invert(canvas, {rect.Right - 2, rect.Top + 2, rect.Right, rect.Bottom - 2});
    return;
  }
  // The border leaves out the handles, so that no pixel is inverted twice.
  const int32_t midX = (rect.Left + rect.Right) / 2 - 3;
  const int32_t midY = (rect.Top + rect.Bottom) / 2 - 3;
  // Handles are 6 pixels wide. For Left 0 and Right 100 they start at 0, 47 and 94, and the edge
  // pieces fill 6 to 47 and 53 to 94.
  const int32_t xs[3] = {rect.Left, midX, rect.Right - 6};
  const int32_t ys[3] = {rect.Top, midY, rect.Bottom - 6};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != 1 || j != 1) Invert(canvas, {xs[i], ys[j], xs[i] + 6, ys[j] + 6});
  auto edgeX = [&](int32_t y) {
    Invert(canvas, {xs[0] + 6, y, xs[1], y + 1});
    Invert(canvas, {xs[1] + 6, y, xs[2], y + 1});
  };
  auto edgeY = [&](int32_t x) {
    Invert(canvas, {x, ys[0] + 6, x + 1, ys[1]});
    Invert(canvas, {x, ys[1] + 6, x + 1, ys[2]});
  };
  edgeX(rect.Top);
  edgeX(rect.Bottom - 1);
  edgeY(rect.Left);
  edgeY(rect.Right - 1);
}

// ---- objects ----------------------------------------------------------------------------------

TDocObject::TDocObject(TDoc* owner) : Owner(owner), Image(std::make_unique<TDocObjectImage>(this)) {}

TDocObject::~TDocObject() = default;

// A fit-to-page object uses one factor for both directions; HScale and VScale are then ignored.
void TDocObject::GetScale(int32_t& horizontal, int32_t& vertical) const {
  if (FitToPage) {
    horizontal = vertical = FitScale;
  } else {
    horizontal = HScale;
    vertical = VScale;
  }
}

// Without an owner, default metrics apply. Each side is capped at 4000 on its own, which bounds
// the bitmaps that metafiles are rendered to.
void TDocObject::GetDeviceSize(int32_t& width, int32_t& height) const {
  TDeviceMetrics screen;
  const TDeviceMetrics& metrics = Owner ? Owner->Metrics : screen;
  width = std::min(metrics.TwipsToDev(Width), 4000);
  height = std::min(metrics.TwipsToDev(Height), 4000);
}

// ---- the budget -------------------------------------------------------------------------------

TPictureMemory& PictureMemory() {
  static TPictureMemory budget;
  return budget;
}

// Oldest means painted the fewest times, not longest ago; on a tie the first one found stays.
TDocObjectImage* OldestLoadedPicture(TDoc& doc, const TDocObjectImage* skip) {
  TDocObjectImage* oldest = nullptr;
  for (int32_t k = 0; k < doc.ObjectCount(); ++k) {
    TDocObjectImage* image = doc.ObjectAt(k)->Image.get();
    if (!image || image == skip || image->Unloaded) continue;
    if (!oldest || image->PaintCount < oldest->PaintCount) oldest = image;
  }
  return oldest;
}

// True means the image may stay loaded, false that the caller should unload it. At most one other
// picture is released per call, so the total can still exceed the limit after true.
bool ReleasePictureMemory(TDocObjectImage& image) {
  TPictureMemory& budget = PictureMemory();
  if (image.Unloaded || !budget.Exceeded()) return true;
  TDocObjectImage* victim = nullptr;
  OpenDocList().ForEachOpenDoc([&](TDoc& doc) {
    TDocObjectImage* candidate = OldestLoadedPicture(doc, &image);
    if (candidate && (!victim || candidate->PaintCount < victim->PaintCount)) victim = candidate;
  });
  // A victim painted 3 times gives way to an image painted 5 times. One painted 7 times gives way
  // only if this image was also the last one painted.
  if (victim && (budget.LastPainted == &image || victim->PaintCount < image.PaintCount)) {
    victim->SetUnloaded(true);
    return true;
  }
  return false;
}

// Null or empty data and a failed decode all end in the exception, so the returned pointer is not
// null.
std::unique_ptr<TDecodedPicture> LoadPngImageFromMemory(const uint8_t* data, size_t size) {
  auto picture = data && size > 0 ? PictureServices().Decode(pkPng, data, size) : nullptr;
  if (!picture) throw EPictureError("The PNG picture cannot be read.");
  return picture;
}
