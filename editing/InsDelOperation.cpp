/*
 * Carries out one deletion or insertion and becomes its own reverse: content taken out of the
 * document is kept in the record, and putting it back empties the record. The state tells which
 * side holds the content, and Undo picks the direction by it, so the same call serves undo and
 * redo. Sections and fields named in the content leave the document's lists with it and return
 * before the paragraphs are rebuilt. Each pass rewrites the positions and counts that the next one
 * starts from. Both directions end in the same step, which renumbers lists, renews the layout and
 * marks pages.
 */
#include "editing/InsDelOperation.h"

#include <algorithm>
#include <stdexcept>

#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/view/DocView.h"
#include "editing/EditingHost.h"
#include "editing/FieldRegistry.h"
#include "editing/ListNumbering.h"
#include "editing/UndoHistory.h"

namespace {

// The places of a paragraph's characters in its stream, read from the stream when asked (a
// long paragraph is asked on every key: no table of every character).
struct TCharMap {
  // Only a reference is held and offsets are read from the stream as it is now, so offsets taken
  // before the stream is changed do not fit it afterwards.
  explicit TCharMap(const TPar& par) : Par(par) {}
  const TPar& Par;

  int32_t Count() const { return Par.CharCount(); }
  // Behind the character before c (0 for the first).
  int32_t AfterPrevious(int32_t c) const {
    if (c <= 0 || Count() == 0) return 0;
    const int32_t at = Par.CharToOffset(std::min(c, Count()) - 1);
    // A character whose first byte is 0 is a whole record, else a single byte: at offset 5 it ends
    // at 5 + kRecordSize or at 6.
    return at + (Par.Stream.Data()[at] == 0 ? kRecordSize : 1);
  }
  // The character itself, behind the zero-width records before it; the size past the last.
  int32_t At(int32_t c) const { return c < Count() ? Par.CharToOffset(c) : Par.Stream.Size(); }
};

using TBytes = std::vector<uint8_t>;

// An empty or reversed range adds nothing, so callers need not test for it, as when a deletion
// ends at character 0 of its last paragraph.
void Append(TBytes& out, const TMemory& from, int32_t begin, int32_t end) {
  if (end > begin) out.insert(out.end(), from.Data() + begin, from.Data() + end);
}

// Splits a zone of zero-width records: attribute records stay in the paragraph (and are stored
// too); the first `retained` markers stay in the paragraph only; other markers go to the
// stored content only.
void SplitZone(const TMemory& stream, int32_t begin, int32_t end, int32_t retained, TBytes& kept, TBytes& stored) {
  TStreamWalker walker(stream.Data(), end, begin);
  TStreamItem item;
  int32_t markers = 0;
  while (walker.Next(item)) {
    const uint8_t* bytes = stream.Data() + item.Offset;
    if (item.Kind == TStreamItemKind::Record && IsMarkerCode(item.Code)) {
      // With retained at 1 and two markers in the zone, the first goes to kept and the second to
      // stored; with kUndefined both go to stored.
      TBytes& to = retained != kUndefined && markers < retained ? kept : stored;
      ++markers;
      to.insert(to.end(), bytes, bytes + item.Length);
    } else {
      kept.insert(kept.end(), bytes, bytes + item.Length);
      stored.insert(stored.end(), bytes, bytes + item.Length);
    }
  }
}

// The byte 29 is written before the format, so a stored format always stands behind the end of its
// paragraph; SplitPieces relies on this order.
void AppendFormat(TBytes& out, const TParFormat& format) {
  TMemory bytes;
  AppendParFormat(bytes, format);
  out.push_back(kPieceEnd);
  out.push_back(kPieceFormat);
  out.insert(out.end(), bytes.Data(), bytes.Data() + bytes.Size());
}

void Assign(TPar& par, const TBytes& bytes) {
  if (!par.AssignStream(bytes.data(), static_cast<int32_t>(bytes.size())))
    throw std::runtime_error("an edit left a damaged paragraph");
}

// Gives character c the attributes it had (state) where the paragraph now differs.
void RestoreAttrsAt(TPar& par, int32_t c, const TCharFormat& state) {
  if (c >= par.CharCount()) return;
  TCharFormat now{};
  par.CharAttrsAt(c, now);
  const int32_t offset = TCharMap(par).At(c);
  // Each record goes in at the same offset, directly before the character and behind the
  // zero-width records already there, so it has the last word. Going from the highest slot down
  // leaves the new records in rising slot order.
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
    if (now[slot] != state[slot]) par.InsertRecord(offset, static_cast<uint8_t>(slot), state[slot]);
}

// The bytes of one paragraph as offsets into the stored content, without the byte 29 and the
// format behind it. A piece without a format takes the one in force from the piece before.
struct TPiece {
  int32_t Begin = 0;
  int32_t End = 0;
  bool Ended = false;  // followed by the byte 29
  bool HasFormat = false;
  TParFormat Format{};
};

// Content with n bytes 29 gives n + 1 pieces, the last of them possibly empty. For "ab", 29, 30
// with its format, "cd", the first piece is 0 to 2 with the format, and the second starts behind
// the format.
std::vector<TPiece> SplitPieces(const TMemory& content) {
  std::vector<TPiece> pieces(1);
  TStreamWalker walker(content, 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  while (walker.Next(item)) {
    switch (item.Kind) {
      case TStreamItemKind::PieceEnd:
        pieces.back().End = item.Offset;
        pieces.back().Ended = true;
        pieces.emplace_back();
        pieces.back().Begin = pieces.back().End = item.Offset + 1;
        break;
      case TStreamItemKind::ParFormat:
        // The byte 29 has already opened the next piece when the format is read, so the format
        // belongs to the piece before the last one, and the open piece starts again behind it.
        pieces[pieces.size() - 2].HasFormat = true;
        ReadParFormat(content.Data() + item.Offset + 1, pieces[pieces.size() - 2].Format);
        pieces.back().Begin = pieces.back().End = item.Offset + item.Length;
        break;
      default: pieces.back().End = item.Offset + item.Length; break;
    }
  }
  return pieces;
}

// Calls fn for every record of a content stream or stored content.
template <class Fn>
void ForEachRecord(const uint8_t* data, int32_t size, TStreamWalker::TMode mode, Fn fn) {
  TStreamWalker walker(data, size, 0, mode);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record) fn(item.Code, static_cast<uint32_t>(item.Value));
}

bool HasBreakKinds(const uint8_t* data, int32_t size) {
  bool found = false;
  ForEachRecord(data, size, TStreamWalker::wmStoredContent, [&found](uint8_t code, uint32_t value) {
    // The kind of a special character is in the low byte of its value; the higher bits are left
    // out of the comparison.
    if (code == rcSpecialChar && ((value & 0xFF) == ccColumnBreak || (value & 0xFF) == ccPageBreak)) found = true;
  });
  return found;
}

bool FieldInTextList(const TDoc& doc, const TField* field) {
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i) == field) return true;
  return false;
}

}  // namespace

