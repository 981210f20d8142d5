// The DOCX writer's entry and package: the order of work, content types, relationships, the
// settings part and the two properties parts, and packing the parts into the save's output.
#include "formats/docx/DocxWriter.h"

#include <algorithm>
#include <exception>

#include "core/DateTime.h"
#include "core/FontManager.h"
#include "platform/FontSystem.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Section.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/docx/DocxWriterXml.h"
#include "formats/xml/Xml.h"
#include "formats/zip/ZipFile.h"

using namespace docxw;

namespace {

struct TDefExt {
  std::string_view Extension;
  std::string_view ContentType;
};
constexpr TDefExt kDefExt[kDocxDefaultExtCount] = {
    {"emf", "image/x-emf"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
    {"wmf", "image/x-wmf"},
    {"xml", "application/xml"},
};

constexpr std::string_view kZoomNames[] = {"none", "bestFit", "textFit", "fullPage", "fullPage"};

std::string OfficeType(std::string_view suffix) {
  std::string type(kDocxTypePrefix);
  type += suffix;
  return type;
}

// The save's output as the archive's destination.
class TOutputSink final : public TZipSink {
public:
  explicit TOutputSink(TSaveOutput& out) : FOut(out) {}
  bool Write(const void* data, size_t length) override {
    FOut.PutBytes(data, static_cast<int32_t>(length));
    return true;
  }

private:
  TSaveOutput& FOut;
};

std::function<std::time_t()>& ClockSetting() {
  static std::function<std::time_t()> clock;
  return clock;
}

}  // namespace

void SetDocxWriterClock(std::function<std::time_t()> clock) { ClockSetting() = std::move(clock); }

uint8_t WriteDocx(TSaveContext& context) {
  try {
    TDocxWriter writer(context);
    writer.Clock = ClockSetting();
    return writer.Write() ? srSaved : srFailed;
  } catch (const std::exception&) {
    return srFailed;
  }
}

TDocxWriter::TDocxWriter(TSaveContext& context)
    : Context(context), Doc(context.Doc), Xml(std::make_unique<TXmlRun>()), Styles(&context.Doc) {
  Xml->XmlMarkPreserveSpace = true;
}

TDocxWriter::~TDocxWriter() = default;

bool TDocxWriter::Write() {
  Build();
  TOutputSink sink(Context.Out);
  TZipFile zip;
  zip.Clock = Clock;
  zip.CreateArchive(sink);
  // One buffer for every part, reserved for the largest at once.
  std::string text;
  text.reserve(Xml->TextSizeHint());
  for (const TXML* root : Roots) {
    text.clear();
    AppendXmlText(text, *root, kDocxPartHeader);
    if (!zip.AddBytes(text, root->FileName)) return false;
  }
  // Pictures are compressed already.
  zip.Store = true;
  for (const auto& [name, bytes] : MediaFiles)
    if (!zip.AddBytes(bytes, name)) return false;
  return zip.Finish();
}

std::vector<std::pair<std::string, std::string>> TDocxWriter::Parts() const {
  std::vector<std::pair<std::string, std::string>> parts;
  for (const TXML* root : Roots) parts.emplace_back(std::string(root->FileName), XmlToText(*root, kDocxPartHeader));
  return parts;
}

void TDocxWriter::Build() {
  Doc.UpdateSectionBounds();
  ContentTypes = &AddRoot("Types", "[Content_Types].xml");
  Attr(*ContentTypes, "xmlns", docx_namespace::ContentTypes);
  AddDefault(deRels);
  AddDefault(deXml);

  TXML& packageRels = AddRoot("Relationships", "_rels/.rels");
  Attr(packageRels, "xmlns", docx_namespace::PackageRelationships);
  const std::pair<std::string_view, std::string_view> packageTargets[] = {
      {docx_relationship::OfficeDocument, "word/document.xml"},
      {docx_relationship::CoreProperties, "docProps/core.xml"},
      {docx_relationship::ExtendedProperties, "docProps/app.xml"},
  };
  int id = 1;
  for (const auto& [type, target] : packageTargets) {
    TXML& relationship = packageRels.AddChild("Relationship");
    Attr(relationship, "Id", "rId" + Num(id++));
    Attr(relationship, "Type", type);
    Attr(relationship, "Target", target);
  }

  AddOverride("/word/document.xml", OfficeType(docx_type::DocumentMain));
  DocumentRoot = &AddRoot("w:document", "word/document.xml");
  AddPartNamespaces(*DocumentRoot);

  WriteSettings();
  WriteDocProperties();

  for (int32_t i = 0; i < Doc.FieldCount(); ++i) FieldIds[Doc.FieldAt(i)] = i;

  PrepareStylesAndLists();
  WriteNumbering();
  WriteStyles();

  TXML& body = DocumentRoot->AddWChild("body");
  WriteStory(Context.Options.Range, *DocumentRoot, body, true);
  WriteFontTable();
}

// ---- package

TXML& TDocxWriter::AddRoot(std::string_view name, std::string_view fileName) {
  TXML& root = Xml->AddTree(name);
  root.SetFileName(fileName);
  Roots.push_back(&root);
  return root;
}

void TDocxWriter::AddDefault(int row) {
  if (DefaultWritten[row]) return;
  DefaultWritten[row] = true;
  TXML& entry = ContentTypes->AddChild("Default");
  Attr(entry, "Extension", kDefExt[row].Extension);
  Attr(entry, "ContentType", kDefExt[row].ContentType);
}

void TDocxWriter::AddOverride(std::string_view partName, std::string_view contentType) {
  TXML& entry = ContentTypes->AddChild("Override");
  Attr(entry, "PartName", partName);
  Attr(entry, "ContentType", contentType);
}

std::string TDocxWriter::AddRelationship(TXML& source, std::string_view type, std::string_view target, bool external) {
  TXML*& relationships = RelationshipsOf[&source];
  if (relationships == nullptr) {
    const std::string_view file = source.FileName;
    const size_t slash = file.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view() : file.substr(0, slash + 1));
    const std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    relationships = &AddRoot("Relationships", folder + "_rels/" + name + ".rels");
    Attr(*relationships, "xmlns", docx_namespace::PackageRelationships);
  }
  std::string* known = nullptr;
  if (!external) {
    known = &RelationshipIds[std::string(relationships->FileName) + "|" + std::string(target)];
    if (!known->empty()) return *known;
  }
  const std::string id = "rId" + Num(RelCounter++);
  TXML& relationship = relationships->AddChild("Relationship");
  Attr(relationship, "Id", id);
  Attr(relationship, "Type", type);
  Attr(relationship, "Target", target);
  if (external) Attr(relationship, "TargetMode", "External");
  if (known != nullptr) *known = id;
  return id;
}

