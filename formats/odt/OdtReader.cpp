// The OpenDocument reader's entry, its value conventions, settings and metadata, and the
// passes that finish the document.
#include "formats/odt/OdtReader.h"

#include <charconv>
#include <cmath>

#include "core/CodePages.h"
#include "core/DateTime.h"
#include "core/Messages.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/DocBuilder.h"
#include "files/LoadFixups.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "formats/ZipArchive.h"
#include "formats/zip/UnpackedZip.h"
#include "pictures/PictureFiles.h"

// ---- values

OdtReader::TMeasure OdtReader::ParseMeasure(std::u16string_view text) {
  // The leading run of digits, minus signs and points is the number and the rest is the unit:
  // "2.5cm" gives 2.5 and ouCentimetre.
  TMeasure measure;
  size_t end = 0;
  while (end < text.size() && ((text[end] >= u'0' && text[end] <= u'9') || text[end] == u'-' || text[end] == u'.'))
    ++end;
  const std::string number(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end));
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // Text that starts with no number, such as "auto", counts as 0. from_chars ignores the locale,
  // so the point is the decimal sign on every system.
  measure.Number = result.ec == std::errc() && std::isfinite(value) ? value : 0;
  const std::u16string_view unit = text.substr(end);
  // The unit must match exactly, in lower case and without a space before it; otherwise it stays
  // ouNone.
  if (unit == u"pt") measure.Unit = ouPoint;
  else if (unit == u"in") measure.Unit = ouInch;
  else if (unit == u"cm") measure.Unit = ouCentimetre;
  else if (unit == u"%") measure.Unit = ouPercent;
  else if (unit == u"mm") measure.Unit = ouMillimetre;
  else if (unit == u"pc") measure.Unit = ouPica;
  else if (unit == u"px") measure.Unit = ouPixel;
  return measure;
}

int32_t OdtReader::LengthToTwips(std::u16string_view text) {
  const TMeasure measure = ParseMeasure(text);
  // Hundredths of the unit, rounded half to even; values beyond any page are clamped.
  const double hundredths = std::nearbyint(std::clamp(measure.Number * 100, -1e9, 1e9));
  const int32_t x = static_cast<int32_t>(hundredths);
  // Twips are 1440 to the inch, and x holds hundredths of the unit: "2.54cm" gives x = 254 and 254
  // * 1440 / 254 = 1440.
  switch (measure.Unit) {
    case ouPoint: return MulDiv(x, 20, 100);
    case ouInch: return MulDiv(x, 1440, 100);
    case ouCentimetre: return MulDiv(x, 1440, 254);
    case ouMillimetre: return MulDiv(x, 1440, 2540);
    case ouPica: return MulDiv(x, 240, 100);
    case ouPixel: return MulDiv(x, 15, 100);  // 96 pixels an inch
    // A percentage or a number without a known unit comes back as the plain number, not in twips:
    // "50%" gives 50.
    default: return static_cast<int32_t>(std::nearbyint(std::clamp(measure.Number, -1e9, 1e9)));
  }
}

