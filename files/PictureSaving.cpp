/*
 * Saves pictures of a document to files of their own. SavePictures asks the dialog once, for the
 * first picture, learns a naming pattern from the answer and names the remaining pictures from it,
 * while SavePictureFile turns one picture into bytes and writes them. Stored data that already has
 * the chosen format is used as it is; otherwise the picture is decoded into a bitmap and written
 * again in the target format. The naming settings and the kind belong to the caller and are
 * changed in place, so a later call with the same objects goes on from there.
 */
#include "files/PictureSaving.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <system_error>

#include "core/FileDialogs.h"
#include "core/Messages.h"
#include "document/DocObject.h"
#include "document/PictureServices.h"
#include "files/DocOpening.h"
#include "files/LoadMessages.h"
#include "files/WmfWriter.h"
#include "pictures/Bitmap.h"
#include "pictures/ColorReduction.h"
#include "pictures/GifImage.h"
#include "pictures/JpegImage.h"
#include "pictures/PngImage.h"
#include "pictures/TiffImage.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMsgConversionMissing =
    "Quillora cannot convert this picture to the \"%s\" format. Please choose the format the picture is stored in.";
constexpr std::string_view kDefaultTemplate = "Picture%s.%s";

// "%s" takes the next value, "%%" is one "%", anything else stays as it is.
std::string FillTemplate(const std::string& pattern, const std::string& first, const std::string& second) {
  std::string out;
  // Counts the values already placed. Once both are used, a further "%s" is copied as plain text.
  int used = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Tested before "%s", so that "%%s" gives the text "%s" and uses up no value.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && used < 2) {
      out += used++ == 0 ? first : second;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// Doubles the percent signs of a chosen name so that FillTemplate gives them back unchanged:
// "50%s" becomes "50%%s", which is filled as "50%s" again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

const char* KindName(int32_t kind) {
  static const char* const kNames[] = {"BMP", "EMF", "WMF", "JPEG", "GIF", "PNG", "TIFF"};
  return kind >= 0 && kind <= pskTiff ? kNames[kind] : "";
}

}  // namespace

std::string PictureFileExtension(int32_t kind) {
  // Indexed by TPictureSaveKind, like the tables in KindName and in the dialog. A new kind needs
  // its entry at the same position in all three, and the bound pskTiff moved along.
  static const char* const kExtensions[] = {"bmp", "emf", "wmf", "jpg", "gif", "png", "tif"};
  return kind >= 0 && kind <= pskTiff ? kExtensions[kind] : "";
}

bool TCommonPictureSaveDialog::Run(const std::string& title, fs::path& fileName, int32_t& kind) {
  static const char* const kFilterNames[] = {"Windows Bitmap", "Enhanced Metafile", "Windows Metafile", "JPEG Picture",
                                             "GIF Picture",    "PNG Picture",       "TIFF Picture"};
  TSaveDialog dialog;
  dialog.Title = title;
  dialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
  for (int32_t k = pskBmp; k <= pskTiff; ++k) {
    const std::string extension = PictureFileExtension(k);
    // One filter reads "PNG Picture (*.png)|*.png|". They are added in the order of the kinds,
    // which is what lets the filter index be turned into a kind below.
    dialog.Filter += std::string(kFilterNames[k]) + " (*." + extension + ")|*." + extension + "|";
  }
  // Filter indexes count from 1 and kinds from 0. A kind out of range preselects PNG: 5 + 1 = 6.
  dialog.FilterIndex = (kind >= pskBmp && kind <= pskTiff ? kind : pskPng) + 1;
  dialog.DefaultExt = PictureFileExtension(dialog.FilterIndex - 1);
  dialog.SetInitialDir(fileName.parent_path());
  dialog.FileName = fileName.filename();
  // Neither fileName nor kind has been changed yet, so a cancelled dialog leaves the caller's
  // values alone.
  if (!dialog.Execute()) return false;
  fileName = dialog.FileName;
  if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= pskTiff + 1) kind = dialog.FilterIndex - 1;
  return true;
}

std::string ProposedPictureName(const TPictureNaming& naming, const std::string& extension) {
  std::string number = std::to_string(naming.Index);
  // Digits is a least width: index 7 with 3 digits gives "007", while 1234 stays whole. The test
  // also keeps the unsigned subtraction from wrapping.
  if (static_cast<int32_t>(number.size()) < naming.Digits) number.insert(0, naming.Digits - number.size(), '0');
  return FillTemplate(naming.Template, number, extension);
}

