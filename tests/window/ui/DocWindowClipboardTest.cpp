// Copy and paste in the running program through the system clipboard (Qt's, off-screen): a
// copy offers text/rtf and text/plain, pasting the RTF into another document window gives the
// same paragraphs, and another program's plain text keeps its non-Latin characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <string>

#include "DocWindowFixture.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Par.h"
#include "support/LoopbackHttpServer.h"
#include "document/DocObject.h"
#include "core/Options.h"
#include "files/DocFormats.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/SaveOutput.h"
#include "platform/CfHtml.h"
#include "platform/Clipboard.h"
#include "window/ClipboardManager.h"
#include "support/Fixtures.h"

namespace {

class DocWindowClipboardTest : public DocWindowTest {};

// Every paragraph's character codes, the last without its ending character.
std::string Codes(const TDoc& doc, int32_t last) {
  std::string codes;
  for (int32_t p = doc.StoryStart(stMain); p <= last; ++p) {
    const TPar* par = doc.ParAt(p);
    const int32_t count = par->CharCount() - (p == last ? 1 : 0);
    codes.append(reinterpret_cast<const char*>(par->CharCodes().Data()), static_cast<size_t>(count));
    codes += '|';
  }
  return codes;
}

TEST_F(DocWindowClipboardTest, CopyThenPasteThroughTheSystemClipboard) {
  Open("bold-italic.rtf");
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
  // Every copy offers the web page too, with the copied text in it.
  EXPECT_TRUE(data->hasHtml());
  // The page's paragraph rule is bold italic, the most used look; a bold paragraph turns italic off.
  EXPECT_TRUE(data->html().contains(QStringLiteral("<p>bold italic</p>"))) << data->html().toStdString();
  EXPECT_TRUE(data->html().contains(QStringLiteral("<p><span style=\"font-style:normal\">bold</span></p>")))
      << data->html().toStdString();
  // Into a new document of its own window.
  Open("headings.rtf");
  TDoc& target = *Doc;
  target.Edit.Selection.SetRange(0, 0, target.StoryEnd(stMain), target.ParAt(target.StoryEnd(stMain))->CharCount() - 1);
  PasteFromClipboard(target);
  QApplication::processEvents();
  EXPECT_EQ(Codes(target, last), Codes(source, last));
  for (int32_t p = 0; p < last; ++p) EXPECT_EQ(target.ParAt(p)->Stream.Size(), source.ParAt(p)->Stream.Size()) << p;
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-paste.png")));
}

TEST_F(DocWindowClipboardTest, AnotherProgramsPlainTextKeepsItsCharacters) {
  Open("headings.rtf");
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

// The web-page writer as a test registers it: a fixed page with the fragment markers.
const std::string& TestPage() {
  static const std::string page = [] {
    std::string text(1000, 'x');
    text.replace(300, kStartFragmentMarker.size(), kStartFragmentMarker);
    text.replace(800, kEndFragmentMarker.size(), kEndFragmentMarker);
    return text;
  }();
  return page;
}
uint8_t WriteTestPage(TSaveContext& context) {
  context.Out.Put(TestPage());
  return 0;
}

TEST_F(DocWindowClipboardTest, AnHtmlCopyOffersThePageAndReadsBackWithItsHeader) {
  Open("headings.rtf");
  RegisterDocWriter(kHtmlWriter, &WriteTestPage);
  ClipboardManager().CopyAsHtml = true;
  Doc->Edit.Selection.SetRange(0, 0, 0, Doc->ParAt(0)->CharCount() - 1);
  const bool copied = CopyToClipboard(*Doc);
  ClipboardManager().CopyAsHtml = false;
  RegisterDocWriter(kHtmlWriter, nullptr);
  ASSERT_TRUE(copied);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data->hasHtml());
  EXPECT_EQ(data->html().toStdString(), TestPage());
  // Read back, the block has its header again.
  TClipboardManager& manager = ClipboardManager();
  ASSERT_TRUE(manager.Open(0));
  std::string block;
  EXPECT_TRUE(manager.GetData(cfHtml, block));
  manager.Close();
  ASSERT_EQ(block.size(), 1105u);
  EXPECT_EQ(block.substr(0, 105),
            "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000001105\r\n"
            "StartFragment:0000000427\r\nEndFragment:0000000903\r\n");
  EXPECT_EQ(PageOfCfHtml(block), TestPage());
}

TEST_F(DocWindowClipboardTest, AnotherProgramsWebContentGivesItsSourceAddress) {
  struct Case {
    QByteArray Source;
    std::string Url;
  };
  const QString url = QStringLiteral("http://example.org/a page.html");
  const Case cases[] = {
      {url.toUtf8() + "\nTitle", "http://example.org/a page.html"},  // as UTF-8, the title on the next line
      {QByteArray(reinterpret_cast<const char*>(url.utf16()), url.size() * 2), "http://example.org/a page.html"},  // UTF-16
      {QByteArray(), ""},
  };
  for (const Case& c : cases) {
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p>hello</p>"));
    if (!c.Source.isEmpty()) data->setData(QStringLiteral("text/x-moz-url-priv"), c.Source);
    QGuiApplication::clipboard()->setMimeData(data);
    TClipboardManager& manager = ClipboardManager();
    ASSERT_TRUE(manager.Open(0));
    manager.ParseHtmlClip();
    EXPECT_EQ(manager.HtmlSourceUrl(), c.Url);
    EXPECT_EQ(PageOfCfHtml(manager.HtmlSource()), "<p>hello</p>");
    // Web content alone is nothing to paste.
    EXPECT_FALSE(manager.HasPasteableData());
    manager.Close();
  }
}

}  // namespace

