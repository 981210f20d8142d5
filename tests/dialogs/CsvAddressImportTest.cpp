// Importing addresses from CSV files: what makes a file valid, the preselection (stored choice,
// English and French column sets, invalid stored templates), the template rebuilt on ticking,
// addresses built from records, the record check, drag and drop on the template and files with
// a byte-order mark, quotes, embedded line breaks and ragged rows.
#include <gtest/gtest.h>

#include "dialogs/CsvAddressImport.h"
#include "support/TestSupport.h"

namespace {

std::string Fixture(const char* name) {
  return testsupport::ReadFileBytes(testsupport::SourceDir() / "tests" / "data" / "addressbooks" / name);
}

TImportCSVModel Loaded(const std::string& text) {
  TImportCSVModel model;
  EXPECT_TRUE(model.Load(text)) << text;
  return model;
}

TEST(CsvAddressImportTest, AFileNeedsTwoLinesAndASeparatorInItsHeader) {
  for (const char* text : {"", "\r\n\r\n", "Name,Street\r\n", "Name\r\nAnn\r\n", "\xEF\xBB\xBF"}) {
    TImportCSVModel model;
    EXPECT_FALSE(model.Load(text)) << text;
  }
  TImportCSVModel model = Loaded("Name;Street\n\nAnn,1 Road\n");
  EXPECT_EQ(model.Columns, (std::vector<std::string>{"Name", "Street"}));
  EXPECT_EQ(model.Lines.size(), 2u) << "empty lines are dropped";
  EXPECT_EQ(model.Lines[1], "Ann\r1 Road");
}

TEST(CsvAddressImportTest, TheEnglishExportIsPreselectedAndBuildsItsAddresses) {
  for (const char* file : {"english-export.csv", "english-bom.csv"}) {
    TImportCSVModel model = Loaded(Fixture(file));
    model.Preselect("", "");
    EXPECT_EQ(model.CsvRowTemplate, "011223") << file;
    ASSERT_EQ(model.Chosen.size(), 6u) << file << ": a byte-order mark must not hide the first column";
    EXPECT_EQ(model.Chosen[0], "Name");
  }
  TImportCSVModel model = Loaded(Fixture("english-export.csv"));
  model.Preselect("", "");
  model.BuildLayout();
  // Quotes are kept and a separator inside them still splits; the empty state leaves no gap.
  EXPECT_EQ(model.BuildCsvAddress(model.Lines[1]), "\"Ann Lee\"\r\n\"1 Main St Apt 2\"\r\nParis 75001\r\nFrance\r\n");
  EXPECT_EQ(model.Sample(), model.BuildCsvAddress(model.Lines[1]));
  // The empty record is left out, as the other records have content.
  EXPECT_TRUE(model.FilterRecords);
  const TAddressList result = model.Result();
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].Title, "\"Ann Lee\"");
  EXPECT_EQ(result[1].Title, "Bob Ray");
  EXPECT_EQ(result[1].Address, "Bob Ray\r\n2 High St Leeds\r\nLS1\r\nUK");
  EXPECT_EQ(model.StoredNames(), "Name||Home Street||Home City||Home Postal Code||Home State||Home Country/Region");
}

TEST(CsvAddressImportTest, TheFrenchSetAndTheStoredChoice) {
  TImportCSVModel french = Loaded(
      "Nom,Rue (domicile),Ville (domicile),Code postal (domicile),D\xC3\xA9partement (domicile),"
      "Pays/r\xC3\xA9gion (domicile)\r\nA,B,C,D,E,F\r\n");
  french.Preselect("", "");
  EXPECT_EQ(french.CsvRowTemplate, "01223");
  EXPECT_EQ(french.Chosen[2], "Code postal (domicile)");

  TImportCSVModel model = Loaded("Name,Street,City,Zip\r\nAnn,1 Road,Paris,75\r\n");
  // A stored choice whose names are all columns, in its own order.
  model.Preselect("City||Name||Zip", "012");
  EXPECT_EQ(model.Chosen, (std::vector<std::string>{"City", "Name", "Zip"}));
  EXPECT_EQ(model.CsvRowTemplate, "012");
  // An invalid stored template is replaced.
  for (const char* bad : {"0122", "021", "01", "0a1", "016"}) {
    model.Preselect("City||Name||Zip", bad);
    EXPECT_EQ(model.CsvRowTemplate, "001") << bad;
  }
  // A stored name that is no column: nothing is chosen.
  model.Preselect("Name||Phone", "01");
  EXPECT_TRUE(model.Chosen.empty());
  EXPECT_EQ(model.CsvRowTemplate, "");
}

TEST(CsvAddressImportTest, TickingRebuildsTheTemplate) {
  std::string header = "C0";
  for (int i = 1; i < 12; ++i) header += ",C" + std::to_string(i);
  TImportCSVModel model = Loaded(header + "\r\nx\r\n");
  const struct {
    size_t Count;
    const char* Template;
  } cases[] = {{1, "0"}, {2, "01"}, {3, "012"}, {6, "011223"}, {12, "011223344556"}};
  for (const auto& c : cases) {
    std::vector<bool> ticked(12, false);
    for (size_t i = 0; i < c.Count; ++i) ticked[i] = true;
    model.SetTicked(ticked);
    EXPECT_EQ(model.CsvRowTemplate, c.Template) << c.Count;
    EXPECT_EQ(model.Ticked(), ticked);
  }
  // Twelve columns put the last on row 6, which the next import's check refuses.
  EXPECT_FALSE(TImportCSVModel::IsValidTemplate(model.CsvRowTemplate, 12));
}

