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
#include "formats/zip/ZipFile.h"

using namespace docxw;

namespace {

struct TDefExt {
  std::string_view Extension;
  std::string_view ContentType;
};
// AddDefault picks a row by number and uses the same number in DefaultWritten, so the order here
// must agree with the constants such as deRels and deXml.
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

// A streamed part's text, deflated as it comes.
class TDeflatingSink final : public TXmlTextSink {
public:
  explicit TDeflatingSink(TZipDeflatedEntry& entry) : FEntry(entry) {}
  bool Put(std::string_view text) override { return FEntry.Write(text); }

private:
  TZipDeflatedEntry& FEntry;
};

// The level a growing part is deflated at once past the size it is held whole to (a part of a
// long document): zlib's fast steps take about as long as writing the text; its default level
// makes the part a fifth smaller in more than twice the time.
constexpr int kStreamedPartLevel = 3;

std::function<std::time_t()>& ClockSetting() {
  static std::function<std::time_t()> clock;
  return clock;
}

}  // namespace

void SetDocxWriterClock(std::function<std::time_t()> clock) { ClockSetting() = std::move(clock); }

// Turns a standard exception from the building or packing steps into srFailed, so callers see one
// result for both kinds of failure. The clock is copied in before Write, which hands it to the
// archive.
uint8_t WriteDocx(TSaveContext& context) {
  try {
    TDocxWriter writer(context);
    writer.Clock = ClockSetting();
    return writer.Write() ? srSaved : srFailed;
  } catch (const std::exception&) {
    return srFailed;
  }
}

// Lets one state object serve paragraph after paragraph. A field added to the struct needs its
// line here, or its value carries over into the next paragraph. RunFont starts at -1 because 0 is
// a valid font number.
void TDocxParagraphState::Reset() {
  PPr.Reset();
  Body.Reset();
  After.Reset();
  PPr.MarkPreserveSpace = Body.MarkPreserveSpace = After.MarkPreserveSpace = true;
  OwnPPr = false;
  RunOpen = false;
  RunHasProps = false;
  RunPropsEnd = 0;
  RunFont = -1;
  RunOrder = 0;
  RunAsciiText = RunOtherText = TextOpen = TextAscii = false;
  Text.clear();
  Attrs = TCharFormat{};
  CodePage = 1252;
  MarkSeen = RangeEnd = false;
  Style = 0;
  Section = nullptr;
  MarkAttrs = TCharFormat{};
  MarkAttrsTaken = false;
  SymbolField = nullptr;
}

TDocxWriter::TDocxWriter(TSaveContext& context) : Context(context), Doc(context.Doc), Styles(&context.Doc) {}

TDocxWriter::~TDocxWriter() = default;

// Builds the parts first and opens the archive only if that worked. Parts go out in the order they
// were added, which puts [Content_Types].xml first.
bool TDocxWriter::Write() {
  if (!Build()) return false;
  TOutputSink sink(Context.Out);
  TZipFile zip;
  zip.Clock = Clock;
  zip.CreateArchive(sink);
  std::string text;
  for (const auto& part : PartList) {
    if (part->Packed != nullptr) {
      if (!zip.AddDeflated(*part->Packed, part->Name)) return false;
      continue;
    }
    // Only list parts have a Root. Their text is put together this late because relationships and
    // overrides are still added up to the end of Build; the others are already complete in Text.
    if (part->Root.empty()) {
      if (!zip.AddBytes(part->Text, part->Name)) return false;
      continue;
    }
    // Root lacks its closing bracket. With no items it becomes an empty element ending in "/>";
    // otherwise ">", the items and the end tag follow.
    text.assign(kDocxPartHeader);
    text += part->Root;
    if (part->Items.empty()) {
      text += "/>";
    } else {
      text += '>';
      text += part->Items;
      text += part->Close;
    }
    if (!zip.AddBytes(text, part->Name)) return false;
  }
  // Pictures are compressed already.
  zip.Store = true;
  for (const auto& [name, bytes] : MediaFiles)
    if (!zip.AddBytes(bytes, name)) return false;
  return zip.Finish();
}

