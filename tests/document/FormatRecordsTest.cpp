/*
 * Checks the operations on character and paragraph format records, rows of int32 slots in which
 * kUndefined marks a slot without a value. Merging undefines the slots in which two records
 * differ, filling supplies undefined slots from a second record, and clearing unchanged slots
 * reduces a record to what differs from a reference. Later tests cover the stored bytes, the
 * sharing of equal paragraph formats between owners and threads, and the default records that
 * InitDocumentModel sets up. The character tests run in a fixture because font numbers are
 * compared through its fake faces.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Memory.h"
#include "document/CharFormat.h"
#include "document/FormatDefaults.h"
#include "document/ParFormat.h"
#include "DocumentFakes.h"

using docfakes::FakeFontFaces;
using docfakes::ScopedServices;

namespace {

// Fonts 0 and 1 are both "Arial" (Western and Cyrillic), 2 is another face.
class CharFormatTest : public ::testing::Test {
protected:
  // Declared before FServices, which receives its address: members are destroyed in reverse order,
  // so the faces outlive the services.
  FakeFontFaces FFonts{{{"Arial", 0}, {"Arial", 204}, {"Times New Roman", 0}}};
  ScopedServices FServices{&FFonts};

  // Starts from DefaultCharAttrs, so two records built for the same slot can differ in that slot
  // alone.
  static TCharFormat With(int slot, int32_t value) {
    TCharFormat f = DefaultCharAttrs;
    f[slot] = value;
    return f;
  }
};

TEST_F(CharFormatTest, ClearCharFormatUndefinesEverySlotAndAnswersUndefined) {
  TCharFormat f = DefaultCharAttrs;
  EXPECT_EQ(ClearCharFormat(f), kUndefined);
  for (int32_t slot : f.Slots) EXPECT_EQ(slot, kUndefined);
  TParFormat p = DefaultParFormat;
  ClearParaFormat(p);
  for (int32_t slot : p.Slots) EXPECT_EQ(slot, kUndefined);
}

TEST_F(CharFormatTest, SameCharAttrsComparesFontsByFace) {
  struct Case {
    int32_t font1, font2;
    bool same;
  } cases[] = {
      {0, 0, true},
      {0, 1, true},            // the same face in two character sets
      {0, 2, false},
      {0, kUndefined, false},  // a font against an undefined slot is a difference
      {kUndefined, 1, false},
      {kUndefined, kUndefined, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.font1 << " vs " << c.font2);
    EXPECT_EQ(SameCharAttrs(With(csFont, c.font1), With(csFont, c.font2)), c.same);
  }
  // 1049 is 0x0419, so the records differ only while the default language is another one. The
  // FormatDefaults test installs 0x0419 but ends with 0x0409 in force.
  EXPECT_FALSE(SameCharAttrs(DefaultCharAttrs, With(csLanguage, 1049)));
  EXPECT_FALSE(SameCharAttrs(DefaultCharAttrs, With(csBold, 1)));
}

TEST_F(CharFormatTest, MergeCharAttrsUndefinesDifferencesAndKeepsTargetFontOfSameFace) {
  TCharFormat target = With(csFont, 1);
  target[csBold] = 1;
  TCharFormat other = With(csFont, 0);
  MergeCharAttrs(target, other);
  // Fonts 1 and 0 are one face, so the merge sees no difference and the target keeps its own
  // number instead of taking 0. Bold is 1 against the default 0 and becomes undefined.
  EXPECT_EQ(target[csFont], 1);
  EXPECT_EQ(target[csBold], kUndefined);
  EXPECT_EQ(target[csSize], 24);

  TCharFormat t2 = With(csFont, 0);
  MergeCharAttrs(t2, With(csFont, 2));
  EXPECT_EQ(t2[csFont], kUndefined);
  TCharFormat t3 = With(csFont, 0);
  MergeCharAttrs(t3, With(csFont, kUndefined));
  EXPECT_EQ(t3[csFont], kUndefined);
}

TEST_F(CharFormatTest, FillUndefinedCharSlotsNeverOverwritesNorCopiesUndefined) {
  TCharFormat target;
  ClearCharFormat(target);
  // An explicit 0 is a defined value: the fill has to test for kUndefined, not for zero, or the
  // source's 1 would replace it.
  target[csBold] = 0;
  TCharFormat source = With(csBold, 1);
  source[csItalic] = kUndefined;
  FillUndefinedCharSlots(target, source);
  EXPECT_EQ(target[csBold], 0);            // defined: kept
  EXPECT_EQ(target[csItalic], kUndefined);  // source undefined: stays undefined
  EXPECT_EQ(target[csSize], 24);
  EXPECT_EQ(target[csScale], 100);
}

TEST_F(CharFormatTest, ClearUnchangedCharAttrsLeavesTheChangeSet) {
  TCharFormat changes = With(csFont, 1);
  changes[csBold] = 1;
  changes[csSize] = 24;
  ClearUnchangedCharAttrs(changes, With(csFont, 0));
  EXPECT_EQ(changes[csFont], kUndefined);  // same face
  EXPECT_EQ(changes[csBold], 1);
  EXPECT_EQ(changes[csSize], kUndefined);
  // Both records started from the same defaults, so every slot but bold must have been cleared;
  // the count also catches slots not named above.
  int defined = 0;
  for (int32_t slot : changes.Slots) defined += slot != kUndefined;
  EXPECT_EQ(defined, 1);

  TCharFormat other = With(csFont, 2);
  ClearUnchangedCharAttrs(other, With(csFont, 0));
  EXPECT_EQ(other[csFont], 2);
  // A reference without a font cannot show that the font is unchanged, so the change set keeps it.
  TCharFormat undefinedRef = With(csFont, 0);
  ClearUnchangedCharAttrs(undefinedRef, With(csFont, kUndefined));
  EXPECT_EQ(undefinedRef[csFont], 0);
}

TEST(ParFormat, MergeAndFill) {
  TParFormat target = DefaultParFormat;
  TParFormat other = DefaultParFormat;
  other[psAlignment] = paCentre;
  MergeParAttrs(target, other);
  EXPECT_EQ(target[psAlignment], kUndefined);
  EXPECT_EQ(target[psLineSpacing], 240);

  // The merge has just undefined the alignment, so the fill takes paCentre from the other record.
  // The second fill, from a fully undefined record, must change nothing.
  FillUndefinedParSlots(target, other);
  EXPECT_EQ(target[psAlignment], paCentre);
  TParFormat undefinedSource;
  ClearParaFormat(undefinedSource);
  TParFormat kept = target;
  FillUndefinedParSlots(target, undefinedSource);
  EXPECT_EQ(target, kept);
}

TEST(ParFormat, ClearUnchangedParFormatComparesPairs) {
  // The two indents are judged together. With -360/720 against -360/360 only the left indent
  // differs, yet the equal first-line indent stays in the change set. It is dropped only when it
  // is 0 in both records, as in 0/720 against 0/360.
  struct Case {
    const char* name;
    int32_t first, left, refFirst, refLeft;
    int32_t wantFirst, wantLeft;
  } cases[] = {
      {"both equal", 100, 720, 100, 720, kUndefined, kUndefined},
      {"left differs, first-line 0 in both", 0, 720, 0, 360, kUndefined, 720},
      {"left differs, first-line indents equal but not 0", -360, 720, -360, 360, -360, 720},
      {"first-line differs", -360, 720, 0, 720, -360, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TParFormat changes = DefaultParFormat, reference = DefaultParFormat;
    changes[psFirstIndent] = c.first;
    changes[psLeftIndent] = c.left;
    reference[psFirstIndent] = c.refFirst;
    reference[psLeftIndent] = c.refLeft;
    ClearUnchangedParFormat(changes, reference);
    EXPECT_EQ(changes[psFirstIndent], c.wantFirst);
    EXPECT_EQ(changes[psLeftIndent], c.wantLeft);
    // The alignment is equal in each case and is cleared even where the indents stay: the pair
    // rule holds back no slot outside the pair.
    EXPECT_EQ(changes[psAlignment], kUndefined);
  }

  // Line spacing and its multiple flag are cleared together or not at all. In 240/0 against 240/1
  // the equal 240 must stay, since the number has no fixed meaning without the flag.
  struct Spacing {
    int32_t value, multiple, refValue, refMultiple;
    bool cleared;
  } spacing[] = {
      {240, 1, 240, 1, true},
      {240, 0, 240, 1, false},  // the same number as "at least" is a change
      {360, 1, 240, 1, false},
  };
  for (const Spacing& s : spacing) {
    TParFormat changes = DefaultParFormat, reference = DefaultParFormat;
    changes[psLineSpacing] = s.value;
    changes[psLineMultiple] = s.multiple;
    reference[psLineSpacing] = s.refValue;
    reference[psLineMultiple] = s.refMultiple;
    ClearUnchangedParFormat(changes, reference);
    EXPECT_EQ(changes[psLineSpacing] == kUndefined, s.cleared);
    EXPECT_EQ(changes[psLineMultiple] == kUndefined, s.cleared);
  }
}

TEST(ParFormat, StoredFormIsNinetyTwoLittleEndianBytes) {
  TParFormat f = DefaultParFormat;
  f[psFirstIndent] = -360;
  f[psList] = 0x01020304;
  TMemory m;
  AppendParFormat(m, f);
  // 23 slots of 4 bytes. An assertion that stops the test, because the checks below read the
  // buffer at fixed offsets.
  ASSERT_EQ(m.Size(), 92);
  EXPECT_EQ(m.Data()[0], 0x98);  // -360 = 0xFFFFFE98
  EXPECT_EQ(m.Data()[3], 0xFF);
  // A slot starts at byte 4 * slot, lowest byte first: 0x01020304 is stored as 04 03 02 01.
  EXPECT_EQ(m.Data()[4 * psList], 0x04);
  EXPECT_EQ(m.Data()[4 * psList + 3], 0x01);
  TParFormat back;
  ReadParFormat(m.Data(), back);
  EXPECT_EQ(back, f);
}

// Paragraphs point to one stored copy per distinct format; a change of one slot gives the
// changed paragraph the changed format and leaves every other paragraph as it was.
TEST(SharedParFormat, EqualFormatsShareOneCopyAndAChangeTouchesOnlyItsOwner) {
  // Without a format given, a shared format reads as all zeros, not as DefaultParFormat, whose
  // line spacing is 240.
  const TSharedParFormat fresh;
  for (int32_t slot : fresh.Get().Slots) EXPECT_EQ(slot, 0);
  EXPECT_EQ(&fresh.Get(), &TSharedParFormat().Get());

  TParFormat centred = DefaultParFormat;
  centred[psAlignment] = paCentre;
  TSharedParFormat a = DefaultParFormat;
  TSharedParFormat b;
  b = DefaultParFormat;
  // Compares addresses, since two separate copies with equal values would pass a comparison by
  // value.
  EXPECT_EQ(&a.Get(), &b.Get());
  EXPECT_EQ(a, DefaultParFormat);

  b.Set(psAlignment, paCentre);
  EXPECT_EQ(b, centred);
  EXPECT_EQ(b[psAlignment], paCentre);
  EXPECT_EQ(a, DefaultParFormat);  // the other paragraph keeps its format
  EXPECT_NE(&a.Get(), &b.Get());
  const TSharedParFormat c = centred;
  EXPECT_EQ(&c.Get(), &b.Get());
  // Setting the old alignment again leads back to the copy that a uses: the copy is found by
  // content, whatever changes came before.
  b.Set(psAlignment, DefaultParFormat[psAlignment]);
  EXPECT_EQ(&b.Get(), &a.Get());
  // Copies read as the format they were given.
  const TParFormat& read = c;
  EXPECT_EQ(read, centred);
}

// Paragraphs of documents read on other threads store their formats at the same time.
TEST(SharedParFormat, FormatsStoredFromSeveralThreadsAreOneCopyEach) {
  constexpr int kThreads = 4;
  constexpr int kFormats = 300;
  // Sized before the threads start, so each thread appends only to its own inner vector and the
  // outer one never moves.
  std::vector<std::vector<const TParFormat*>> stored(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &stored] {
      for (int i = 0; i < kFormats; ++i) {
        TParFormat format = DefaultParFormat;
        format[psLeftIndent] = 1000000 + i;  // unlike any other test's
        TSharedParFormat shared;
        shared = format;
        EXPECT_EQ(shared[psLeftIndent], 1000000 + i);
        // The address is kept after shared is gone; later it is only compared, never read through.
        stored[static_cast<size_t>(t)].push_back(&shared.Get());
      }
    });
  for (std::thread& thread : threads) thread.join();
  // Each thread stored the same 300 formats in the same order, so equal lists mean one copy per
  // format.
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(stored[static_cast<size_t>(t)], stored[0]);
  for (int i = 1; i < kFormats; ++i) EXPECT_NE(stored[0][static_cast<size_t>(i)], stored[0][static_cast<size_t>(i - 1)]);
}

TEST(FormatDefaults, RecordsHoldTheirDocumentedValues) {
  InitDocumentModel(0x0419);
  EXPECT_EQ(DefaultCharAttrs[csFont], 0);
  EXPECT_EQ(DefaultCharAttrs[csSize], 24);
  EXPECT_EQ(DefaultCharAttrs[csCharStyle], -1);
  EXPECT_EQ(DefaultCharAttrs[csColor], static_cast<int32_t>(kAutoColor));
  EXPECT_EQ(DefaultCharAttrs[csUnderlineColor], static_cast<int32_t>(kAutoColor));
  EXPECT_EQ(DefaultCharAttrs[csHighlight], static_cast<int32_t>(kAutoColor));
  EXPECT_EQ(DefaultCharAttrs[csScale], 100);
  EXPECT_EQ(DefaultCharAttrs[csLanguage], 0x0419);
  EXPECT_EQ(DefaultCharAttrs[csBold], 0);

  // The style base leaves font and size undefined, while language and scale hold defined values.
  EXPECT_EQ(StyleCharBase[csFont], kUndefined);
  EXPECT_EQ(StyleCharBase[csSize], kUndefined);
  EXPECT_EQ(StyleCharBase[csLanguage], 0);
  EXPECT_EQ(StyleCharBase[csScale], 100);
  EXPECT_EQ(BoldCharAttrs[csBold], 1);
  EXPECT_EQ(BoldCharAttrs[csLanguage], 0x0419);

  // Listed in slot order; a failure prints the index of the slot.
  const int32_t par[kParSlotCount] = {0, 0, 240, 1, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0,   0, 0, 9, -1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < kParSlotCount; ++i) EXPECT_EQ(DefaultParFormat[i], par[i]) << i;
  EXPECT_EQ(TableCellParFormat[psInTable], 1);
  EXPECT_EQ(TableCellParFormat[psOutlineLevel], 9);
  for (int slot : {psFirstIndent, psLeftIndent, psRightIndent, psAlignment})
    EXPECT_EQ(StyleParBase[slot], kUndefined);
  EXPECT_EQ(StyleParBase[psLineSpacing], 240);
  EXPECT_EQ(StyleParBase[psLineMultiple], 1);
  EXPECT_EQ(StyleParBase[psWidowControl], 0);
  EXPECT_EQ(StyleParBaseWidow[psWidowControl], 1);
  EXPECT_EQ(StyleParBaseWidow[psTabs], -1);

  DoneDocumentModel();
  EXPECT_EQ(DefaultCharAttrs[csLanguage], 0);  // back to the built-in records
  // Initialising again after DoneDocumentModel must work, and it leaves a usable model for tests
  // that run later.
  InitDocumentModel(0x0409);
  EXPECT_EQ(DefaultCharAttrs[csLanguage], 0x0409);
}

}  // namespace