void LearnPictureNaming(TPictureNaming& naming, const fs::path& chosen, bool singlePicture) {
  const std::string stem = chosen.stem().string();
  // Walks back over the closing digits. "Photo012" splits after "Photo" and gives the template
  // "Photo%s.%s", index 12 and 3 digits.
  size_t digitsAt = stem.size();
  while (digitsAt > 0 && stem[digitsAt - 1] >= '0' && stem[digitsAt - 1] <= '9') --digitsAt;
  const std::string digits = stem.substr(digitsAt);
  // Ten digits are enough for INT32_MAX, and the limit keeps std::stoull from throwing on an
  // endless run of digits. A longer number, a zero or one above INT32_MAX is treated as part of a
  // name without a number.
  if (!digits.empty() && digits.size() <= 10) {
    const unsigned long long number = std::stoull(digits);
    if (number >= 1 && number <= INT32_MAX) {
      naming.Template = Escaped(stem.substr(0, digitsAt)) + "%s.%s";
      naming.Index = static_cast<int32_t>(number);
      naming.Digits = static_cast<int32_t>(digits.size());
      return;
    }
  }
  // Index and Digits stay as they were, so the default name goes on with the running count.
  if (singlePicture) {
    naming.Template = std::string(kDefaultTemplate);
    return;
  }
  // The first picture counts as number 1 even though its name does not show it. SavePictures
  // advances the index before naming the second, so "Photo.png" is followed by "Photo002.png" when
  // Digits is 3.
  naming.Index = 1;
  naming.Template = stem.empty() ? std::string(kDefaultTemplate) : Escaped(stem) + "%s.%s";
}

// Compared before adding, because one more than INT32_MAX would overflow the signed index.
void AdvancePictureIndex(TPictureNaming& naming) { naming.Index = naming.Index >= INT32_MAX ? 1 : naming.Index + 1; }

namespace {

// The picture's pixels: its PNG or JPEG data decoded, a metafile drawn at its device size. False
// when they cannot be had (damaged data, a metafile that cannot be played).
bool PicturePixels(TDocObjectImage& image, TBitmap& bitmap) {
  std::vector<uint8_t> data;
  if (image.Kind == pkMetafile) {
    // The drawn metafile comes back as PNG data and therefore takes the PNG branch below.
    data = image.BuildPNGCache();
    if (data.empty()) return false;
  } else if (!image.ReadData(data)) {
    return false;
  }
  try {
    if (image.Kind == pkJpeg) {
      TJpegImage jpeg;
      jpeg.LoadFromStream(data);
      bitmap = std::move(jpeg);
    } else {
      TPNGImage png;
      png.LoadFromStream(data);
      bitmap = std::move(png);
    }
  } catch (const EPictureAbort&) {
    return false;
  }
  return true;
}

// The bitmap written by the picture class of a file format.
template <class TImage>
bool EncodeAs(const TBitmap& bitmap, std::vector<uint8_t>& out) {
  // Only the TBitmap part is assigned; whatever else the image class holds keeps the state of a
  // new object. An EPictureAbort thrown while encoding passes through to PictureFileData, which
  // turns it into false.
  TImage image;
  static_cast<TBitmap&>(image) = bitmap;
  image.SaveToStream(out);
  return true;
}

// The picture in the file format of the kind: its stored data where that is of the kind, else
// converted. False when it cannot be converted.
bool PictureFileData(TDocObjectImage& image, int32_t kind, std::vector<uint8_t>& out) {
  const bool metafile = image.Kind == pkMetafile;
  // Stored bytes are handed on without decoding, which spares a JPEG a second lossy compression.
  // Metafiles match only when WindowsMetafile agrees with the kind asked for.
  if ((kind == pskPng && image.Kind == pkPng) || (kind == pskJpeg && image.Kind == pkJpeg) ||
      (kind == pskEmf && metafile && !image.WindowsMetafile) || (kind == pskWmf && metafile && image.WindowsMetafile))
    return image.ReadData(out);
  // A metafile of the other kind is played into pixels, which the other kind then holds.
  TBitmap bitmap;
  if (!PicturePixels(image, bitmap)) return false;
  try {
    switch (kind) {
      case pskBmp: {
        ReduceBitmapToPalette(bitmap);
        bitmap.SaveToStream(out);
        return true;
      }
      case pskEmf:
      case pskWmf: {
        TDecodedPicture pixels;
        bitmap.ToDecoded(pixels);
        if (kind == pskEmf) return BitmapToEnhancedMetafile(pixels, out);
        // The metafile body is built in a buffer of its own because the placeable header, made
        // from the size in pixels, has to come first in the file.
        std::vector<uint8_t> body;
        if (!BitmapToWindowsMetafile(pixels, body)) return false;
        out = PlaceableMetafileHeader(pixels.Width, pixels.Height);
        out.insert(out.end(), body.begin(), body.end());
        return true;
      }
      case pskJpeg: return EncodeAs<TJpegImage>(bitmap, out);
      case pskGif: return EncodeAs<TGifImage>(bitmap, out);
      case pskPng: return EncodeAs<TPNGImage>(bitmap, out);
      case pskTiff: return EncodeAs<TTiffImage>(bitmap, out);
      default: return false;
    }
  } catch (const EPictureAbort&) {
    // An encoder may have written part of its data before it threw, so the remains are dropped.
    out.clear();
    return false;
  }
}

}  // namespace

