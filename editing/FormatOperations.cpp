/*
 * Applies and reverts format changes, mostly by exchange: a sub-operation holds one state, the
 * document holds the other, and applying it swaps them, so the same body serves both directions.
 * Character formatting and style list replacement differ by direction and have separate Redo and
 * Undo bodies. The style list and tab operations also own a nested operation, which is filled on
 * the first application and replayed afterwards. After a change the code invalidates the affected
 * lines, or reformats every paragraph, and marks where repagination starts; lists are renumbered
 * when labels may have changed.
 */
#include "editing/FormatOperations.h"

#include <algorithm>

#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/Formatting.h"
#include "editing/ListNumbering.h"
#include "editing/UndoHistory.h"

namespace {

// The offset behind character c - 1 (0 for the first) and the offset of character c itself
// (behind the records before it; the size past the last character).
void CharOffsets(const TPar& par, int32_t c, int32_t& afterPrevious, int32_t& at) {
  // These defaults serve a c past the last character: at stays the stream size while afterPrevious
  // moves behind the last character. Attribute records are skipped because they take no character
  // index. With "ab", one attribute record, then "cd", c = 2 gives afterPrevious behind "b" and at
  // in front of "c", with the record between them; c = 1 falls inside a text run, so both offsets
  // are 1.
  afterPrevious = 0;
  at = par.Stream.Size();
  int32_t chars = 0;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    const bool text = item.Kind == TStreamItemKind::Text;
    if (!text && !(item.Kind == TStreamItemKind::Record && IsCharRecordCode(item.Code))) continue;
    const int32_t count = text ? item.Length : 1;
    if (chars + count > c) {
      at = item.Offset + (text ? c - chars : 0);
      if (c > chars) afterPrevious = at;
      return;
    }
    chars += count;
    afterPrevious = item.Offset + item.Length;
  }
}

// Slots whose change can alter a list label or its position; touching one makes the exchange below
// renumber the lists.
bool ListSlot(int32_t slot) { return slot == psFirstIndent || slot == psLeftIndent || slot == psTabs || slot == psList || slot == psListLevel; }

}  // namespace

void RelayoutChangedPar(TDoc& doc, int32_t par) {
  MarkRepaginateFrom(doc, par);
  if (TPar* p = doc.ParAt(par)) p->InvalidateLines();
}

// ---- TFormatParsOperation

void TFormatParsOperation::AddSlot(int32_t par, int32_t slot, int32_t value) {
  // Only the last entry is compared, so calls for one paragraph belong together. A slot must be
  // added once per paragraph, because entries are exchanged in the same order each time: with 0 in
  // the document and 5 then 7 recorded, the first apply leaves 7 and the second leaves 5, not 0.
  if (Entries.empty() || Entries.back().Par != par) Entries.push_back({par, {}});
  Entries.back().Slots.emplace_back(slot, value);
}

// Serves both directions: after the loop the entries hold what the document had, ready for the
// next apply. Paragraphs that no longer resolve and slots outside the format are passed over.
void TFormatParsOperation::Undo() {
  bool lists = false;
  for (TEntry& entry : Entries) {
    TPar* par = Doc.ParAt(entry.Par);
    if (!par) continue;
    for (auto& [slot, value] : entry.Slots) {
      if (slot < 0 || slot >= kParSlotCount) continue;
      const int32_t now = par->Format[slot];
      par->Format.Set(slot, value);
      // Compared with the value read before Set, so an exchange of equal levels does not raise the
      // flag.
      if (slot == psOutlineLevel && value != now) Doc.SetFlag(dfHeadingsChanged, true);
      value = now;
      lists = lists || ListSlot(slot);
    }
    RelayoutChangedPar(Doc, entry.Par);
  }
  // Done once after all paragraphs have their new slots, so numbering never runs over a
  // half-changed document.
  if (lists) RenumberLists(Doc);
  Doc.ClearTableIndex();
}

int64_t TFormatParsOperation::StoredBytes() const {
  int64_t bytes = 0;
  // An estimate: 8 bytes for a paragraph plus 8 for a pair of two 32-bit numbers, so one paragraph
  // with three slots counts 32.
  for (const TEntry& entry : Entries) bytes += 8 + static_cast<int64_t>(entry.Slots.size()) * 8;
  return bytes;
}

// ---- lists

