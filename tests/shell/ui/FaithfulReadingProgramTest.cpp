// Documents a person opens with Ctrl+O show what their files hold: headings numbered as the
// outline numbers them, a header repeating a heading in the letters it is written in, white
// headings on the dark band of their character shading, paragraphs on their shading and in their
// borders. Each test
// opens a fixture of the project's own through the Open Document dialog of the real program and
// photographs the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "editing/AttributeQueries.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/TestSupport.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"
#include "ProgramTestSupport.h"

namespace {

using namespace programtest;
namespace fs = std::filesystem;

// Found before any test starts the program, which changes the current folder.
const fs::path kData = testsupport::DataDir();

class FaithfulReadingProgramTest : public TProgramTest {
protected:
  FaithfulReadingProgramTest() : TProgramTest(1000, 760) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }


  void SavePicture(const char* name) {
    QTest::qWait(150);
    EXPECT_TRUE(MainForm().grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
  }

  static std::string Utf8(const WideString& text) {
    AnsiString out;
    WideToUtf8(text, out);
    return out;
  }
  static WideString ParText(TPar& par) {
    par.BuildUnicodeText();
    WideString text(par.UnicodeChars(), par.UnicodeChars() + par.CharCount());
    if (!text.empty()) text.pop_back();  // the paragraph mark
    return text;
  }
};

// The headings of an OpenDocument file whose automatic styles are based on "Heading" carry the
// outline's numbers from the first reading, as LibreOffice shows them.
TEST_F(FaithfulReadingProgramTest, OutlineNumbersShowOnTheHeadingsOfAnOpenDocumentFile) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "odt" / "outline-numbers.odt");
  ASSERT_NE(doc, nullptr);
  std::vector<std::string> labels;
  for (int32_t i = 0; i < doc->StoryCount(stMain); ++i) {
    WideString label = doc->ParAt(i)->GetListNumberText();
    while (!label.empty() && (label.back() == u' ' || label.back() == u'\t')) label.pop_back();
    labels.push_back(Utf8(label));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "1.1", "", "2", "3", "3.1", "3.2"}));
  SavePicture("reading-odt-outline-numbers.png");
}

// A header's STYLEREF repeats a heading written in Greek and Cyrillic with a euro sign: the page
// shows those letters in the header, not question marks.
TEST_F(FaithfulReadingProgramTest, AHeaderRepeatsAGreekAndCyrillicHeadingAsWritten) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "editing" / "styleref-header-greek.rtf");
  ASSERT_NE(doc, nullptr);
  QTest::qWait(200);  // the pages painted, their headers laid out for them
  TField* header = doc->SectionAt(0)->HeaderFooter[hfOddHeader];
  ASSERT_NE(header, nullptr);
  const std::string shown = Utf8(ParText(*doc->ParAt(header->Start.Par)));
  EXPECT_EQ(shown.rfind("Chapter: \xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC \xCE\xBA\xCE\xB1\xCE\xB9 "
                        "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xE2\x82\xAC - page ",
                        0),
            0u)
      << shown;
  EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
  SavePicture("reading-header-styleref-greek.png");
}

// White headings on a dark band of character shading: the band is the characters' background, so
// the letters stay readable instead of vanishing white on white.
TEST_F(FaithfulReadingProgramTest, WhiteHeadingsKeepTheirDarkBand) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "rtf" / "shaded-heading.rtf");
  ASSERT_NE(doc, nullptr);
  const auto at = [&](int32_t par) {
    TCharFormat attrs;
    GetCharAttrsAt(*doc, TDocPos{par, 1, 0, 0}, attrs);
    return std::make_pair(attrs[csColor], attrs[csHighlight]);
  };
  EXPECT_EQ(at(0), std::make_pair(0xFFFFFF, 0x7D491F));  // white on RGB(31, 73, 125)
  EXPECT_EQ(at(2), std::make_pair(0xFFFFFF, 0));         // white on black
  EXPECT_EQ(at(1).second, static_cast<int32_t>(0xFF000000));  // the body text has no band
  SavePicture("reading-rtf-shaded-heading.png");
}

// Paragraph shading and borders are painted: a dark band from margin to margin behind a white
// heading, a red box, and two yellow paragraphs that form one band. Counted in the picture of the
// document's surface.
TEST_F(FaithfulReadingProgramTest, ParagraphShadingAndBordersArePainted) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "rtf" / "paragraph-shading-borders.rtf");
  ASSERT_NE(doc, nullptr);
  QTest::qWait(150);
  const QImage picture = DocFormWidgetOf(*doc)->Surface().grab().toImage();
  const auto count = [&](QRgb wanted, int& widest) {
    int total = 0;
    widest = 0;
    for (int y = 0; y < picture.height(); ++y) {
      int run = 0;
      for (int x = 0; x < picture.width(); ++x) {
        if ((picture.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) {
          ++total;
          widest = std::max(widest, ++run);
        } else {
          run = 0;
        }
      }
    }
    return total;
  };
  int bandWidth = 0, redWidth = 0, yellowWidth = 0;
  const int band = count(qRgb(31, 73, 125), bandWidth);
  const int red = count(qRgb(255, 0, 0), redWidth);
  const int yellow = count(qRgb(255, 255, 0), yellowWidth);
  // The text column at this zoom is several hundred pixels wide; the bands and the box's top and
  // bottom lines reach across it, far wider than any letter.
  EXPECT_GT(bandWidth, 300) << band;
  EXPECT_GT(band, bandWidth * 10);
  EXPECT_GT(redWidth, 300) << red;
  EXPECT_GT(yellowWidth, 300) << yellow;
  EXPECT_TRUE(ParDecoration(doc->ParAt(0)->Format).Shaded);
  EXPECT_EQ(ParDecoration(doc->ParAt(2)->Format).Sides, pbAllSides);
  SavePicture("reading-rtf-paragraph-shading-borders.png");
}

