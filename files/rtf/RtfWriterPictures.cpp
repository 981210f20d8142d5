// Pictures and objects of the RTF writer.
#include <vector>

#include "document/DocObject.h"
#include "document/PictureServices.h"
#include "files/rtf/RtfWords.h"
#include "files/rtf/RtfWriter.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"
#include "files/WmfWriter.h"

namespace {

int32_t TwipsToHimetric(int32_t twips) {
  // One inch is 1440 twips or 2540 hundredths of a millimetre. Adding half the divisor with the
  // sign of the input rounds to nearest: 1 gives 3260 / 1440 = 2, and -1 gives -2. The product is
  // 64-bit because it can exceed 32 bits.
  return static_cast<int32_t>((static_cast<int64_t>(twips) * 2540 + (twips >= 0 ? 720 : -720)) / 1440);
}

}  // namespace

void TRtfWriter::Picture(TDocObject& picture) {
  std::vector<uint8_t> data;
  TPictureKind kind = pkPng;
  bool windowsMetafile = false;
  if (picture.Image) {
    picture.Image->ReadData(data);
    kind = picture.Image->Kind;
    windowsMetafile = picture.Image->WindowsMetafile != 0;
  }
  // Choose the form: the word that names the data and the data itself.
  int dataWord = rw_pngblip;
  // A negative value means the word is written without a number.
  int dataParam = -1;
  // Points at the bytes written last, so the buffers it may refer to must outlive the final Hex
  // call.
  const std::vector<uint8_t>* payload = &data;
  std::vector<uint8_t> converted;
  bool jpegData = false;
  const auto stored = [&] {
    if (kind == pkJpeg) {
      dataWord = rw_jpegblip;
    } else if (kind == pkMetafile) {
      dataWord = windowsMetafile ? rw_wmetafile : rw_emfblip;
      dataParam = windowsMetafile ? 8 : -1;
    } else {
      dataWord = rw_pngblip;
    }
    payload = &data;
  };
  if (CompactPictures) {
    // The stored form is set first and stays in force when the PNG cache comes back empty.
    stored();
    if (kind == pkMetafile && picture.Image) {
      const std::vector<uint8_t>& png = picture.Image->BuildPNGCache();
      if (!png.empty()) {
        dataWord = rw_pngblip;
        dataParam = -1;
        payload = &png;
      }
    }
  } else if (kind == pkMetafile) {
    // A Windows metafile goes as it is; an enhanced one keeps its own form.
    stored();
  } else {
    std::unique_ptr<TDecodedPicture> pixels = PictureServices().Decode(kind, data.data(), data.size());
    if (pixels && BitmapToWindowsMetafile(*pixels, converted)) {
      dataWord = rw_wmetafile;
      dataParam = 8;
      payload = &converted;
      // Only a JPEG that became a metafile, written to memory, also carries its original bytes.
      jpegData = kind == pkJpeg && Context.ToMemory();
    } else {
      stored();  // no decoder: the stored picture itself
    }
  }

  Raw("{");
  Word(rw_pict);
  if (!picture.Inline) Raw("{\\*\\picprop{\\sp{\\sn fLockAspectRatio}{\\sv 0}}}");
  if (dataParam >= 0)
    WordN(dataWord, dataParam);
  else
    Word(dataWord);
  // These two sizes are in hundredths of a millimetre; the goal sizes below stay in twips.
  WordN(rw_picw, TwipsToHimetric(picture.Width));
  WordN(rw_pich, TwipsToHimetric(picture.Height));
  WordN(rw_picwgoal, picture.Width);
  WordN(rw_pichgoal, picture.Height);
  // A zero fit scale falls back to the picture's own scales, where 100 is the RTF default and is
  // left out.
  if (picture.FitToPage && picture.FitScale != 0) {
    WordN(rw_picscalex, picture.FitScale);
    WordN(rw_picscaley, picture.FitScale);
  } else {
    if (picture.HScale != 100) WordN(rw_picscalex, picture.HScale);
    if (picture.VScale != 100) WordN(rw_picscaley, picture.VScale);
  }
  if (picture.FitToPage) Word(rw_zoomtofitpage);
  // The space ends the last control word; otherwise leading hex digits could extend its number.
  Raw(" ");
  if (!Context.ToMemory() && Out.BufferFull()) Out.Flush();
  if (jpegData) {
    Raw("{\\*");
    Word(rw_jpegdata);
    Raw(" ");
    Hex(data.data(), data.size());
    Raw("}");
  }
  Hex(payload->data(), payload->size());
  Raw("}");
}

void TRtfWriter::Object(TDocObject& object) {
  Raw("{");
  Word(rw_object);
  Word(rw_objemb);
  Raw("{\\*");
  Word(rw_objdata);
  Raw(" ");
  // For other objects the data group stays empty, but the result picture still follows.
  if (object.IsOleObject()) {
    const auto& native = static_cast<TDocOLEObject&>(object).NativeData;
    Hex(native.data(), native.size());
  }
  Raw("}{");
  Word(rw_result);
  Picture(object);
  Raw("}}");
}