void TDocxWriter::AddPartNamespaces(TXML& root) {
  Attr(root, "xmlns:ve", docx_namespace::MarkupCompatibility);
  Attr(root, "xmlns:o", docx_namespace::Office);
  Attr(root, "xmlns:r", docx_namespace::Relationships);
  Attr(root, "xmlns:m", docx_namespace::Math);
  Attr(root, "xmlns:v", docx_namespace::Vml);
  Attr(root, "xmlns:wp", docx_namespace::WordprocessingDrawing);
  Attr(root, "xmlns:w10", docx_namespace::Word10);
  Attr(root, "xmlns:w", docx_namespace::Main);
  Attr(root, "xmlns:wne", docx_namespace::WordMl);
}

// ---- settings

void TDocxWriter::WriteSettings() {
  AddOverride("/word/settings.xml", OfficeType(docx_type::Settings));
  AddRelationship(*DocumentRoot, docx_relationship::Settings, "settings.xml", false);
  TXML& settings = AddRoot("w:settings", "word/settings.xml");
  Attr(settings, "xmlns:o", docx_namespace::Office);
  Attr(settings, "xmlns:r", docx_namespace::Relationships);
  Attr(settings, "xmlns:m", docx_namespace::Math);
  Attr(settings, "xmlns:v", docx_namespace::Vml);
  Attr(settings, "xmlns:w10", docx_namespace::Word10);
  Attr(settings, "xmlns:w", docx_namespace::Main);
  Attr(settings, "xmlns:sl", docx_namespace::SchemaLibrary);

  // The order of the schema.
  const int32_t fit = Doc.SavedView.Fit;
  TXML& zoom = WChild(settings, "zoom");
  WAttr(zoom, "val", kZoomNames[fit >= 0 && fit <= 4 ? fit : 0]);
  WAttr(zoom, "percent", Doc.SavedView.Scale);
  const TSection* first = Doc.SectionAt(0);
  if (first != nullptr && first->Page.MirrorMargins) WChild(settings, "mirrorMargins");
  WVal(settings, "defaultTabStop", Doc.DefaultTabWidth);
  if (Doc.AutoHyphenation) WChild(settings, "autoHyphenation");
  WVal(settings, "hyphenationZone", Doc.HyphenationZone);
  if (!Doc.HyphenateCaps) WChild(settings, "doNotHyphenateCaps");
  if (first != nullptr && first->Page.DiffOddEven) WChild(settings, "evenAndOddHeaders");
  const auto separators = [&](std::string_view element, std::string_view note) {
    TXML& properties = WChild(settings, element);
    for (int id = 0; id < 2; ++id) WAttr(WChild(properties, note), "id", id);
  };
  if (Context.FootnotesInRange) separators("footnotePr", "footnote");
  if (Context.EndnotesInRange) separators("endnotePr", "endnote");
}