// A header whose whole text stands in a floating VML text box shows that text: the box's table
// cells are read in place in the header, on every page.
TEST_F(FaithfulReadingProgramTest, AHeaderHeldInAVmlTextBoxShowsItsText) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "docx" / "vml-header-box.docx");
  ASSERT_NE(doc, nullptr);
  TField* header = doc->SectionAt(0)->HeaderFooter[hfOddHeader];
  ASSERT_NE(header, nullptr);
  std::string shown;
  for (int32_t p = header->Start.Par; p <= header->End.Par; ++p) shown += Utf8(ParText(*doc->ParAt(p))) + "|";
  EXPECT_NE(shown.find("CEDAW/C/XYZ/6-7"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Distr.: General 24 March 2010"), std::string::npos) << shown;
  SavePicture("reading-docx-vml-header-box.png");
}

// A footer whose page number is bold inside a table cell shows the number of the page painted
// last, here the third page after Ctrl+End, never a number left from an earlier page.
TEST_F(FaithfulReadingProgramTest, ABoldPageNumberInAFooterCellFollowsThePage) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "editing" / "bold-page-footer.rtf");
  ASSERT_NE(doc, nullptr);
  QWidget& surface = DocFormWidgetOf(*doc)->Surface();
  surface.setFocus();
  QTest::keyClick(&surface, Qt::Key_End, Qt::ControlModifier);
  QTest::qWait(300);  // the last page painted, its footer laid out for it
  TField* footer = doc->SectionAt(0)->HeaderFooter[hfOddFooter];
  ASSERT_NE(footer, nullptr);
  std::string shown;
  for (int32_t p = footer->Start.Par; p <= footer->End.Par; ++p) {
    const std::string text = Utf8(ParText(*doc->ParAt(p)));
    if (text.rfind("Page ", 0) == 0) shown = text;
  }
  EXPECT_EQ(shown.substr(0, 6), "Page 3") << shown;
  SavePicture("reading-bold-footer-page-number.png");
}

// Wingdings has no installed face: its check mark is painted as a check mark, alike as the byte FC
// of the font and as the character U+F0FC (before, a letter of a Western code page and a missing
// glyph's box). The list's bullets and the running text keep the font and its codes.
TEST_F(FaithfulReadingProgramTest, WingdingsBulletsAndTextShowTheirCheckMarks) {
  TDoc* doc = OpenCopyWithCtrlO(kData / "rtf" / "wingdings-bullets.rtf");
  ASSERT_NE(doc, nullptr);
  // Kept as typed: the first paragraph's byte FC and the bullet's code in Wingdings.
  TCharFormat attrs;
  GetCharAttrsAt(*doc, TDocPos{0, 0, 0, 0}, attrs);
  ASSERT_TRUE(IsDefined(attrs[csFont]));
  EXPECT_EQ(FontManager->FontName(attrs[csFont]), "Wingdings");
  EXPECT_EQ(doc->ParAt(0)->CharCodeAt(0), 0xFC);

  const TAutoList* list = doc->ListOfHandle(static_cast<uint32_t>(doc->ParAt(2)->Format[psList]));
  ASSERT_NE(list, nullptr);
  const TListLevel& level = list->Levels[0];
  ASSERT_FALSE(level.LevelText.empty());
  EXPECT_TRUE(level.LevelText[0] == 0xF0FC || level.LevelText[0] == 0xFC) << static_cast<int>(level.LevelText[0]);
  ASSERT_TRUE(IsDefined(level.CharFormat[csFont]));
  EXPECT_EQ(FontManager->FontName(level.CharFormat[csFont]), "Wingdings");
  QWidget& surface = DocFormWidgetOf(*doc)->Surface();
  surface.setFocus();
  // The caret away from the marks, into the list, the page still showing its top.
  QTest::keyClick(&surface, Qt::Key_Down);
  QTest::keyClick(&surface, Qt::Key_Down);
  QTest::qWait(300);
  const QImage picture = surface.grab().toImage();
  SavePicture("reading-rtf-wingdings-bullets.png");
  // The ink of the two large paragraphs: the first two bands of rows with dark pixels on the page
  // (the rulers and the scroll bar left out).
  const auto ink = [&](int x, int y) {
    if (x < 60 || y < 40 || x > picture.width() - 40) return false;
    const QRgb p = picture.pixel(x, y);
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
  };
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < picture.height(); ++y) {
    bool any = false;
    for (int x = 0; x < picture.width() && !any; ++x) any = ink(x, y);
    if (!any) continue;
    if (!bands.empty() && bands.back().second == y - 1) bands.back().second = y;
    else bands.emplace_back(y, y);
  }
  ASSERT_GE(bands.size(), 2u);
  const auto mask = [&](std::pair<int, int> band) {
    int left = picture.width(), right = -1;
    for (int y = band.first; y <= band.second; ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (ink(x, y)) left = std::min(left, x), right = std::max(right, x);
    std::vector<std::string> rows;
    for (int y = band.first; y <= band.second; ++y) {
      std::string row;
      for (int x = left; x <= right; ++x) row += ink(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  };
  const std::vector<std::string> byte = mask(bands[0]), character = mask(bands[1]);
  std::string shown;
  for (const std::string& row : byte) shown += row + "\n";
  EXPECT_EQ(byte, character) << shown;
  EXPECT_GT(byte.size(), 10u) << shown;  // a 36-point mark, not a speck
}

}  // namespace
