// Copy and paste in the running program through the system clipboard (Qt's, off-screen): a
// copy offers text/rtf and text/plain, pasting the RTF into another document window gives the
// same paragraphs, and another program's plain text keeps its non-Latin characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>

#include "DocWindowFixture.h"
#include "document/Par.h"
#include "window/ClipboardManager.h"

namespace {

// Every paragraph's character codes, the last without its ending character.
std::string Codes(const TDoc& doc, int32_t last) {
  std::string codes;
  for (int32_t p = doc.StoryStart(stMain); p <= last; ++p) {
    const TPar* par = doc.ParAt(p);
    const int32_t count = par->CharCount() - (p == last ? 1 : 0);
    codes.append(reinterpret_cast<const char*>(par->CharCodes.Data()), static_cast<size_t>(count));
    codes += '|';
  }
  return codes;
}

TEST_F(DocWindowTest, CopyThenPasteThroughTheSystemClipboard) {
  Open("rtf/testRTFBoldItalic.rtf");
  TDoc& source = *Doc;
  int32_t last = source.StoryEnd(stMain);
  while (last > 0 && source.ParAt(last)->CharCount() <= 1) --last;
  source.Edit.Selection.SetRange(0, 0, last, source.ParAt(last)->CharCount() - 1);
  ASSERT_TRUE(CopyToClipboard(source));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
  EXPECT_TRUE(data->text().startsWith(QStringLiteral("bold\n")) || data->text().startsWith(QStringLiteral("bold\r\n")))
      << data->text().toStdString();
  EXPECT_FALSE(data->data(QStringLiteral("text/rtf")).endsWith('\0'));
  EXPECT_FALSE(data->hasHtml());
  // Into a new document of its own window.
  Open("rtf/heading.rtf");
  TDoc& target = *Doc;
  target.Edit.Selection.SetRange(0, 0, target.StoryEnd(stMain), target.ParAt(target.StoryEnd(stMain))->CharCount() - 1);
  PasteFromClipboard(target);
  QApplication::processEvents();
  EXPECT_EQ(Codes(target, last), Codes(source, last));
  for (int32_t p = 0; p < last; ++p) EXPECT_EQ(target.ParAt(p)->Stream.Size(), source.ParAt(p)->Stream.Size()) << p;
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-paste.png")));
}

TEST_F(DocWindowTest, AnotherProgramsPlainTextKeepsItsCharacters) {
  Open("rtf/heading.rtf");
  const QString text = QStringLiteral("Gr\u00FC\u00DFe \u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C");
  QGuiApplication::clipboard()->setText(text);
  Doc->Edit.Selection.SetRange(0, 0, Doc->StoryEnd(stMain), Doc->ParAt(Doc->StoryEnd(stMain))->CharCount() - 1);
  PasteFromClipboard(*Doc);
  // Copied back out, the text is the same.
  Doc->Edit.Selection.SetRange(0, 0, 0, Doc->ParAt(0)->CharCount() - 1);
  ASSERT_TRUE(CopyToClipboard(*Doc));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
}

}  // namespace
