#include "services/DocumentServices.h"

#include "core/CharClasses.h"
#include "core/GlobalObjects.h"
#include "document/DocHost.h"
#include "document/FormatDefaults.h"
#include "document/Line.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/Pagination.h"
#include "files/DocFormats.h"
#include "files/DocOpening.h"
#include "files/rtf/RtfReader.h"
#include "formats/docx/DocxReader.h"
#include "pictures/PictureFormatServices.h"

TDocumentServices::TDocumentServices() {
  CreateGlobalManagers();
  BuildCharClasses(false);
  InitDocumentModel(0x0409);
  RegisterLineFormatter(&TextLineFormatter());
  RegisterDocLayoutFactory(&PaginatedLayoutFactory());
  RegisterPictureServices(&PictureFormatServices());
  RegisterDocReader(kFormatRtf, ReadRtfDocument);
  RegisterDocReader(kFormatDocx, ReadDocxDocument);
}

TDocumentServices::~TDocumentServices() {
  RegisterDocReader(kFormatDocx, nullptr);
  RegisterDocReader(kFormatRtf, nullptr);
  RegisterPictureServices(nullptr);
  RegisterDocLayoutFactory(nullptr);
  RegisterLineFormatter(nullptr);
  DoneDocumentModel();
  FreeGlobalManagers();
}