// Each piece is checked as a paragraph stream of its own, its handles against the document; the
// bytes 29 and 30 and the formats lie between the pieces.
bool CheckStoredContent(const TDoc& doc, const uint8_t* content, int32_t size) {
  if (size < 0 || (size > 0 && !content)) return false;
  TStreamWalker walker(content, size, 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  int32_t pieceStart = 0;
  auto checkPiece = [&](int32_t end) {
    return CheckStream(content + pieceStart, end - pieceStart, scHandles, &doc).Ok();
  };
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::PieceEnd) {
      if (!checkPiece(item.Offset)) return false;
      pieceStart = item.Offset + 1;
    } else if (item.Kind == TStreamItemKind::ParFormat) {
      pieceStart = item.Offset + item.Length;
    }
  }
  // The last piece has no byte 29 behind it, so it is checked here. Damaged bytes also end the
  // loop, which is why the walker is asked first.
  return !walker.Damaged() && checkPiece(size);
}

// Nothing is removed yet: the state says the content is in the document, so the first Undo
// performs the deletion. An end paragraph one behind the story's last asks for whole paragraphs to
// the end of the story.
std::unique_ptr<TInsDelOperation> TInsDelOperation::ForDeletion(TDoc& doc, const TDocRange& range,
                                                                int32_t retainedMarkers) {
  std::unique_ptr<TInsDelOperation> op(new TInsDelOperation(doc));
  op->Story = static_cast<uint8_t>(doc.StoryOfPar(range.Start.Par));
  op->State = isInDocument;
  op->Start = range.Start;
  op->End = range.End;
  op->RetainedMarkers = retainedMarkers;
  op->Breaks = range.End.Par - range.Start.Par;
  return op;
}