void TFormatListLevelOperation::Undo() {
  // The level's number format can show in paragraphs anywhere in the document, hence the
  // renumbering and full reformat instead of a single paragraph's relayout.
  std::swap(List.Level(Level).CharFormat, Attrs);
  RenumberLists(Doc);
  Doc.ReformatAllParagraphs();
  MarkRepaginateFrom(Doc, kDocumentStart);
}

TFormatAutoListOperation::TFormatAutoListOperation(TDoc& doc, TAutoList& list, std::unique_ptr<TAutoList> saved)
    : TSubOperation(doc), List(list), Saved(std::move(saved)) {}

TFormatAutoListOperation::~TFormatAutoListOperation() = default;

// Exchanges contents through a temporary and leaves the TAutoList object in place, so references
// to it, such as List here, stay valid. Saved must not be null.
void TFormatAutoListOperation::Undo() {
  TAutoList temporary;
  temporary.Assign(List);
  List.Assign(*Saved);
  Saved->Assign(temporary);
  RenumberLists(Doc);
  Doc.ReformatAllParagraphs();
  MarkRepaginateFrom(Doc, kDocumentStart);
}

// ---- style list

TFormatStyleListInfo::TFormatStyleListInfo() = default;
TFormatStyleListInfo::~TFormatStyleListInfo() = default;

TFormatStyleListOperation::TFormatStyleListOperation(TDoc& doc, std::unique_ptr<TFormatStyleListInfo> info)
    : TSubOperation(doc), Info(std::move(info)), Nested(std::make_unique<TOperation>(doc, okFormatStyleList)) {}

// The nested operation is a separate object, so the DocumentGoing state has to be handed on before
// the member is destroyed.
TFormatStyleListOperation::~TFormatStyleListOperation() {
  if (DocumentGoing) Nested->DocumentGoing();
}

// The lists are swapped before anything else, so the re-application sees the new styles in the
// document and the old ones in Info->Styles. The first run records its changes into Nested; later
// runs replay that record and do not compute it again.
void TFormatStyleListOperation::Redo() {
  if (Info->Styles) Doc.Styles().Swap(*Info->Styles);
  if (!Filled) {
    BeginOperation(Doc, Nested.get());
    try {
      // The style list is swapped: the info holds the old one.
      if (Info->Reapply)
        Info->Reapply(Doc, *Info);
      else if (Info->Styles)
        ReapplyStyles(Doc, *Info->Styles, *Info);
    } catch (...) {
      // Closes the nested operation on the failure path too, so that later edits are not recorded
      // into it.
      EndOperation(Doc);
      throw;
    }
    EndOperation(Doc);
    Filled = true;
  } else {
    Nested->Redo();
  }
  Doc.ReformatAllParagraphs();
  MarkRepaginateFrom(Doc, kDocumentStart);
}

// Mirrors Redo backwards: the paragraph changes are undone while the new style list is still in
// place, then the old list returns.
void TFormatStyleListOperation::Undo() {
  Nested->Undo();
  if (Info->Styles) Doc.Styles().Swap(*Info->Styles);
  Doc.ReformatAllParagraphs();
  MarkRepaginateFrom(Doc, kDocumentStart);
}

// ---- TFormatFontOperation

TFormatFontOperation::TFormatFontOperation(TDoc& doc, const TDocRange& range, const TCharFormat& values)
    : TSubOperation(doc), Range(range), Values(values) {
  // Reads the attributes at the range's end from the document, so the operation must be
  // constructed before the formatting is applied. Redo later writes these values behind the range
  // to keep the following text as it was.
  ClearCharFormat(EndValues);
  if (const TPar* last = doc.ParAt(range.End.Par)) last->CharAttrsAt(range.End.Char, EndValues);
}

void TFormatFontOperation::Touch() {
  MarkRepaginateFrom(Doc, Range.Start.Par);
  // A change of language makes the words of its paragraphs be checked again in the new one.
  const bool language = Values[csLanguage] != kUndefined;
  for (int32_t p = Range.Start.Par; p <= Range.End.Par; ++p)
    if (TPar* par = Doc.ParAt(p)) {
      par->InvalidateLines();
      if (language) par->ForgetSpellingResults();
    }
}

// A label takes the attributes at its paragraph's end: it follows a change that reaches one.
void TFormatFontOperation::RenumberWhenLabelsChange() {
  if (Doc.ListCount() == 0) return;
  const TPar* last = Doc.ParAt(Range.End.Par);
  // A range inside one paragraph that stops before its last character cannot reach a paragraph
  // end: with 10 characters, a range from 2 to 5 returns here. A range over several paragraphs
  // covers the end of at least the first.
  if (!last || (Range.Start.Par == Range.End.Par && Range.End.Char < last->CharCount())) return;
  for (int32_t p = Range.Start.Par; p <= Range.End.Par; ++p)
    if (const TPar* par = Doc.ParAt(p); par && par->Format[psList] != 0) {
      RenumberLists(Doc);
      return;
    }
}

