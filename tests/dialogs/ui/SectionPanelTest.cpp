// The Sections page's widgets: the properties box hands a single click on a link and a double
// click on a group's name to its owner (a double click elsewhere does nothing), shows the
// pointing hand only over links that change something, breaks its lines again with a scroll bar
// when they do not all show; the panel lists the sections and arranges the box below them.
#include "dialogs/ui/SectionPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

std::string Link(int id, const std::string& text) { return "\x01\x02" + std::to_string(id) + "\x03" + text + "\x01"; }
std::string Heading(int group, const char* name) {
  return Link(group, "\x05") + "\t\x04\x02" + std::to_string(group) + "\x03" + name + ":\t\x04";
}

TEST(SectPropBox, ClicksOnLinksAndDoubleClicksOnGroupNamesReachTheOwner) {
  TSectPropBox box;
  box.resize(300, 200);
  box.SetVisibleLines(12);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.SetText(Heading(2, "Column Settings") + "\r1 column. " + Link(8, "Change...") + "\r\r" + Link(11, "\x07") +
              "Mirror margins");
  std::vector<int32_t> clicked, toggled;
  box.OnLinkClick = [&](int32_t code, QPoint) { clicked.push_back(code); };
  box.OnGroupDoubleClick = [&](int32_t group) { toggled.push_back(group); };

  const QPoint glyph = box.LinkPoint(2);
  const QPoint change = box.LinkPoint(8);
  const QPoint check = box.LinkPoint(11);
  ASSERT_GE(glyph.x(), 0);
  ASSERT_GE(change.x(), 0);
  ASSERT_GE(check.x(), 0);
  for (const QPoint at : {glyph, change, check}) QTest::mouseClick(&box, Qt::LeftButton, {}, at);
  EXPECT_EQ(clicked, (std::vector<int32_t>{2, 8, 11}));

  // The group's name is a double-click region: a double click toggles, a single click does not.
  const TSectPropHLink* name = box.LinkAt(QPoint(glyph.x() + 20, glyph.y()));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Kind, slkDoubleClick);
  clicked.clear();
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(glyph.x() + 20, glyph.y()));
  EXPECT_TRUE(clicked.empty());
  QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(glyph.x() + 20, glyph.y()));
  EXPECT_EQ(toggled, (std::vector<int32_t>{2}));
  QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(10, box.height() - 10));
  QTest::mouseDClick(&box, Qt::LeftButton, {}, change);
  EXPECT_EQ(toggled, (std::vector<int32_t>{2})) << "a double click elsewhere does nothing";

  // The pointing hand over "Change...", the arrow over the check box and the plain text.
  box.FingerCursor = QCursor(Qt::CrossCursor);
  QTest::mouseMove(&box, change);
  EXPECT_EQ(box.cursor().shape(), Qt::CrossCursor);
  QTest::mouseMove(&box, check);
  EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(box.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/section-properties-box.png")));
}

TEST(SectPropBox, ALongTextShowsTheScrollBarWhichMovesTheLines) {
  TSectPropBox box;
  box.resize(160, 60);
  box.SetVisibleLines(3);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  std::string text;
  for (int i = 1; i <= 12; ++i) text += "Line " + std::to_string(i) + "\r";
  box.SetText(text);
  EXPECT_TRUE(box.ScrollBar->isVisible());
  EXPECT_EQ(box.ScrollBar->maximum(), static_cast<int>(box.Lines().Lines.size()) - 3);
  EXPECT_LE(box.ScrollBar->x() + box.ScrollBar->width(), box.width());
  box.ScrollBar->setValue(4);
  EXPECT_EQ(box.Lines().FirstVisible, 4);
  box.SetText("Short");
  EXPECT_FALSE(box.ScrollBar->isVisible());
  EXPECT_EQ(box.Lines().FirstVisible, 0);
}

TEST(SectionPanel, TheListShowsTheSectionsAndTheBoxFillsWholeLinesBelow) {
  TSectionPanel panel;
  panel.resize(220, 400);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  std::vector<int32_t> highlighted;
  panel.OnHighlight = [&](int32_t section) { highlighted.push_back(section); };
  panel.SetSections(3, 1, 0);
  ASSERT_EQ(panel.SectionList->count(), 3);
  EXPECT_EQ(panel.SectionList->item(2)->text(), "Section 3");
  EXPECT_EQ(panel.Highlighted(), 1);
  EXPECT_TRUE(highlighted.empty()) << "setting the rows is no user's click";
  QTest::mouseClick(panel.SectionList->viewport(), Qt::LeftButton, {},
                    panel.SectionList->visualItemRect(panel.SectionList->item(2)).center());
  EXPECT_EQ(highlighted, (std::vector<int32_t>{2}));
  panel.SetSections(3, -1, 0);
  EXPECT_EQ(panel.Highlighted(), -1);

  EXPECT_EQ(panel.SectionsLbl->text(), "Sections:");
  EXPECT_EQ(panel.PropertiesLbl->text(), "Section properties:");
  EXPECT_EQ(panel.SectionList->geometry(), QRect(2, 17, 216, 100)) << "at most 100 pixels high";
  const int lineHeight = panel.PropBox->LineHeight();
  EXPECT_EQ((panel.PropBox->height() - 8) % lineHeight, 0);
  EXPECT_LE(panel.PropBox->geometry().bottom(), panel.height());
  EXPECT_EQ(panel.PropBox->y(), panel.PropertiesLbl->y() + 17);
  panel.resize(220, 120);
  EXPECT_EQ(panel.SectionList->height(), 48) << "40% of a short panel";
}

}  // namespace