std::unique_ptr<TInsDelOperation> TInsDelOperation::ForInsertion(TDoc& doc, const TDocPos& at, const uint8_t* content,
                                                                 int32_t size) {
  // Insert takes the content apart without checking it again, so damaged content is refused here
  // and the caller gets null instead of a record.
  if (!CheckStoredContent(doc, content, size)) return nullptr;
  std::unique_ptr<TInsDelOperation> op(new TInsDelOperation(doc));
  op->Story = static_cast<uint8_t>(doc.StoryOfPar(at.Par));
  op->State = isStored;
  op->Start = at;
  op->End = at;
  op->Content.AssignBuffer(content, size);
  return op;
}

TInsDelOperation::~TInsDelOperation() {
  // The section objects go with FSections itself; their handles have to be given back separately,
  // and that happens even when the rest of the cleanup is skipped.
  for (auto& section : FSections) ObjectHandles().Release(section->Handle);
  if (DocumentGoing || !OwnsObjects || State != isStored) return;
  // What only this record still holds goes with it.
  ForEachRecord(Content.Data(), Content.Size(), TStreamWalker::wmStoredContent, [this](uint8_t code, uint32_t value) {
    switch (code) {
      case rcPicture: Doc.DeleteObject(PictureFromHandle(value)); break;
      case rcObject: Doc.DeleteObject(OleObjectFromHandle(value)); break;
      case rcRangeStart:
        // A field that is still in the document's list belongs to the document and is left alone;
        // only one that has left the list is deleted.
        if (TField* field = FieldFromHandle(value); field && !FieldInTextList(Doc, field)) Doc.DeleteField(field);
        break;
      case rcRowEnd:
        if (TTableRow* row = TableRowFromHandle(value)) Doc.DeleteTableRow(row);
        break;
      default: break;
    }
  });
}

void TInsDelOperation::Undo() {
  if (State == isInDocument)
    Delete();
  else
    Insert();
}