namespace {

// Plain text copied from an encrypted document: closing the main window asks whether to leave it
// to other programs. Cancel keeps the window open and the text on the clipboard; No closes and
// empties the clipboard.
TEST_F(DocWindowClipboardTest, ClosingAfterACopyFromAnEncryptedDocumentAsksAboutTheClipboard) {
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  Open("bold-italic.rtf");
  MainForm().show();
  Doc->FormatId = kFormatEncrypted;
  Doc->Edit.Selection.SetRange(0, 0, 0, 4);
  ASSERT_TRUE(CopyToClipboard(*Doc));
  ASSERT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bold"));

  presenter.Click(mbkCancel);
  EXPECT_FALSE(MainForm().close());
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text,
            "The Windows clipboard contains uncoded data copied from an encrypted document. Do you want to leave that "
            "data available to other applications?");
  EXPECT_TRUE(MainForm().isVisible());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bold"));

  presenter.Click(mbkNo);
  EXPECT_TRUE(MainForm().close());
  EXPECT_EQ(presenter.Shown.size(), 2u);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(data == nullptr || data->formats().isEmpty());
  SetMessagePresenter(nullptr);
}

// A copy from a plain document closes without a question.
TEST_F(DocWindowClipboardTest, ClosingAfterAnOrdinaryCopyAsksNothing) {
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  Open("bold-italic.rtf");
  MainForm().show();
  Doc->Edit.Selection.SetRange(0, 0, 0, 4);
  ASSERT_TRUE(CopyToClipboard(*Doc));
  EXPECT_TRUE(MainForm().close());
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bold"));
  SetMessagePresenter(nullptr);
}

}  // namespace

namespace {

// The program fetches the picture a pasted web clip links to from the web (here a server on
// this machine) with the setting on; with it off the clipboard's own picture goes in.
TEST_F(DocWindowClipboardTest, AWebClipsLinkedPictureIsDownloadedByTheProgram) {
  setenv("no_proxy", "127.0.0.1", 1);
  testsupport::TLoopbackHttpServer server;
  const std::string linked = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "palette.png");
  const std::string own = testsupport::ReadFileBytes(testsupport::DataDir() / "pictures" / "grey1.png");
  server.Serve("/pics/a.png", linked);
  const bool setting = Options().LoadSave.DnldImgsFromWeb;
  // The size a picture pastes at, from its bytes alone.
  const auto pastedSize = [&](const std::string& png, bool html) {
    auto* data = new QMimeData;
    if (html) data->setHtml(QString::fromStdString("<p><img src=\"" + server.Url("/pics/a.png") + "\"></p>"));
    data->setData(QStringLiteral("image/png"), QByteArray(png.data(), static_cast<qsizetype>(png.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    Open("headings.rtf");
    Doc->Edit.Selection.SetRange(0, 0, 0, 0);
    const int32_t before = Doc->ObjectCount();
    PasteFromClipboard(*Doc);
    EXPECT_EQ(Doc->ObjectCount(), before + 1);
    const TDocObject& picture = *Doc->ObjectAt(Doc->ObjectCount() - 1);
    return std::make_pair(picture.Width, picture.Height);
  };
  const auto linkedSize = pastedSize(linked, false);
  const auto ownSize = pastedSize(own, false);
  ASSERT_NE(linkedSize, ownSize);
  Options().LoadSave.DnldImgsFromWeb = true;
  EXPECT_EQ(pastedSize(own, true), linkedSize);
  Options().LoadSave.DnldImgsFromWeb = false;
  EXPECT_EQ(pastedSize(own, true), ownSize);
  Options().LoadSave.DnldImgsFromWeb = setting;
}

}  // namespace