// The first character is dropped whatever it is, and the rest must be one hexadecimal number up to
// FFFFFF. "#FF8000" gives 0x0080FF, with red and blue swapped; a word such as "transparent" fails
// to parse and gives kAutoColor.
uint32_t OdtReader::ParseColor(std::u16string_view text) {
  if (text.size() < 2) return kAutoColor;
  const std::string hex = Narrow(WideString(text.substr(1)));
  uint32_t value = 0;
  const auto result = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  if (result.ec != std::errc() || result.ptr != hex.data() + hex.size() || value > 0xFFFFFF) return kAutoColor;
  // RRGGBB in the text; the model keeps red in the low byte.
  return (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
}

// Only the first character counts. Empty text, "1" and everything else outside the four letters
// give 0.
int OdtReader::NumFormatCode(std::u16string_view text) {
  if (text.empty()) return 0;
  switch (text[0]) {
    case u'a': return 1;
    case u'A': return 2;
    case u'i': return 3;
    case u'I': return 4;
    default: return 0;
  }
}

int32_t OdtReader::ParseInt(std::u16string_view text, int32_t fallback) {
  const std::string narrow = Narrow(WideString(text));
  int32_t value = 0;
  const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // The number must fill the whole text and fit in 32 bits: "12" gives 12, while "12%", "+5" and
  // empty text give the fallback.
  return result.ec == std::errc() && result.ptr == narrow.data() + narrow.size() ? value : fallback;
}

std::string OdtReader::Narrow(const WideString& text) {
  std::string out;
  WideToAnsiCP(text, 0, out);
  return out;
}

// ---- the reader

OdtReader::OdtReader(TLoadState& state, TDoc& doc, TUnpackedZip& package)
    : State(state), Doc(doc), Package(package), Content(&XmlNull()), StylesRoot(&XmlNull()), CommonTextStyles(&doc),
      AutoParStyles(&doc), AutoTextStyles(&doc), Builder(std::make_unique<TDocBuilder>(doc, DefaultCharAttrs)) {
  // With Fragment set, StartSectionForParagraph and ReadTextSection make no sections and
  // ApplyMasterPage reads no headers or footers, so inserted content and secondary stories leave
  // the page setup to the document around them.
  Fragment = state.Options.SecondaryStory || state.Dispatcher.InsertingContent();
}

// Defined here because the header only forward-declares TDocBuilder, and unique_ptr needs the
// complete type to delete it.
OdtReader::~OdtReader() = default;

// Both parts have automatic styles of their own, and the same name can stand for different styles
// in them. Page layouts are looked up in styles.xml and the styles of sections and tables in
// content.xml.
const TXML& OdtReader::ContentAutoStyles() const { return Content->FindChild("office:automatic-styles"); }
const TXML& OdtReader::StylesAutoStyles() const { return StylesRoot->FindChild("office:automatic-styles"); }
const TXML& OdtReader::OfficeStyles() const { return StylesRoot->FindChild("office:styles"); }

bool OdtReader::Read() {
  // Both switches must be set before the parts they affect are loaded. Mixed content goes off
  // again below, ahead of settings.xml and meta.xml.
  Xml.XmlOdfSpaces = true;
  Xml.XmlMixedContent = true;
  bool readable = true;
  TXmlLoadStatus status = TXmlLoadStatus::Empty;
  Content = &Package.LoadXmlPart(Xml, "content.xml", &status, &readable);
  // Only content.xml is required. The other parts go unchecked, because a search in the null
  // element finds nothing and the defaults then apply.
  if (Content->IsNull() || !readable) return false;
  StylesRoot = &Package.LoadXmlPart(Xml, "styles.xml");
  Xml.XmlMixedContent = false;
  ReadSettings(Package.LoadXmlPart(Xml, "settings.xml"));

  // The state of a reader that is in the body and outside any list, for which ListDepth is -1.
  CurrentList = nullptr;
  ListDepth = -1;
  NumberedItem = HeaderItem = false;
  Mode = 0;
  WalkerDepth = 0;
  TocLevel = 9;

  // Styles come before the body, since each paragraph needs its style when it is read:
  // StartSectionForParagraph, for one, takes the master page from it.
  ReadStyles();
  SpanChar = DefaultCharAttrs;
  ReadElements(Content->FindChild("office:body").FindChild("office:text"));
  ReadDeferred();

  WalkerDepth = static_cast<int32_t>(0x80000000u);
  ReadMeta(Package.LoadXmlPart(Xml, "meta.xml").FindChild("office:meta"));
  return true;
}

void OdtReader::ReadSettings(const TXML& root) {
  const TXML& settings = root.FindChild("office:settings");
  // The steps of the chain are not tested one by one: where an element is missing, the rest of the
  // chain searches the null element.
  const TXML& view = settings.FindChildByAttr("config:config-item-set", "config:name", u"ooo:view-settings")
                         .FindChildByAttr("config:config-item-map-indexed", "config:name", u"Views")
                         .FindChild("config:config-item-map-entry");
  // A missing or unreadable zoom type gives -1, which falls through to zmFixed like any value
  // outside 1 to 3.
  const int32_t zoomType = ParseInt(view.FindChildByAttr("config:config-item", "config:name", u"ZoomType").Text.Wide(), -1);
  Doc.SavedView.Fit = zoomType == 1 ? zmTextWidth : zoomType == 2 ? zmWholePage : zoomType == 3 ? zmPageWidth : zmFixed;
  const int32_t zoom = ParseInt(view.FindChildByAttr("config:config-item", "config:name", u"ZoomFactor").Text.Wide(), 100);
  // A missing factor counts as 100, and one outside the range is pulled to its edge: 800 becomes
  // 500.
  Doc.SavedView.Scale = std::clamp(zoom, 10, 500);
  const TXML& configuration =
      settings.FindChildByAttr("config:config-item-set", "config:name", u"ooo:configuration-settings");
  // On unless the setting says exactly "false", so a package without settings.xml has it on.
  TabsRelative =
      configuration.FindChildByAttr("config:config-item", "config:name", u"TabsRelativeToIndent").Text != u"false";
}

void OdtReader::ReadMeta(const TXML& meta) {
  TDocProperties& properties = Doc.Properties;
  // A date that does not parse leaves the property as it was.
  auto date = [](const TXML& element, TDateTime& target) {
    TDateTime value = 0;
    if (Iso8601ToDateTime(Narrow(element.Text), value)) target = value;
  };
  bool keywordSeen = false;
  for (const auto& child : meta.Children()) {
    const std::string_view name = child->Name;
    // In OpenDocument dc:creator and dc:date belong to the last change, not to the creation, so
    // they go to LastSavedBy and Revised; the first author is meta:initial-creator.
    if (name == "dc:title") properties.Title = child->Text.Wide();
    else if (name == "dc:subject") properties.Subject = child->Text.Wide();
    else if (name == "meta:initial-creator") properties.Author = child->Text.Wide();
    else if (name == "dc:creator") properties.LastSavedBy = child->Text.Wide();
    else if (name == "dc:description") properties.Comments = child->Text.Wide();
    else if (name == "meta:keyword") {
      // Each keyword has an element of its own, and they are joined into one string: "red" and
      // "blue" become "red, blue".
      if (keywordSeen) properties.Keywords += u", ";
      properties.Keywords += child->Text.Wide();
      keywordSeen = true;
    } else if (name == "meta:creation-date") date(*child, properties.Created);
    else if (name == "dc:date") date(*child, properties.Revised);
    else if (name == "meta:print-date") date(*child, properties.Printed);
  }
}

// Runs once the whole body is in the document, because links and chapter fields may refer to text
// that comes after them. The second half then removes the empty paragraph and section left behind
// when the text ends with a section break.
void OdtReader::Finish() {
  ResolveOutlineLinks();
  if (ChapterFieldsMade) ResolveChapterFields();
  Builder->Finish();
  // A document that ends with a section break: no empty paragraph and no empty section after it.
  const int32_t count = Doc.StoryCount(stMain);
  // The empty last paragraph goes only if another paragraph and another section remain.
  if (count > 1 && Doc.ParAt(count - 1)->CharCount() == 0 && Doc.SectionCount() > 1) {
    TPar& previous = *Doc.ParAt(count - 2);
    TSection* closed = previous.GetSectionBreak();
    TSection* last = Doc.SectionAt(Doc.SectionCount() - 1);
    // The paragraph before must close a section other than the last one. If the deletion is
    // refused, the break and the last section stay too, so the two still match.
    if (closed != nullptr && last != closed && Doc.DeletePars(count - 1, 1)) {
      // The break becomes an ordinary paragraph end; the closed section is the last one.
      TStreamWalker walker(previous.Stream);
      // The offset is collected first and the stream changed after the walk, as the walker reads
      // the same stream.
      TStreamItem item;
      int32_t offset = -1;
      while (walker.Next(item))
        if (item.Kind == TStreamItemKind::Record && item.Code == rcSectionBreak) offset = item.Offset;
      if (offset >= 0) {
        previous.DeleteStream(offset, kRecordSize);
        previous.InsertRecord(offset, rcSpecialChar, ccParMark);
      }
      Doc.DeleteSection(last);
      // Paragraphs and records have moved, so the stored range positions are brought up to date
      // last.
      UpdateRangePositions(Doc);
    }
  }
}

// ---- the entry

TDocPicture* OdtReader::LoadPicture(const WideString& href) {
  // Only pictures inside the package: never a path or an address outside it.
  if (href.empty() || href[0] == u'/' || href.find(u"://") != WideString::npos) return nullptr;
  // Entry names in the package have no leading "./", so "./Pictures/a.png" is looked up as
  // "Pictures/a.png".
  std::string entry;
  WideToUtf8(href, entry);
  if (entry.starts_with("./")) entry.erase(0, 2);
  const std::filesystem::path file = Package.ExtractToTempFile(entry);
  if (file.empty()) return nullptr;
  // The file just extracted becomes the picture's backing file instead of being copied; the
  // picture routine reports a file it cannot load.
  const bool adopt = PictureMemory().AdoptFiles;
  // AdoptFiles is shared by all picture loading, so it is on for this one call and then put back
  // to its former value.
  PictureMemory().AdoptFiles = true;
  TDocPicture* picture = CreatePictureFromFile(Doc, file.string(), kDetectPictureKind, 0);
  PictureMemory().AdoptFiles = adopt;
  // The temporary file stays only if the picture really uses it as its backing file. With no
  // picture, no image or another backing file nobody owns it, and it is removed here; a failed
  // removal is ignored.
  if (picture == nullptr || picture->Image == nullptr || picture->Image->BackingFile() != file) {
    std::error_code error;
    std::filesystem::remove(file, error);
  }
  return picture;
}

namespace {

// True when the package's manifest gives the content an encryption: the entry is cipher text,
// and reading it as XML would only say the document is damaged.
bool ContentIsEncrypted(TUnpackedZip& package) {
  // The manifest is loaded into a run of its own, apart from the reader's trees and switches.
  TXmlRun run;
  const TXML& manifest = package.LoadXmlPart(run, "META-INF/manifest.xml");
  for (const TXML* entry : manifest.Children())
    if (entry->Name == "manifest:file-entry" && entry->Attr("manifest:full-path") == u"content.xml")
      return !entry->FindChild("manifest:encryption-data").IsNull();
  // A package without a manifest, or without an entry for content.xml in it, counts as not
  // encrypted.
  return false;
}

}  // namespace

// Opens the package, rules out encrypted content, then runs Read and Finish on one reader. False
// means that nothing could be opened and the user has been told; true may still follow an error
// message, with part of the document read.
bool ReadOdtDocument(TLoadState& state) {
  TDoc* doc = &state.Doc.Document();
  auto fail = [&] {
    ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
    return false;
  };
  std::unique_ptr<TUnpackedZip> owned;
  TUnpackedZip* package = nullptr;
  if (state.Package) {
    owned = std::make_unique<TUnpackedZip>(*state.Package);
  } else if (state.SourceFile() != nullptr) {
    owned = std::make_unique<TUnpackedZip>(*state.SourceFile());
  }
  package = owned.get();
  // Covers a state with neither a package nor a source file as well as an archive without entries.
  if (package == nullptr || package->Count() == 0) return fail();
  // Asked before any reading, so that the user hears about the encryption and not about a damaged
  // file.
  if (ContentIsEncrypted(*package)) {
    ShowInfoMsg(FormatMessage(kMsgEncryptedOdt, state.Options.FileName.string()));
    return false;
  }

  OdtReader reader(state, *doc, *package);
  bool read = false;
  try {
    read = reader.Read();
    if (!read) return fail();
  } catch (const ELoadCancelled&) {
    // Handlers are tried in order, so this one must stand before the general one, which would turn
    // a cancelled load into an error message and carry on.
    throw;
  } catch (const std::exception&) {
    // No return here: the paragraphs read before the error are kept, and Finish still runs on
    // them.
    ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
  }
  try {
    reader.Finish();
  } catch (const std::exception&) {
    // What was read stays; the passes that link it are left undone.
    ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
  }
  return true;
}
