#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/Section.h"

using rtftest::TRtfRun;
using Pars = std::vector<std::string>;

namespace {

using rtftest::Rtf;

// A paragraph with range marks as "<type" and ">type", pictures as "P", objects as "O",
// paragraph marks as "|", note numbers as "#".
std::string Marked(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) continue;
    if (item.Code == rcRangeStart || item.Code == rcRangeEnd) {
      const TField* field = static_cast<const TField*>(
          ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field));
      out += item.Code == rcRangeStart ? "<" : ">";
      out += field ? std::to_string(field->Type) : "?";
    } else if (item.Code == rcPicture) {
      out += PictureFromHandle(static_cast<uint32_t>(item.Value)) ? "P" : "P?";
    } else if (item.Code == rcObject) {
      out += "O";
    } else if (item.Code == rcSpecialChar && item.Value == ccParMark) {
      out += "|";
    } else if (item.Code == rcSpecialChar && item.Value == ccNoteRef) {
      out += "#";
    } else if (item.Code == rcWideChar) {
      out += "<U+" + std::to_string(item.Value) + ">";
    }
  }
  return out;
}

Pars AllPars(const TDoc& doc) {
  Pars out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) out.push_back(Marked(*doc.ParAt(i)));
  return out;
}

std::vector<const TField*> Fields(const TDoc& doc, uint8_t type) {
  std::vector<const TField*> out;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == type) out.push_back(doc.FieldAt(i));
  return out;
}

TEST(RtfFields, InstructionsAndResults) {
  struct TCase {
    const char* Body;
    const char* Text;       // paragraph 0
    const char* Instruction;  // of the one field, "" for none
  } cases[] = {
      // The keyword in its canonical spelling.
      {"{\\field{\\*\\fldinst hyperlink \"x\"}{\\fldrslt text}}", "<0text>0", "HYPERLINK \"x\""},
      {"{\\field{\\*\\fldinst {\\b  PAGE }}{\\fldrslt 3}}", "<03>0", "PAGE"},
      // Localised switch words become English; arguments stay as written.
      {"{\\field{\\*\\fldinst NUMPAGES \\\\* ARABE}{\\fldrslt 3}}", "<03>0", "NUMPAGES \\* ARABIC"},
      {"{\\field{\\*\\fldinst HYPERLINK \"http://h/initial\"}{\\fldrslt l}}", "<0l>0", "HYPERLINK \"http://h/initial\""},
      // A keyword that is no field keeps only its result.
      {"{\\field{\\*\\fldinst NOSUCHFIELD a}{\\fldrslt kept}}", "kept", ""},
      {"{\\field{\\*\\fldinst }{\\fldrslt kept}}", "kept", ""},
      // An empty result of most fields shows "?".
      {"{\\field{\\*\\fldinst DATE}{\\fldrslt }}", "<0?>0", "DATE"},
      // PRIVATE fields and empty links leave nothing.
      {"a{\\field{\\*\\fldinst PRIVATE data}{\\fldrslt }}b", "ab", ""},
      {"a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt }}b", "ab", ""},
      // Nested fields in an instruction are skipped.
      {"{\\field{\\*\\fldinst REF {\\field{\\*\\fldinst PAGE}} b}{\\fldrslt r}}", "<0r>0", "REF  b"},
  };
  for (const TCase& c : cases) {
    TRtfRun run(Rtf(c.Body));
    ASSERT_TRUE(run.Ok) << c.Body;
    EXPECT_EQ(Marked(*run.Document.ParAt(0)), c.Text) << c.Body;
    const std::vector<const TField*> fields = Fields(run.Document, rtField);
    if (*c.Instruction == 0) {
      EXPECT_TRUE(fields.empty()) << c.Body;
    } else {
      ASSERT_EQ(fields.size(), 1u) << c.Body;
      EXPECT_EQ(fields[0]->Text, c.Instruction) << c.Body;
    }
  }
}

TEST(RtfFields, SymbolFieldWithEmptyResultShowsItsCharacter) {
  rtftest::TFontEnvironment fonts;
  TRtfRun run(Rtf("{\\fonttbl{\\f0 Arial;}}{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt }}"
                  "{\\field{\\*\\fldinst SYMBOL 8364}{\\fldrslt }}"));
  const std::string par = rtftest::Render(*run.Document.ParAt(0));
  const int32_t symbol = fonts.Font("Symbol", kUndefined);
  const int32_t arial = fonts.Font("Arial", 0);
  EXPECT_NE(par.find("[0:" + std::to_string(symbol) + "]\xB7[0:" + std::to_string(arial) + "]"), std::string::npos) << par;
  EXPECT_NE(par.find("<U+20AC>"), std::string::npos) << par;
  EXPECT_EQ(Fields(run.Document, rtField).size(), 2u);
}

