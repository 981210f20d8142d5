// The OpenDocument reader's writes into the document: paragraphs, records, range objects and
// the paragraph lists of stories. Every change the reader makes to paragraphs passes here.
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/LoadState.h"
#include "formats/odt/OdtReader.h"

TPar* OdtReader::NewParagraph() {
  TPar* par;
  if (StoryList != nullptr) {
    StoryList->push_back(std::make_unique<TPar>(&D));
    par = StoryList->back().get();
  } else {
    par = S.Doc.AppendPar();
  }
  par->Format = DefaultParFormat;
  return par;
}

void OdtReader::AppendRecord(uint8_t code, int32_t value) { Par->AppendRecord(code, value); }

void OdtReader::AppendBytes(std::string_view bytes) {
  if (!bytes.empty()) Par->AppendText(bytes);
}

void OdtReader::AppendSpecial(uint8_t kind) { Par->AppendRecord(rcSpecialChar, kind); }

TField* OdtReader::NewField(uint8_t type) { return D.NewField(type); }

void OdtReader::AppendMark(uint8_t code, const TField& field) {
  Par->AppendRecord(code, static_cast<int32_t>(field.Handle));
}

int32_t OdtReader::ParCountInList() const {
  return StoryList != nullptr ? static_cast<int32_t>(StoryList->size()) : S.Doc.ParCount();
}

TPar* OdtReader::ParInList(int32_t index) const {
  if (index < 0 || index >= ParCountInList()) return nullptr;
  return StoryList != nullptr ? (*StoryList)[static_cast<size_t>(index)].get() : S.Doc.ParAt(index);
}

void OdtReader::DropLastParInList() {
  if (StoryList != nullptr) {
    if (!StoryList->empty()) StoryList->pop_back();
  } else if (S.Doc.ParCount() > 1) {
    S.Doc.DeleteLastPar();
  }
  Par = ParInList(ParCountInList() - 1);
}

void OdtReader::BeginStory(TStoryScope& scope) {
  scope.SavedList = StoryList;
  scope.SavedPar = Par;
  StoryList = &scope.Pars;
  Par = NewParagraph();
}

void OdtReader::EndStory(TStoryScope& scope) {
  StoryList = scope.SavedList;
  Par = scope.SavedPar;
}

bool OdtReader::ParEndsWithSectionBreak(const TPar& par) const {
  const int32_t count = par.CharCount();
  return count > 0 && par.CharCodes.Data()[count - 1] == ccSectionBreak;
}

void OdtReader::EndParWithSectionBreak(TPar& par, TSection& section) {
  int32_t offset = -1;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && (item.Value & 0xFF) == ccParMark)
      offset = item.Offset;
  if (offset >= 0) {
    par.DeleteStream(offset, kRecordSize);
    par.InsertRecord(offset, rcSectionBreak, static_cast<int32_t>(section.Handle));
  } else {
    par.AppendRecord(rcSectionBreak, static_cast<int32_t>(section.Handle));
  }
}
