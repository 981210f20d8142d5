#include "files/LoadFinish.h"

#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/LoadState.h"
#include "platform/FileService.h"

namespace {

// The character code of a paragraph's last character, -1 when it has none.
int LastCharCode(const TPar& par) {
  return par.CharCount() > 0 ? par.LastCharCode() : -1;
}

// The byte offset of the paragraph's last record of that code, -1 when there is none.
int32_t LastRecordOffset(const TPar& par, uint8_t code) {
  int32_t found = -1;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == code) found = item.Offset;
  return found;
}

// The paragraphs' part of the end of a load: no empty paragraph after a final break, a closed
// last paragraph, and no final paragraph end when content is inserted.
void CloseParagraphs(TLoadState& state) {
  TLoadTarget& target = state.Doc;
  TDoc& doc = target.Document();
  int32_t count = doc.StoryCount(stMain);
  if (count == 0) return;
  if (count > 1 && doc.ParAt(count - 1)->CharCount() == 0 && LastCharCode(*doc.ParAt(count - 2)) != ccSectionBreak) {
    doc.DeletePars(count - 1, 1);
    state.RangePositionsMoved = true;
    --count;
  }
  if (state.Format != kFormatWordBinary) state.Options.ParCount = count;

  TPar& last = *doc.ParAt(count - 1);
  const int lastCode = LastCharCode(last);
  const bool closed = lastCode == ccParMark || lastCode == ccRowEnd ||
                      (lastCode == ccCellEnd && target.HasState(dlsContentMayEndInCell));
  if (!closed) {
    if (target.HasState(dlsHasWindow)) {
      if (lastCode == ccSectionBreak) {
        const int32_t offset = LastRecordOffset(last, rcSectionBreak);
        if (offset >= 0) {
          last.DeleteStream(offset, kRecordSize);
          state.RangePositionsMoved = true;
        }
      } else {
        last.Format.Set(psInTable, 0);
      }
      last.AppendRecord(rcSpecialChar, ccParMark);
    } else if (lastCode != ccSectionBreak) {
      --state.Options.ParCount;
    }
  }

  if (state.Dispatcher.InsertingContent() && !state.Dispatcher.LoadingTemplate() && state.Format < kFormatPlainText &&
      LastCharCode(last) == ccParMark) {
    int32_t offset = -1;
    TStreamWalker walker(last.Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && (item.Value & 0xFF) == ccParMark)
        offset = item.Offset;
    if (offset >= 0) {
      last.DeleteStream(offset, kRecordSize);
      state.RangePositionsMoved = true;
      --state.Options.ParCount;
    }
  }
}

// Mirror margins, facing pages and where endnotes stand are the document's, held by its first
// section: a later section that a reader gave other values takes the first one's, so that
// layout and saving see one setting.
void ShareDocumentWidePageOptions(TDoc& doc) {
  const TSection* first = doc.SectionCount() > 0 ? doc.SectionAt(0) : nullptr;
  if (first == nullptr) return;
  for (int32_t i = 1; i < doc.SectionCount(); ++i) {
    TSection& section = *doc.SectionAt(i);
    section.Page.MirrorMargins = first->Page.MirrorMargins;
    section.Page.DiffOddEven = first->Page.DiffOddEven;
    section.Endnotes.Position = first->Endnotes.Position;
  }
}

}  // namespace

TCaretPos ClampRestoredCaret(int32_t par, int32_t character, int32_t lastPar, int32_t parLength) {
  TCaretPos caret;
  caret.Par = std::clamp(par, 0, std::max(lastPar, 0));
  caret.Char = std::clamp(character, 0, std::max(parLength - 1, 0));
  return caret;
}

void FinishLoad(TLoadState& state) {
  TLoadTarget& doc = state.Doc;
  if (state.FromFile()) {
    const bool restoringSafeCopy = doc.HasState(dlsRestoringSafeCopy);
    if (!restoringSafeCopy) doc.SetFileName(state.Options.FileName);
    doc.SetFileSize(state.FileSize);
    if (doc.HasState(dlsWindowless) && state.ProgressShown) state.Ui.SetStatusMode(0);
    const bool tempCopy = doc.HasState(dlsOpenedFromTempCopy);
    state.CleanUp();
    if (doc.HasState(dlsOpenedReadOnly) || tempCopy || state.Files.IsOnRemovableMedia(state.Options.FileName)) {
      doc.SetFile(nullptr);
      if (tempCopy) doc.SetFileSize(0);
    }
    if (restoringSafeCopy) {
      doc.SetFileSize(0);
      doc.AdoptSafeCopy(state.NameRead);
      // The copy names the document it protects.
      if (!state.ProtectedName.empty()) doc.SetFileName(state.ProtectedName);
    }
  }

  ShareDocumentWidePageOptions(doc.Document());
  CloseParagraphs(state);

  TCaretPos caret;
  if (state.Services.Settings.SaveCaretPos || doc.HasState(dlsVavuroRuze)) {
    // The main text only; the document may widen the range to its notes.
    const TDoc& model = doc.Document();
    const int32_t lastPar = model.StoryCount(stMain) - 1;
    caret = ClampRestoredCaret(state.CaretPar, 0, lastPar, 1);
    const TPar* par = lastPar >= 0 ? model.ParAt(caret.Par) : nullptr;
    caret = ClampRestoredCaret(caret.Par, state.CaretChar, lastPar, par != nullptr ? par->CharCount() : 0);
  }
  if (doc.HasState(dlsRestoringSafeCopy) && state.ProtectedFormat != kUndefined) doc.SetFormat(state.ProtectedFormat);
  doc.FinishLoad(state, caret.Par, caret.Char);
}
