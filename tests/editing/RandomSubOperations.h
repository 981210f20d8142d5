/*
 * Builds one random sub-operation of a requested kind from the present content of a document and
 * hands it over unapplied. Make chooses targets and values through Pick, and the private helpers
 * search for paragraphs, ranges and fields that suit the kind. Every draw comes from one seeded
 * generator, so the same seed, document and sequence of calls repeat a run in the same build. The
 * results are built on the document passed to the constructor, which must outlive them. Apply runs
 * the first redo; since targets are chosen from the current state, a sub-operation should be
 * applied before the document changes in other ways.
 */
#pragma once
// Random sub-operations of every class for a document, for the undo property tests: each is
// made from what the document holds (nullptr when it holds nothing the class could change) and
// records values whose bytes are 29, 30 and 31, which stored content uses as separators.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "document/DocObject.h"
#include "editing/FieldOperations.h"
#include "editing/FormatOperations.h"
#include "editing/InsDelOperation.h"
#include "editing/SectionOperations.h"
#include "editing/TextOperations.h"
#include "tests/editing/EditingTestSupport.h"

namespace edittest {

// Must match the cases of Make, numbered 0 to 29; a new class needs a new case and a higher count
// here.
inline constexpr int kSubOperationClasses = 30;
inline constexpr int32_t kSeparatorValue = 0x1D1E1F1D;  // bytes 29, 30, 31, 29

// Keeps a reference to the document and the generator state between calls, so each call to Make
// moves the random sequence on.
class TRandomSubOperations {
public:
  TRandomSubOperations(TDoc& doc, uint32_t seed) : Doc(doc), Random(seed) {}

  // Gives 0 to n - 1, so Pick(3) is 0, 1 or 2. For n of zero or less it returns 0 without drawing,
  // which is no valid index into an empty list; callers test for emptiness first.
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(Random); }