// The data is complete in memory before the file is touched, so a failed conversion leaves an
// existing file of that name as it was. A picture without an image gets the same message as a
// failed conversion.
bool SavePictureFile(const TDocPicture& picture, const fs::path& fileName, int32_t kind) {
  TDocObjectImage* image = picture.Image.get();
  std::vector<uint8_t> data;
  if (!image || !PictureFileData(*image, kind, data)) {
    ShowInfoMsg(FormatMessage(kMsgConversionMissing, KindName(kind)));
    return false;
  }
  if (!WriteWholeFile(fileName, data.data(), data.size(), TWholeFileOpen::Replace, 0644)) {
    ShowErrorMsg(FormatMessage(kMsgCannotCreateFile, fileName.string()));
    return false;
  }
  return true;
}

int32_t SavePictures(const std::vector<const TDocPicture*>& pictures, IPictureSaveDialog& dialog, TPictureNaming& naming,
                     const fs::path& folder, int32_t& kind, TLoadUi* progress) {
  if (pictures.empty()) return 0;
  if (pictures.size() < 2) progress = nullptr;
  if (progress) progress->StartProgress(static_cast<int64_t>(pictures.size()), "Saving pictures...");
  // Ends the progress display on every way out after this point, the cancelled dialog included.
  // Without progress the pointer is null and nothing happens.
  struct TEnd {
    TLoadUi* Ui;
    ~TEnd() {
      if (Ui) Ui->EndProgress(true);
    }
  } end{progress};
  fs::path chosen = folder / ProposedPictureName(naming, PictureFileExtension(kind));
  if (!dialog.Run("Save Picture As", chosen, kind)) return 0;
  // Learning has to come before advancing: "Photo12.png" sets the index to 12, and the step to 13
  // makes it ready for the second picture.
  LearnPictureNaming(naming, chosen, pictures.size() == 1);
  AdvancePictureIndex(naming);
  // A picture that fails is left out of the count, but the ones after it are still tried.
  int32_t saved = SavePictureFile(*pictures[0], chosen, kind) ? 1 : 0;
  if (progress) progress->SetProgress(1);
  // Taken from the choice and not from folder, since the user may have gone elsewhere in the
  // dialog.
  const fs::path target = chosen.parent_path();
  for (size_t i = 1; i < pictures.size(); ++i) {
    fs::path next;
    std::error_code ec;
    // Names already taken are skipped; a full circle of the index ends the search.
    for (int64_t tries = 0; tries <= INT32_MAX; ++tries) {
      next = target / ProposedPictureName(naming, PictureFileExtension(kind));
      AdvancePictureIndex(naming);
      // Looks at the entry itself without following links, so a link whose target is gone still
      // counts as a taken name.
      if (fs::symlink_status(next, ec).type() == fs::file_type::not_found) break;
    }
    if (SavePictureFile(*pictures[i], next, kind)) ++saved;
    if (progress) progress->SetProgress(static_cast<int64_t>(i + 1));
  }
  return saved;
}
