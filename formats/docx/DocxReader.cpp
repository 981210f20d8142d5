// The DOCX reader's entry: part access, the order of work, the settings, theme and properties
// parts, and the walk over a story's elements.
#include "formats/docx/DocxReader.h"

#include <algorithm>
#include <cctype>

#include "core/DateTime.h"
#include "core/Messages.h"
#include "core/NumberWords.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "document/FormatDefaults.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "formats/zip/UnpackedZip.h"
#include "formats/docx/DocxPartNames.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

bool ReadDocxDocument(TLoadState& state) {
  const auto fail = [&state] {
    ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
    return false;
  };
  if (!state.Package) return fail();
  try {
    TUnpackedZip package(*state.Package);
    TDocxReader reader(state, state.Doc.Document(), package);
    if (!reader.Read()) return fail();
    return true;
  } catch (const ELoadCancelled&) {
    throw;
  } catch (const std::exception&) {
    return fail();
  }
}

TDocxReader::TDocxReader(TLoadState& state, TDoc& doc, TUnpackedZip& package)
    : State(state), Doc(doc), Builder(doc, DefaultCharAttrs), Package(package), Xml(std::make_unique<TXmlRun>()), CurrentPart(&XmlNull()),
      ContentTypes(&XmlNull()), MainPart(&XmlNull()), FootnotesPart(&XmlNull()), EndnotesPart(&XmlNull()),
      StylesRoot(&XmlNull()) {}

TDocxReader::~TDocxReader() = default;

// ---- parts

const TXML& TDocxReader::LoadPart(const std::string& entry) {
  // A part that many sections name (a header) is parsed once.
  const auto loaded = LoadedParts.find(entry);
  if (loaded != LoadedParts.end()) return *loaded->second;
  const TXML& root = ParsePart(entry);
  LoadedParts[entry] = &root;
  return root;
}

const TXML& TDocxReader::ParsePart(const std::string& entry) {
  const TXML& root = Package.LoadXmlPart(*Xml, entry);
  if (root.IsNull()) return root;
  Relationships[&root] = &Package.LoadXmlPart(*Xml, DocxRelationshipsEntry(entry));
  return root;
}

bool TDocxReader::PartEntryByType(std::string_view prefix, std::string_view suffix, std::string& entry) const {
  const std::string type = std::string(prefix.empty() ? kDocxTypePrefix : prefix) + std::string(suffix);
  WideString wideType;
  Utf8ToWide(type, wideType);
  const TXML& override = ContentTypes->FindChildByAttr("Override", "ContentType", wideType);
  return !override.IsNull() && DocxResolvePartName(Utf8Attr(override, "PartName"), entry);
}

const TXML& TDocxReader::OpenPartByType(std::string_view prefix, std::string_view suffix) {
  std::string entry;
  if (!PartEntryByType(prefix, suffix, entry)) return XmlNull();
  return LoadPart(entry);
}

bool TDocxReader::RelationshipTarget(const WideString& id, std::string& target, bool& external) const {
  if (id.empty()) return false;
  const TXML& relationship = RelationshipsOf(*CurrentPart).FindChildByAttr("Relationship", "Id", id);
  if (relationship.IsNull() || !relationship.HasAttr("Target")) return false;
  target = Utf8Attr(relationship, "Target");
  external = Utf8Attr(relationship, "TargetMode") == "External";
  return true;
}

const TXML& TDocxReader::RelationshipsOf(const TXML& part) const {
  const auto it = Relationships.find(&part);
  return it != Relationships.end() ? *it->second : XmlNull();
}

const TXML& TDocxReader::OpenRelatedPart(const WideString& id) {
  std::string target;
  bool external = false;
  std::string entry;
  if (!RelationshipTarget(id, target, external) || external ||
      !DocxResolveTarget(CurrentPart->FileName, target, entry))
    return XmlNull();
  return LoadPart(entry);
}

int TDocxReader::ElementOf(const TXML& element) const {
  if (element.Run() != Xml.get()) return DocxElementIndex(element.Name);
  const auto id = static_cast<size_t>(element.NameId);
  if (id >= ElementKinds.size()) ElementKinds.resize(static_cast<size_t>(Xml->NameCount()), -1);
  if (ElementKinds[id] < 0) ElementKinds[id] = static_cast<int16_t>(DocxElementIndex(element.Name));
  return ElementKinds[id];
}

// ---- the order of work

