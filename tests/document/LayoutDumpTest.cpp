// The layout dump of a small fixed document matches its checked-in expectation.
#include "PaginationFixture.h"

#include "document/layout/LayoutDump.h"
#include "support/TestSupport.h"

namespace pagination {
namespace {

class LayoutDumpTest : public PaginationTest {};

TEST_F(LayoutDumpTest, SmallDocumentMatchesTheExpectation) {
  TParFormat heading = DefaultParFormat;
  heading[psKeepNext] = 1;
  heading[psSpaceAfter] = 120;
  Par("Layout dump", heading);
  Lines(3);
  TTableRow* row = Doc->NewTableRow();
  row->CellCount = 2;
  row->Cells[0].RightBoundary = 1200;
  row->Cells[1].RightBoundary = 2400;
  for (const char* text : {"left cell", "right cell"}) {
    TPar* cell = Doc->AppendPar(stMain, TableCellParFormat);
    cell->AppendText(text);
    cell->AppendRecord(rcCellEnd, 0);
  }
  Doc->AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  TPar* broken = Par("before the break");
  broken->DeleteStream(broken->Stream.Size() - kRecordSize, kRecordSize);
  broken->AppendRecord(rcSpecialChar, ccPageBreak);
  broken->AppendRecord(rcSpecialChar, ccParMark);
  Par("on the second page");
  PaginateAll();

  const std::string dump = DumpLayout(*Doc);
  const auto expected = testsupport::SourceDir() / "tests" / "data" / "layout-dump" / "small.txt";
  if (std::getenv("QUILLORA_WRITE_EXPECTATIONS")) testsupport::WriteFileBytes(expected, dump);
  EXPECT_EQ(dump, testsupport::ReadFileBytes(expected));
}

}  // namespace
}  // namespace pagination