// Builds the stored content completely before the paragraphs change, because it is copied from
// their streams. The range may lie in one paragraph, join the first paragraph with a later one, or
// run to the end of the story.
void TInsDelOperation::Delete() {
  TDoc& doc = Doc;
  const int32_t storyStart = doc.StoryStart(Story);
  const int32_t storyEnd = storyStart + doc.StoryCount(Story);  // behind the story's last paragraph
  // For a story of 3 paragraphs from 10 on, the start may be 10 to 12 and the end up to 13, which
  // stands behind the last paragraph.
  if (Start.Par < storyStart || Start.Par >= storyEnd || End.Par < Start.Par || End.Par > storyEnd ||
      (End.Par == Start.Par && End.Char < Start.Char))
    throw std::runtime_error("a deletion outside its story");
  const int32_t sectionsBefore = doc.SectionCount();
  TBytes stored;
  TPar& first = *doc.ParAt(Start.Par);
  // A change inside one paragraph of the main text is marked when it is laid out again.
  if (Story != stMain || End.Par != Start.Par || End.Par == storyEnd) MarkRepaginateFrom(doc, Start.Par);
  bool multi = true;           // paragraphs were joined or removed
  bool breaksRemoved = false;  // a column or page break left a paragraph

  if (End.Par == storyEnd) {
    // Every paragraph from the start on, whole, with its format.
    if (Story == stMain && Start.Par == storyStart) throw std::runtime_error("the main text cannot lose every paragraph");
    for (int32_t p = Start.Par; p < storyEnd; ++p) {
      const TPar& par = *doc.ParAt(p);
      Append(stored, par.Stream, 0, par.Stream.Size());
      // A format is written for every paragraph here, so the content ends in one. SplitPieces then
      // opens an empty piece behind it, which Insert drops.
      AppendFormat(stored, par.Format);
    }
    Length = 0;
    for (int32_t p = Start.Par; p < storyEnd; ++p) Length += doc.ParAt(p)->CharCount();
    Breaks = storyEnd - Start.Par;
    doc.DeletePars(Start.Par, storyEnd - Start.Par);
    // Whole paragraphs have gone, so Start now stands at the new end of the story. That sends the
    // next Insert into its branch that makes one new paragraph per piece.
    Start.Char = 0;
  } else {
    TPar& last = *doc.ParAt(End.Par);
    const TCharMap firstMap(first);
    const TCharMap lastMap(last);
    const int32_t s = std::clamp(Start.Char, 0, firstMap.Count());
    const int32_t e = std::clamp(End.Char, 0, lastMap.Count());
    TCharFormat startAttrs{}, endAttrs{};
    first.CharAttrsAt(s, startAttrs);
    last.CharAttrsAt(e, endAttrs);
    doc.Edit.DeletionStartAttrs = startAttrs;
    doc.Edit.DeletionEndAttrs = endAttrs;

    // The zone holds the zero-width records between two characters. For "ab", one record, "cd" and
    // s at 2, it runs from 2 to 2 + kRecordSize, where c stands; these records belong to the
    // position, not to a character.
    const int32_t zoneBegin = firstMap.AfterPrevious(s);
    const int32_t firstChar = firstMap.At(s);
    TBytes head(first.Stream.Data(), first.Stream.Data() + zoneBegin);
    TBytes keptBefore;
    SplitZone(first.Stream, zoneBegin, std::min(firstChar, End.Par == Start.Par ? lastMap.At(e) : firstChar),
              RetainedMarkers, keptBefore, stored);
    head.insert(head.end(), keptBefore.begin(), keptBefore.end());
    // With e equal to s, only the zone at the position is affected and it has been split above.
    // Starting the second zone at firstChar leaves it empty; otherwise the same records would be
    // kept and stored twice.
    const int32_t lastCharEnd = End.Par == Start.Par && e <= s ? firstChar : lastMap.AfterPrevious(e);
    const int32_t zoneEnd = lastMap.At(e);
    if (End.Par == Start.Par) {
      Length = e - s;
      Breaks = 0;
      if (e > s) Append(stored, first.Stream, firstChar, lastCharEnd);
    } else {
      Append(stored, first.Stream, firstChar, first.Stream.Size());
      AppendFormat(stored, first.Format);
      // The format stored last, so that equal neighbours write it once: with formats A, A, B, B
      // only the first and third paragraphs get a format record. Insert carries a format forward
      // in the same way.
      const TParFormat* written = &first.Format.Get();
      // Counts characters, not paragraph ends: 10 characters with s at 7, a middle paragraph of 4
      // and e at 2 give 3 + 2 + 4 = 9, with Breaks at 2.
      Length = firstMap.Count() - s + e;
      for (int32_t p = Start.Par + 1; p < End.Par; ++p) {
        const TPar& par = *doc.ParAt(p);
        Append(stored, par.Stream, 0, par.Stream.Size());
        if (par.Format == *written) {
          stored.push_back(kPieceEnd);
        } else {
          AppendFormat(stored, par.Format);
          written = &par.Format.Get();
        }
        Length += par.CharCount();
      }
      Breaks = End.Par - Start.Par;
      Append(stored, last.Stream, 0, lastCharEnd);
    }
    TBytes keptAfter;
    // With 0 retained, every marker right before the end position goes with the deleted text,
    // while attribute records there stay for the text that follows.
    SplitZone(last.Stream, lastCharEnd, zoneEnd, 0, keptAfter, stored);
    head.insert(head.end(), keptAfter.begin(), keptAfter.end());
    Append(head, last.Stream, zoneEnd, last.Stream.Size());
    breaksRemoved = End.Par == Start.Par && HasBreakKinds(stored.data(), static_cast<int32_t>(stored.size()));
    // The end that survives the joining is the last paragraph's, so its format wins. It is not in
    // the stored content: Insert gives the paragraph's current format to the last piece.
    if (End.Par != Start.Par) first.Format = last.Format;
    Assign(first, head);
    // The last paragraph is among those deleted, so its remaining text and its format must have
    // been taken over before this.
    if (End.Par != Start.Par) doc.DeletePars(Start.Par + 1, End.Par - Start.Par);
    // Attribute records inside the deleted text have gone with it, so the character behind the gap
    // would show the attributes in force at the start; it gets its own back.
    RestoreAttrsAt(first, s, endAttrs);
    multi = End.Par != Start.Par;
  }
  KeepStoredContent(stored.data(), static_cast<int32_t>(stored.size()));
  End = Start;
  AfterChange(Start.Par, Start.Par, multi, sectionsBefore, breaksRemoved);
}