  // A sub-operation of the class (0 to 29), not yet applied; nullptr when the document offers
  // nothing for it.
  std::unique_ptr<TSubOperation> Make(int kind) {
    TDoc& doc = Doc;
    switch (kind) {
      case 0: return std::make_unique<TNullOperation>(doc, 0);
      case 1: {
        std::vector<TPageParams> saved;
        const int32_t field = Pick(8);
        // One entry is saved for each section in document order, each starting from a copy of the
        // section's own page so that untouched members keep their values.
        for (int32_t s = 0; s < doc.SectionCount(); ++s) {
          TPageParams page = doc.SectionAt(s)->Page;
          page.Left = 1000 + Pick(800);
          // The fixed values carry a separator as their low byte: 0x51D ends in 29, 0x51E in 30
          // and 0x21F in 31. The random margins next to them vary from section to section.
          page.Right = 0x51D;
          page.Top = 1100 + Pick(400);
          page.Bottom = 0x51E;
          page.HeaderDistance = 0x21F;
          page.FooterDistance = 600 + Pick(100);
          // Flipping rather than setting a fixed value guarantees a difference from the present
          // state.
          if (field == ppWholeRecord) page.MirrorMargins = page.MirrorMargins ? 0 : 1;
          saved.push_back(page);
        }
        return std::make_unique<TChangePageParamsOperation>(doc, WholeMainText(), field, saved);
      }
      case 2: {
        auto op = std::make_unique<TFormatParsOperation>(doc);
        const int32_t par = Pick(doc.ParCount());
        // Slots and values are paired by index, so one draw k selects both; k = 1, for example,
        // sets the left indent to 0x1D1E.
        const int slots[] = {psAlignment, psLeftIndent, psSpaceBefore, psKeepTogether};
        const int32_t values[] = {2, 0x1D1E, 0x1F, 1};
        const int k = Pick(4);
        const int slot = slots[k];
        const int32_t value = values[k];
        // A paragraph that already has the value would give an operation without effect, so the
        // kind counts as not available this time.
        if (doc.ParAt(par)->Format[slot] == value) return nullptr;
        op->AddSlot(par, slot, value);
        return op;
      }
      case 3: {
        // Must come before the draw, since Pick(0) gives 0 and there is no list 0.
        if (doc.ListCount() == 0) return nullptr;
        TAutoList& list = *doc.ListAt(Pick(doc.ListCount()));
        const int32_t level = Pick(kListLevels);
        // A copy, so the list level itself stays as it is until the operation is applied.
        TCharFormat attrs = list.Level(level).CharFormat;
        attrs[csColor] = 0x1E1D1F;
        return std::make_unique<TFormatListLevelOperation>(doc, list, level, attrs);
      }
      case 4: {
        if (doc.ListCount() == 0) return nullptr;
        TAutoList& list = *doc.ListAt(Pick(doc.ListCount()));
        // The operation takes ownership of a full copy of the list. Adding 29 to the start value
        // makes the copy differ from the original: a start of 1 becomes 30.
        auto saved = std::make_unique<TAutoList>();
        saved->Assign(list);
        saved->Levels[0].StartValue += 0x1D;
        return std::make_unique<TFormatAutoListOperation>(doc, list, std::move(saved));
      }
      case 5: {
        auto info = std::make_unique<TFormatStyleListInfo>();
        info->Styles = std::make_unique<TStyleList>(&doc);
        info->Styles->Assign(doc.Styles());
        // Puts byte 29 into a style name, so text as well as numbers carries a separator. With no
        // styles the copy is passed on unchanged.
        if (info->Styles->Count() > 0) (*info->Styles)[0]->Name += "\x1d";
        return std::make_unique<TFormatStyleListOperation>(doc, std::move(info));
      }
      case 6: {
        TDocRange range;
        if (!RandomRange(range, false)) return nullptr;
        TCharFormat values;
        ClearCharFormat(values);
        // Slot and value are drawn independently, so bold can receive the large number and colour
        // the 1. The right side of the assignment is evaluated first, hence the value is drawn
        // before the slot.
        values[Pick(2) ? csBold : csColor] = Pick(2) ? 1 : 0x1E1D1F1E;
        if (Pick(2)) values[csItalic] = 1;
        return std::make_unique<TFormatFontOperation>(doc, range, values);
      }
      case 7: {
        TCompoundFragment fragment;
        const int32_t par = Pick(doc.ParCount());
        // Covers one to three paragraphs, cut off at the last paragraph of the document.
        fragment.SetRange(par, 0, std::min(par + Pick(3), doc.ParCount() - 1), 0);
        return std::make_unique<TFormatTabsOperation>(doc, 720 + 0x1D * Pick(3), Pick(2) ? -1 : kUndefined, fragment);
      }
      case 8: {
        const int32_t par = PlainPar();
        if (par < 0) return nullptr;
        TMemory content;
        RandomContent(content, Pick(3) == 0);
        // A plain paragraph ends in its mark, and the drawn position is at most the index of that
        // mark, so the content goes in before it and not behind it. One time in three the content
        // itself brings a further paragraph.
        return TInsDelOperation::ForInsertion(doc, TDocPos{par, Pick(doc.ParAt(par)->CharCount()), 0, 0},
                                              content.Data(), content.Size());
      }
      case 9: {
        TDocRange range;
        // Table paragraphs are excluded here, unlike for the character format above, because a
        // deletion could tear a table's structure.
        if (!RandomRange(range, true)) return nullptr;
        return TInsDelOperation::ForDeletion(doc, range, Pick(3) == 0 ? 1 : kUndefined);
      }
      case 10: {
        const int32_t par = Pick(doc.ParCount());
        const int32_t count = doc.ParAt(par)->CharCount();
        if (count < 2) return nullptr;
        const int32_t at = Pick(count - 1);
        std::string text;
        // Writes one to four letters and stops before the last character of the paragraph. With a
        // count of 5 and at = 3, the first letter is added since 3 < 4, then 4 < 4 fails and the
        // text stays one letter long.
        for (int k = Pick(4) + 1; k > 0 && at + static_cast<int32_t>(text.size()) < count - 1; --k)
          text += static_cast<char>('a' + Pick(26));
        return std::make_unique<TFastReplaceTextOperation>(doc, par, at, text);
      }
      case 11: {
        // A paragraph mark made an end-of-cell mark and back needs a table around it; the
        // exchange of a mark with its own kind is what a document without one offers.
        const int32_t par = PlainPar();
        if (par < 0) return nullptr;
        const int32_t last = doc.ParAt(par)->CharCount() - 1;
        if (last < 0 || doc.ParAt(par)->CharCodes().Data()[last] != ccParMark) return nullptr;
        return std::make_unique<TFastReplaceTextOperation2>(doc, par, last, ccParMark);
      }
      case 12: {
        int32_t first = 0, last = 0;
        // Asks for 2 to 6 paragraphs, but the block may be shorter at the end of the main text.
        if (!PlainBlock(2 + Pick(5), first, last)) return nullptr;
        return std::make_unique<TSortParsOperation>(doc, first, last, static_cast<uint8_t>(Pick(2)));
      }
      case 13: {
        int32_t first = 0, last = 0;
        if (!PlainBlock(1 + Pick(2), first, last)) return nullptr;
        const int32_t count = last - first + 1;
        // A target between two paragraphs that are no table paragraphs, in the list without the block.
        std::vector<int32_t> targets;
        for (int32_t t = doc.StoryStart(stMain); t <= doc.StoryEnd(stMain) + 1 - count; ++t) {
          // The target t counts paragraphs as if the block were already taken out, so the
          // neighbours have to be mapped back to present numbers. With paragraphs 0 to 5 and a
          // block of 2 at 2, t = 3 gives before = 4 and after = 5: the block would land between
          // those two.
          const int32_t before = t - 1 < first ? t - 1 : t - 1 + count;
          const int32_t after = t < first ? t : t + count;
          // This target is the place where the block already stands.
          if (t == first) continue;
          // A neighbour outside the main text, before its first paragraph or after its last, does
          // not rule the target out.
          if ((before >= 0 && before <= doc.StoryEnd(stMain) && !Plain(before)) ||
              (after <= doc.StoryEnd(stMain) && !Plain(after)))
            continue;
          targets.push_back(t);
        }
        if (targets.empty()) return nullptr;
        return std::make_unique<TMoveParsOperation>(doc, first, count, targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))],
                                                    0, stMain, stMain);
      }
      case 14: {
        if (doc.ObjectCount() == 0) return nullptr;
        TObjectFormat format;
        GetObjectFormat(*doc.ObjectAt(0), format);
        // Width grows by 29, so it differs from the copied format, and the horizontal scale
        // becomes 30.
        format.Width += 0x1D;
        format.HScale = 0x1E;
        return std::make_unique<TFormatObjOperation>(doc, *doc.ObjectAt(Pick(doc.ObjectCount())), 0, format);
      }
      case 15: {
        if (doc.ObjectCount() == 0) return nullptr;
        TDocObject& object = *doc.ObjectAt(Pick(doc.ObjectCount()));
        // A newly made image with no data stored into it here; the operation takes ownership.
        return std::make_unique<TChangeObjImageOperation>(doc, object, 0, std::make_unique<TDocObjectImage>(&object));
      }
      case 16: return std::make_unique<TChangeDefLangOperation>(doc, 0x41D);
      case 17: {
        std::vector<TSectFormat> saved;
        for (int32_t s = 0; s < doc.SectionCount(); ++s) {
          TSectFormat format = doc.SectionAt(s)->Format;
          format.ColumnCount = 2;
          format.Spacing = 0x1D1;
          saved.push_back(format);
        }
        return std::make_unique<TFormatSectOperation>(doc, WholeMainText(), saved);
      }
      case 18:
        if (doc.SectionCount() < 2) return nullptr;
        return std::make_unique<TExchangeSectFormattingOperation>(doc, *doc.SectionAt(0), *doc.SectionAt(1));
      case 19: {
        std::vector<TFormatNotesOperation::TSaved> saved;
        for (int32_t s = 0; s < doc.SectionCount(); ++s) {
          // Starts from the section's own note settings, so only the footnote number format and
          // the first endnote number are replaced.
          TFormatNotesOperation::TSaved notes{doc.SectionAt(s)->Footnotes, doc.SectionAt(s)->Endnotes};
          notes.Footnotes.NumberFormat = 3;
          notes.Endnotes.FirstNumber = 0x1E;
          saved.push_back(notes);
        }
        TCharFormat refs[2] = {doc.NoteRefFormats[0], doc.NoteRefFormats[1]};
        refs[0][csColor] = 0x1F;
        return std::make_unique<TFormatNotesOperation>(doc, WholeMainText(), saved, refs);
      }
      case 20: {
        std::vector<TField*> notes;
        for (int32_t i = 0; i < doc.FieldCount(); ++i)
          if (doc.FieldAt(i)->Type == rtNoteText) notes.push_back(doc.FieldAt(i));
        if (notes.empty()) return nullptr;
        return std::make_unique<TConvertNotesOperation>(doc, notes);
      }
      case 21:
        if (doc.SectionCount() < 2) return nullptr;
        return std::make_unique<TAssignSectOperation>(doc, *doc.SectionAt(0), *doc.SectionAt(doc.SectionCount() - 1));
      case 22: {
        TSection& section = *doc.SectionAt(Pick(doc.SectionCount()));
        TField* rotated[kHeaderFooterSlots];
        // Rotates the containers by one slot: slot 0 gets the one from slot 1 and the last slot
        // gets the one from slot 0. Each container stays in exactly one slot, and empty slots move
        // along as null.
        for (int k = 0; k < kHeaderFooterSlots; ++k) rotated[k] = section.HeaderFooter[(k + 1) % kHeaderFooterSlots];
        return std::make_unique<TChangeSectHeadersOperation>(doc, section, rotated);
      }
      case 23: {
        std::vector<TFormatPageNumberOperation::TSaved> saved;
        for (int32_t s = 0; s < doc.SectionCount(); ++s)
          saved.push_back({static_cast<uint8_t>((doc.SectionAt(s)->PageNumberFormat + 1) % 5), 0x1D});
        return std::make_unique<TFormatPageNumberOperation>(doc, WholeMainText(), saved);
      }
      case 24: return std::make_unique<TChangeHyphOptionsOperation>(doc, 1, 0x1E, 3);
      case 25: {
        // The removal takes out both marks, so a field with only one of them in the text will not
        // do.
        TField* field = FieldWithBothMarks();
        if (!field) return nullptr;
        return TInsDelFieldOperation::ForRemoval(doc, *field, TInsDelFieldOperation::fmBoth);
      }
      case 26: {
        if (doc.FieldCount() == 0) return nullptr;
        return std::make_unique<TEditFieldOperation>(doc, *doc.FieldAt(Pick(doc.FieldCount())), "PAGE \x1d\x1e");
      }
      case 27: {
        std::vector<int32_t> breaks;
        for (int32_t p = 0; p <= doc.StoryEnd(stMain); ++p)
          if (doc.ParAt(p)->GetSectionBreak()) breaks.push_back(p);
        if (breaks.empty()) return nullptr;
        const int32_t par = breaks[static_cast<size_t>(Pick(static_cast<int>(breaks.size())))];
        // Moves to the next of the break kinds 0 to 3, so the new kind differs from the old one.
        return std::make_unique<TChangeSectBreakOperation>(doc, par, (doc.ParAt(par)->GetSectionBreak()->Format.BreakKind + 1) % 4);
      }
      case 28: {
        if (doc.FieldCount() == 0) return nullptr;
        TField& field = *doc.FieldAt(Pick(doc.FieldCount()));
        // Adding 29 changes the kind in every case; the cast wraps at 256, so 250 becomes 23.
        return std::make_unique<TChangeFieldPropsOperation>(doc, field, static_cast<uint8_t>(field.Kind + 0x1D), "REF x");
      }
      case 29: {
        std::vector<TTableRow*> rows;
        // Collects one entry for each row-end paragraph whose row can be found; rows without one
        // are skipped by the inner test.
        for (int32_t p = 0; p < doc.ParCount(); ++p)
          if (doc.IsRowEndPar(p))
            if (TTableRow* row = doc.GetTableRow(p)) rows.push_back(row);
        if (rows.empty()) return nullptr;
        auto op = std::make_unique<TFormatRowsOperation>(doc, std::vector<TTableRow*>{rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))]},
                                                         TDocPos{});
        // The operation already holds a saved format for its one row. Changing that copy, not the
        // row, leaves the document as it is until the redo.
        op->Saved[0]->LeftEdge += 0x1D;
        op->Saved[0]->Alignment = (op->Saved[0]->Alignment + 1) % 3;
        return op;
      }
      default: return nullptr;
    }
  }

  TDoc& Doc;
  // The single source of randomness behind Pick; drawing from it elsewhere shifts all later
  // choices.
  std::mt19937 Random;