// The order matters: AddDefault and AddOverride append to ContentTypes, the settings part needs
// DocumentPart as the source of its relationship, and the font table needs the faces noted while
// styles and text were written. Content types and relationships stay open throughout.
bool TDocxWriter::Build() {
  Doc.UpdateSectionBounds();
  ContentTypes = &AddListPart("[Content_Types].xml", "<Types xmlns=\"" + std::string(docx_namespace::ContentTypes) + "\"",
                              "Types");
  AddDefault(deRels);
  AddDefault(deXml);

  // Filled by hand because the source is the package itself, while AddRelationship derives its
  // file from a part's name. The ids rId1 to rId3 have their own counter, apart from RelCounter.
  TDocxPart& packageRels = AddListPart("_rels/.rels", "", "Relationships");
  const std::pair<std::string_view, std::string_view> packageTargets[] = {
      {docx_relationship::OfficeDocument, "word/document.xml"},
      {docx_relationship::CoreProperties, "docProps/core.xml"},
      {docx_relationship::ExtendedProperties, "docProps/app.xml"},
  };
  int id = 1;
  TXmlStreamWriter items;
  for (const auto& [type, target] : packageTargets) {
    items.Start("Relationship");
    items.Attr("Id", "rId" + Num(id++));
    items.Attr("Type", type);
    items.Attr("Target", target);
    items.End();
  }
  packageRels.Items = items.Take();

  AddOverride("/word/document.xml", OfficeType(docx_type::DocumentMain));
  DocumentOut = std::make_unique<TXmlStreamWriter>();
  DocumentPart = &AddStreamedPart("word/document.xml", *DocumentOut);
  StartPart(*DocumentOut, "w:document");
  AddPartNamespaces(*DocumentOut);

  WriteSettings();
  WriteDocProperties();

  for (int32_t i = 0; i < Doc.FieldCount(); ++i) FieldIds[Doc.FieldAt(i)] = i;

  PrepareStylesAndLists();
  WriteNumbering();
  WriteStyles();

  DocumentOut->WStart("body");
  WriteStory(Context.Options.Range, *DocumentPart, *DocumentOut, true);
  DocumentOut->End();
  bool ok = FinishPart(*DocumentPart, *DocumentOut);
  // FinishPart stands on the left of && so that a note part is finished even when an earlier part
  // failed.
  for (TNotePart* notes : {&Footnotes, &Endnotes})
    if (notes->Part != nullptr) ok = FinishPart(*notes->Part, *notes->Out) && ok;
  WriteFontTable();
  return ok;
}

// ---- package

TDocxPart& TDocxWriter::AddPart(std::string_view fileName) {
  // Each part has its own allocation, so the references handed out, such as those kept in
  // ContentTypes and DocumentPart, stay valid while the list grows.
  PartList.push_back(std::make_unique<TDocxPart>());
  PartList.back()->Name = fileName;
  return *PartList.back();
}

// Chains the writer to a deflating sink and that to the part's entry. The part owns both and out
// is only given a pointer, so out must not write after the part is gone. FinishPart pushes out the
// rest.
TDocxPart& TDocxWriter::AddStreamedPart(std::string_view fileName, TXmlStreamWriter& out) {
  TDocxPart& part = AddPart(fileName);
  part.Packed = std::make_unique<TZipDeflatedEntry>(kStreamedPartLevel);
  part.Sink = std::make_unique<TDeflatingSink>(*part.Packed);
  out.SetSink(part.Sink.get());
  out.MarkPreserveSpace = true;
  return part;
}

TDocxPart& TDocxWriter::AddListPart(std::string_view fileName, std::string root, std::string_view rootName) {
  // No root given: a relationships part.
  TDocxPart& part = AddPart(fileName);
  part.Root = root.empty() ? "<" + std::string(rootName) + " xmlns=\"" + std::string(docx_namespace::PackageRelationships) + "\""
                           : std::move(root);
  part.Close = "</" + std::string(rootName) + ">";
  return part;
}

// Leaves the root's start tag open, so the caller adds its namespace attributes straight after,
// before the first child element.
void TDocxWriter::StartPart(TXmlStreamWriter& out, std::string_view rootName) {
  out.MarkPreserveSpace = true;
  out.Prolog(kDocxPartHeader);
  out.Start(rootName);
}

// Closes whatever is still open, the root included. A streamed part is flushed before its deflate
// stream is finished, or the last text would be missing; a part held whole just takes the text and
// reports success.
bool TDocxWriter::FinishPart(TDocxPart& part, TXmlStreamWriter& out) {
  while (out.Depth() > 0) out.End();
  if (part.Packed != nullptr) return out.Flush() && part.Packed->Finish();
  part.Text = out.Take();
  return true;
}

void TDocxWriter::AddDefault(int row) {
  if (DefaultWritten[row]) return;
  DefaultWritten[row] = true;
  TXmlStreamWriter item;
  item.Start("Default");
  item.Attr("Extension", kDefExt[row].Extension);
  item.Attr("ContentType", kDefExt[row].ContentType);
  item.End();
  ContentTypes->Items += item.Text();
}