void TInsDelOperation::Insert() {
  TDoc& doc = Doc;
  const int32_t storyStart = doc.StoryStart(Story);
  const int32_t storyEnd = storyStart + doc.StoryCount(Story);
  if (Start.Par < storyStart || Start.Par > storyEnd) throw std::runtime_error("an insertion outside its story");
  const int32_t sectionsBefore = doc.SectionCount();
  std::vector<TPiece> pieces = SplitPieces(Content);
  // The pieces are offsets into this buffer, so Content must stay as it is until the last
  // paragraph has been built.
  const uint8_t* data = Content.Data();
  Length = 0;
  // What the content carries comes back into the document's lists first, so that the
  // paragraphs find their sections.
  for (auto& section : FSections) doc.AttachSection(std::move(section));
  // The pointers have been moved out, and the destructor reads a handle through each entry, so
  // none may remain in the list.
  FSections.clear();
  ForEachRecord(Content.Data(), Content.Size(), TStreamWalker::wmStoredContent, [&doc](uint8_t code, uint32_t value) {
    if (code == rcRangeStart) doc.RestoreFieldFromUndo(FieldFromHandle(value));
  });
  auto chars = [data](const TPiece& piece) {
    TMemory codes;
    BuildCharCodes(data + piece.Begin, piece.End - piece.Begin, codes);
    return codes.Size();
  };
  int32_t lastPar = Start.Par;
  if (Start.Par == storyEnd) {
    // Behind the story's last paragraph: one new paragraph per piece.
    if (!pieces.empty() && !pieces.back().Ended && pieces.back().End == pieces.back().Begin) pieces.pop_back();
    TParFormat format = Start.Par > 0 && doc.ParAt(Start.Par - 1) ? doc.ParAt(Start.Par - 1)->Format.Get() : TParFormat{};
    int32_t at = Start.Par;
    for (const TPiece& piece : pieces) {
      if (piece.HasFormat) format = piece.Format;
      TPar* par = doc.InsertPar(at++, Story, format);
      if (!par) throw std::runtime_error("an insertion outside its story");
      Assign(*par, TBytes(data + piece.Begin, data + piece.End));
      Length += par->CharCount();
    }
    Breaks = static_cast<int32_t>(pieces.size());
    lastPar = at - 1;
    // End stands behind the last new paragraph, at the story's new end, so a later Delete takes
    // these paragraphs out whole again.
    End = TDocPos{at, 0, 0, 0};
  } else {
    if (Story != stMain || pieces.size() != 1) MarkRepaginateFrom(doc, Start.Par);
    TPar& par = *doc.ParAt(Start.Par);
    const TCharMap map(par);
    const int32_t s = std::clamp(Start.Char, 0, map.Count());
    // What follows the insertion keeps its attributes, whatever the content leaves in force.
    TCharFormat following{};
    par.CharAttrsAt(s, following);
    // Behind the run of range markers that stands at the position.
    int32_t offset = map.AfterPrevious(s);
    int32_t markers = 0;
    {
      TStreamWalker walker(par.Stream.Data(), map.At(s), offset);
      TStreamItem item;
      while (walker.Next(item))
        if (IsMarkerCode(item.Code)) {
          ++markers;
          offset = item.Offset + item.Length;
        }
    }
    // A later Delete must leave these markers in the paragraph, since they stood there before the
    // insertion: with 2 counted, SplitZone keeps the first two and stores the rest.
    RetainedMarkers = markers;
    if (pieces.size() == 1) {
      if (!par.InsertStream(offset, data + pieces[0].Begin, pieces[0].End - pieces[0].Begin))
        throw std::runtime_error("damaged content to insert");
      Length = chars(pieces[0]);
      Breaks = 0;
      End = TDocPos{Start.Par, s + Length, 0, 0};
    } else {
      // The first piece may change the paragraph's format, so the old one is saved for the
      // paragraph that receives the tail. Inserting "X", "Y", "Z" at 2 in "Hello" gives "HeX", "Y"
      // and "Zllo", with Length 3, Breaks 2 and End at character 1 of the third.
      const TParFormat original = par.Format;
      TBytes tail(par.Stream.Data() + offset, par.Stream.Data() + par.Stream.Size());
      TBytes head(par.Stream.Data(), par.Stream.Data() + offset);
      head.insert(head.end(), data + pieces[0].Begin, data + pieces[0].End);
      if (pieces[0].HasFormat) par.Format = pieces[0].Format;
      Assign(par, head);
      Length = chars(pieces[0]);
      TParFormat previous = par.Format;
      int32_t at = Start.Par + 1;
      for (size_t k = 1; k + 1 < pieces.size(); ++k) {
        if (pieces[k].HasFormat) previous = pieces[k].Format;
        TPar* next = doc.InsertPar(at++, Story, previous);
        Assign(*next, TBytes(data + pieces[k].Begin, data + pieces[k].End));
        Length += next->CharCount();
      }
      TPar* next = doc.InsertPar(at, Story, original);
      TBytes lastBytes(data + pieces.back().Begin, data + pieces.back().End);
      // Counted before the tail is joined on, because Length and End cover only what was inserted.
      const int32_t lastChars = chars(pieces.back());
      lastBytes.insert(lastBytes.end(), tail.begin(), tail.end());
      Assign(*next, lastBytes);
      Length += lastChars;
      Breaks = static_cast<int32_t>(pieces.size()) - 1;
      lastPar = at;
      End = TDocPos{at, lastChars, 0, 0};
    }
    RestoreAttrsAt(*doc.ParAt(End.Par), End.Char, following);
  }
  // Reads Content, so it has to come before the clearing. With several pieces the answer is not
  // needed, as all their lines are dropped anyway.
  const bool breaksAdded = Breaks == 0 && HasBreakKinds(Content.Data(), Content.Size());
  Content.Clear();
  State = isInDocument;
  AfterChange(Start.Par, lastPar, Breaks > 0, sectionsBefore, breaksAdded);
}

