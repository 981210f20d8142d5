/*
 * Tests the byte form of paragraph content, in which plain text bytes lie between eight-byte
 * control records that carry characters, formatting and object handles. Streams put together piece
 * by piece, or written out as raw bytes, go through the record writers, the walker, the checker
 * and the code builder, and the results are compared with exact bytes, lengths and offsets. The
 * walker cuts a stream into items, the checker names the damage and its offset, and the code
 * builder reduces the stream to one byte per character position. The tests for breaks and string
 * forms work on those codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Handles.h"
#include "document/ParFormat.h"
#include "DocumentFakes.h"

using docfakes::Bytes;
using docfakes::Stream;

namespace {

// Returns a stream's character codes as a string, to compare with a literal. A failed build is
// reported as a test failure, but the caller still gets whatever the buffer holds.
std::string Codes(const Stream& s) {
  TMemory codes;
  EXPECT_TRUE(BuildCharCodes(s.Data(), s.Size(), codes));
  return Bytes(codes);
}

// A record is a 0, the code, a reserved 0, the value's four bytes with the lowest first, and a
// closing 1. A spacing of -2 is 0xFFFFFFFE and so is stored as FE FF FF FF.
TEST(ControlRecord, EncodesLittleEndianWithClosingByte) {
  struct Case {
    uint8_t code;
    int32_t value;
    // The expected bytes are given with an explicit length of 8, because a string made from the
    // bare literal would end at its first zero byte.
    std::string bytes;
  } cases[] = {
      {csSize, 20, std::string("\x00\x01\x00\x14\x00\x00\x00\x01", 8)},
      {rcSpecialChar, ccParMark, std::string("\x00\x17\x00\x02\x00\x00\x00\x01", 8)},
      {rcWideChar, 0x0416, std::string("\x00\x18\x00\x16\x04\x00\x00\x01", 8)},
      {csColor, static_cast<int32_t>(0xFF000000u), std::string("\x00\x0F\x00\x00\x00\x00\xFF\x01", 8)},
      {csSpacing, -2, std::string("\x00\x13\x00\xFE\xFF\xFF\xFF\x01", 8)},
      // Values may hold the bytes that separate stored content.
      {rcRangeStart, 0x1D1E1D1E, std::string("\x00\x1E\x00\x1E\x1D\x1E\x1D\x01", 8)},
  };
  for (const Case& c : cases) {
    TMemory m;
    AppendControlRecord(m, c.code, c.value);
    EXPECT_EQ(Bytes(m), c.bytes) << int(c.code);
    EXPECT_EQ(RecordValueAt(m.Data()), c.value);
  }
}

// Inserting opens a gap of eight bytes at the offset and writes the record there, except for its
// third byte. The offset may equal the buffer's size: 3 in "abc" appends the record.
TEST(ControlRecord, InsertMovesTheRestUpAndKeepsTheReservedByte) {
  struct Case {
    int32_t offset;
    std::string before, after;
  } cases[] = {
      {0, "abc", std::string("\x00\x02\x00\x01\x00\x00\x00\x01", 8) + "abc"},
      {1, "abc", "a" + std::string("\x00\x02\x00\x01\x00\x00\x00\x01", 8) + "bc"},
      {3, "abc", "abc" + std::string("\x00\x02\x00\x01\x00\x00\x00\x01", 8)},
  };
  for (const Case& c : cases) {
    TMemory m;
    m.AssignBuffer(c.before.data(), static_cast<int32_t>(c.before.size()));
    InsertControlRecord(m, c.offset, csBold, 1);
    std::string got = Bytes(m);
    // The reserved byte of the gap is whatever stood there: compare all but that byte.
    ASSERT_EQ(got.size(), c.after.size());
    // The size was asserted just before, which keeps this index inside the string.
    got[c.offset + 2] = 0;
    EXPECT_EQ(got, c.after) << c.offset;
  }
  TMemory unchanged;
  unchanged.AssignBuffer("ab", 2);
  // An offset past the end (3 in a buffer of 2 bytes) or below zero must leave the buffer as it
  // was.
  InsertControlRecord(unchanged, 3, csBold, 1);
  InsertControlRecord(unchanged, -1, csBold, 1);
  EXPECT_EQ(Bytes(unchanged), "ab");
  // With "abcdefgh" the gap at 0 covered 'c' in the moved copy's old place.
  TMemory m;
  m.AssignBuffer("abcdefgh", 8);
  InsertControlRecord(m, 0, csBold, 1);
  EXPECT_EQ(m.Data()[2], 'c');
  EXPECT_EQ(Bytes(m).substr(8), "abcdefgh");
}

TEST(ContentStream, TextRunLengthAndBackwardRecognition) {
  // The text lies at 0 to 2, the record at 3 to 10 and 'd' at 11. The offsets below count on this
  // layout.
  const Stream s = Stream().Text("abc").Rec(csBold, 1).Text("d");
  EXPECT_EQ(TextRunLength(s.Data(), s.Size()), 3);
  // The size passed in bounds the run: given 2 bytes, the answer is 2 although a third text byte
  // follows.
  EXPECT_EQ(TextRunLength(s.Data(), 2), 2);
  EXPECT_EQ(TextRunLength(s.Data() + 3, 5), 0);
  EXPECT_EQ(TextRunLength(s.Data() + 11, 1), 1);
  EXPECT_FALSE(IsRecordBefore(s.Data(), 3));
  // The eight bytes before 11 are the record. At 12 the byte just before is 'd', which closes no
  // record.
  EXPECT_TRUE(IsRecordBefore(s.Data(), 11));
  EXPECT_FALSE(IsRecordBefore(s.Data(), 12));
  EXPECT_FALSE(IsRecordBefore(s.Data(), 7));  // not enough bytes before
}

// Formatting records and range markers add no code, while a character record adds one in place of
// its eight bytes. The wide character 0x0416 gives the code 0x12 rather than its own value, and a
// special character gives its kind.
TEST(ContentStream, CharacterCodesComeOneByteperPosition) {
  struct Case {
    const char* name;
    Stream stream;
    std::string codes;
  } cases[] = {
      {"empty paragraph of a new document", Stream().Rec(csSize, 20).ParMark(), "\x02"},
      {"ab, bold, paragraph mark", Stream().Text("ab").Rec(csBold, 1).ParMark(), "ab\x02"},
      {"UTF-16 character", Stream().Rec(rcWideChar, 0x0416).ParMark(), "\x12\x02"},
      {"markers take no position",
       Stream().Rec(rcRangeStart, 5).Text("x").Rec(rcRangeEnd, 5).ParMark(), "x\x02"},
      {"every character record",
       Stream().Special(ccTab).Rec(rcPicture, 1).Rec(rcObject, 1).Special(ccEmDash)
           .Rec(rcCellEnd, 0),
       "\x09\x0A\x0B\x0E\x04"},
      {"section break and row end", Stream().Rec(rcSectionBreak, 1).Rec(rcRowEnd, 1), "\x03\x05"},
      {"special kind from the low byte only", Stream().Rec(rcSpecialChar, 0x0107), "\x07"},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.stream), c.codes) << c.name;
}

// The two answers do not follow from each other: code 7 is a break but no page break, 6 and 8 are
// both, and 3 is a page break only. The literal with 7 is written in two parts because the hex
// escape would otherwise take the 'b' after it as another digit.
TEST(ContentStream, BreakTests) {
  struct Case {
    std::string codes;
    bool hasBreak, hasPageBreak;
  } cases[] = {
      {"ab\x02", false, false},
      {"a\x07" "b\x02", true, false},
      {"\x06\x02", true, true},
      {"a\x08\x02", true, true},
      {"ab\x03", false, true},  // a paragraph holding only a section break
  };
  for (const Case& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.codes.data());
    const auto n = static_cast<int32_t>(c.codes.size());
    EXPECT_EQ(HasBreakChars(p, n), c.hasBreak);
    EXPECT_EQ(HasPageBreakChars(p, n), c.hasPageBreak);
  }
}

TEST(StreamWalker, WalksItemsAndFindsSeparatorsOnlyBetweenPiecesOfStoredContent) {
  TParFormat format{};
  // This indent puts two bytes of 29 inside the stored format, so the walker has to step over the
  // format by its length instead of looking for the next separator.
  format[psLeftIndent] = 0x1D1D;
  TMemory formatBytes;
  AppendParFormat(formatBytes, format);
  // Record values full of 29 and 30 must not split pieces.
  Stream s;
  s.Text("ab").Rec(rcRangeStart, 0x1E1D1E1D).ParMark().Raw("\x1D").Raw("\x1E")
      .Raw(Bytes(formatBytes)).Text("c").Rec(csSize, 0x1D).Raw("\x1D").Text("d");

  std::vector<TStreamItemKind> kinds;
  std::vector<int32_t> lengths;
  TStreamWalker w(s.Data(), s.Size(), 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  while (w.Next(item)) {
    kinds.push_back(item.Kind);
    lengths.push_back(item.Length);
  }
  EXPECT_FALSE(w.Damaged());
  using K = TStreamItemKind;
  EXPECT_EQ(kinds, (std::vector<K>{K::Text, K::Record, K::Record, K::PieceEnd, K::ParFormat,
                                   K::Text, K::Record, K::PieceEnd, K::Text}));
  // The format's item includes the 30 that stands before it, hence the 1 added to kParFormatBytes.
  // The last text ends with the buffer, so no PieceEnd follows it.
  EXPECT_EQ(lengths, (std::vector<int32_t>{2, 8, 8, 1, 1 + kParFormatBytes, 1, 8, 1, 1}));

  // The same bytes as a paragraph stream: a separator is damage there.
  TStreamWalker plain(s.Data(), s.Size());
  int items = 0;
  while (plain.Next(item)) ++items;
  // Text of 2 bytes and two records of 8 are walked, then the 29 at offset 18 stops the walk, and
  // the position stays on that byte.
  EXPECT_EQ(items, 3);
  EXPECT_EQ(plain.Damage(), TStreamDamage::ControlByte);
  EXPECT_EQ(plain.Position(), 18);
}

TEST(StreamCheck, ReportsDamageAndWhereItIs) {
  int section = 0;
  // The handle must be live before the table is built, since the streams embed its value. A live
  // handle is still refused in a record that wants another kind, as the field record case shows.
  const uint32_t handle = ObjectHandles().Register(THandleKind::Section, &section);
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t flags;
    TStreamDamage damage;
    // An undamaged stream reports its own size: 2 bytes of text and three records give 26. Damage
    // within an item is reported at the item's start, and a missing paragraph end at the end of
    // the stream, 2 + 8 = 10. A row end after text is reported past its record, 1 + 8 = 9.
    int32_t offset;
  } cases[] = {
      {"whole paragraph", Stream().Text("ab").Rec(csBold, 1).ParMark().Rec(csBold, 0).Bytes(),
       scParagraph, TStreamDamage::None, 3 + 8 * 3 - 1},
      {"truncated record", Stream().Text("ab").Raw(std::string("\x00\x02\x00\x01", 4)).Bytes(), 0,
       TStreamDamage::TruncatedRecord, 2},
      {"bad closing byte", Stream().Raw(std::string("\x00\x02\x00\x01\x00\x00\x00\x02", 8)).Bytes(),
       0, TStreamDamage::BadRecordEnd, 0},
      {"code above 31", Stream().Raw(std::string("\x00\x20\x00\x01\x00\x00\x00\x01", 8)).Bytes(), 0,
       TStreamDamage::BadCode, 0},
      {"control byte as text", Stream().Text("a\tb").Bytes(), 0, TStreamDamage::ControlByte, 1},
      {"unknown special kind", Stream().Special(1).Bytes(), 0, TStreamDamage::BadSpecialKind, 0},
      {"stale section handle", Stream().Rec(rcSectionBreak, handle + 1).Bytes(), scHandles,
       TStreamDamage::BadHandle, 0},
      {"live section handle", Stream().Rec(rcSectionBreak, handle).Bytes(),
       scHandles | scParagraph, TStreamDamage::None, 8},
      {"field record holding a section handle", Stream().Rec(rcRangeStart, handle).Bytes(),
       scHandles, TStreamDamage::BadHandle, 0},
      {"no paragraph end", Stream().Text("ab").Rec(csBold, 1).Bytes(), scParagraph,
       TStreamDamage::NoParagraphEnd, 10},
      {"character after the end", Stream().ParMark().Text("x").Bytes(), scParagraph,
       TStreamDamage::CharAfterParEnd, 8},
      {"row end with text", Stream().Text("x").Rec(rcRowEnd, 0).Bytes(), scParagraph,
       TStreamDamage::RowEndNotAlone, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TStreamCheck check = CheckStream(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                           static_cast<int32_t>(c.bytes.size()), c.flags);
    EXPECT_EQ(check.Damage, c.damage);
    EXPECT_EQ(check.Offset, c.offset);
  }
  // These two serve only as distinct addresses for owners. The picture's handle is registered to
  // the first, so the same stream passes for that owner and fails for the other.
  const int doc1 = 0, doc2 = 0;
  const uint32_t owned = ObjectHandles().Register(THandleKind::Picture, &section, &doc1);
  const Stream picture = Stream().Rec(rcPicture, static_cast<int32_t>(owned));
  EXPECT_TRUE(CheckStream(picture.Data(), picture.Size(), scHandles, &doc1).Ok());
  EXPECT_EQ(CheckStream(picture.Data(), picture.Size(), scHandles, &doc2).Damage,
            TStreamDamage::BadHandle);
  // The checks above use EXPECT and not ASSERT, so a failed one does not return early and skip
  // these releases.
  ObjectHandles().Release(owned);
  ObjectHandles().Release(handle);
}

// Random bytes, and valid streams with random damage, under the sanitizers: the walker, the
// checker and the code builder must never read outside the buffer.
// A text item ends at the first byte below 32 wherever it lies in a run of any length, bytes
// from 128 up (negative as signed chars) being text like any other, and never reads past the
// stream's end (exact-size copies: a read beyond is an AddressSanitizer report).
TEST(StreamWalker, TextEndsAtTheFirstControlByteAtEveryLengthAndPlace) {
  for (int32_t length = 1; length <= 48; ++length) {
    for (const uint8_t stop : {uint8_t{0}, uint8_t{1}, uint8_t{31}}) {
      for (const bool stopped : {false, true}) {
        std::vector<uint8_t> bytes;
        // Odd places get 33 to 79 and even ones 255 down to 209, so no byte of the run is below
        // 32.
        for (int32_t i = 0; i < length; ++i) bytes.push_back(static_cast<uint8_t>(i % 2 ? 32 + i : 255 - i));
        // Without the stop byte the run reaches the end of the copy, and the walker can tell its
        // end from the size alone.
        if (stopped) bytes.push_back(stop);
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        // Starting part way in must give the offset from the buffer's start and only the rest of
        // the run: length 48 from 40 leaves 8.
        for (int32_t from = 0; from < length; ++from) {
          TStreamWalker walker(copy.get(), static_cast<int32_t>(bytes.size()), from);
          TStreamItem item;
          ASSERT_TRUE(walker.Next(item)) << length << " from " << from;
          EXPECT_EQ(item.Kind, TStreamItemKind::Text);
          EXPECT_EQ(item.Offset, from);
          EXPECT_EQ(item.Length, length - from) << "length " << length << " from " << from << " stop " << int{stop}
                                                << (stopped ? " stopped" : " at the end");
        }
      }
    }
  }
}

TEST(StreamWalker, SurvivesRandomBytes) {
  // The fixed seed makes a failure repeatable from run to run.
  std::mt19937 rng(20240601);
  auto walkAll = [](const std::vector<uint8_t>& bytes) {
    // An exact-size heap copy so a read past the end is an ASan report.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    const auto n = static_cast<int32_t>(bytes.size());
    for (auto mode : {TStreamWalker::wmStream, TStreamWalker::wmStoredContent}) {
      TStreamWalker w(copy.get(), n, 0, mode);
      TStreamItem item;
      // Items must lie end to end from 0 with no gap or overlap. Their lengths then add up to the
      // walker's position, and stopping short of the end must mean damage.
      int32_t covered = 0;
      while (w.Next(item)) {
        EXPECT_EQ(item.Offset, covered);
        covered += item.Length;
        EXPECT_LE(covered, n);
      }
      EXPECT_EQ(w.Position(), covered);
      EXPECT_EQ(w.Damaged(), covered < n);
    }
    const TStreamCheck check = CheckStream(copy.get(), n, scHandles | scParagraph);
    EXPECT_LE(check.Offset, n);
    TMemory codes;
    const bool whole = BuildCharCodes(copy.get(), n, codes);
    // Only this direction holds. The check also wants live handles and a proper paragraph end,
    // which building codes does not: the lone 0x0107 record tested above builds without one.
    if (check.Damage == TStreamDamage::None) {
      EXPECT_TRUE(whole);
    }
  };

  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes(rng() % 64);
    // Bias towards the interesting bytes.
    for (uint8_t& b : bytes) {
      // About one byte in eight is forced to 0, which opens a record, one in eight to 1, which
      // closes it, and one in eight to a value below 32. Purely random bytes would seldom form a
      // whole record.
      const uint32_t r = rng() % 8;
      b = r == 0 ? 0 : r == 1 ? 1 : r == 2 ? static_cast<uint8_t>(rng() % 32) : static_cast<uint8_t>(rng());
    }
    walkAll(bytes);
  }
  for (int round = 0; round < 2000; ++round) {
    Stream s;
    const int items = static_cast<int>(rng() % 10);
    for (int i = 0; i < items; ++i) {
      if (rng() % 2)
        s.Text("xy");
      else
        s.Rec(static_cast<uint8_t>(rng() % 32), static_cast<int32_t>(rng()));
    }
    std::vector<uint8_t> bytes(s.Data(), s.Data() + s.Size());
    if (!bytes.empty()) {
      // One byte is overwritten, then the stream is cut to a random length from 0 up to its full
      // size. An empty stream is left out because the remainder by its size would divide by zero.
      bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
      bytes.resize(rng() % (bytes.size() + 1));
    }
    walkAll(bytes);
  }
}

// The one-line forms keep text on a single line: a line break is "\r\n" in the wide form but a
// space there. The wide and ANSI forms can differ in more than encoding, as a picture is a space
// in one and nothing in the other. A find letter of 0 means the code has none.
TEST(CharForms, StringFormsOfNonPlainCharacters) {
  struct Case {
    uint8_t code;
    std::u16string wide, wideOneLine;
    std::string ansi, ansiOneLine;
    char find;
  } cases[] = {
      {ccParMark, u"\r\n", u" ", "", " ", 'p'},
      {ccColumnBreak, u"\r\n", u" ", " ", " ", 'n'},
      {ccLineBreak, u"\r\n", u" ", " ", " ", 'l'},
      {ccPageBreak, u"\f", u" ", " ", " ", 'm'},
      {ccTab, u"\t", u" ", " ", " ", 't'},
      {ccNonBreakingSpace, u" ", u" ", " ", " ", 0},
      {ccNonBreakingHyphen, u"-", u"-", "-", "-", 0},
      {ccEmDash, u"\u2014", u"\u2014", "\x97", "\x97", '+'},
      {ccEnDash, u"\u2013", u"\u2013", "\x96", "\x96", '='},
      {ccOptionalHyphen, u"", u"", "", "", 0},
      {ccNoteRef, u"", u"", "", "", 0},
      {ccEnSpace, u"\u2002", u" ", " ", " ", 0},
      {ccEmSpace, u"\u2003", u" ", " ", " ", 0},
      {ccQuarterEmSpace, u"\u2005", u" ", " ", " ", 0},
      {ccSectionBreak, u"\r\n", u" ", "", " ", 'b'},
      {ccCellEnd, u"\r\n", u" ", "", " ", 0},
      {ccPicture, u" ", u" ", "", "", 'g'},
      {ccObject, u" ", u" ", "", "", 'g'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    EXPECT_EQ(CharCodeWideForm(c.code, false), c.wide);
    EXPECT_EQ(CharCodeWideForm(c.code, true), c.wideOneLine);
    EXPECT_EQ(CharCodeAnsiForm(c.code, false), c.ansi);
    EXPECT_EQ(CharCodeAnsiForm(c.code, true), c.ansiOneLine);
    EXPECT_EQ(CharCodeFindLetter(c.code), c.find);
  }
}

}  // namespace