private:
  TDocRange WholeMainText() const {
    TDocRange range;
    // Ends at character 0 of the last main paragraph. That is enough to reach the last section, so
    // the callers supply one saved entry for each section.
    MakeDocRange(0, 0, Doc.StoryEnd(stMain), 0, range);
    return range;
  }

  // Neither a table paragraph nor one ending a section.
  bool Plain(int32_t par) const {
    const TPar* p = Doc.ParAt(par);
    // The count is tested before the last character is read, and a null paragraph fails at the
    // start of the chain.
    return p && !Doc.IsTablePar(par) && !p->GetSectionBreak() && p->CharCount() > 0 &&
           p->CharCodes().Data()[p->CharCount() - 1] == ccParMark;
  }

  int32_t PlainPar() {
    // Draws at most 20 times over the paragraphs of all stories. A result of -1 therefore does not
    // prove that there is no plain paragraph, only that none was hit.
    for (int tries = 0; tries < 20; ++tries) {
      const int32_t par = Pick(Doc.ParCount());
      if (Plain(par)) return par;
    }
    return -1;
  }

  bool PlainBlock(int32_t count, int32_t& first, int32_t& last) {
    for (int tries = 0; tries < 20; ++tries) {
      first = Doc.StoryStart(stMain) + Pick(Doc.StoryCount(stMain));
      // count is an upper limit: a block starting at the last main paragraph is cut to that one.
      // After a false result first and last still hold the last attempt and must not be used.
      last = std::min(first + count - 1, Doc.StoryEnd(stMain));
      bool plain = true;
      for (int32_t p = first; p <= last && plain; ++p) plain = Plain(p);
      if (plain && last >= first) return true;
    }
    return false;
  }

  // A range within one paragraph or over a few paragraphs of one story, no table paragraph in
  // it; the last paragraph mark of the range stays out of it.
  bool RandomRange(TDocRange& range, bool plainOnly) {
    for (int tries = 0; tries < 20; ++tries) {
      const int32_t first = Pick(Doc.ParCount());
      const int32_t story = Doc.StoryOfPar(first);
      // Two times in three the range stays in one paragraph; otherwise it may reach up to two
      // further ones, but not beyond the story of the first.
      const int32_t last = std::min(first + (Pick(3) == 0 ? Pick(3) : 0), Doc.StoryEnd(story));
      bool ok = true;
      // Table paragraphs are rejected only for callers that pass plainOnly.
      for (int32_t p = first; p <= last && ok; ++p) ok = !plainOnly || !Doc.IsTablePar(p);
      const int32_t firstCount = Doc.ParAt(first)->CharCount(), lastCount = Doc.ParAt(last)->CharCount();
      if (!ok || firstCount < 1 || lastCount < 1) continue;
      const int32_t start = Pick(firstCount);
      // Within one paragraph of 5 characters and start 3, the end is 3 or 4; 3 is an empty range
      // and is rejected below. The end is at most the index of the last character, which keeps
      // that character out.
      const int32_t end = first == last ? start + Pick(lastCount - start) : Pick(lastCount);
      if (first == last && end <= start) continue;
      MakeDocRange(first, start, last, end, range);
      return true;
    }
    return false;
  }

  void RandomContent(TMemory& content, bool pieces) {
    auto text = [&] {
      // Appends one to six capital letters as plain bytes.
      for (int k = Pick(6) + 1; k > 0; --k) content.AppendByte(static_cast<uint8_t>('A' + Pick(26)));
    };
    text();
    // The value contains the bytes 29, 30 and 31, so a reader that splits stored content at raw
    // bytes, without stepping over whole records, would cut this record apart.
    AppendControlRecord(content, Pick(2) ? csColor : csSpacing, kSeparatorValue);
    text();
    if (pieces) {
      AppendControlRecord(content, rcSpecialChar, ccParMark);
      // The piece end comes directly after the paragraph mark, and the format, present half the
      // time, must stand before the text that belongs to it.
      content.AppendByte(kPieceEnd);
      if (Pick(2)) {
        content.AppendByte(kPieceFormat);
        TParFormat format = DefaultParFormat;
        // Bytes 29 and 30 in a small number; the right indent below carries the full separator
        // value.
        format[psLeftIndent] = 0x1E1D;
        format[psRightIndent] = kSeparatorValue;
        AppendParFormat(content, format);
      }
      text();
      // Ends the content with a record rather than text, so the last piece closes on an attribute.
      AppendControlRecord(content, csBold, 0x1F);
    }
  }

  TField* FieldWithBothMarks() {
    std::vector<TField*> fields;
    for (int32_t i = 0; i < Doc.FieldCount(); ++i) {
      TField* field = Doc.FieldAt(i);
      bool start = false, end = false;
      for (int32_t p = 0; p < Doc.ParCount(); ++p) {
        // The marks are found by the field's handle and may stand in different paragraphs, so both
        // flags gather over the whole document before they are judged.
        start = start || FindObjectRecord(*Doc.ParAt(p), rcRangeStart, field->Handle) >= 0;
        end = end || FindObjectRecord(*Doc.ParAt(p), rcRangeEnd, field->Handle) >= 0;
      }
      if (start && end) fields.push_back(field);
    }
    return fields.empty() ? nullptr : fields[static_cast<size_t>(Pick(static_cast<int>(fields.size())))];
  }
};

// The first application of a sub-operation (its redo).
inline void Apply(TSubOperation& sub) { sub.Redo(); }

}  // namespace edittest
