// The Word writer's property lists, style sheet, fonts, lists and formatted disk pages.
#include "WordFileSupport.h"

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/TabTables.h"
#include "core/Types.h"
#include "document/FormatDefaults.h"
#include "document/StyleList.h"
#include "document/TableRow.h"
#include "files/SaveOutput.h"
#include "formats/doc/WordFkp.h"
#include "formats/doc/WordWriter.h"

using namespace wordtest;

namespace {

// A writer over a document for calls of its building blocks.
class TWriterRig {
public:
  // The writer is made in the body, once the context is complete and MarkUsage has run over it, so
  // a test can call single building blocks without saving a whole file.
  explicit TWriterRig(TDoc& doc) : FOut(FMemory), FContext(doc, Options(doc), FServices, FOut) {
    MarkUsage(FContext);
    Writer = std::make_unique<TWordWriter>(FContext);
  }
  // Static because the constructor's initializer list calls it before the object is complete. The
  // range is the whole main text, saved to memory.
  static TDocSavingOptions Options(TDoc& doc) {
    TDocSavingOptions options;
    options.ToMemory = 1;
    options.Format = kFormatWordBinary;
    options.Range = MainTextRange(doc);
    return options;
  }
  std::unique_ptr<TWordWriter> Writer;

private:
  // Members are initialized in the order they are declared here, not in the order of the
  // initializer list. FMemory must stay before FOut, and FOut and FServices before FContext, which
  // takes both.
  TMemory FMemory;
  TSaveOutput FOut;
  TSaveServices FServices;
  TSaveContext FContext;
};

class WordWriterProperties : public ::testing::Test {
protected:
  // GoogleTest makes a new fixture for each test, so these services stand before the test body
  // runs and go after it. They are not the save services of the same name inside TWriterRig.
  TDocumentServices FServices;
};

// Each case clears the format and sets a single slot, so the list built must hold exactly what
// that slot gives, in the order of the table.
TEST_F(WordWriterProperties, CharacterSprmsOfTheSlots) {
  auto doc = DocFromRtf(Rtf("x"));
  TWriterRig rig(*doc);
  struct Case {
    const char* Name;
    int Slot;
    int32_t Value;
    std::vector<std::pair<uint16_t, uint32_t>> Sprms;  // code and operand (little-endian)
  };
  // A colour gives two sprms, a palette index and the full value: red is index 6 and 0x0000FF,
  // with red in the low byte. Language also gives two, both with the same number. A raise of 3
  // points becomes 6 half points. The two highlight rows fix that pure white alone maps to 8,
  // while the nearly equal 0xFEFEFE goes to 16.
  const Case cases[] = {
      {"automatic colour", csColor, static_cast<int32_t>(kAutoColor), {{0x2A42, 0}, {0x6870, 0xFF000000u}}},
      {"red", csColor, 0x0000FF, {{0x2A42, 6}, {0x6870, 0x0000FF}}},
      {"white highlight", csHighlight, 0xFFFFFF, {{0x2A0C, 8}}},
      {"near-white highlight is no white", csHighlight, 0xFEFEFE, {{0x2A0C, 16}}},
      {"bold", csBold, 1, {{0x0835, 1}}},
      {"raised 3 points", csRaise, 3, {{0x4845, 6}}},
      {"language", csLanguage, 1031, {{0x486D, 1031}, {0x4873, 1031}}},
      {"underline", csUnderline, 3, {{0x2A3E, 3}}},
      {"character style is not written", csCharStyle, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCharFormat format;
    ClearCharFormat(format);
    format[c.Slot] = c.Value;
    TBytes grpprl;
    rig.Writer->BuildChpx(format, grpprl);
    const std::vector<TSprm> sprms = Sprms(grpprl);
    // Fatal on purpose: the loop below indexes the expected list by the position in the list read.
    ASSERT_EQ(sprms.size(), c.Sprms.size());
    for (size_t i = 0; i < sprms.size(); ++i) {
      EXPECT_EQ(sprms[i].Code, c.Sprms[i].first);
      uint32_t operand = 0;
      // Puts the little-endian operand together: 1031 is stored as 07 04 and gives 0x07 + 0x04 *
      // 256. Stopping at four bytes keeps the shift below 32.
      for (size_t b = 0; b < sprms[i].Operand.size() && b < 4; ++b) operand |= uint32_t{sprms[i].Operand[b]} << (8 * b);
      EXPECT_EQ(operand, c.Sprms[i].second);
    }
  }
}

TEST_F(WordWriterProperties, ParagraphSprms) {
  auto doc = DocFromRtf(Rtf("x"));
  TWriterRig rig(*doc);
  TParFormat format;
  ClearParaFormat(format);
  // The negative space is not written as a number: the flag 0x245B is set to 1 and the value
  // beside it is 280. The plain 120 below goes out unchanged with its flag at 0.
  format[psSpaceBefore] = -20;
  format[psSpaceAfter] = 120;
  format[psAlignment] = 1;
  TBytes grpprl;
  rig.Writer->BuildPapx(format, grpprl, false, 0);
  // Parsed from the first byte, unlike the paragraph lists taken from a file, which are parsed
  // from offset 2 because a style index stands before their sprms.
  const std::vector<TSprm> sprms = Sprms(grpprl);
  ASSERT_NE(FindSprm(sprms, 0xA413), nullptr);
  EXPECT_EQ(ReadLE16(FindSprm(sprms, 0xA413)->Operand.data()), 280) << "automatic space before";
  EXPECT_EQ(FindSprm(sprms, 0x245B)->Operand[0], 1);
  EXPECT_EQ(ReadLE16(FindSprm(sprms, 0xA414)->Operand.data()), 120);
  EXPECT_EQ(FindSprm(sprms, 0x245C)->Operand[0], 0);
  // The alignment is written twice, under the codes 0x2403 and 0x2461, and both must carry the
  // same value.
  EXPECT_EQ(FindSprm(sprms, 0x2403)->Operand[0], 1);
  EXPECT_EQ(FindSprm(sprms, 0x2461)->Operand[0], 1);
}

TEST_F(WordWriterProperties, ATabOperandNeverOutgrowsItsLengthByte) {
  // Three styles, each based on the one before, each with 50 stops of its own: the last one's
  // operand deletes the 100 stops of its ancestors and adds its own 50, more than 255 bytes.
  auto doc = DocFromRtf(Rtf("x"));
  TStyleList& styles = doc->Styles();
  std::vector<int32_t> chain;
  for (int s = 0; s < 3; ++s) {
    TStyle* style = styles.AddNew();
    const int32_t index = style->Index();
    style->Name = "Tabs " + std::to_string(s);
    style->BasedOn = s == 0 ? -1 : chain.back();
    TTabTable table;
    // The styles are shifted by 50 against each other (100, 250, ... then 150, 300, ... then 200,
    // 350, ...), so no stop of one coincides with a stop of another and each inherited stop needs
    // its own deletion. The two remainders vary alignment and leader.
    for (int i = 0; i < 50; ++i) table.AddTab(PackTabStop(100 + 150 * i + 50 * s, i % 4, i % 3));
    ClearParaFormat(style->ParFormat);
    style->ParFormat[psStyle] = index;
    style->ParFormat[psTabs] = TabManager->FindOrAdd(table);
    chain.push_back(index);
  }
  TWriterRig rig(*doc);
  struct Case {
    int Style;
    int Deleted;
    int Added;
  };
  // After the length byte come a count, 2 bytes per deleted stop, another count and 3 bytes per
  // added stop. The second style needs 2 + 100 + 150 = 252 bytes and fits whole. The third has 255
  // - 2 - 200 = 53 bytes left for its own stops, which is room for 17 of its 50, and its length
  // byte is 253.
  for (const Case c : {Case{0, 0, 50}, Case{1, 50, 50}, Case{2, 100, 17}}) {
    SCOPED_TRACE(c.Style);
    TBytes operand;
    rig.Writer->BuildTabsOperand(styles[chain[c.Style]]->ParFormat, true, chain[c.Style], operand);
    ASSERT_GE(operand.size(), 3u);
    EXPECT_EQ(operand[0], operand.size() - 1) << "the length byte counts what follows";
    EXPECT_LE(operand.size() - 1, 255u);
    EXPECT_EQ(operand[1], c.Deleted);
    // Fatal, since the reads below find their places from these two counts.
    ASSERT_EQ(operand.size(), 3u + 2u * c.Deleted + 3u * c.Added);
    EXPECT_EQ(operand[2 + 2 * c.Deleted], c.Added);
    // Positions, then one TBD byte per stop: kind + 8 x leader.
    const size_t added = 3 + 2 * static_cast<size_t>(c.Deleted);
    EXPECT_EQ(ReadLE16(operand.data() + added), 100 + 50 * c.Style);
    // The second stop (i = 1) has alignment 1 and leader 1, so its byte is 9. It lies after all
    // the added positions, which are stored together and not interleaved with these bytes.
    EXPECT_EQ(operand[added + 2 * c.Added + 1], 1 + 8 * 1);
  }
}

TEST_F(WordWriterProperties, AListParagraphWithAHangingIndentGetsAListTab) {
  auto doc = DocFromRtf(Rtf("{\\listtext 1.\\tab}\\ls1\\fi-360\\li720 Item",
                            "{\\*\\listtable{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1"
                            "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid5}}"
                            "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"));
  TWordFile file(WriteWord(*doc));
  ASSERT_TRUE(file.Ok);
  const std::vector<TRun> runs = file.Runs(true);
  ASSERT_FALSE(runs.empty());
  // The first two bytes of a paragraph's list are its style index, so the sprms start at offset 2.
  const std::vector<TSprm> sprms = Sprms(runs.front().Grpprl, 2);
  const std::unique_ptr<TSprm> tabs = FindSprm(sprms, 0xC60D);
  ASSERT_NE(tabs, nullptr);
  const TBytes& op = tabs->Operand;
  ASSERT_GE(op.size(), 6u);
  // The operand here still has its length byte at index 0. With nothing deleted, the added count
  // is at 2, the position at 3 and 4, and the stop's kind at 5. The position is 720, the left
  // indent to which the text after the number is carried.
  const int deletions = op[1];
  const int additions = op[2 + 2 * deletions];
  ASSERT_EQ(additions, 1);
  EXPECT_EQ(ReadLE16(op.data() + 3 + 2 * deletions), 720);
  EXPECT_EQ(op[5 + 2 * deletions], 6) << "a list tab";
  EXPECT_NE(FindSprm(sprms, 0x460B), nullptr) << "the paragraph names its list";
  // One list: one LSTF, one LVL (a single-level list), fSimpleList set.
  const TBytes plf = file.Block(wfPlfLst);
  ASSERT_GE(plf.size(), 2u + 28u + 28u);
  EXPECT_EQ(ReadLE16(plf.data()), 1);
  EXPECT_EQ(plf[2 + 26], 1);
  // The list's id in the file is 65536, not the 5 it had in the RTF.
  EXPECT_EQ(ReadLE32(plf.data() + 2), 65536u);
  EXPECT_FALSE(file.Block(wfPlfLfo).empty());
  EXPECT_FALSE(file.Block(wfSttbListNames).empty());
}

// "In no list" stands in the file only where it says something: against a style that names a
// list. Against a style without one, other programs take it for a paragraph taken out of a list
// and drop the indents its style gives (LibreOffice lays the paragraphs out at the margin).
TEST_F(WordWriterProperties, AParagraphSaysItIsInNoListOnlyAgainstANumberedStyle) {
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1"
      "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid5}}"
      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}"
      "{\\stylesheet{\\s0\\li562 Normal;}{\\s1\\sbasedon0\\ls1\\fi-360\\li720 Numbered;}}";
  auto doc = DocFromRtf(Rtf("\\pard\\s0\\li562 Body\\par\\pard\\s1\\ls1\\fi-360\\li720 Item\\par"
                            "\\pard\\s1\\fi-360\\li720 Out\\par\\pard\\s0\\li562 Body again",
                            lists));
  ASSERT_GE(doc->StoryEnd(stMain), 3);
  // The list slot has three states: unset, 0 for "in no list", and otherwise a handle the document
  // can resolve. The two checks below rule out the first two, so the rest of the test starts from
  // a paragraph that really is numbered.
  const int32_t numbered = doc->ParAt(1)->Format[psList];
  ASSERT_NE(numbered, 0);
  ASSERT_TRUE(IsDefined(numbered));
  // As the OpenDocument reader gives them: paragraphs in no list have list slot 0, a style without
  // a list leaves its slot unset.
  doc->Styles()[0]->ParFormat[psList] = kUndefined;
  doc->ParAt(0)->Format.Set(psList, 0);
  doc->ParAt(2)->Format.Set(psList, 0);
  const TAutoList* list = doc->ListOfHandle(static_cast<uint32_t>(numbered));
  ASSERT_NE(list, nullptr);
  // Kept in a variable because the same bytes are used twice, for looking at the sprms and for
  // reading the document back.
  const TBytes bytes = WriteWord(*doc);
  TWordFile file(bytes);
  ASSERT_TRUE(file.Ok);
  const std::vector<TRun> runs = file.Runs(true);
  struct Case {
    const char* Name;
    // Also used as the index of the paragraph run, as the text has one run per paragraph in
    // document order.
    int32_t Paragraph;
    int32_t Ilfo;  // -1: no sprmPIlfo
  };
  const Case cases[] = {
      {"in no list, its style names none", 0, -1},
      {"in its style's list, which the style names", 1, -1},
      {"taken out of its style's list", 2, 0},
      {"a second paragraph in no list, its style names none", 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_LT(static_cast<size_t>(c.Paragraph), runs.size());
    const std::vector<TSprm> sprms = Sprms(runs[static_cast<size_t>(c.Paragraph)].Grpprl, 2);
    const std::unique_ptr<TSprm> ilfo = FindSprm(sprms, 0x460B);
    if (c.Ilfo < 0) {
      EXPECT_EQ(ilfo, nullptr);
    } else {
      ASSERT_NE(ilfo, nullptr);
      EXPECT_EQ(ReadLE16(ilfo->Operand.data()), c.Ilfo);
    }
  }
  // Read back, the paragraphs are where they were: the numbered one in its list, the others not.
  TDoc again(true);
  ASSERT_TRUE(ReadWordBack(again, bytes));
  // A handle counts as a list only if it is neither 0 nor unset and the given document can resolve
  // it, so both ways of being in no list give false.
  const auto inList = [](TDoc& d, int32_t p) {
    const int32_t handle = d.ParAt(p)->Format[psList];
    return handle != 0 && IsDefined(handle) && d.ListOfHandle(static_cast<uint32_t>(handle)) != nullptr;
  };
  EXPECT_FALSE(inList(again, 0));
  EXPECT_TRUE(inList(again, 1));
  EXPECT_FALSE(inList(again, 2));
  EXPECT_FALSE(inList(again, 3));
}

TEST_F(WordWriterProperties, ADocumentWithoutListsWritesNoListTables) {
  auto doc = DocFromRtf(Rtf("x"));
  TWordFile file(WriteWord(*doc));
  // A FIB entry is an offset followed by a length, so adding 4 reads the length. A length of 0
  // says that the table is absent.
  EXPECT_EQ(file.Fib32(wfPlfLst + 4), 0u);
  EXPECT_EQ(file.Fib32(wfPlfLfo + 4), 0u);
  EXPECT_EQ(file.Fib32(wfSttbListNames + 4), 0u);
}

// The DOP's default language is the document's own, which the document may have changed from
// the program's.
TEST_F(WordWriterProperties, TheDopCarriesTheDocumentsDefaultLanguage) {
  // 0 is a marker of this test, not a language: the document is left as it is, and the program's
  // default is expected in the DOP.
  for (const int32_t language : {0, 1031, 1036}) {
    SCOPED_TRACE(language);
    auto doc = DocFromRtf(Rtf("x"));
    if (language != 0) doc->DefaultAttrs[csLanguage] = language;
    TWordFile file(WriteWord(*doc));
    const TBytes dop = file.Block(wfDop);
    ASSERT_EQ(dop.size(), 500u);
    const int32_t expected = language != 0 ? language : DefaultCharAttrs[csLanguage];
    EXPECT_EQ(ReadLE16(dop.data() + 0x12), expected);
  }
}

TEST_F(WordWriterProperties, HugeParagraphPropertiesMoveToTheDataStreamOnce) {
  auto doc = DocFromRtf(Rtf("x"));
  TWriterRig rig(*doc);
  struct Case {
    size_t Size;
    bool Moved;
  };
  // The limit lies between 480 and 481 bytes, the style index included. The second 481 repeats the
  // first one's content exactly, to show that the data stream takes it once.
  for (const Case c : {Case{480, false}, Case{481, true}, Case{481, true}, Case{600, true}}) {
    SCOPED_TRACE(c.Size);
    TBytes grpprl(c.Size, 0);
    grpprl[0] = 7;  // istd
    for (size_t i = 2; i < c.Size; ++i) grpprl[i] = static_cast<uint8_t>(i);
    rig.Writer->MoveHugePapx(grpprl);
    if (!c.Moved) {
      EXPECT_EQ(grpprl.size(), c.Size);
      continue;
    }
    // What is left is the style index (2 bytes), the code 0x6646 (2) and its operand (4). The
    // style index has to stay in the paragraph's own list.
    ASSERT_EQ(grpprl.size(), 8u);
    EXPECT_EQ(grpprl[0], 7);
    EXPECT_EQ(ReadLE16(grpprl.data() + 2), 0x6646);
  }
  const TBytes* stream = rig.Writer->Storage().FindStream(u"Data");
  ASSERT_NE(stream, nullptr);
  // A record is a 2-byte count and the list without its style index, so the 481-byte list is
  // stored as 2 + 479 bytes and the whole stream is 481 + 600 = 1081 bytes long.
  const TBytes& data = *stream;
  // Two records: the 481-byte list once (shared), the 600-byte list once.
  EXPECT_EQ(data.size(), (2u + 479u) + (2u + 598u));
  EXPECT_EQ(ReadLE16(data.data()), 479);
}

TEST_F(WordWriterProperties, FontsStartWithTimesNewRomanAndSymbol) {
  auto doc = DocFromRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 Only Arial}");
  TWordFile file(WriteWord(*doc));
  const TBytes sttb = file.Block(wfSttbfFfn);
  ASSERT_GE(sttb.size(), 4u);
  EXPECT_EQ(ReadLE16(sttb.data()), 3);
  std::vector<std::u16string> names;
  size_t at = 4;
  while (at < sttb.size()) {
    // The first byte of an entry counts the bytes after it, hence the one added. The name starts
    // 40 bytes into the entry and runs to a zero character or, at the latest, to the entry's end.
    const size_t size = sttb[at] + 1u;
    std::u16string name;
    for (size_t i = at + 40; i + 1 < at + size && ReadLE16(sttb.data() + i) != 0; i += 2) name += ReadLE16(sttb.data() + i);
    names.push_back(name);
    at += size;
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Times New Roman", u"Symbol", u"Arial"}));
}

TEST_F(WordWriterProperties, TheStyleSheetHoldsFifteenStylesAndTheNoteReferenceStyles) {
  auto doc = DocFromRtf(Rtf("\\s1 x", "{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0\\b My Own;}}"));
  TWordFile file(WriteWord(*doc));
  const TBytes stsh = file.Block(wfStshf);
  ASSERT_GE(stsh.size(), 22u);
  EXPECT_EQ(file.Fib32(wfStshf), 0u);
  EXPECT_EQ(ReadLE16(stsh.data()), 20);
  // The fifteen places 0 to 14 are fixed whether used or not, so the first user style lands at 15
  // and the count is 16.
  const int cstd = ReadLE16(stsh.data() + 2);
  EXPECT_EQ(cstd, 16) << "Normal, the three character styles and one user style at 15";
  struct TStd {
    int Sti = -1;
    std::u16string Name;
  };
  std::vector<TStd> stds;
  size_t at = 22;
  for (int i = 0; i < cstd && at + 2 <= stsh.size(); ++i) {
    // Each style starts at an even offset, and the padding byte is not part of the size before it.
    // Without this step an odd-sized style would shift every later one.
    if (at % 2) ++at;
    const uint16_t cb = ReadLE16(stsh.data() + at);
    TStd std;
    // A size of 0 marks an empty place. It still takes its turn in the vector, with Sti left at
    // -1, so that positions in the vector equal style indexes.
    if (cb > 0) {
      std.Sti = ReadLE16(stsh.data() + at + 2) & 0x0FFF;
      // Offsets here include the 2-byte size: for the first style at 22, the name's length is at
      // 34 and its characters start at 36.
      const uint16_t cch = ReadLE16(stsh.data() + at + 12);
      for (int k = 0; k < cch; ++k) std.Name += ReadLE16(stsh.data() + at + 14 + 2 * k);
    }
    stds.push_back(std);
    at += 2 + cb;
  }
  ASSERT_EQ(static_cast<int>(stds.size()), cstd);
  EXPECT_EQ(stds[0].Sti, 0);
  EXPECT_EQ(stds[10].Name, u"Default Paragraph Font");
  EXPECT_EQ(stds[10].Sti, 65);
  EXPECT_EQ(stds[11].Name, u"Footnote Reference");
  EXPECT_EQ(stds[12].Name, u"Endnote Reference");
  EXPECT_EQ(stds[13].Sti, -1) << "empty";
  EXPECT_EQ(stds[14].Sti, -1) << "empty";
  EXPECT_EQ(stds[15].Name, u"My Own");
  EXPECT_EQ(stds[15].Sti, 4094);
  // The paragraph names istd 15.
  const std::vector<TRun> runs = file.Runs(true);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(ReadLE16(runs.front().Grpprl.data()), 15);
}

TEST_F(WordWriterProperties, ARunLikeItsStyleHasNoProperties) {
  auto doc = DocFromRtf(Rtf("Plain \\b bold\\b0  plain"));
  TWordFile file(WriteWord(*doc));
  const std::vector<TRun> runs = file.Runs(false);
  ASSERT_GE(runs.size(), 3u);
  // Offset 0 in a run's entry means that no list is stored for it. The bold run between the two
  // plain ones is the one that needs a list.
  EXPECT_EQ(runs[0].Offset, 0);
  EXPECT_TRUE(runs[0].Grpprl.empty());
  EXPECT_NE(runs[1].Offset, 0);
  EXPECT_NE(FindSprm(Sprms(runs[1].Grpprl), 0x0835), nullptr);
  EXPECT_EQ(runs[2].Offset, 0);
}

TEST(WordFkp, ReuseAddsOnlyTheRunEntry) {
  struct Case {
    TWordFkpSeries::TKind Kind;
    int32_t Entry;
  };
  // A further run costs one 4-byte position and one table entry, of 1 byte for characters and 13
  // for paragraphs: 5 and 17.
  for (const Case c : {Case{TWordFkpSeries::fkChpx, 5}, Case{TWordFkpSeries::fkPapx, 17}}) {
    TWordFkpSeries series(c.Kind);
    const TBytes grpprl = {0, 0, 0x35, 0x08, 1, 0};
    series.AddRun(1536, 1540, grpprl);
    const int32_t free = series.FreeSpace();
    // This list differs from the first in one byte, so it has to be stored. The third run repeats
    // the first list and may take no more than its entry.
    series.AddRun(1540, 1550, {0, 0, 0x36, 0x08, 1, 0});
    const int32_t afterSecond = series.FreeSpace();
    series.AddRun(1550, 1560, grpprl);
    EXPECT_EQ(afterSecond - series.FreeSpace(), c.Entry);
    EXPECT_LT(free - afterSecond, afterSecond - series.FreeSpace() + 10);
    // The last byte of the 512-byte page holds the number of runs.
    EXPECT_EQ(series.CurrentPage()[511], 3);
  }
}

TEST(WordFkp, AFullPageIsStoredAndTheRunOpensTheNext) {
  for (TWordFkpSeries::TKind kind : {TWordFkpSeries::fkChpx, TWordFkpSeries::fkPapx}) {
    TWordFkpSeries series(kind);
    uint32_t fc = 1536;
    int runs = 0;
    // PageCount stays 0 while the first page is being filled and changes when a run does not fit.
    // That run has then already gone to the next page, and fc stands at its end, which is why the
    // checks below use fc - 3 as the border between the pages.
    while (series.PageCount() == 0) {
      // The run number is put into each list to make it unique. Equal lists would be shared, and
      // the page would then fill with run entries alone.
      TBytes grpprl = {0, 0, 0x35, 0x08, static_cast<uint8_t>(runs & 0xFF), static_cast<uint8_t>(runs >> 8), 0x36, 0x08};
      series.AddRun(fc, fc + 3, grpprl);
      fc += 3;
      ++runs;
    }
    // Stores the page still open, which brings the count to 2.
    series.Finish();
    ASSERT_EQ(series.PageCount(), 2);
    EXPECT_EQ(series.FirstFc(0), 1536u);
    EXPECT_EQ(series.FirstFc(1), fc - 3) << "the run that did not fit";
    EXPECT_EQ(series.LastFc(0), fc - 3);
    EXPECT_EQ(series.LastFc(1), fc);
    // Every stored list lies inside its page, above the run table.
    const uint8_t* page = series.Pages().data();
    const int crun = page[511];
    const int entry = kind == TWordFkpSeries::fkChpx ? 1 : 13;
    for (int r = 0; r < crun; ++r) {
      // A list's place is kept in one byte as half its offset, so lists start at even offsets. The
      // run table before them is crun + 1 positions of 4 bytes, then one entry per run.
      const int offset = 2 * page[4 * (crun + 1) + entry * r];
      EXPECT_GE(offset, 4 * (crun + 1) + entry * crun);
      EXPECT_LT(offset, 511);
    }
  }
}

TEST(WordFkp, AnOddParagraphListIsRoundedUpAndNeverShared) {
  TWordFkpSeries series(TWordFkpSeries::fkPapx);
  const TBytes odd = {0, 0, 0x35, 0x24, 1};  // istd and a byte sprm: 5 bytes
  series.AddRun(1536, 1540, odd);
  const int32_t free = series.FreeSpace();
  series.AddRun(1540, 1544, odd);
  // 17 bytes is the cost of the run entry alone, as for a shared list of even length; anything
  // above it is the list itself.
  EXPECT_GT(free - series.FreeSpace(), 17) << "stored again";
  const uint8_t* page = series.CurrentPage();
  // Two runs have three positions, so the first entry is at byte 12.
  const int offset = 2 * page[4 * 3];
  EXPECT_EQ(page[offset], 0);
  EXPECT_EQ(page[offset + 1], 3) << "cb' = (5 + 1) / 2";
}

TEST_F(WordWriterProperties, PagesStandOn512ByteBoundariesAfterTheText) {
  std::string body;
  // Switching bold on and off with each paragraph gives neighbouring paragraphs different
  // character runs, enough to fill more than one page of them.
  for (int i = 0; i < 300; ++i) body += (i % 2 ? "\\b " : "\\b0 ") + std::to_string(i) + " word\\par ";
  auto doc = DocFromRtf(Rtf(body));
  TWordFile file(WriteWord(*doc));
  ASSERT_TRUE(file.Ok);
  for (uint32_t fib : {wfPlcfBteChpx, wfPlcfBtePapx, wfPlcfBteLvc}) {
    const TBytes bte = file.Block(fib);
    ASSERT_GE(bte.size(), 12u);
    // For n pages the table has n + 1 positions and n page numbers of 4 bytes each, 8n + 4 bytes
    // in all; a single page gives the minimum of 12.
    const size_t pages = (bte.size() - 4) / 8;
    for (size_t n = 0; n < pages; ++n) {
      const uint32_t pn = ReadLE32(bte.data() + 4 * (pages + 1) + 4 * n);
      EXPECT_GE(pn * 512, file.Fib32(wfFcMac));
      EXPECT_LE(pn * 512 + 512, file.Word.size());
    }
  }
  EXPECT_GE(file.Fib32(wfCpnBteChp), 2u);
  EXPECT_EQ(file.Fib32(wfCpnBteLvc), 1u);
  const std::vector<TRun> runs = file.Runs(false);
  // Runs must join without gap or overlap, and the last one must end where the text ends.
  for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].FcFirst, runs[i - 1].FcLim);
  EXPECT_EQ(runs.back().FcLim, file.Fib32(wfFcMac));
}

