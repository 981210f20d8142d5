// The DOCX reader's pictures: DrawingML ("drawing" with "wp:inline" or "wp:anchor") and VML
// ("pict", "object", picture bullets). The picture entry is copied to a file of the private
// temporary folder and loaded by the document's picture import; the size shown becomes a scale
// of the natural size. Linked pictures become INCLUDEPICTURE fields and are never fetched here.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Par.h"
#include "formats/docx/DocxPartNames.h"
#include "formats/docx/DocxPictures.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"
#include "formats/zip/UnpackedZip.h"
#include "pictures/PictureFiles.h"

using namespace docx;

namespace {

constexpr int kFieldIncludePicture = 67;
constexpr int64_t kEmuPerPoint = 12700;

}  // namespace

int32_t DocxPictureScale(int64_t emu, int32_t naturalTwips) {
  if (naturalTwips <= 0) return 100;
  // twips = EMU / 635; the scale is twips * 100 / natural, rounded as MulDiv rounds.
  const double scale = static_cast<double>(emu) * 1440.0 / (static_cast<double>(naturalTwips) * 9144.0);
  return static_cast<int32_t>(std::clamp(std::llround(scale), 1LL, 1000LL));
}

bool DocxNaturalSize(std::string_view value, int32_t& width, int32_t& height) {
  // Two whole numbers of twips, up to 22 inches each.
  constexpr int32_t kLargest = 31680;
  const char* at = value.data();
  const char* end = at + value.size();
  int32_t w = 0;
  int32_t h = 0;
  auto parsed = std::from_chars(at, end, w);
  if (parsed.ec != std::errc() || parsed.ptr == end || *parsed.ptr != ' ') return false;
  parsed = std::from_chars(parsed.ptr + 1, end, h);
  if (parsed.ec != std::errc() || parsed.ptr != end) return false;
  if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return false;
  width = w;
  height = h;
  return true;
}

bool DocxVmlStyleSize(std::string_view style, int64_t& width, int64_t& height) {
  bool found = false;
  size_t start = 0;
  while (start <= style.size()) {
    size_t end = style.find(';', start);
    if (end == std::string_view::npos) end = style.size();
    const std::string_view declaration = style.substr(start, end - start);
    start = end + 1;
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos || declaration.find(':', colon + 1) != std::string_view::npos) continue;
    auto trim = [](std::string_view text) {
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      return text;
    };
    const std::string_view property = trim(declaration.substr(0, colon));
    const std::string_view value = trim(declaration.substr(colon + 1));
    if (value.size() <= 2 || (property != "width" && property != "height")) continue;
    const bool inches = value.substr(value.size() - 2) == "in";
    const std::string number(value.substr(0, value.size() - 2));
    // A plain decimal with "." as the point, whatever the locale.
    double amount = 0;
    int consumed = 0;
    if (std::sscanf(number.c_str(), "%lf%n", &amount, &consumed) != 1 || consumed != static_cast<int>(number.size()) ||
        !std::isfinite(amount) || std::fabs(amount) > 1e9)
      continue;
    const int64_t emu = std::llround(amount * kEmuPerPoint * (inches ? 72 : 1));
    (property == "width" ? width : height) = emu;
    found = true;
  }
  return found;
}

TDocPicture* TDocxReader::ReadPictureRef(const TXML& element) {
  WideString id;
  if (element.Name == "a:blip") {
    if (!element.GetAttr("r:embed", id)) element.GetAttr("r:link", id);
  } else if (element.Name == "v:imagedata") {
    element.GetAttr("r:id", id);
  }
  std::string target;
  bool external = false;
  if (id.empty() || !RelationshipTarget(id, target, external)) return nullptr;
  if (external) {
    // A linked picture stays a link: the field holds the address and nothing is fetched.
    std::string address;
    for (size_t i = 0; i < target.size(); ++i) {
      if (target.compare(i, 3, "%20") == 0) {
        address += ' ';
        i += 2;
      } else {
        address += target[i];
      }
    }
    WideString wide;
    Utf8ToWide(address, wide);
    TField* field = Builder.OpenField(rtField);
    field->Kind = kFieldIncludePicture;
    field->Text = "INCLUDEPICTURE \"" + AnsiText(wide) + "\"";
    Builder.AppendText(" ");
    Builder.CloseField(*field, false);
    return nullptr;
  }
  // The entry goes to a file made exclusively in the private temporary folder.
  std::string entry;
  if (!DocxResolveTarget(CurrentPart->FileName, target, entry)) return nullptr;
  const std::filesystem::path file = Package.ExtractToTempFile(entry);
  return file.empty() ? nullptr : LoadPictureFile(file);
}