// ---- font table

void TDocxWriter::NoteFace(int32_t font, int text) {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return;
  const TRegFont& entry = FontManager->Font(font);
  auto face = std::find_if(Faces.begin(), Faces.end(), [&](const TDocxFace& known) { return known.Name == entry.Name; });
  if (face == Faces.end()) face = Faces.insert(Faces.end(), TDocxFace{entry.Name, {}, {}, {}});
  std::vector<int32_t>& charsets = text == 0 ? face->Charsets : text == 1 ? face->AsciiCharsets : face->TextCharsets;
  if (std::find(charsets.begin(), charsets.end(), entry.Charset) == charsets.end()) charsets.push_back(entry.Charset);
}

void TDocxWriter::WriteFontTable() {
  for (const auto& [run, font] : RunFonts) {
    int text = 0;
    for (const TXML* child : run->Children())
      if (child->Name == "w:t") {
        const std::string_view bytes = child->Text.Bytes();
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        text = std::max(text, ascii ? 1 : 2);
      }
    NoteFace(font, text);
    // A run without text (a tab, a break) gets its font's charset from the font table.
    if (text == 0)
      for (TXML* child : run->Children())
        if (child->Name == "w:rPr") PlainFonts.emplace_back(child, font);
  }
  // A face's charset is the first it has where no text decides it, else the first of its text
  // other than ASCII, else that of its ASCII text (which the text decides again when read).
  std::vector<int32_t> charsets;
  bool own = false;
  for (const TDocxFace& face : Faces) {
    const std::vector<int32_t>& decided = !face.Charsets.empty() ? face.Charsets
                                          : !face.TextCharsets.empty() ? face.TextCharsets
                                                                       : face.AsciiCharsets;
    const int32_t charset = decided.empty() ? kUndefined : decided.front();
    const bool implied = !IsDefined(charset) || charset == FontManager->UserCharset();
    charsets.push_back(implied ? kUndefined : charset);
    own = own || IsDefined(charsets.back());
  }
  // Where no text decides it, a reader gives a face the font table's charset (the user's when the
  // table gives none); a font of the same face in another charset says its own.
  for (const auto& [rPr, font] : PlainFonts) {
    const TRegFont& entry = FontManager->Font(font);
    const auto face = std::find_if(Faces.begin(), Faces.end(), [&](const TDocxFace& known) { return known.Name == entry.Name; });
    if (face == Faces.end()) continue;
    const int32_t table = charsets[static_cast<size_t>(face - Faces.begin())];
    if (entry.Charset != (IsDefined(table) ? table : FontManager->UserCharset()))
      Private(*rPr, docx_private::Charset, Num(entry.Charset));
  }
  if (!own) return;
  AddOverride("/word/fontTable.xml", OfficeType(docx_type::FontTable));
  AddRelationship(*DocumentRoot, docx_relationship::FontTable, "fontTable.xml", false);
  TXML& fonts = AddRoot("w:fonts", "word/fontTable.xml");
  Attr(fonts, "xmlns:r", docx_namespace::Relationships);
  Attr(fonts, "xmlns:w", docx_namespace::Main);
  for (size_t i = 0; i < Faces.size(); ++i) {
    TXML& font = fonts.AddWChild("font");
    font.AddAttrWide("w:name", WideOfAnsi(Faces[i].Name));
    if (IsDefined(charsets[i])) WVal(font, "charset", HexByte(charsets[i]));
  }
}

