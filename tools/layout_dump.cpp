// Developer tool: prints the pages of a document as layout builds them, every box with its
// place and size and the first characters of every line. Reads an RTF file given on the command
// line, or lays out a small document built here when none is given. The file is only read: two
// runs on one file both work. With --pages only the number of pages is printed (for measuring
// a whole load and pagination).
//
//   layout_dump [file.rtf] [--draft] [--pages]
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/LayoutDump.h"
#include "services/DocumentServices.h"

namespace {

void AddText(TDoc& doc, TPar* par, const std::string& text, bool firstUsed) {
  (void)doc;
  (void)firstUsed;
  par->AppendText(text);
  par->AppendRecord(rcSpecialChar, ccParMark);
}

// A heading, two paragraphs and a table of three cells.
void BuildSample(TDoc& doc) {
  TPar* first = doc.ParAt(0);
  first->Format = DefaultParFormat;
  AddText(doc, first, "A document built by the layout dump", true);
  for (int i = 0; i < 2; ++i)
    AddText(doc, doc.AppendPar(stMain, DefaultParFormat),
            "Lines flow into pages: section blocks, columns, story regions and flow boxes hold the lines "
            "of the paragraphs, and tables get a box per cell.",
            false);
  TTableRow* row = doc.NewTableRow();
  row->CellCount = 3;
  row->PreferredWidth = 5000;
  for (const char* text : {"one", "two", "three"}) {
    TPar* cell = doc.AppendPar(stMain, TableCellParFormat);
    cell->AppendText(text);
    cell->AppendRecord(rcCellEnd, 0);
  }
  doc.AppendPar(stMain, TableCellParFormat)->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  AddText(doc, doc.AppendPar(stMain, DefaultParFormat), "The end.", false);
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  bool draft = false;
  bool pagesOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--draft") == 0)
      draft = true;
    else if (std::strcmp(argv[i], "--pages") == 0)
      pagesOnly = true;
    else if (argv[i][0] == '-') {
      std::fprintf(stderr, "usage: %s [file.rtf] [--draft] [--pages]\n", argv[0]);
      return 2;
    } else
      file = argv[i];
  }

  TDocumentServices documentServices;

  int result = 0;
  {
    TDoc doc(true);
    if (file.empty()) {
      BuildSample(doc);
    } else {
      if (!ReadDocumentFile(doc, file)) {
        std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
        result = 1;
      }
    }
    if (result == 0) {
      if (draft) {
        doc.StoreViewMode(vmDraft1);
        doc.Layout().LayOut(TViewFollow{});
      }
      doc.Paginate(0, TDoc::kPaginateAll);
      if (pagesOnly)
        std::cout << doc.PageCount() << " pages\n";
      else
        std::cout << DumpLayout(doc);
    }
  }

  return result;
}