// The deleted content becomes the record's; the sections and fields it carries leave the
// document's lists until it goes back in.
void TInsDelOperation::KeepStoredContent(const uint8_t* data, int32_t size) {
  // The record's own copy is walked afterwards. Sections move into FSections in the order of the
  // content, and Insert attaches them in that order; fields are handed to the document's keeping
  // for undo.
  Content.AssignBuffer(data, size);
  State = isStored;
  ForEachRecord(Content.Data(), Content.Size(), TStreamWalker::wmStoredContent, [this](uint8_t code, uint32_t value) {
    if (code == rcSectionBreak) {
      if (auto section = Doc.DetachSection(SectionFromHandle(value))) FSections.push_back(std::move(section));
    } else if (code == rcRangeStart) {
      Doc.KeepFieldForUndo(FieldFromHandle(value));
    }
  });
}

// The paragraphs firstPar to lastPar are those changed, multi says that paragraphs were added,
// joined or removed, and sectionsBefore is the count from before the change, taken early because
// sections come and go during it.
void TInsDelOperation::AfterChange(int32_t firstPar, int32_t lastPar, bool multi, int32_t sectionsBefore,
                                   bool breakKinds) {
  TDoc& doc = Doc;
  const bool sectionsChanged = doc.SectionCount() != sectionsBefore;
  // The spelling marks were found in the text as it stood: the changed paragraphs are checked
  // again, so that no mark stays where its word has gone or moved.
  for (int32_t p = firstPar; p <= lastPar; ++p)
    if (TPar* par = doc.ParAt(p)) par->ForgetSpellingResults();
  // The list numbers follow before the paragraphs are laid out again.
  if (doc.ListCount() > 0) {
    // Added or removed paragraphs can shift numbers anywhere, so all lists are renumbered; a
    // change inside one paragraph concerns only that paragraph, and only when it is in a list.
    if (multi)
      RenumberLists(doc);
    else if (const TPar* first = doc.ParAt(firstPar); first && first->Format[psList] != 0)
      RenumberListParagraph(doc, firstPar);
  }
  if (!multi) {
    if (TPar* par = doc.ParAt(firstPar)) {
      // Marked while the paragraph's lines still stand where they were.
      TPostActions& post = GetPostActions(doc);
      const int32_t marked = post.FirstPageToRepaginate;
      MarkRepaginateFrom(doc, firstPar);
      // In these cases the lines are only dropped, to be laid out later, and the page mark set
      // above stays.
      if (breakKinds || ParHasCharKind17(*par) || doc.IsWindowless()) {
        par->InvalidateLines();
      } else {
        // A negative answer means no page is affected, and the main text gets its earlier mark
        // back. Otherwise the mark only moves forward in the document: with 5 marked, page 3
        // replaces it and page 7 does not.
        const int32_t page = doc.RelayoutParagraph(firstPar);
        if (page < 0 && Story == stMain)
          post.FirstPageToRepaginate = marked;  // the lines kept their places: no page changes
        else if (page >= 0 && (post.FirstPageToRepaginate == kUndefined || page < post.FirstPageToRepaginate))
          post.FirstPageToRepaginate = page;
      }
    }
  } else {
    for (int32_t p = firstPar; p <= lastPar; ++p)
      if (TPar* par = doc.ParAt(p)) par->InvalidateLines();
    // Paging starts again from the first paragraph of the section, not just from the changed one;
    // a paragraph without a section sets no mark here.
    if (Story == stMain && doc.SectionOfPar(firstPar)) MarkRepaginateFrom(doc, doc.SectionOfPar(firstPar)->FirstPar);
  }
  if (sectionsChanged) {
    // A section that came or went can give paragraphs other page settings, so text widths are
    // renewed before the views take up their metrics.
    doc.UpdatePageTextWidths();
    for (TDocView* view : DocViews(doc)) view->UpdateDeviceMetrics();
  }
  // Paragraphs added or taken out have set the whole index stale already.
  MarkFieldIndexDirty(doc, firstPar, lastPar);
  EditingHost().RestartSpellChecking(doc);
  doc.ClearTableIndex();
}
