// The toolbars in the real program: started as a user starts it, with documents opened through
// its open path, commands run through its dispatcher.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include "core/Options.h"
#include "core/ui/AdvComboBox.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/UndoHistory.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/ui/AdditionalCommandsForm.h"
#include "shell/ui/ColorPal.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Two paragraphs: "Bold centred" (bold, centred, style "Title") and "plain left" (left aligned).
constexpr const char* kTwoParagraphs =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\b Title;}}"
    "\\pard\\s1\\qc\\b Bold centred\\b0\\par"
    "\\pard\\s0\\ql plain left\\par}";

// Runs of the commands it was given, instead of their executors.
class TRecordingExecutor : public ICommandRangeExecutor {
public:
  void ExecuteCommand(int32_t command) override { Commands.push_back(command); }
  std::vector<int32_t> Commands;
};

// The program's state source with the main window's pointer tool given by the test.
class TToolModeStateSource : public ICommandStateSource {
public:
  explicit TToolModeStateSource(ICommandStateSource& real) : Real(real) {}
  TDoc* ActiveDoc() override { return Real.ActiveDoc(); }
  bool HasSelection(TDoc& doc) override { return Real.HasSelection(doc); }
  void ReadAttributes(TDoc& doc, int32_t* charSlots, int32_t* parSlots) override {
    Real.ReadAttributes(doc, charSlots, parSlots);
  }
  int32_t MouseMode() override { return Mode; }
  ICommandStateSource& Real;
  int32_t Mode = 0;
};

class ToolbarProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::UseAsHome(home);
    TDocFormWidget::SetCaretBlinking(false);
    ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));  // no new document of its own
    MainForm().resize(900, 600);
    QApplication::processEvents();
  }
  void TearDown() override {
    Shutdown();
  }

  TToolbarManager& Toolbars() { return ::Toolbars(); }
  template <typename T = QWidget>
  T* Control(int32_t command) {
    return qobject_cast<T*>(Toolbars().FindControl(command));
  }

  // Opens a document holding the text through the program's open path; its surface has the focus.
  TDoc& OpenText(const std::string& name, const std::string& rtf) {
    const std::filesystem::path path = home / name;
    std::ofstream(path, std::ios::binary) << rtf;
    EXPECT_TRUE(MainForm().OpenPath && MainForm().OpenPath(path.string()));
    QApplication::processEvents();
    auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
    if (!widget) widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().subWindowList().value(0));
    EXPECT_NE(widget, nullptr);
    Surface = &widget->Surface();
    Surface->setFocus();
    return *widget->Form()->Document();
  }
  void Keys(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < times; ++i) QTest::keyClick(Surface, key, modifiers);
    QApplication::processEvents();
  }

  testsupport::TempDir home;
  QWidget* Surface = nullptr;
};

TEST_F(ToolbarProgramTest, TheMainWindowShowsItsThreeToolbarsWithoutADocument) {
  TToolbarManager& toolbars = Toolbars();
  EXPECT_EQ(toolbars.ShownToolbars(), (std::set<int>{0, 1, 2}));
  for (int toolbar = 0; toolbar < 3; ++toolbar) {
    ASSERT_NE(toolbars.Row(toolbar, 0), nullptr);
    EXPECT_TRUE(toolbars.Row(toolbar, 0)->isVisible());
  }
  EXPECT_EQ(MainForm().ToolbarArea().height(), toolbars.ToolbarsHeight());
  EXPECT_GT(toolbars.ToolbarsHeight(), 60);
  // The document area starts below the toolbars.
  EXPECT_GE(MainForm().MdiArea().mapTo(&MainForm(), QPoint(0, 0)).y(),
            MainForm().ToolbarArea().mapTo(&MainForm(), QPoint(0, toolbars.ToolbarsHeight())).y());

  // Without a document the document commands are disabled and the zoom and size boxes empty.
  ASSERT_NE(Control(100), nullptr);
  EXPECT_TRUE(Control(100)->isEnabled());  // new document
  for (int32_t command : {180, 280, 3420, 12120, 9080}) {
    ASSERT_NE(Control(command), nullptr) << command;
    EXPECT_FALSE(Control(command)->isEnabled()) << command;
  }
  for (int32_t box : {206100, 212200}) {
    auto* panel = Control<TToolbarBoxPanel>(box);
    ASSERT_NE(panel, nullptr) << box;
    EXPECT_TRUE(panel->Box->currentText().isEmpty()) << box;
  }
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-no-document.png")));
}