// ---- properties

void TDocxWriter::WriteDocProperties() {
  const TDocProperties& properties = Doc.Properties;
  AddOverride("/docProps/core.xml", std::string(kDocxPackageTypePrefix) + std::string(docx_type::CoreProperties));
  TXML& core = AddRoot("cp:coreProperties", "docProps/core.xml");
  Attr(core, "xmlns:cp", docx_namespace::CoreProperties);
  Attr(core, "xmlns:dc", docx_namespace::DublinCore);
  Attr(core, "xmlns:dcterms", docx_namespace::DublinCoreTerms);
  Attr(core, "xmlns:dcmitype", docx_namespace::DublinCoreTypes);
  Attr(core, "xmlns:xsi", docx_namespace::SchemaInstance);
  const auto text = [&](std::string_view name, const WideString& value) {
    if (!value.empty()) core.AddChild(name).Text = value;
  };
  const auto date = [&](std::string_view name, TDateTime value, bool typed) {
    TXML& element = core.AddChild(name);
    if (typed) Attr(element, "xsi:type", "dcterms:W3CDTF");
    element.Text = Wide(DateTimeToIso8601(value));
  };
  text("dc:creator", properties.Author);
  if (properties.Created != 0) date("dcterms:created", properties.Created, true);
  if (properties.LastSavedBy != properties.Author) text("cp:lastModifiedBy", properties.LastSavedBy);
  if (properties.Revised != 0 && properties.Revised != properties.Created)
    date("dcterms:modified", properties.Revised, true);
  if (properties.Printed != 0) date("cp:lastPrinted", properties.Printed, false);
  text("dc:title", properties.Title);
  text("dc:subject", properties.Subject);
  text("cp:keywords", properties.Keywords);
  text("dc:description", properties.Comments);

  AddOverride("/docProps/app.xml", OfficeType(docx_type::ExtendedProperties));
  TXML& extended = AddRoot("Properties", "docProps/app.xml");
  Attr(extended, "xmlns", docx_namespace::ExtendedProperties);
  Attr(extended, "xmlns:vt", docx_namespace::PropertyTypes);
  extended.AddChild("Application").Text = u"Quillora Word Processor";
  Private(extended, docx_private::AppVersion, docx_private::AppVersionValue);
  if (Context.Services.Settings.SaveCaretPos && !Context.Flag(sfCopy)) {
    const TDocPos& caret = Doc.IsEditingHeaderFooter() ? Doc.Edit.HeaderFooterSavedCaret : Doc.Edit.Caret;
    if (caret.Par > 0) Private(extended, docx_private::CaretPosPar, Num(caret.Par));
    if (caret.Char > 0) Private(extended, docx_private::CaretPosChar, Num(caret.Char));
  }
  if (Context.Situation(ssClipboardCopy | ssSavingSelectionOrClip)) {
    const int32_t type = Context.Services.Host != nullptr ? Context.Services.Host->TableSelectionType() : 255;
    Private(extended, docx_private::TblSelType, Num(type));
  }
}