// Both borders include the records standing directly before the border character: begin lies
// behind the previous character and end lies in front of the range's end character. That is how
// Undo also finds the records Redo put at the start and at the end. Later paragraphs are searched
// from offset 0, earlier ones through to the stream's end.
void TFormatFontOperation::RemoveChangedRecords(bool save) {
  if (save) Saved.clear();
  for (int32_t p = Range.Start.Par; p <= Range.End.Par; ++p) {
    TPar* par = Doc.ParAt(p);
    if (!par) continue;
    const int32_t a = p == Range.Start.Par ? Range.Start.Char : 0;
    int32_t begin = 0, unused = 0, end = par->Stream.Size();
    CharOffsets(*par, a, begin, unused);
    if (p == Range.End.Par) CharOffsets(*par, Range.End.Char, unused, end);
    int32_t offset = begin;
    while (offset < end) {
      // A new walker is made for every item because a deletion shifts the stream under the old
      // one. After a deletion offset stays, as the next item has moved there, and end shrinks by
      // the removed length.
      TStreamWalker walker(par->Stream.Data(), end, offset);
      TStreamItem item;
      if (!walker.Next(item)) break;
      if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code) && Values[item.Code] != kUndefined) {
        // Stored by character index, not byte offset: attribute records do not count as
        // characters, so the index survives their removal and insertion.
        if (save) Saved.push_back({p, par->CharIndexAtOffset(item.Offset), item.Code, item.Value});
        par->DeleteStream(item.Offset, item.Length);
        end -= item.Length;
        continue;
      }
      offset = item.Offset + item.Length;
    }
  }
}

void TFormatFontOperation::Redo() {
  Touch();
  RemoveChangedRecords(true);
  for (int32_t p = Range.Start.Par; p <= Range.End.Par; ++p) {
    TPar* par = Doc.ParAt(p);
    if (!par) continue;
    int32_t unused = 0, at = 0;
    // The new values where the range's text starts in this paragraph (a last paragraph that the
    // range only reaches at its first character has none of its text) ...
    if (p == Range.Start.Par || p < Range.End.Par || Range.End.Char > 0) {
      CharOffsets(*par, p == Range.Start.Par ? Range.Start.Char : 0, unused, at);
      // Every record goes in at the same offset and pushes the earlier ones back, so counting down
      // leaves the slots in ascending order: 5 and then 3 inserted read as 3, 5.
      for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
        if (Values[slot] != kUndefined) par->InsertRecord(at, static_cast<uint8_t>(slot), Values[slot]);
    }
    // ... and the old ones back where it ends.
    if (p == Range.End.Par && Range.End.Char < par->CharCount()) {
      // Computed afresh because the records inserted at the start have moved the end. A range that
      // reaches the last character gets no closing records, so the new values also hold at the
      // paragraph's end.
      CharOffsets(*par, Range.End.Char, unused, at);
      for (int slot = kCharSlotCount - 1; slot >= 0; --slot)
        if (Values[slot] != kUndefined) par->InsertRecord(at, static_cast<uint8_t>(slot), EndValues[slot]);
    }
  }
  RenumberWhenLabelsChange();
}

void TFormatFontOperation::Undo() {
  Touch();
  // Redo's records must go first; they stand in the same stretch as the saved ones and set the
  // same slots.
  RemoveChangedRecords(false);
  // In their order: each goes in just before its character, behind the ones put there before.
  for (auto it = Saved.begin(); it != Saved.end(); ++it) {
    TPar* par = Doc.ParAt(it->Par);
    if (!par) continue;
    int32_t unused = 0, at = 0;
    CharOffsets(*par, it->Char, unused, at);
    par->InsertRecord(at, it->Slot, it->Value);
  }
  RenumberWhenLabelsChange();
}

// ---- TFormatTabsOperation

TFormatTabsOperation::TFormatTabsOperation(TDoc& doc, int32_t defaultInterval, int32_t tabTable,
                                           const TCompoundFragment& fragment)
    : TSubOperation(doc), DefaultInterval(defaultInterval), TabTable(tabTable),
      Nested(std::make_unique<TOperation>(doc, okFormatTabs)) {
  Fragment.Assign(fragment);
}