bool TDocxReader::Read() {
  ContentTypes = &LoadPart("[Content_Types].xml");
  if (ContentTypes->Count() == 0) return false;
  // The main part is read last, streamed: its entry is found now, its relationships read.
  std::vector<std::string> mainEntries;
  for (const std::string_view type : {docx_type::DocumentMain, docx_type::TemplateMain}) {
    std::string entry;
    if (PartEntryByType({}, type, entry)) mainEntries.push_back(entry);
  }
  mainEntries.push_back("word/document.xml");
  std::erase_if(mainEntries, [&](const std::string& entry) { return !Package.Has(entry); });
  mainEntries.erase(std::unique(mainEntries.begin(), mainEntries.end()), mainEntries.end());
  if (mainEntries.empty()) return false;
  // A stand-in until the streamed root is there: the main part's relationships are known by it.
  TXML& standIn = Xml->AddTree("w:document");
  standIn.SetFileName(mainEntries.front());
  MainPart = &standIn;
  Relationships[MainPart] = &Package.LoadXmlPart(*Xml, DocxRelationshipsEntry(mainEntries.front()));
  FootnotesPart = &OpenPartByType({}, docx_type::Footnotes);
  EndnotesPart = &OpenPartByType({}, docx_type::Endnotes);

  ReadSettings();
  ReadDocProperties();
  ReadFontTable();
  ReadNumbering();
  ReadStyles();

  Builder.Par().Format = State.DefaultPar;
  // The first main part that reads; it is read as the parts before it were, so an entry that is
  // not XML gives way to the next.
  for (const std::string& entry : mainEntries) {
    bool taken = false;
    const TXML& rest = ReadMainPart(entry, taken);
    if (rest.IsNull() && !taken) continue;
    return !rest.IsNull() && rest.Count() > 0 && FinishRead();
  }
  return false;
}

const TXML& TDocxReader::ReadMainPart(const std::string& entry, bool& taken) {
  taken = false;
  if (!Package.Has(entry)) return XmlNull();
  const TXML& relationships = Package.LoadXmlPart(*Xml, DocxRelationshipsEntry(entry));
  // The format allows one body; a main part that holds several (some programs write them) is
  // read body after body, as other word processors read it, and nothing of it is lost. The part
  // is inflated piece by piece, and each element of a body is read as soon as it has been parsed
  // and is then forgotten: neither the part's text nor its tree is ever held whole.
  std::vector<TField*> outerFields;
  outerFields.swap(ComplexFields);
  TDocxStoryState story;
  const bool progress = State.ProgressShown;
  constexpr uint64_t kProgressUnit = 1024;
  uint64_t size = 0;
  bool stopped = false;  // the parse stopped before the part's end (read up to a fault)
  TXmlStream stream(
      *Xml, entry, "w:body",
      [&](TXML& started) {
        MainPart = &started;
        CurrentPart = MainPart;
        Relationships[MainPart] = &relationships;
      },
      [&](const TXML& element, size_t offset) {
        taken = true;
        CurrentPart = MainPart;
        ReadBodyElement(element, story);
        if (progress) State.Ui.SetProgress(static_cast<int64_t>(offset / kProgressUnit) + 1);
      });
  bool started = false;
  const bool whole = Package.ReadEntryPieces(entry, size, [&](std::string_view piece) {
    if (!started && progress) State.Ui.StartProgress(static_cast<int64_t>(size / kProgressUnit) + 1, State.StatusText);
    started = true;
    if (stream.Feed(piece)) return true;
    stopped = true;
    return false;
  });
  const TXML& root = stream.Finish();
  CurrentPart = MainPart;
  for (auto it = ComplexFields.rbegin(); it != ComplexFields.rend(); ++it)
    if (*it != nullptr) Builder.CloseField(**it, false);
  ComplexFields.swap(outerFields);
  // A damaged entry (its checksum is known only at its end) is not read, as when it was read whole.
  if (!whole && !stopped) return XmlNull();
  return root;
}

bool TDocxReader::FinishRead() {
  for (int32_t i = 0; i < Doc.Styles().Count(); ++i) DropClearedTabs(Doc.Styles()[i]->ParFormat);

  // Whatever is still open ends where the text ends.
  EndPendingMark();
  for (auto it = OpenBookmarks.rbegin(); it != OpenBookmarks.rend(); ++it) Builder.CloseField(*it->first, true);
  OpenBookmarks.clear();
  Builder.EndOpenFields();
  if (!Builder.Finish()) return false;
  return true;
}

// ---- settings and theme

void TDocxReader::ReadFontTable() {
  if (!OwnCharsets) return;
  const TXML& fonts = OpenPartByType({}, docx_type::FontTable);
  for (const auto& child : fonts.Children()) {
    const TXML& font = *child;
    if (font.Name != "w:font") continue;
    const AnsiString name = WAttr(font, "name");
    const AnsiString charset = Val(font.FindChild("w:charset"));
    const int32_t value = HexToInt(charset);
    // The first entry of a name counts; a charset that is not one byte of hex is no charset.
    if (!name.empty() && charset.size() <= 2 && value >= 0 && value <= 255) FontCharsets.emplace(name, value);
  }
}

