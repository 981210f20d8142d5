/*
 * Builds DOCX packages in memory from XML fragments and runs the bytes through the DOCX reader. A
 * test fills a TPackage by chained calls that store strings in maps, Build() turns the maps into
 * zip bytes, and TDocxRun loads those bytes in its constructor, so the result can be looked at as
 * soon as the object exists. Two pieces of process-wide state are involved: the tab manager, which
 * TTabEnvironment swaps in and out, and the picture services, which TDocxRun registers and clears.
 */
#pragma once
// Builds small DOCX packages and opens them through LoadDocument, the way the program does.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TabTables.h"
#include "files/LoadFakes.h"
#include "files/ReaderRun.h"
#include "files/rtf/RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "formats/docx/DocxReader.h"
#include "document/PictureServices.h"
#include "pictures/PictureFormatServices.h"
#include "platform/FakeFileService.h"
#include "support/ZipBuilder.h"

namespace docxtest {

// A process tab manager for the life of the object.
class TTabEnvironment {
public:
  // FSaved takes the old pointer in the initialiser list, before the body replaces it.
  // Environments may nest, but they must end in reverse order, as scoped objects do; otherwise the
  // restored pointer could name a manager that is gone.
  TTabEnvironment() : FSaved(TabManager) { TabManager = &FManager; }
  ~TTabEnvironment() { TabManager = FSaved; }
  // A copy would own a second manager that TabManager does not point to, and its destructor would
  // restore the pointer a second time.
  TTabEnvironment(const TTabEnvironment&) = delete;
  TTabEnvironment& operator=(const TTabEnvironment&) = delete;

