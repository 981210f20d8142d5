/*
 * Turns XML fragments into the bytes of an OpenDocument text package and loads them as a file, so
 * that a test can check the resulting document. Package wraps the fragments in their root elements
 * and zips them. TOdtRun puts such bytes in a fake file service, loads them in its constructor and
 * leaves the outcome in Ok and Document, which its methods then read. The reader registration it
 * holds is global state and lasts as long as the run does.
 */
#pragma once
// Builds small OpenDocument packages and opens them through the loading pipeline into a
// windowless document.
#include <string>
#include <vector>

#include "files/LoadFakes.h"
#include "files/rtf/RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "pictures/PictureFormatServices.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "formats/odt/OdtReader.h"
#include "platform/FakeFileService.h"
#include "support/ZipBuilder.h"

namespace odttest {

// Starts with a space so that it can directly follow an element name. The roots Package writes
// carry all these prefixes, so a fragment may use them undeclared.
inline constexpr const char* kNamespaces =
    " xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0'"
    " xmlns:style='urn:oasis:names:tc:opendocument:xmlns:style:1.0'"
    " xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'"
    " xmlns:table='urn:oasis:names:tc:opendocument:xmlns:table:1.0'"
    " xmlns:draw='urn:oasis:names:tc:opendocument:xmlns:drawing:1.0'"
    " xmlns:fo='urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0'"
    " xmlns:xlink='http://www.w3.org/1999/xlink'"
    " xmlns:dc='http://purl.org/dc/elements/1.1/'"
    " xmlns:meta='urn:oasis:names:tc:opendocument:xmlns:meta:1.0'"
    " xmlns:number='urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0'"
    " xmlns:svg='urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0'"
    " xmlns:config='urn:oasis:names:tc:opendocument:xmlns:config:1.0'";

// The parts of a package; empty parts are left out.
struct TOdtParts {
  // Inserted as it stands, like the other fragments: the caller escapes text and keeps the XML
  // well formed.
  std::string Body;             // inside office:text
  std::string AutomaticStyles;  // content.xml's office:automatic-styles
  std::string Styles;           // styles.xml's office:styles
  std::string StylesAutomatic;  // styles.xml's office:automatic-styles
  std::string MasterStyles;     // styles.xml's office:master-styles
  std::string Meta;             // inside office:meta
  // Must bring its own root element and namespaces, since Package adds none here.
  std::string Settings;         // the whole settings.xml
  std::string FontFaces;        // content.xml's office:font-face-decls
  std::vector<std::pair<std::string, std::string>> Entries;  // more entries: name, bytes
};

inline std::string Package(const TOdtParts& parts) {
  testsupport::TZipBuilder zip;
  // OpenDocument wants this entry first in the archive and uncompressed, so the other parts come
  // after it.
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  // The std::string in front makes this a string concatenation; two plain character pointers
  // cannot be added.
  zip.Add("content.xml", std::string("<?xml version='1.0' encoding='UTF-8'?><office:document-content") + kNamespaces +
                             "><office:font-face-decls>" + parts.FontFaces + "</office:font-face-decls>"
                             "<office:automatic-styles>" + parts.AutomaticStyles +
                             "</office:automatic-styles><office:body><office:text>" + parts.Body +
                             "</office:text></office:body></office:document-content>");
  // Written even when its fragments are empty, and then holds empty elements.
  zip.Add("styles.xml", std::string("<?xml version='1.0' encoding='UTF-8'?><office:document-styles") + kNamespaces +
                            "><office:styles>" + parts.Styles + "</office:styles><office:automatic-styles>" +
                            parts.StylesAutomatic + "</office:automatic-styles><office:master-styles>" +
                            parts.MasterStyles + "</office:master-styles></office:document-styles>");
  if (!parts.Meta.empty())
    zip.Add("meta.xml", std::string("<office:document-meta") + kNamespaces + "><office:meta>" + parts.Meta +
                            "</office:meta></office:document-meta>");
  if (!parts.Settings.empty()) zip.Add("settings.xml", parts.Settings);
  for (const auto& [name, bytes] : parts.Entries) zip.Add(name, bytes);
  return zip.Build();
}

// The ODT reader serves format 3, and the picture formats decode pictures, while the object lives.
class TOdtReaderRegistered {
public:
  // The previous reader is fetched in the initialiser, before the body replaces it, so that the
  // destructor can put it back.
  TOdtReaderRegistered() : FSaved(DocReaderOf(kFormatOdt)) {
    RegisterDocReader(kFormatOdt, ReadOdtDocument);
    RegisterPictureServices(&PictureFormatServices());
  }
  // The picture services are cleared, not set back to an earlier value, so two of these objects
  // should not overlap in lifetime.
  ~TOdtReaderRegistered() {
    RegisterPictureServices(nullptr);
    RegisterDocReader(kFormatOdt, FSaved);
  }
  // A copy would undo the registration a second time.
  TOdtReaderRegistered(const TOdtReaderRegistered&) = delete;
  TOdtReaderRegistered& operator=(const TOdtReaderRegistered&) = delete;

private:
  TDocReader FSaved;
};

// Opens package bytes as "/doc.odt" through LoadDocument with format detection.
class TOdtRun {
public:
  // The file must be in the fake service before LoadDocument runs. Services points at members of
  // this object, so the run must stay where it was built.
  explicit TOdtRun(const std::string& bytes, const std::string& name = "/doc.odt") {
    Files.AddFile(name, bytes);
    Services.Files = &Files;
    Services.Ui = &Ui;
    Options.FileName = name;
    Options.Format = kFormatDetect;
    Ok = LoadDocument(Target, Options, Services);
  }
  // StoryEnd is the index of the last paragraph itself, hence the inclusive loop. The pointers
  // belong to Document and must not outlive the run.
  std::vector<const TPar*> Story(int story) const {
    std::vector<const TPar*> pars;
    for (int32_t i = Document.StoryStart(story); i <= Document.StoryEnd(story); ++i) pars.push_back(Document.ParAt(i));
    return pars;
  }
  std::vector<std::string> Pars(int story = stMain) const {
    std::vector<std::string> out;
    for (const TPar* par : Story(story)) out.push_back(rtftest::Render(*par));
    return out;
  }
  std::vector<std::string> Texts(int story = stMain) const {
    std::vector<std::string> out;
    for (const TPar* par : Story(story)) out.push_back(rtftest::Chars(*par));
    return out;
  }
  std::string PlainText(int story = stMain) const { return rtftest::PlainTextOf(Story(story)); }
  // Searches the fields of the whole document, whatever story they lie in.
  std::vector<const TField*> Fields(uint8_t type) const {
    std::vector<const TField*> out;
    for (int32_t i = 0; i < Document.FieldCount(); ++i)
      if (Document.FieldAt(i)->Type == type) out.push_back(Document.FieldAt(i));
    return out;
  }

  // The order of these members matters: the reader is registered before the constructor loads and
  // stays so until Document is destroyed. Target refers to Document and so must follow it.
  TOdtReaderRegistered Reader;
  loadfakes::TMessages Messages;
  TFakeFileService Files;
  loadfakes::TScriptedUi Ui;
  TDoc Document{true};
  TDocLoadTarget Target{Document};
  TDocOpeningOptions Options;
  TLoadServices Services;
  bool Ok = false;
};

}  // namespace odttest