void TDocxReader::ReadSettings() {
  TSection* first = Doc.SectionAt(0);
  if (first != nullptr) {
    FootnoteOptions = first->Footnotes;
    EndnoteOptions = first->Endnotes;
  }
  const TXML& settings = OpenPartByType({}, docx_type::Settings);
  for (const auto& child : settings.Children()) {
    const TXML& element = *child;
    switch (ElementOf(element)) {
      case deAutoHyphenation: Doc.AutoHyphenation = static_cast<uint8_t>(ReadOnOff(element) != 0); break;
      case deDefaultTabStop: Doc.DefaultTabWidth = std::clamp(DocxToInt(Val(element), 720), 15, 31680); break;
      case deDoNotHyphenateCaps: Doc.HyphenateCaps = static_cast<uint8_t>(ReadOnOff(element) == 0); break;
      case deEndnotePr: ReadNoteProps(EndnoteOptions, element); break;
      case deFootnotePr: ReadNoteProps(FootnoteOptions, element); break;
      case deEvenAndOddHeaders:
        if (first != nullptr) first->Page.DiffOddEven = static_cast<uint8_t>(ReadOnOff(element) != 0);
        break;
      case deHyphenationZone: Doc.HyphenationZone = DocxToInt(Val(element), 360); break;
      case deMirrorMargins:
        if (first != nullptr) first->Page.MirrorMargins = static_cast<uint8_t>(ReadOnOff(element) != 0);
        break;
      case deZoom: {
        switch (DocxValueIndex(Val(element))) {
          case dvBestFit: Doc.SavedView.Fit = zmPageWidth; break;
          case dvTextFit: Doc.SavedView.Fit = zmTextWidth; break;
          case dvFullPage: Doc.SavedView.Fit = zmWholePage; break;
          default: Doc.SavedView.Fit = zmFixed; break;
        }
        if (HasWAttr(element, "percent")) Doc.SavedView.Scale = WInt(element, "percent", 100);
        break;
      }
      default: break;
    }
  }
  const TXML& theme = OpenPartByType({}, docx_type::Theme);
  const TXML& fonts = theme.FindChild("a:themeElements").FindChild("a:fontScheme");
  MinorFont = AnsiAttr(fonts.FindChild("a:minorFont").FindChild("a:latin"), "typeface");
  MajorFont = AnsiAttr(fonts.FindChild("a:majorFont").FindChild("a:latin"), "typeface");
}

// ---- properties

void TDocxReader::ReadDocProperties() {
  const TXML& core = OpenPartByType(kDocxPackageTypePrefix, docx_type::CoreProperties);
  TDocProperties& properties = Doc.Properties;
  for (const auto& child : core.Children()) {
    const TXML& element = *child;
    const std::string_view name = element.Name;
    const WideString text = element.Text.Wide();
    if (name == "dc:title") properties.Title = text;
    else if (name == "dc:subject") properties.Subject = text;
    else if (name == "dc:creator") properties.Author = text;
    else if (name == "cp:lastModifiedBy") properties.LastSavedBy = text;
    else if (name == "cp:keywords") properties.Keywords = text;
    else if (name == "dc:description") properties.Comments = text;
    else if (name == "dcterms:created" || name == "dcterms:modified" || name == "cp:lastPrinted") {
      TDateTime value = 0;
      if (!Iso8601ToDateTime(AnsiText(text), value)) continue;
      if (name == "dcterms:created") properties.Created = value;
      else if (name == "dcterms:modified") properties.Revised = value;
      else properties.Printed = value;
    }
  }
  const TXML& extended = OpenPartByType({}, docx_type::ExtendedProperties);
  for (const auto& child : extended.Children()) {
    const TXML& element = *child;
    if (element.Name == docx_private::AppVersion) OwnCharsets = true;
    else if (element.Name == docx_private::CaretPosPar) State.CaretPar = DocxToInt(AnsiText(element.Text), 0);
    else if (element.Name == docx_private::CaretPosChar) State.CaretChar = DocxToInt(AnsiText(element.Text), 0);
  }
}

// ---- stories

void TDocxReader::ReadStory(const TXML& root, bool progress) {
  if (root.Count() == 0) return;
  // Complex fields of the enclosing text stay open around the story; the story's own end in it.
  std::vector<TField*> outerFields;
  outerFields.swap(ComplexFields);
  std::vector<AnsiString> outerInstr(std::begin(FieldInstr), std::end(FieldInstr));
  std::vector<bool> outerInInstr(std::begin(InInstr), std::end(InInstr));
  TDocxStoryState story;
  if (progress) State.Ui.StartProgress(root.Count(), State.StatusText);
  for (int i = 0; i < root.Count(); ++i) {
    ReadBodyElement(root.Child(i), story);
    if (progress) State.Ui.SetProgress(i + 1);
  }
  for (auto it = ComplexFields.rbegin(); it != ComplexFields.rend(); ++it)
    if (*it != nullptr) Builder.CloseField(**it, false);
  ComplexFields.swap(outerFields);
  std::copy(outerInstr.begin(), outerInstr.end(), std::begin(FieldInstr));
  std::copy(outerInInstr.begin(), outerInInstr.end(), std::begin(InInstr));
}