  // The stops of a paragraph's tab slot as "position:kind:leader" items.
  static std::string Stops(int32_t table) {
    // The lookup uses whichever manager is current, so a table index means something only while
    // the environment it was made in is alive. A negative index is not looked up and gives the
    // same empty text as an unknown table. A stop at 720 with kind 0 and leader 0 gives "720:0:0";
    // further stops follow after a blank.
    std::string out;
    const TTabTable* stops = table >= 0 ? TabManager->GetTable(table) : nullptr;
    if (stops == nullptr) return out;
    for (const TTabStop stop : stops->Stops)
      out += (out.empty() ? "" : " ") + std::to_string(TabPosition(stop)) + ":" + std::to_string(TabKind(stop)) + ":" +
             std::to_string(TabLeader(stop));
    return out;
  }

private:
  // TabManager points at this member, so the object has to stay where it was built.
  TTabManager FManager;
  // The manager to put back; it is not owned here and may be null.
  TTabManager* FSaved;
};

// Each piece begins with a blank, so the whole text can follow an element name directly, as in
// "<w:styles" + kNamespaces + ">".
inline constexpr const char* kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\""
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// A package: parts by entry name. Document() fills the usual content types and main part.
class TPackage {
public:
  // The body goes in as it is, so the caller supplies well-formed, already escaped XML. A second
  // call replaces the first. This is also where MainType gets its value: without a Body() call
  // Build() writes an empty content type for the main part.
  TPackage& Body(const std::string& body, bool template_ = false) {
    Parts["word/document.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document" +
                                 std::string(kNamespaces) + "><w:body>" + body + "</w:body></w:document>";
    MainType = template_ ? "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
                         : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    return *this;
  }
  // A part in the "w:" vocabulary with its root element and content type suffix.
  TPackage& Part(const std::string& entry, const std::string& root, const std::string& content,
                 const std::string& typeSuffix) {
    // The root name is given without its prefix: "styles" becomes "<w:styles ...>". As in Body(),
    // the content is not escaped, and a second part with the same entry name replaces the first.
    Parts[entry] = "<w:" + root + std::string(kNamespaces) + ">" + content + "</w:" + root + ">";
    // Content types name a part with a leading slash, while zip entries have none, hence the added
    // "/". With an empty suffix the part gets no override and falls under the "xml" default.
    if (!typeSuffix.empty())
      Overrides["/" + entry] = "application/vnd.openxmlformats-officedocument." + typeSuffix;
    return *this;
  }
  TPackage& Styles(const std::string& content) {
    return Part("word/styles.xml", "styles", content, "wordprocessingml.styles+xml");
  }
  TPackage& Numbering(const std::string& content) {
    return Part("word/numbering.xml", "numbering", content, "wordprocessingml.numbering+xml");
  }
  TPackage& Settings(const std::string& content) {
    return Part("word/settings.xml", "settings", content, "wordprocessingml.settings+xml");
  }
  // Relationships of a part: id, target and whether it is external.
  TPackage& Relationship(const std::string& part, const std::string& id, const std::string& target,
                         bool external = false) {
    // Appending lets one part collect several relationships over several calls. The type is the
    // fixed text "x", so these packages say nothing about behaviour that depends on a
    // relationship's type; id, target and mode are what a test can vary.
    Rels[part] += "<Relationship Id=\"" + id + "\" Type=\"x\" Target=\"" + target + "\"" +
                  (external ? " TargetMode=\"External\"" : "") + "/>";
    return *this;
  }

  // Leaves the package unchanged, so it can be built again, with or without the main override.
  // Content types go in first, then the parts in map order, the relationship parts and the raw
  // entries.
  std::string Build(bool withMainOverride = true) const {
    testsupport::TZipBuilder zip;
    std::string types = "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // Without the override the main type stands only on a default for the extension "bin", and
    // word/document.xml itself falls under the plain "xml" default.
    if (withMainOverride) types += "<Override PartName=\"/word/document.xml\" ContentType=\"" + MainType + "\"/>";
    else types += "<Default Extension=\"bin\" ContentType=\"" + MainType + "\"/>";  // still detected
    for (const auto& [name, type] : Overrides) types += "<Override PartName=\"" + name + "\" ContentType=\"" + type + "\"/>";
    types += "</Types>";
    zip.Add("[Content_Types].xml", types);
    for (const auto& [name, data] : Parts) zip.Add(name, data);
    for (const auto& [part, rels] : Rels) {
      // The relationships of a part live in a "_rels" folder beside it. For "word/document.xml"
      // the folder is "word/" and the file "document.xml", giving "word/_rels/document.xml.rels".
      // A key without a slash has an empty folder, and an empty key gives "_rels/.rels", the
      // relationships of the package itself.
      const size_t slash = part.rfind('/');
      const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
      const std::string file = part.substr(folder.size());
      zip.Add(folder + "_rels/" + file + ".rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                  "</Relationships>");
    }
    // Raw entries get no XML wrapping and no content type of their own. Their names are not
    // compared with those in Parts, so a name in both maps is added twice.
    for (const auto& [name, data] : Raw) zip.Add(name, data);
    return zip.Build();
  }

  std::string MainType;
  // Zip entry name, without a leading slash, to the full text of the part.
  std::map<std::string, std::string> Parts;
  // Part name with its leading slash to the full content type.
  std::map<std::string, std::string> Overrides;
  // Entry name of the source part to its Relationship elements, joined in the order of the calls.
  std::map<std::string, std::string> Rels;
  std::map<std::string, std::string> Raw;
};

// Opens bytes as "/doc.docx" through LoadDocument with the DOCX reader registered.
class TDocxRun : public loadfakes::TReaderRun {
public:
  // Load() runs in this body rather than in the base, so the picture services and the downloader
  // are in place before the reader meets a picture. The downloader is borrowed and is null unless
  // a test passes one.
  explicit TDocxRun(const std::string& bytes, const std::string& name = "/doc.docx",
                    TPictureDownloader* downloader = nullptr)
      : TReaderRun(kFormatDocx, ReadDocxDocument, name, bytes) {
    RegisterPictureServices(&PictureFormatServices());
    Services.Downloader = downloader;
    Load();
  }
  // The registration is cleared rather than set back to an earlier value, so after any run ends a
  // test cannot count on picture services still being registered.
  ~TDocxRun() { RegisterPictureServices(nullptr); }

  // Main-text paragraphs rendered as rtftest::Render does.
  std::vector<std::string> Pars() const {
    // The index counts main-text paragraphs and goes straight to ParAt(), which relies on the main
    // text being the first story in the document's paragraph order.
    std::vector<std::string> out;
    for (int32_t i = 0; i < Document.StoryCount(stMain); ++i) out.push_back(rtftest::Render(*Document.ParAt(i)));
    return out;
  }
};

}  // namespace docxtest