// partName starts with a slash, as in "/word/settings.xml", unlike the name given to AddPart.
// Duplicates are not filtered: call it once per part.
void TDocxWriter::AddOverride(std::string_view partName, std::string_view contentType) {
  TXmlStreamWriter item;
  item.Start("Override");
  item.Attr("PartName", partName);
  item.Attr("ContentType", contentType);
  item.End();
  ContentTypes->Items += item.Text();
}

// Creates the source's relationships part at its first relationship: "word/document.xml" gets
// "word/_rels/document.xml.rels". Ids come from one counter for all sources, so they need not be
// consecutive within a part.
std::string TDocxWriter::AddRelationship(const TDocxPart& source, std::string_view type, std::string_view target,
                                         bool external) {
  TDocxPart*& relationships = RelationshipsOf[source.Name];
  if (relationships == nullptr) {
    const std::string_view file = source.Name;
    const size_t slash = file.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view() : file.substr(0, slash + 1));
    const std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    relationships = &AddListPart(folder + "_rels/" + name + ".rels", "", "Relationships");
  }
  std::string* known = nullptr;
  if (!external) {
    // An internal target asked for again returns its first id. The key holds the relationships
    // part's name too, because an id is valid only for its own source; the type is not in the key.
    // An external target gets a new entry each time.
    known = &RelationshipIds[relationships->Name + "|" + std::string(target)];
    if (!known->empty()) return *known;
  }
  const std::string id = "rId" + Num(RelCounter++);
  TXmlStreamWriter item;
  item.Start("Relationship");
  item.Attr("Id", id);
  item.Attr("Type", type);
  item.Attr("Target", target);
  if (external) item.Attr("TargetMode", "External");
  item.End();
  relationships->Items += item.Text();
  if (known != nullptr) *known = id;
  return id;
}

void TDocxWriter::AddPartNamespaces(TXmlStreamWriter& out) {
  out.Attr("xmlns:ve", docx_namespace::MarkupCompatibility);
  out.Attr("xmlns:o", docx_namespace::Office);
  out.Attr("xmlns:r", docx_namespace::Relationships);
  out.Attr("xmlns:m", docx_namespace::Math);
  out.Attr("xmlns:v", docx_namespace::Vml);
  out.Attr("xmlns:wp", docx_namespace::WordprocessingDrawing);
  out.Attr("xmlns:w10", docx_namespace::Word10);
  out.Attr("xmlns:w", docx_namespace::Main);
  out.Attr("xmlns:wne", docx_namespace::WordMl);
}

// ---- settings

void TDocxWriter::WriteSettings() {
  AddOverride("/word/settings.xml", OfficeType(docx_type::Settings));
  // The target is relative to the source's folder, so "settings.xml" means word/settings.xml.
  AddRelationship(*DocumentPart, docx_relationship::Settings, "settings.xml", false);
  TDocxPart& part = AddPart("word/settings.xml");
  TXmlStreamWriter settings;
  StartPart(settings, "w:settings");
  settings.Attr("xmlns:o", docx_namespace::Office);
  settings.Attr("xmlns:r", docx_namespace::Relationships);
  settings.Attr("xmlns:m", docx_namespace::Math);
  settings.Attr("xmlns:v", docx_namespace::Vml);
  settings.Attr("xmlns:w10", docx_namespace::Word10);
  settings.Attr("xmlns:w", docx_namespace::Main);
  settings.Attr("xmlns:sl", docx_namespace::SchemaLibrary);

  // The order of the schema.
  const int32_t fit = Doc.SavedView.Fit;
  settings.WStart("zoom");
  // A Fit outside 0 to 4 counts as "none", which keeps the index inside the table.
  settings.WAttr("val", kZoomNames[fit >= 0 && fit <= 4 ? fit : 0]);
  settings.WAttr("percent", Doc.SavedView.Scale);
  settings.End();
  // The format keeps mirrored margins and different odd and even pages for the whole document,
  // while the model has them per section, so the first section decides for all.
  const TSection* first = Doc.SectionAt(0);
  if (first != nullptr && first->Page.MirrorMargins) WEmpty(settings, "mirrorMargins");
  WVal(settings, "defaultTabStop", Doc.DefaultTabWidth);
  if (Doc.AutoHyphenation) WEmpty(settings, "autoHyphenation");
  WVal(settings, "hyphenationZone", Doc.HyphenationZone);
  // The element is a negation: it is written when capitals are not to be hyphenated.
  if (!Doc.HyphenateCaps) WEmpty(settings, "doNotHyphenateCaps");
  if (first != nullptr && first->Page.DiffOddEven) WEmpty(settings, "evenAndOddHeaders");
  // Refers to the two separator notes, ids 0 and 1, so ordinary notes need other ids. It is left
  // out for a kind that has no notes in the saved range.
  const auto separators = [&](std::string_view element, std::string_view note) {
    settings.WStart(element);
    for (int id = 0; id < 2; ++id) {
      settings.WStart(note);
      settings.WAttr("id", id);
      settings.End();
    }
    settings.End();
  };
  if (Context.FootnotesInRange) separators("footnotePr", "footnote");
  if (Context.EndnotesInRange) separators("endnotePr", "endnote");
  FinishPart(part, settings);
}