TEST(WordBorders, BrcOfABorder) {
  struct Case {
    int32_t Width, Style, Color;
    uint32_t Brc;
  };
  // The low byte is the width (10 gives 4, 20 gives 8), the next the line type and the third the
  // colour index. Red is 6 as for characters, black 1 and automatic 0. Style 255 sets every bit,
  // whatever the width and colour.
  const Case cases[] = {
      {10, 255, 0, 0xFFFFFFFFu},
      {10, 1, static_cast<int32_t>(kAutoColor), 4u + 256u * 1},
      {20, 26, 0x0000FF, 8u + 256u * 14 + 65536u * 6},
      {20, 27, 0, 8u + 256u * 15 + 65536u * 1},
  };
  for (const Case& c : cases) EXPECT_EQ(TWordWriter::BrcFromBorder(c.Width, c.Style, c.Color), c.Brc) << c.Style;
}

TEST_F(WordWriterProperties, ARowWrittenFromItsThirdCell) {
  // Shading is on the first two cells alone and the border on the second, so a row cut before the
  // third cell must lose both.
  const std::string row =
      "\\trowd\\trgaph108\\trleft0\\clcbpat2\\cellx1000\\clbrdrt\\brdrs\\brdrw20\\clcbpat2\\cellx2000"
      "\\cellx3000\\cellx4000\\pard\\intbl a\\cell b\\cell c\\cell d\\cell\\row ";
  auto doc = DocFromRtf(Rtf(row + "\\pard After", "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"));
  int32_t third = -1;
  for (int32_t p = 0; p < doc->ParCount(); ++p)
    if (doc->ParAt(p)->CharCount() > 0 && doc->ParAt(p)->Stream.Data()[0] == 'c') third = p;
  ASSERT_GE(third, 0);
  struct Case {
    const char* Name;
    int32_t StartPar;
    int32_t EndPar;  // -1: the document's end
    int Cells;
    int Shaded;
    const char* Shown;
  };
  // A range that cuts the row still gives a complete row: the cells inside it, each with its mark,
  // and then the row's own end mark, even where the range ends in the second cell.
  const Case cases[] = {{"whole row", 0, -1, 4, 2, "a{7}b{7}c{7}d{7}{7}After|"},
                        {"from the third cell", third, -1, 2, 0, "c{7}d{7}{7}After|"},
                        {"ending in the second cell", 0, 1, 2, 2, "a{7}b{7}{7}|"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDocRange range = MainTextRange(*doc);
    range.Start.Par = c.StartPar;
    range.Start.Char = 0;
    if (c.EndPar >= 0) {
      range.End.Par = c.EndPar;
      range.End.Char = doc->ParAt(c.EndPar)->CharCount();
    }
    TWordFile file(WriteWord(*doc, &range));
    ASSERT_TRUE(file.Ok);
    const TRun* rowEnd = nullptr;
    // rowEnd points into this vector, so it has to live until the case is done.
    const std::vector<TRun> papxRuns = file.Runs(true);
    for (const TRun& run : papxRuns)
      if (FindSprm(Sprms(run.Grpprl, 2), 0xD608) != nullptr) rowEnd = &run;
    ASSERT_NE(rowEnd, nullptr) << file.Shown();
    const std::vector<TSprm> sprms = Sprms(rowEnd->Grpprl, 2);
    const std::unique_ptr<TSprm> ttp = FindSprm(sprms, 0x2417);
    ASSERT_NE(ttp, nullptr);
    EXPECT_EQ(ttp->Operand[0], 1);
    const std::unique_ptr<TSprm> def = FindSprm(sprms, 0xD608);
    // Each further cell adds 22 bytes, so four cells give 92 and two give 48.
    EXPECT_EQ(ReadLE16(def->Operand.data()), 22 * (c.Cells - 1) + 26);
    EXPECT_EQ(def->Operand[2], c.Cells);
    EXPECT_EQ(ReadLE16(def->Operand.data() + 3), 0) << "the first boundary is the row's left position";
    // Holds for the cut row as well: its first cell stood between 2000 and 3000 and is moved to 0
    // and 1000.
    EXPECT_EQ(ReadLE16(def->Operand.data() + 5), 1000);
    const std::unique_ptr<TSprm> shd = FindSprm(sprms, 0xD609);
    if (c.Shaded == 0) {
      EXPECT_EQ(shd, nullptr);
      EXPECT_EQ(FindSprm(sprms, 0xD612), nullptr);
      EXPECT_EQ(FindSprm(sprms, 0xD670), nullptr);
    } else {
      ASSERT_NE(shd, nullptr);
      // The shading lists stop after the last shaded cell: two shaded cells of four give 4 bytes
      // here and 20 in the longer form, with nothing for the third and fourth.
      EXPECT_EQ(shd->Operand[0], 2 * c.Shaded);
      EXPECT_EQ(FindSprm(sprms, 0xD612)->Operand[0], 10 * c.Shaded);
    }
    EXPECT_EQ(file.Shown(), c.Shown);
  }
}

}  // namespace