TEST_F(ToolbarProgramTest, ButtonsFollowTheCaretAndTheSelection) {
  TDoc& doc = OpenText("two.rtf", kTwoParagraphs);
  TToolbarManager& toolbars = Toolbars();
  ASSERT_NE(Control<TToolbarButton>(12120), nullptr);
  // The caret in the bold text presses Bold and Centred.
  Keys(Qt::Key_Right, 3);
  MainForm().UpdateCommandStates();
  EXPECT_TRUE(Control<TToolbarButton>(12120)->Pressed());
  EXPECT_TRUE(Control<TToolbarButton>(9081)->Pressed());
  EXPECT_FALSE(Control<TToolbarButton>(9080)->Pressed());
  EXPECT_TRUE(Control<TToolbarButton>(12120)->isEnabled());
  // The boxes show the caret's style, font and size.
  const int32_t style = doc.ParAt(0)->Format[psStyle];
  ASSERT_TRUE(doc.Styles().IsValidIndex(style));
  EXPECT_EQ(doc.Styles()[style]->DisplayName, "Title");
  EXPECT_EQ(Control<TToolbarBoxPanel>(209050)->Box->currentText(), QStringLiteral("Title"));
  EXPECT_EQ(Control<TToolbarBoxPanel>(212100)->Box->currentText(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(Control<TToolbarBoxPanel>(212200)->Box->currentText(), QStringLiteral("12"));
  // A selection over both paragraphs: mixed bold and mixed alignment.
  Keys(Qt::Key_Down, 1, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  MainForm().UpdateCommandStates();
  for (int32_t command : {9080, 9081, 12120}) {
    EXPECT_FALSE(Control<TToolbarButton>(command)->Pressed()) << command;
    EXPECT_TRUE(Control<TToolbarButton>(command)->Mixed()) << command;
  }
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-mixed-selection.png")));
  // While the toolbars are customised every control is enabled and none pressed or mixed.
  toolbars.Customizing = true;
  toolbars.UpdateStates();
  for (int toolbar : toolbars.ShownToolbars())
    for (QObject* child : toolbars.Row(toolbar, 0)->children())
      if (auto* button = qobject_cast<TToolbarButton*>(child)) {
        EXPECT_TRUE(button->isEnabled()) << button->Tag();
        EXPECT_FALSE(button->Pressed()) << button->Tag();
        EXPECT_FALSE(button->Mixed()) << button->Tag();
      }
  toolbars.Customizing = false;
}

TEST_F(ToolbarProgramTest, UndoTurnsEnabledAfterTyping) {
  OpenText("typing.rtf", kTwoParagraphs);
  ASSERT_NE(Control(3840), nullptr);
  MainForm().UpdateCommandStates();
  EXPECT_FALSE(Control(3840)->isEnabled());
  QTest::keyClicks(Surface, QStringLiteral("Hello"));
  // The command states follow at the next idle pass.
  QApplication::processEvents();
  EXPECT_TRUE(Control(3840)->isEnabled());
  // The zoom box shows the document's zoom.
  EXPECT_EQ(Control<TToolbarBoxPanel>(206100)->Box->currentText(), QStringLiteral("100%"));
}

// A font colour chosen with text selected applies it to the selection (12520) while the font
// colour tool is on; with the tool off it switches the tool on (705).
TEST_F(ToolbarProgramTest, AChosenFontColourRunsTheToolOrColoursTheSelection) {
  TDoc& doc = OpenText("colour.rtf", kTwoParagraphs);
  Keys(Qt::Key_Right, 4, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  TRecordingExecutor recorder;
  CommandDispatcher().RegisterExecutor(705, 705, &recorder);
  CommandDispatcher().RegisterExecutor(12520, 12520, &recorder);
  TToolModeStateSource tool(CommandManager().StateSource());
  CommandManager().SetStateSource(&tool);
  auto* button = Control<TToolbarButton>(705);
  ASSERT_NE(button, nullptr);
  TToolbarManager& toolbars = Toolbars();
  for (int32_t mode : {5, 0}) {
    tool.Mode = mode;
    toolbars.OpenColorPalette(*button);
    TColorPalForm* form = toolbars.ColorPaletteForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    ASSERT_GT(form->Palette().Buttons().size(), 10u);
    if (mode == 5) {
      EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-colour-palette.png")));
    }
    form->Palette().Buttons()[6]->click();  // the sixth colour, after the "Auto" button
    EXPECT_FALSE(form->isVisible());
  }
  EXPECT_EQ(recorder.Commands, (std::vector<int32_t>{12520, 705}));
  EXPECT_EQ(static_cast<uint32_t>(Options().Internal.FontCol), 0x800000u);  // Dark Blue
  CommandManager().SetStateSource(&tool.Real);
  CommandDispatcher().UnregisterExecutor(&recorder);
}

// Run in a process of its own at both pixel ratios (see the test below).
TEST_F(ToolbarProgramTest, DISABLED_ScreenshotWithADocument) {
  MainForm().showNormal();
  MainForm().resize(900, 600);
  OpenText("shot.rtf", kTwoParagraphs);
  Keys(Qt::Key_Right, 2);
  MainForm().UpdateCommandStates();
  const double ratio = qApp->devicePixelRatio();
  const QPixmap shot = MainForm().grab();
  EXPECT_EQ(shot.devicePixelRatio(), ratio);
  EXPECT_EQ(shot.width(), static_cast<int>(MainForm().width() * ratio));
  const QString name = ratio > 1 ? QStringLiteral("/toolbars-document-2x.png") : QStringLiteral("/toolbars-document.png");
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR) + name));
}

// The main window with a document and its toolbars at pixel ratios 1 and 2.
TEST(ToolbarProgramRatio, ScreenshotsWithADocumentAtBothRatios) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // A screen large enough for the whole window at both ratios.
  const QString screens = QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-screen.json");
  {
    QFile file(screens);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 2000, "height": 1400, "logicalDpi": 96}]})");
  }
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
  for (const char* factor : {"1", "2"}) {
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(factor));
    child.setProcessEnvironment(environment);
    child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=ToolbarProgramTest.DISABLED_ScreenshotWithADocument")});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  }
  const QImage single(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-document.png"));
  const QImage twice(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-document-2x.png"));
  EXPECT_EQ(single.width(), 900);
  EXPECT_EQ(twice.width(), 2 * single.width());
}

// "first line" and "plain text", plain; the commands format them.
constexpr const char* kFirstAndPlain =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard first line\\par"
    "\\pard plain text\\par}";

// Bold over characters from..to of the second paragraph.
int32_t BoldOf(TDoc& doc, int32_t from, int32_t to) {
  TCharFormat attrs{};
  GetCommonCharAttrs(doc, TDocRange{{1, from, 0, 0}, {1, to, 0, 0}}, attrs);
  return attrs[csBold];
}

TEST_F(ToolbarProgramTest, CtrlBAndTheBoldButtonBoldTheSelectionAndCtrlZTakesItBack) {
  TDoc& doc = OpenText("plain.rtf", kFirstAndPlain);
  Keys(Qt::Key_Down);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  ASSERT_EQ(BoldOf(doc, 0, 5), 0);

  Keys(Qt::Key_B, 1, Qt::ControlModifier);
  EXPECT_EQ(BoldOf(doc, 0, 5), 1) << "Ctrl+B bolds the selection";
  EXPECT_EQ(BoldOf(doc, 5, 10), 0) << "and nothing else";
  Keys(Qt::Key_Z, 1, Qt::ControlModifier);
  EXPECT_EQ(BoldOf(doc, 0, 5), 0) << "Ctrl+Z takes it back";
  EXPECT_FALSE(CanUndo(doc));

  MainForm().UpdateCommandStates();
  auto* bold = qobject_cast<TToolbarButton*>(Toolbars().FindControl(12120));
  ASSERT_NE(bold, nullptr);
  ASSERT_TRUE(bold->isEnabled());
  QTest::mouseClick(bold, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(BoldOf(doc, 0, 5), 1) << "the Bold button bolds it";
  MainForm().UpdateCommandStates();
  EXPECT_TRUE(bold->Pressed());
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/format-commands-bold.png")));
}

TEST_F(ToolbarProgramTest, TheUppercaseMenuItemUppercasesTheSelection) {
  TDoc& doc = OpenText("plain.rtf", kFirstAndPlain);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  MainForm().UpdateCommandStates();
  QAction* uppercase = MainForm().FindMenuAction(3980);
  ASSERT_NE(uppercase, nullptr);
  ASSERT_TRUE(uppercase->isEnabled());
  uppercase->trigger();
  QApplication::processEvents();
  const TPar* par = doc.ParAt(0);
  const std::string text(reinterpret_cast<const char*>(par->CharCodes.Data()), 10);
  EXPECT_EQ(text, "FIRST line");
}

}  // namespace