// ---- font table

TDocxFace* TDocxWriter::FaceOf(int32_t font) {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount()) return nullptr;
  const TRegFont& entry = FontManager->Font(font);
  // Registered fonts that differ only in charset share one face, matched by name. The pointer
  // leads into Faces, which can grow at the next call, so use it at once.
  auto face = std::find_if(Faces.begin(), Faces.end(), [&](const TDocxFace& known) { return known.Name == entry.Name; });
  if (face == Faces.end()) {
    Faces.push_back(TDocxFace{});
    Faces.back().Name = entry.Name;
    return &Faces.back();
  }
  return &*face;
}

// True tells the caller that the font table will not give this font's charset. The first font of a
// face settles its table entry: after charset 204, a second font of that face with charset 0
// returns true, one with 204 false. The first mark also fixes the face's place in the table.
bool TDocxWriter::NotePlainFont(int32_t font, bool mark) {
  TDocxFace* face = FaceOf(font);
  if (face == nullptr) return false;
  if (mark && face->MarkOrder < 0) face->MarkOrder = MarkCounter++;
  const int32_t charset = FontManager->Font(font).Charset;
  if (!face->HasTable) {
    face->HasTable = true;
    face->Table = charset;
  }
  // A table without a charset for the face (or none of its own) leaves it the user's.
  return charset != (IsDefined(face->Table) ? face->Table : FontManager->UserCharset());
}

void TDocxWriter::NoteRunFont(int32_t font, int64_t order, int text) {
  TDocxFace* face = FaceOf(font);
  if (face == nullptr) return;
  const int32_t charset = FontManager->Font(font).Charset;
  // Calls may come in any order, as the smallest order wins: a note at 40 followed by one at 12
  // keeps the charset of 12. A negative value means nothing noted yet.
  const auto earliest = [&](int64_t& known, int32_t* knownCharset) {
    if (known >= 0 && known <= order) return;
    known = order;
    if (knownCharset != nullptr) *knownCharset = charset;
  };
  earliest(face->RunOrder, nullptr);
  if (text == 1) earliest(face->AsciiOrder, &face->AsciiCharset);
  if (text == 2) earliest(face->TextOrder, &face->TextCharset);
}

void TDocxWriter::WriteFontTable() {
  // Faces styles and marks name first, in that order; then those only runs name.
  std::vector<const TDocxFace*> order;
  for (const TDocxFace& face : Faces) order.push_back(&face);
  std::stable_sort(order.begin(), order.end(), [](const TDocxFace* a, const TDocxFace* b) {
    if ((a->MarkOrder >= 0) != (b->MarkOrder >= 0)) return a->MarkOrder >= 0;
    return a->MarkOrder >= 0 ? a->MarkOrder < b->MarkOrder : a->RunOrder < b->RunOrder;
  });
  std::vector<int32_t> charsets;
  bool own = false;
  for (const TDocxFace* face : order) {
    // A charset noted by NotePlainFont comes first. Among runs, AsciiCharset is the last resort,
    // since plain ASCII text tells little about which charset a face needs.
    const int32_t charset = face->HasTable          ? face->Table
                            : face->TextOrder >= 0  ? face->TextCharset
                            : face->AsciiOrder >= 0 ? face->AsciiCharset
                                                    : kUndefined;
    // A charset equal to the user's says nothing new, so it counts as none. If no face has one of
    // its own, the part, its override and its relationship are all left out.
    const bool implied = !IsDefined(charset) || charset == FontManager->UserCharset();
    charsets.push_back(implied ? kUndefined : charset);
    own = own || IsDefined(charsets.back());
  }
  if (!own) return;
  AddOverride("/word/fontTable.xml", OfficeType(docx_type::FontTable));
  AddRelationship(*DocumentPart, docx_relationship::FontTable, "fontTable.xml", false);
  TDocxPart& part = AddPart("word/fontTable.xml");
  TXmlStreamWriter fonts;
  StartPart(fonts, "w:fonts");
  fonts.Attr("xmlns:r", docx_namespace::Relationships);
  fonts.Attr("xmlns:w", docx_namespace::Main);
  for (size_t i = 0; i < order.size(); ++i) {
    fonts.WStart("font");
    fonts.AttrWide("w:name", WideOfAnsi(order[i]->Name));
    if (IsDefined(charsets[i])) WVal(fonts, "charset", HexByte(charsets[i]));
    fonts.End();
  }
  FinishPart(part, fonts);
}

