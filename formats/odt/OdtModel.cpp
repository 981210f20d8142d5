// The OpenDocument reader's writes into the document, all through the document builder:
// paragraphs, records, range-object marks and the stories of notes, headers and footers.
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/DocBuilder.h"
#include "formats/odt/OdtReader.h"

// Thin pass-throughs to the document builder, plus two routines that look at or edit a given
// paragraph directly. Text, records and marks are appended without naming a paragraph, so the
// order of the calls decides where they land. OpenStory and CloseStory bracket the content of a
// header, footer or note, and ParEndsWithSectionBreak is asked before EndParWithSectionBreak so
// that a paragraph does not get a second break.
TPar& OdtReader::CurrentPar() const { return Builder->Par(); }

void OdtReader::NewParagraph() { Builder->StartParagraph(DefaultParFormat, false); }

void OdtReader::AppendRecord(uint8_t code, int32_t value) { Builder->AppendRecord(code, value); }

void OdtReader::AppendBytes(std::string_view bytes) { Builder->AppendText(bytes); }

void OdtReader::AppendSpecial(uint8_t kind) { Builder->AppendSpecial(kind); }

TField* OdtReader::NewField(uint8_t type) { return Doc.NewField(type); }

// Only rcRangeStart opens the range; every other code closes it.
void OdtReader::AppendMark(uint8_t code, const TField& field) {
  if (code == rcRangeStart) Builder->MarkStart(field);
  else Builder->MarkEnd(field);
}

int32_t OdtReader::ParCountInList() const { return Builder->ParCount(); }

TPar* OdtReader::ParInList(int32_t index) const { return Builder->ParAt(index); }

void OdtReader::OpenStory() { Builder->OpenStory(DefaultParFormat); }

void OdtReader::CloseStory(int32_t story) { Builder->CloseStory(story); }

bool OdtReader::InStory() const { return Builder->InStory(); }

void OdtReader::DropEmptyLastParagraph() { Builder->DropEmptyLastParagraph(); }

bool OdtReader::ParEndsWithSectionBreak(const TPar& par) const {
  const int32_t count = par.CharCount();
  return count > 0 && par.LastCharCode() == ccSectionBreak;
}

void OdtReader::EndParWithSectionBreak(TPar& par, TSection& section) {
  // The walk keeps the offset of the last paragraph mark in the stream; -1 means there is none.
  int32_t offset = -1;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && (item.Value & 0xFF) == ccParMark)
      offset = item.Offset;
  // The break takes the mark's place at the same offset, so the paragraph still has one end. The
  // stream is edited only after the walk is over. The record's value is the handle of the section
  // it closes.
  if (offset >= 0) {
    par.DeleteStream(offset, kRecordSize);
    par.InsertRecord(offset, rcSectionBreak, static_cast<int32_t>(section.Handle));
  } else {
    par.AppendRecord(rcSectionBreak, static_cast<int32_t>(section.Handle));
  }
}
