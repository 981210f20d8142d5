/*
 * Sets up the global services that reading, laying out, editing and writing documents rely on, and
 * loads a file into a TDoc with them in place. The constructor builds the lower layers first
 * (managers, font faces, character classes, model) and then registers formatter, layout, pictures,
 * readers and writers on top. The destructor unregisters them and takes the layers down again from
 * the top. The registrations are process-wide rather than kept per object, so destroying one
 * TDocumentServices clears them for the whole program.
 */
#include "services/DocumentServices.h"

#include "core/CharClasses.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/DocHost.h"
#include "document/FontTableFaces.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/Services.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/Pagination.h"
#include "editing/EditingStartUp.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/RichTextMemory.h"
#include "files/rtf/RtfReader.h"
#include "files/SaveDispatcher.h"
#include "formats/doc/WordDateTime.h"
#include "formats/doc/WordReader.h"
#include "formats/doc/WordWriter.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxWriter.h"
#include "formats/html/HtmlWriter.h"
#include "formats/odt/OdtReader.h"
#include "formats/wri/WriteReader.h"
#include "pictures/PictureFormatServices.h"
#include "services/PictureColourReduction.h"

TDocumentServices::TDocumentServices(int32_t userLanguage) {
  // The managers must exist first: the font faces made next are built over FontManager.
  CreateGlobalManagers();
  // Character sets of the font table: 8-bit text reads in its font's code page.
  FFontFaces = std::make_unique<TFontTableFaces>(*FontManager);
  // Only a bare pointer is registered; FFontFaces stays the owner, so the destructor has to
  // unregister it before the object goes.
  RegisterFontFaces(FFontFaces.get());
  BuildCharClasses(false);
  InitDocumentModel(userLanguage);
  RegisterLineFormatter(&TextLineFormatter());
  RegisterDocLayoutFactory(&PaginatedLayoutFactory());
  StartEditing();
  RegisterPictureServices(&PictureFormatServices());
  FillWordSectionDefaults();
  RegisterDocReader(kFormatRtf, ReadRtfDocument);
  RegisterDocReader(kFormatEncrypted, ReadRtfDocument);  // decrypted on the way in
  RegisterDocReader(kFormatWordBinary, ReadWordDocument);
  RegisterDocReader(kFormatDocx, ReadDocxDocument);
  RegisterDocReader(kFormatOdt, ReadOdtDocument);
  RegisterDocReader(kFormatWrite, ReadWriteDocument);
  // Readers and writers are separate registries. RTF, ODT and Write get only a reader here, HTML
  // only a writer.
  RegisterDocWriter(kFormatWordBinary, WriteWordDoc);
  RegisterDocWriter(kFormatDocx, WriteDocx);
  RegisterDocWriter(kHtmlWriter, WriteHtml);
  FRichText = std::make_unique<TFilesRichTextMemory>();
  RegisterRichTextMemory(FRichText.get());
  FColourReducer = std::make_unique<TPicturesColourReducer>();
  RegisterPictureColourReducer(FColourReducer.get());
}

TDocumentServices::~TDocumentServices() {
  // Null is registered before the reducer is destroyed, so the global pointer never outlives its
  // object. The rich text memory and the font faces go the same way.
  RegisterPictureColourReducer(nullptr);
  FColourReducer.reset();
  RegisterRichTextMemory(nullptr);
  FRichText.reset();
  RegisterDocWriter(kFormatWordBinary, nullptr);
  RegisterDocWriter(kFormatDocx, nullptr);
  RegisterDocWriter(kHtmlWriter, nullptr);
  RegisterDocReader(kFormatWrite, nullptr);
  RegisterDocReader(kFormatOdt, nullptr);
  RegisterDocReader(kFormatDocx, nullptr);
  RegisterDocReader(kFormatWordBinary, nullptr);
  RegisterDocReader(kFormatEncrypted, nullptr);
  RegisterDocReader(kFormatRtf, nullptr);
  RegisterPictureServices(nullptr);
  StopEditing();
  RegisterDocLayoutFactory(nullptr);
  RegisterLineFormatter(nullptr);
  DoneDocumentModel();
  RegisterFontFaces(nullptr);
  // Reset by hand because members are destroyed only after this body ends, which would be after
  // the managers the faces were built on are freed.
  FFontFaces.reset();
  FreeGlobalManagers();
}

namespace {

// The input of a tool is only read: it is opened read-only from the start, and a file that a
// program holds for writing is read from a copy without asking.
class TReadOnlyInput final : public TPlainLoadDispatcher {
public:
  bool OpenReadOnly() const override { return true; }
  bool CopyLockedWithoutAsking() const override { return true; }
};

}  // namespace

// The services record holds only pointers to ui and dispatcher, so both have to live until
// LoadDocument returns.
bool ReadDocumentFile(TDoc& doc, const std::filesystem::path& file) {
  TSilentLoadUi ui;
  TReadOnlyInput dispatcher;
  TLoadServices services;
  services.Ui = &ui;
  services.Dispatcher = &dispatcher;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.FileName = file;
  return LoadDocument(target, options, services);
}