TFormatTabsOperation::~TFormatTabsOperation() {
  if (DocumentGoing) Nested->DocumentGoing();
}

void TFormatTabsOperation::Undo() {
  // Equal intervals need no work. When they differ, the swap leaves them different, so the next
  // apply exchanges them back.
  if (DefaultInterval != Doc.DefaultTabWidth) {
    std::swap(DefaultInterval, Doc.DefaultTabWidth);
    RenumberLists(Doc);
    Doc.ReformatAllParagraphs();
    MarkRepaginateFrom(Doc, kDocumentStart);
  }
  if (!Filled) {
    // Set before the early returns: when there is no tab table or no paragraph differs, later
    // applies run over an empty nested operation and change nothing.
    Filled = true;
    if (TabTable == kUndefined) return;
    // The tab slot of every paragraph of the fragment, where it differs.
    auto pars = std::make_unique<TFormatParsOperation>(Doc);
    for (int32_t r = 0; r < Fragment.Count(); ++r) {
      const TDocRange& range = *Fragment.GetRange(r);
      for (int32_t p = range.Start.Par; p <= range.End.Par; ++p)
        if (const TPar* par = Doc.ParAt(p); par && par->Format[psTabs] != TabTable) pars->AddSlot(p, psTabs, TabTable);
    }
    if (pars->IsEmpty()) return;
    // Applies the new table at once, leaving the old slot values in the entries, which Nested then
    // owns for later toggling.
    pars->Undo();
    Nested->Add(std::move(pars));
    return;
  }
  // The nested sub-operations exchange, so replaying them forwards toggles.
  for (auto& sub : Nested->SubOperations) sub->Redo();
}

// ---- default language, hyphenation

void TChangeDefLangOperation::Undo() { std::swap(Language, Doc.DefaultAttrs[csLanguage]); }

void TChangeHyphOptionsOperation::Undo() {
  // The flags travel together: automatic hyphenation in the low byte, capitals in the next.
  const int32_t flags = Doc.AutoHyphenation | (Doc.HyphenateCaps << 8);
  // Values[0] uses the same packing as flags: automatic 1 with capitals 1 is 1 | 256 = 257. The
  // old flags were packed above, before these two lines overwrite them.
  Doc.AutoHyphenation = static_cast<uint8_t>(Values[0] & 0xFF);
  Doc.HyphenateCaps = static_cast<uint8_t>((Values[0] >> 8) & 0xFF);
  Values[0] = flags;
  std::swap(Values[1], Doc.HyphenationZone);
  std::swap(Values[2], Doc.ConsecutiveHyphens);
  MarkRepaginateFrom(Doc, kDocumentStart);
  GetPostActions(Doc).FirstPageToRepaginate = 0;
  Doc.ReformatAllParagraphs();
}

// ---- pictures and objects

void GetObjectFormat(const TDocObject& object, TObjectFormat& format) {
  // The order must match the field order of TObjectFormat; the object's Inline flag lands in
  // LockAspect.
  format = {object.Width, object.Height, object.HScale, object.VScale, object.FitToPage, object.FitScale, object.Inline};
}

void TFormatObjOperation::Undo() {
  TObjectFormat current;
  // Taken before the object is overwritten; it becomes the stored format for the next apply.
  GetObjectFormat(Object, current);
  Object.Width = Format.Width;
  Object.Height = Format.Height;
  Object.HScale = Format.HScale;
  Object.VScale = Format.VScale;
  Object.FitToPage = static_cast<uint8_t>(Format.FitToPage);
  Object.FitScale = Format.FitScale;
  Object.Inline = static_cast<uint8_t>(Format.LockAspect != 0);
  Format = current;
  RelayoutChangedPar(Doc, Par);
}

TChangeObjImageOperation::TChangeObjImageOperation(TDoc& doc, TDocObject& object, int32_t par,
                                                   std::unique_ptr<TDocObjectImage> image)
    : TSubOperation(doc), Object(object), Par(par), Image(std::move(image)) {}

TChangeObjImageOperation::~TChangeObjImageOperation() = default;

void TChangeObjImageOperation::Undo() {
  // Either side may be null, as when the object had no image. The outgoing image is marked
  // unloaded before it moves into the operation, and the incoming one gets its Owner pointed at
  // this object.
  if (Object.Image) Object.Image->SetUnloaded(true);
  std::swap(Object.Image, Image);
  if (Object.Image) Object.Image->Owner = &Object;
  RelayoutChangedPar(Doc, Par);
}
