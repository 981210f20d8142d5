/*
 * Sets up the program-wide services that documents depend on and keeps them for the lifetime of
 * one object. The constructor creates the global managers first, then builds and registers the
 * font faces, document model, line formatter, layout factory and RTF reader on top of them. The
 * destructor undoes these registrations in the opposite order.
 */
#include "files/DocumentServices.h"

#include "core/CharClasses.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/DocHost.h"
#include "document/FontTableFaces.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/LineFormatter.h"
#include "document/Pagination.h"
#include "document/Services.h"
#include "files/DocFormats.h"
#include "files/DocOpening.h"
#include "files/RtfReader.h"

TDocumentServices::TDocumentServices() {
  CreateGlobalManagers();
  // Character sets of the font table: 8-bit text reads in its font's code page.
  FFontFaces = std::make_unique<TFontTableFaces>(*FontManager);
  RegisterFontFaces(FFontFaces.get());
  BuildCharClasses(false);
  InitDocumentModel(0x0409);
  RegisterLineFormatter(&TextLineFormatter());
  RegisterDocLayoutFactory(&PaginatedLayoutFactory());
  RegisterDocReader(kFormatRtf, ReadRtfDocument);
}

TDocumentServices::~TDocumentServices() {
  RegisterDocReader(kFormatRtf, nullptr);
  RegisterDocLayoutFactory(nullptr);
  RegisterLineFormatter(nullptr);
  DoneDocumentModel();
  // The registration is cleared before the faces are freed so it cannot point at a dead object,
  // and both steps precede the managers they were built on.
  RegisterFontFaces(nullptr);
  FFontFaces.reset();
  FreeGlobalManagers();
}