// ---- properties

void TDocxWriter::WriteDocProperties() {
  const TDocProperties& properties = Doc.Properties;
  // Core properties take the package prefix, so OfficeType does not fit. No relationship is added
  // for either properties part, as Build has already listed both.
  AddOverride("/docProps/core.xml", std::string(kDocxPackageTypePrefix) + std::string(docx_type::CoreProperties));
  TDocxPart& corePart = AddPart("docProps/core.xml");
  TXmlStreamWriter core;
  StartPart(core, "cp:coreProperties");
  core.Attr("xmlns:cp", docx_namespace::CoreProperties);
  core.Attr("xmlns:dc", docx_namespace::DublinCore);
  core.Attr("xmlns:dcterms", docx_namespace::DublinCoreTerms);
  core.Attr("xmlns:dcmitype", docx_namespace::DublinCoreTypes);
  core.Attr("xmlns:xsi", docx_namespace::SchemaInstance);
  const auto text = [&](std::string_view name, const WideString& value) {
    if (value.empty()) return;
    core.Start(name);
    core.Text(value);
    core.End();
  };
  // The dcterms dates carry an xsi:type, which the core properties schema demands; cp:lastPrinted
  // has none. The callers treat a date of 0 as not set and leave its element out.
  const auto date = [&](std::string_view name, TDateTime value, bool typed) {
    core.Start(name);
    if (typed) core.Attr("xsi:type", "dcterms:W3CDTF");
    core.Text(Wide(DateTimeToIso8601(value)));
    core.End();
  };
  text("dc:creator", properties.Author);
  if (properties.Created != 0) date("dcterms:created", properties.Created, true);
  // Written only when it differs from the author; an empty name may differ too but is dropped by
  // the text helper.
  if (properties.LastSavedBy != properties.Author) text("cp:lastModifiedBy", properties.LastSavedBy);
  if (properties.Revised != 0 && properties.Revised != properties.Created)
    date("dcterms:modified", properties.Revised, true);
  if (properties.Printed != 0) date("cp:lastPrinted", properties.Printed, false);
  text("dc:title", properties.Title);
  text("dc:subject", properties.Subject);
  text("cp:keywords", properties.Keywords);
  text("dc:description", properties.Comments);
  FinishPart(corePart, core);

  AddOverride("/docProps/app.xml", OfficeType(docx_type::ExtendedProperties));
  TDocxPart& appPart = AddPart("docProps/app.xml");
  TXmlStreamWriter extended;
  StartPart(extended, "Properties");
  extended.Attr("xmlns", docx_namespace::ExtendedProperties);
  extended.Attr("xmlns:vt", docx_namespace::PropertyTypes);
  extended.Start("Application");
  extended.Text(u"Quillora Word Processor");
  extended.End();
  Private(extended, docx_private::AppVersion, docx_private::AppVersionValue);
  if (Context.Services.Settings.SaveCaretPos && !Context.Flag(sfCopy)) {
    // While a header or footer is being edited, the saved caret is used in place of Edit.Caret.
    // Positions of 0 are left out.
    const TDocPos& caret = Doc.IsEditingHeaderFooter() ? Doc.Edit.HeaderFooterSavedCaret : Doc.Edit.Caret;
    if (caret.Par > 0) Private(extended, docx_private::CaretPosPar, Num(caret.Par));
    if (caret.Char > 0) Private(extended, docx_private::CaretPosChar, Num(caret.Char));
  }
  if (Context.Situation(ssClipboardCopy | ssSavingSelectionOrClip)) {
    // Without a host there is nothing to ask for the selection type, and 255 is written in its
    // place.
    const int32_t type = Context.Services.Host != nullptr ? Context.Services.Host->TableSelectionType() : 255;
    Private(extended, docx_private::TblSelType, Num(type));
  }
  FinishPart(appPart, extended);
}