TEST(RtfFields, LinkAroundAPictureThatComesFirst) {
  const std::string png = "89504e470d0a1a0a";
  TRtfRun run(Rtf("{\\pict\\pngblip\\picwgoal100\\pichgoal100 " + png + "}"
                  "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt }}b"));
  EXPECT_EQ(Marked(*run.Document.ParAt(0)), "<0P>0b");
}

TEST(RtfFields, IncludePictureWithEmptyResultGetsAPlaceholder) {
  TRtfRun run(Rtf("{\\field{\\*\\fldinst INCLUDEPICTURE \"missing.png\"}{\\fldrslt }}"));
  EXPECT_EQ(Marked(*run.Document.ParAt(0)), "<0P>0");
  ASSERT_EQ(run.Document.ObjectCount(), 1);
  const TDocObject& placeholder = *run.Document.ObjectAt(0);
  EXPECT_EQ(placeholder.Width, 1440);
  EXPECT_EQ(placeholder.Height, 1440);
  ASSERT_TRUE(placeholder.Image->HasBackingFile());
  std::vector<uint8_t> data;
  ASSERT_TRUE(placeholder.Image->ReadData(data));
  ASSERT_GE(data.size(), 8u);
  EXPECT_EQ(data[1], 'P');
  EXPECT_TRUE(IsAdoptableTempFile(placeholder.Image->BackingFile()));
}

TEST(RtfFields, PositionsOfRangeMarks) {
  TRtfRun run(Rtf("ab{\\field{\\*\\fldinst PAGE}{\\fldrslt 1\\par 2}}c\\par"));
  const std::vector<const TField*> fields = Fields(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Start.Par, 0);
  EXPECT_EQ(fields[0]->Start.Char, 2);
  EXPECT_EQ(fields[0]->End.Par, 1);
  EXPECT_EQ(fields[0]->End.Char, 1);
}

TEST(RtfBookmarks, StartsEndsAndDuplicates) {
  TRtfRun run(Rtf("{\\*\\bkmkstart one}a{\\*\\bkmkend one}\\par"
                  "{\\*\\bkmkstart two}b\\par{\\*\\bkmkend two}c"
                  "{\\*\\bkmkstart one}{\\*\\bkmkend one}{\\*\\bkmkend nosuch}"));
  EXPECT_EQ(AllPars(run.Document), (Pars{"<1a>1|", "<1b|>1", "c"}));
  const std::vector<const TField*> bookmarks = Fields(run.Document, rtBookmark);
  ASSERT_EQ(bookmarks.size(), 2u);
  EXPECT_EQ(bookmarks[0]->Text, "one");
  // Ending at the very start of a paragraph ends at the end of the one before.
  EXPECT_EQ(bookmarks[1]->End.Par, 1);
  EXPECT_EQ(bookmarks[1]->End.Char, 2);
  // A bookmark that ends at the start of the paragraph it started in stays there.
  TRtfRun empty(Rtf("a\\par{\\*\\bkmkstart e}{\\*\\bkmkend e}b"));
  EXPECT_EQ(AllPars(empty.Document), (Pars{"a|", "<1>1b"}));
  // One never ended ends with the text.
  TRtfRun open(Rtf("{\\*\\bkmkstart o}a\\par b"));
  EXPECT_EQ(AllPars(open.Document), (Pars{"<1a|", "b>1"}));
}

TEST(RtfNotes, FootnotesAndEndnotes) {
  TRtfRun run(Rtf("text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note one}more"
                  "{\\footnote\\ftnalt\\pard\\plain end\\par note}after\\par"));
  ASSERT_TRUE(run.Ok);
  TDoc& doc = run.Document;
  EXPECT_EQ(doc.StoryCount(stMain), 2);
  EXPECT_EQ(doc.StoryCount(stFootnotes), 1);
  EXPECT_EQ(doc.StoryCount(stEndnotes), 2);
  // A note without its own number mark takes the character before it as its reference.
  EXPECT_EQ(AllPars(doc), (Pars{"text<3#>3mor<3e>3after|", "", "<2# note one|>2", "<2end|", "note|>2"}));
  const std::vector<const TField*> references = Fields(doc, rtNoteRef);
  const std::vector<const TField*> bodies = Fields(doc, rtNoteText);
  ASSERT_EQ(references.size(), 2u);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(references[0]->Automatic, 1);
  EXPECT_EQ(references[1]->Automatic, 0);
  EXPECT_EQ(references[0]->NoteText, bodies[0]);
  EXPECT_EQ(bodies[0]->Reference, references[0]);
  EXPECT_EQ(bodies[0]->Endnote, 0);
  // "\ftnalt" makes an endnote.
  EXPECT_EQ(bodies[1]->Endnote, 1);
  EXPECT_EQ(bodies[1]->Start.Par, 3);
  EXPECT_EQ(bodies[1]->End.Par, 4);
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const TPar& par = *doc.ParAt(i);
    EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), 0).Ok()) << i;
  }
}