void TDocxReader::ReadDrawing(const TXML& drawing) {
  const TXML* frame = &drawing.FindChild("wp:inline");
  if (frame->IsNull()) frame = &drawing.FindChild("wp:anchor");
  if (frame->IsNull()) return;
  const TXML& extent = frame->FindChild("wp:extent");
  PictureWidth = DocxToInt(AnsiAttr(extent, "cx"), 0);
  PictureHeight = DocxToInt(AnsiAttr(extent, "cy"), 0);
  TDocPicture* picture = ReadPictureRef(frame->FindChild("a:graphic").FindChild("a:graphicData").FindChild("pic:pic")
                                            .FindChild("pic:blipFill").FindChild("a:blip"));
  if (picture != nullptr) {
    // A size of its own that this program keeps for the picture; the extent still gives the
    // size shown, so a package whose picture another program resized shows that size.
    int32_t width = 0;
    int32_t height = 0;
    if (DocxNaturalSize(frame->FindChild(docx_private::NaturalSize).Text.Bytes(), width, height)) {
      picture->Width = width;
      picture->Height = height;
    }
    if (PictureWidth != 0) picture->HScale = DocxPictureScale(PictureWidth, picture->Width);
    if (PictureHeight != 0) picture->VScale = DocxPictureScale(PictureHeight, picture->Height);
    if (!frame->FindChild(docx_private::ZoomToFitPage).IsNull()) picture->FitToPage = 1;
    // A picture whose aspect ratio may change says so; one that says nothing stays locked.
    const TXML& locks = frame->FindChild("a:graphic").FindChild("a:graphicData").FindChild("pic:pic")
                            .FindChild("pic:nvPicPr").FindChild("pic:cNvPicPr").FindChild("a:picLocks");
    if (AnsiAttr(locks, "noChangeAspect") == "0" || AnsiAttr(locks, "noChangeAspect") == "false") picture->Inline = 0;
    AppendPicture(*picture);
  }
  PictureWidth = 0;
}

TDocPicture* TDocxReader::ReadVmlPicture(const TXML& element) {
  const TXML* shape = &element.FindChild("v:shape");
  if (shape->IsNull()) shape = &element.FindChild("v:rect");
  bool sized = false;
  WideString style;
  if (shape->GetAttr("style", style)) {
    AnsiString text;
    WideToUtf8(style, text);
    // A style without a height keeps the picture's own proportions: the height is the width's
    // share of the natural size (set below once the picture is known).
    int64_t width = 0;
    int64_t height = -1;
    sized = DocxVmlStyleSize(text, width, height) && width != 0;
    PictureWidth = width;
    PictureHeight = height;
  }
  TDocPicture* picture = ReadPictureRef(shape->FindChild("v:imagedata"));
  if (picture != nullptr) {
    if (sized) {
      picture->HScale = DocxPictureScale(PictureWidth, picture->Width);
      picture->VScale = PictureHeight >= 0 ? DocxPictureScale(PictureHeight, picture->Height) : picture->HScale;
    }
    // The model keeps the aspect-ratio lock in Inline.
    picture->Inline = AnsiAttr(shape->FindChild("o:lock"), "aspectratio") == "t" ? 1 : 0;
  }
  PictureWidth = 0;
  return picture;
}

void TDocxReader::AppendPicture(TDocPicture& picture) {
  Builder.Par().AppendRecord(rcPicture, static_cast<int32_t>(picture.Handle));
}

TDocPicture* TDocxReader::LoadPictureFile(const std::filesystem::path& file) {
  // The file just extracted becomes the picture's backing file instead of being copied.
  const bool adopt = PictureMemory().AdoptFiles;
  PictureMemory().AdoptFiles = true;
  // A package's PNG picture is the document's own: its bytes stay as they are.
  TDocPicture* picture = CreatePictureFromFile(Doc, file.string(), kDetectPictureKind, cpfSilent | cpfKeepPng);
  PictureMemory().AdoptFiles = adopt;
  if (picture == nullptr || picture->Image->BackingFile() != file) {
    std::error_code error;
    std::filesystem::remove(file, error);
  }
  return picture;
}
