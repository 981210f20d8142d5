/*
 * Inserts a file by reading it into a temporary windowless document and importing that document at
 * the selection. InsertFile packs the path and format into a paste record and runs the edit
 * action, which reaches PasteWithoutClipboard and from there PasteFile. The result comes back
 * through gFileInserted, so it is cleared before the command and read right after it. A reader
 * must have been registered before the first insertion.
 */
#include "editing/InsertFile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "document/Section.h"
#include "editing/AttributeQueries.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldMarks.h"
#include "editing/Formatting.h"
#include "editing/ImportDocument.h"
#include "editing/Paste.h"
#include "editing/PasteData.h"
#include "editing/RecordedChanges.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"

namespace {

// Borrowed and not freed here; the registering side keeps the reader alive.
TInsertedFileReader* gReader = nullptr;
// The last file paste inserted something.
bool gFileInserted = false;

// The main text holds one paragraph with nothing but its mark, and no header or footer is
// being edited.
bool IsEmptyDocument(const TDoc& doc) {
  if (doc.IsEditingHeaderFooter() || doc.StoryCount(stMain) != 1) return false;
  const TPar* par = doc.ParAt(doc.StoryStart(stMain));
  return par && par->CharCount() <= 1;
}

// Multiplies in double, so large sizes cannot overflow. whole must not be zero; FitPictureScale
// checks that first.
int32_t Percent(int32_t part, int32_t whole) {
  return static_cast<int32_t>(std::lround(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

void PasteFile(TDoc& doc, TPasteData& data) {
  TDoc source(true);
  const TInsertedFile file = InsertedFileReader().ReadFile(source, data.FileName, data.FormatId);
  if (!file.Loaded) return;
  if (data.PasteOptions & 1) CollapseToSelectionStart(doc);
  if (file.IsPicture) {
    int32_t width = 0, height = 0;
    GetCaretPageTextArea(doc, width, height);
    for (int32_t i = 0; i < source.ObjectCount(); ++i) FitPictureScale(source, *source.ObjectAt(i), width, height);
  }
  // The import changes the text, so emptiness and the starting paragraph are taken before it.
  const bool wasEmpty = IsEmptyDocument(doc);
  const int32_t startPar = doc.Edit.Selection.Count() > 0 ? doc.Edit.Selection.FirstRange()->Start.Par : doc.Edit.Caret.Par;
  const bool wiseSpacing = Options().Edit.WiseCutPaste && !file.IsPicture && !doc.Flag(dfWindowless) && data.PasteMode == 3360;
  // A source of three paragraphs has two breaks, so its last paragraph ends up at startPar + 2.
  const int32_t breaks = source.StoryCount(stMain) - 1;
  if (!InsertImportedDocument(doc, source, wiseSpacing ? idSmartSpacing : 0)) return;
  gFileInserted = true;
  if (!wasEmpty || file.IsPicture) return;
  // The source's last paragraph went into the empty one, which takes its format as well (the
  // import gave the document the source's page settings).
  if (source.FormatId != 6 && breaks >= 0)
    if (const TPar* last = source.ParAt(source.StoryStart(stMain) + breaks)) RecordParFormat(doc, startPar + breaks, last->Format);
}

}  // namespace

TInsertedFileReader::~TInsertedFileReader() = default;

void RegisterInsertedFileReader(TInsertedFileReader* reader) { gReader = reader; }

TInsertedFileReader& InsertedFileReader() {
  if (!gReader) throw std::logic_error("inserting a file needs the files subsystem's document reader");
  return *gReader;
}

bool InsertFile(TDoc& doc, const std::filesystem::path& file, int32_t formatId) {
  TPasteData data;
  data.SourceKind = psFile;
  data.PasteMode = 3360;
  data.FileName = file;
  data.FormatId = formatId;
  TPasteArgs args;
  args.Data = &data;
  gFileInserted = false;
  ExecuteCommand(doc, args);
  return gFileInserted;
}

// Without a section the default page applies. A page 12240 wide with margins of 1440 on both sides
// gives a width of 9360.
void GetCaretPageTextArea(TDoc& doc, int32_t& width, int32_t& height) {
  const TSection* section = doc.PageSectionOfPar(doc.Edit.Caret.Par);
  const TPageParams page = section ? section->Page : TPageParams{};
  height = page.Height - page.Top - page.Bottom;
  width = page.Width - page.Left - page.Right;
}

// A picture of 12000 by 4000 in an area of 9000 by 6000 allows 75 percent by width and 150 by
// height, so both scales become 75. A side of zero is left out of the division, and the floor of 1
// keeps the scale above zero however small the area.
void FitPictureScale(TDoc&, TDocObject& picture, int32_t width, int32_t height) {
  int32_t scale = 100;
  if (picture.Width > 0) scale = std::min(scale, Percent(width, picture.Width));
  if (picture.Height > 0) scale = std::min(scale, Percent(height, picture.Height));
  scale = std::max(scale, 1);
  picture.HScale = scale;
  picture.VScale = scale;
}

void PasteWithoutClipboard(TDoc& doc, TPasteData& data) {
  switch (data.SourceKind) {
    case psFile: PasteFile(doc, data); return;
    case psRichTextBuffer:
      if (data.Buffer) PasteRichTextThroughImport(doc, *data.Buffer, (data.PasteOptions & 2) ? 3 : 1);
      return;
    case psCharacter: PasteCharacter(doc, data); return;
    default: throw std::logic_error("pasting from the clipboard needs the clipboard manager");
  }
}