TEST(RtfNotes, TableInsideANoteDoesNotDisturbTheRowOutside) {
  TRtfRun run(Rtf("\\trowd\\cellx1000\\cellx2000\\intbl a{\\footnote\\trowd\\cellx500\\intbl n\\cell\\row}\\cell b\\cell\\row"));
  int rows = 0;
  for (int32_t i = 0; i < run.Document.ParCount(); ++i)
    if (const TTableRow* row = run.Document.GetTableRow(i); row && run.Document.IsRowEndPar(i)) {
      ++rows;
      EXPECT_TRUE(row->CellCount == 2 || row->CellCount == 1);
    }
  EXPECT_EQ(rows, 2);
}

TEST(RtfHeadersFooters, ContainersGoToTheSection) {
  TRtfRun run(Rtf("{\\header\\pard head{\\*\\bkmkstart inhead}\\par}{\\footerf\\pard foot}"
                  "{\\headerl\\par}{\\footer\\pard }body"));
  ASSERT_TRUE(run.Ok);
  TDoc& doc = run.Document;
  const TSection& section = *doc.SectionAt(0);
  ASSERT_NE(section.HeaderFooter[hfOddHeader], nullptr);
  ASSERT_NE(section.HeaderFooter[hfFirstFooter], nullptr);
  // A header with nothing but a paragraph end, and an empty footer, are dropped.
  EXPECT_EQ(section.HeaderFooter[hfEvenHeader], nullptr);
  EXPECT_EQ(section.HeaderFooter[hfOddFooter], nullptr);
  EXPECT_EQ(doc.StoryCount(stHeadersFooters), 2);
  EXPECT_EQ(AllPars(doc), (Pars{"body", "<5head|>5", "<5foot|>5"}));
  // Bookmarks are not read in headers.
  EXPECT_TRUE(Fields(doc, rtBookmark).empty());
  EXPECT_EQ(Fields(doc, rtHeaderFooter).size(), 2u);
}

// A footer that ends with a table row keeps the row in its table (rows of cells side by side),
// however the row's definition stands and whatever section words its cells hold; the container
// closes in an empty paragraph after the table.
TEST(RtfHeadersFooters, ATableRowThatEndsAFooterStaysARow) {
  const char* footers[] = {
      "{\\footer\\trowd\\cellx1000\\cellx2000\\intbl left\\cell right\\cell\\row}",
      "{\\footer\\trowd\\cellx1000\\cellx2000\\intbl left\\cell right\\sectd\\endnhere\\cell{\\trowd\\cellx1000\\cellx2000\\row}}",
      "{\\footer{\\trowd\\cellx1000\\cellx2000\\pard\\intbl left\\cell right\\cell\\row\\par}}",
  };
  for (const char* footer : footers) {
    SCOPED_TRACE(footer);
    TRtfRun run(Rtf(std::string(footer) + "body"));
    ASSERT_TRUE(run.Ok);
    TDoc& doc = run.Document;
    ASSERT_NE(doc.SectionAt(0)->HeaderFooter[hfOddFooter], nullptr);
    const int32_t first = doc.StoryStart(stHeadersFooters);
    ASSERT_EQ(doc.StoryCount(stHeadersFooters), 4);
    for (int32_t p = first; p < first + 3; ++p) EXPECT_TRUE(doc.IsTablePar(p)) << p;
    ASSERT_TRUE(doc.IsRowEndPar(first + 2));
    const TTableRow* row = doc.GetTableRow(first + 2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CellCount, 2);
    EXPECT_FALSE(doc.IsTablePar(first + 3));
    EXPECT_EQ(rtftest::Chars(*doc.ParAt(first + 3)), "|");
  }
}

}  // namespace

namespace {

// "\chpgn", the current page number of a header or footer, is a PAGE field that layout numbers
// page by page: "Page \chpgn of 6" no longer reads "Page  of 6".
TEST(RtfFields, ThePageNumberWordIsAPageField) {
  TRtfRun run(Rtf("{\\footer\\pard Page \\chpgn  of 6\\par}Text\\par"));
  ASSERT_TRUE(run.Ok);
  const TField* page = nullptr;
  for (int32_t i = 0; i < run.Document.FieldCount(); ++i)
    if (run.Document.FieldAt(i)->Type == rtField && run.Document.FieldAt(i)->Kind == fkPage) page = run.Document.FieldAt(i);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(rtftest::StoryChars(run.Document, stHeadersFooters).find("Page 1 of 6"), std::string::npos)
      << rtftest::StoryChars(run.Document, stHeadersFooters);
}

}  // namespace