TEST(CsvAddressImportTest, AddressesFromRecords) {
  TImportCSVModel model = Loaded("Name,Street,City\r\nAnn,,Paris\r\n,1 Road,Leeds\r\n,,\r\n");
  model.SetTicked({true, true, true});
  model.CsvRowTemplate = "011";
  model.BuildLayout();
  EXPECT_EQ(model.BuildCsvAddress(model.Lines[1]), "Ann\r\nParis\r\n");
  // Fewer than four columns: no record is judged, every record is imported.
  EXPECT_FALSE(model.FilterRecords);
  const TAddressList result = model.Result();
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0], (TEnvAddress{"Ann", "Ann\r\nParis"}));
  EXPECT_EQ(result[1].Title, "1 Road Leeds") << "the first line is the title when the first column is empty";
  EXPECT_EQ(result[2].Title, "Address 3");
  EXPECT_EQ(result[2].Address, "");
  // A jump of two rows leaves a line of one space; a short record is padded.
  model.CsvRowTemplate = "002";
  EXPECT_EQ(model.BuildCsvAddress("Ann"), "Ann\r\n \r\n");
  EXPECT_EQ(model.BuildCsvAddress("Ann\rX\rParis"), "Ann X\r\n \r\nParis\r\n");
  model.CsvRowTemplate = "122";
  EXPECT_EQ(model.BuildCsvAddress("Ann\rX\rParis"), "Ann\r\nX Paris\r\n");
}

TEST(CsvAddressImportTest, RaggedRowsEmbeddedLineBreaksAndOddBytesEndCleanly) {
  // A quoted line break splits the record: each part is a record of its own.
  TImportCSVModel model = Loaded("Name,Street,City,Zip,State\r\n\"Ann\nLee\",1 Road,a,b,c,d,e,f,g\r\nBob\r\n\xFF\xFE,x\r\n");
  model.SetTicked({true, true, true, true, true});
  model.BuildLayout([](const std::string& text) { return static_cast<int32_t>(text.size() * 6); }, 14);
  EXPECT_EQ(model.Lines.size(), 5u);
  const TAddressList result = model.Result();
  EXPECT_EQ(result.size(), 4u);
  EXPECT_EQ(result[0].Title, "\"Ann");
  EXPECT_EQ(result[3].Title, "\xC3\xBF\xC3\xBE") << "bytes that are no UTF-8 are read as Windows-1252";
}

TEST(CsvAddressImportTest, DragAndDropMovesColumnsBetweenRows) {
  TImportCSVModel model = Loaded("A,B,C,D\r\n1,2,3,4\r\n");
  model.SetTicked({true, true, true, true});
  model.CsvRowTemplate = "0222";
  model.BuildLayout([](const std::string&) { return 20; }, 16);
  // Row r's boxes start at y = r * 20 + 10; in a row each is 24 wide with 4 between.
  EXPECT_EQ(model.BoxRects[1], (TImportCSVModel::TBox{10, 50, 34, 66}));
  EXPECT_EQ(model.BoxRects[2], (TImportCSVModel::TBox{38, 50, 62, 66}));
  EXPECT_EQ(model.BoxAt(15, 12), 0);
  EXPECT_EQ(model.BoxAt(36, 55), -1);
  // The only column of row 0 dropped at the end of row 2: every column moves up two rows.
  EXPECT_TRUE(model.DragOver(200, 52));
  EXPECT_EQ(model.DropRow, 2);
  EXPECT_EQ(model.DropCount, 3);
  EXPECT_EQ(model.CaretX(), 92);
  EXPECT_EQ(model.CaretTop(), 47);
  EXPECT_FALSE(model.DragOver(201, 53)) << "the same place";
  model.Drop(0);
  EXPECT_EQ(model.Chosen, (std::vector<std::string>{"B", "C", "D", "A"}));
  EXPECT_EQ(model.CsvRowTemplate, "0000");
  // Within a row: the dragged box left of the drop point does not count itself.
  model.DragOver(65, 12);  // between the second and third box
  EXPECT_EQ(model.DropCount, 2);
  model.Drop(0);
  EXPECT_EQ(model.Chosen, (std::vector<std::string>{"C", "B", "D", "A"}));
  // Far below: the lowest row a drop offers is 5, a new last row.
  model.DragOver(0, 1000);
  EXPECT_EQ(model.DropRow, 5);
  EXPECT_EQ(model.CaretX(), 8);
  model.Drop(1);
  EXPECT_EQ(model.Chosen, (std::vector<std::string>{"C", "D", "A", "B"}));
  EXPECT_EQ(model.CsvRowTemplate, "0005");
}

}  // namespace
