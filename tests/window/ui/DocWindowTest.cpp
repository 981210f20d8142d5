// The document window in the real program: a corpus document opened into a window of the main
// window's document area shows its pages on the surface (a screenshot for a person to look at
// goes to the build folder), at the screen's full resolution when the device pixel ratio is 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// The program started as a user starts it, its folders in a temporary home.
class DocWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    std::filesystem::create_directories(home / "run");
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    TDocFormWidget::SetCaretBlinking(false);
    ASSERT_TRUE(Startup({"-dls", "-dss"}));
    MainForm().resize(780, 560);
  }
  void TearDown() override {
    Doc.reset();
    Shutdown();
  }

  // A copy of the corpus file opened into a new window of the document area.
  void Open(const std::string& corpusName) {
    const std::filesystem::path copy = home / std::filesystem::path(corpusName).filename();
    std::filesystem::copy_file(testsupport::CorpusDir() / corpusName, copy);
    Doc = std::make_unique<TDoc>(false);
    TSilentLoadUi ui;
    TLoadServices services;
    services.Ui = &ui;
    TDocLoadTarget target(*Doc);
    TDocOpeningOptions options;
    options.FileName = copy.string();
    ASSERT_TRUE(LoadDocument(target, options, services));
    AddDocFormToArea(MainForm().MdiArea(), *Doc, false);
    QApplication::processEvents();
  }

  TDocFormWidget& Widget() const { return *DocFormWidgetOf(*Doc); }

  // Pixels of the surface's text area that are darker than the page: the painted text.
  int64_t InkPixels() const {
    const QImage& surface = Widget().SurfaceImage();
    const TRect area = Widget().Form()->TextArea();
    const int ratio = static_cast<int>(surface.devicePixelRatio());
    int64_t ink = 0;
    for (int y = area.Top * ratio; y < area.Bottom * ratio; ++y)
      for (int x = area.Left * ratio; x < area.Right * ratio; ++x)
        if (qGray(surface.pixel(x, y)) < 100) ++ink;
    return ink;
  }

  testsupport::TempDir home;
  std::unique_ptr<TDoc> Doc;
};

TEST_F(DocWindowTest, ACorpusDocumentShowsInItsWindow) {
  Open("rtf/heading.rtf");
  TDocFormWidget& widget = Widget();
  ASSERT_EQ(MainForm().MdiArea().subWindowList().size(), 1);
  EXPECT_TRUE(widget.isVisible());
  EXPECT_EQ(MainForm().MdiArea().activeSubWindow(), &widget);
  EXPECT_TRUE(widget.Surface().hasFocus() || !QApplication::focusWidget());
  // The text area lies inside the client, the rulers and bars around it.
  const TRect area = widget.Form()->TextArea();
  EXPECT_EQ(area.Left, 24);
  EXPECT_EQ(area.Top, 24);
  EXPECT_LT(area.Right, widget.Surface().width());
  // The pages were painted onto the surface: text shows.
  EXPECT_GT(InkPixels(), 200);
  // The rulers and bars take their context menus from the main window's menu store.
  for (const char* name : {"RULER", "VERRULER", "HSCRLBAR", "VSCRLBAR"}) EXPECT_NE(MainForm().GetPopupMenu(name), nullptr) << name;
  const QString shot = QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window.png");
  EXPECT_TRUE(MainForm().grab().save(shot));
}

TEST_F(DocWindowTest, ResizingArrangesTheBarsAgainAndRepaints) {
  Open("rtf/heading.rtf");
  TDocFormWidget& widget = Widget();
  widget.resize(420, 300);
  QApplication::processEvents();
  const TRect area = widget.Form()->TextArea();
  EXPECT_EQ(area.Right, widget.Surface().width() - widget.Form()->Bars().VerBar.Width());
  EXPECT_EQ(widget.SurfaceImage().width(), widget.Surface().width() * widget.SurfaceImage().devicePixelRatio());
  EXPECT_GT(InkPixels(), 100);
  // The window never becomes smaller than 100 x 100.
  widget.resize(20, 20);
  EXPECT_GE(widget.width(), 100);
  EXPECT_GE(widget.height(), 100);
}

// Run in a process of its own with the screen's pixel ratio at 2 (see the test below).
TEST_F(DocWindowTest, DISABLED_SurfaceAtRatioTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
  Open("rtf/heading.rtf");
  const QImage& surface = Widget().SurfaceImage();
  // Twice the logical size.
  EXPECT_EQ(surface.devicePixelRatio(), 2.0);
  EXPECT_EQ(surface.width(), Widget().Surface().width() * 2);
  EXPECT_EQ(surface.height(), Widget().Surface().height() * 2);
  // Not an upscaled copy: in a copy every aligned 2 x 2 block is one colour; text drawn at the
  // full resolution has edges one physical pixel wide, so many blocks are mixed.
  const TRect area = Widget().Form()->TextArea();
  int64_t mixed = 0;
  for (int y = area.Top * 2; y + 1 < area.Bottom * 2; y += 2)
    for (int x = area.Left * 2; x + 1 < area.Right * 2; x += 2) {
      const QRgb a = surface.pixel(x, y);
      if (surface.pixel(x + 1, y) != a || surface.pixel(x, y + 1) != a || surface.pixel(x + 1, y + 1) != a) ++mixed;
    }
  EXPECT_GT(mixed, 100);
  EXPECT_GT(InkPixels(), 800);
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/doc-window-ratio2.png")));
}

TEST(DocWindowRatio, SurfaceAtRatioTwoIsDrawnAtFullResolution) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
  environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=DocWindowTest.DISABLED_SurfaceAtRatioTwo")});
  ASSERT_TRUE(child.waitForFinished(240000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
