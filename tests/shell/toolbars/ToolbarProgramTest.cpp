// The toolbars in the real program: started as a user starts it, with documents opened through
// its open path, commands run through its dispatcher.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidgetAction>
#include <QMoveEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>

#include "core/FontManager.h"
#include "core/LangManager.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/HintWindow.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/EditDispatcher.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/AdditionalCommandsForm.h"
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/ToolCommands.h"
#include "shell/ui/ColorPal.h"
#include "shell/ui/EditColPalForm.h"
#include "core/Colors.h"
#include <QColorDialog>
#include <functional>
#include "shell/ui/FloatingToolbar.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MenuGrid.h"
#include "shell/ui/Startup.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "support/RecordingCommandFamily.h"
#include "support/TestSupport.h"
#include "window/ClipHistory.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"
#include "window/MouseTestSupport.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Two paragraphs: "Bold centred" (bold, centred, style "Title") and "plain left" (left aligned).
constexpr const char* kTwoParagraphs =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\qc\\b Title;}}"
    "\\pard\\s1\\qc\\b Bold centred\\b0\\par"
    "\\pard\\s0\\ql plain left\\par}";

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
    EXPECT_TRUE(MainForm().OpenPath(path.string()));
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

// The items of a drop-down menu, also when a grid shows them in columns.
QList<QAction*> Items(const QMenu& menu) {
  const TMenuGrid* grid = MenuGridOf(menu);
  if (!grid) return menu.actions();
  QList<QAction*> items;
  for (int i = 0; i < grid->ItemCount(); ++i) items.push_back(grid->Item(i));
  return items;
}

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
  // The font colour tool switched on before the selection is made stays on.
  CommandDispatcher().ExecuteCommand(705);
  ASSERT_EQ(CommandManager().StateSource().MouseMode(), mtFontColorBrush);
  Keys(Qt::Key_Right, 4, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  auto* button = Control<TToolbarButton>(705);
  ASSERT_NE(button, nullptr);
  TToolbarManager& toolbars = Toolbars();
  testsupport::TRecordingCommandFamily recorder;
  for (const bool toolOn : {true, false}) {
    if (!toolOn) {
      CommandDispatcher().ExecuteCommand(705);
      ASSERT_EQ(CommandManager().StateSource().MouseMode(), mtText);
    }
    CommandDispatcher().RegisterExecutor(705, 705, &recorder);
    CommandDispatcher().RegisterExecutor(12520, 12520, &recorder);
    toolbars.OpenColorPalette(*button);
    TColorPalForm* form = toolbars.ColorPaletteForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    ASSERT_GT(form->Palette().Buttons().size(), 10u);
    if (toolOn) {
      EXPECT_TRUE(form->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-colour-palette.png")));
    }
    form->Palette().Buttons()[6]->click();  // the sixth colour, after the "Auto" button
    EXPECT_FALSE(form->isVisible());
    CommandDispatcher().UnregisterExecutor(&recorder);
  }
  EXPECT_EQ(recorder.Ran, (std::vector<int32_t>{12520, 705}));
  EXPECT_EQ(static_cast<uint32_t>(Options().Internal.FontCol), 0x800000u);  // Dark Blue
}

// Acts once on the next modal dialog of type T, however late it comes.
template <class T>
class TNextModal {
public:
  explicit TNextModal(std::function<void(T&)> act) {
    QObject::connect(&FTimer, &QTimer::timeout, [this, act] {
      auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!dialog) return;
      FTimer.stop();
      Shown = true;
      act(*dialog);
    });
    FTimer.start(20);
  }
  bool Shown = false;

private:
  QTimer FTimer;
};

// The automatic entries of the highlight and font colour palettes, and the bar under the highlight
// button while its colour is automatic, take the colour scheme's page and text colours.
TEST_F(ToolbarProgramTest, TheAutomaticColoursAreThoseOfTheColourScheme) {
  OpenText("scheme.rtf", kTwoParagraphs);
  ASSERT_NE(ColorManager, nullptr);
  TColorPalette& scheme = ColorManager->SchemePalette();
  const int32_t keptPage = scheme[cePageBackground], keptText = scheme[ceAutoText];
  const int32_t keptHighlight = Options().Internal.HiliteCol;
  scheme.Colors[cePageBackground].SetColor(0x406080);
  scheme.Colors[ceAutoText].SetColor(0x102030);

  TToolbarManager& toolbars = Toolbars();
  for (const int32_t command : {704, 705}) {
    auto* button = Control<TToolbarButton>(command);
    ASSERT_NE(button, nullptr);
    toolbars.OpenColorPalette(*button);
    TColorPalForm* form = toolbars.ColorPaletteForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Palette().TopSwatches[0], command == 704 ? 0x406080u : 0x102030u) << command;
    EXPECT_EQ(form->Palette().TopCaptions[0], command == 704 ? QStringLiteral("(None)") : QStringLiteral("Auto"));
    form->HidePalette();
  }

  // No highlight colour chosen: the bar shows the page colour.
  Options().Internal.HiliteCol = static_cast<int32_t>(kAutoColor);
  auto* highlight = Control<TToolbarButton>(704);
  highlight->repaint();
  const QImage picture = highlight->grab().toImage();
  const int h = highlight->height();
  const QColor bar = picture.pixelColor(h / 2, 2 * h / 3 + h / 10);
  EXPECT_EQ(bar, QColor(0x80, 0x60, 0x40)) << bar.name().toStdString();

  scheme.Colors[cePageBackground].SetColor(keptPage);
  scheme.Colors[ceAutoText].SetColor(keptText);
  Options().Internal.HiliteCol = keptHighlight;
}

// "More Colors..." of the font colour palette takes a colour from the colour dialog, which then
// stands as the palette's last swatch; "Customize..." edits the palette's colours for good.
TEST_F(ToolbarProgramTest, MoreColorsAndCustomizeChangeTheFontColourPalette) {
  OpenText("palette.rtf", kTwoParagraphs);
  const TOptions kept = Options();
  Options().Colors.Palette.clear();  // the 40 built-in colours
  TToolbarManager& toolbars = Toolbars();
  auto* button = Control<TToolbarButton>(705);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(CommandManager().StateSource().MouseMode(), mtFontColorBrush);

  toolbars.OpenColorPalette(*button);
  TColorPalForm* form = toolbars.ColorPaletteForm();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->Palette().MoreColorsButton(), nullptr);
  EXPECT_EQ(form->Palette().Buttons().size(), 41u) << "Auto and the 40 colours";
  TNextModal<QColorDialog> colourDialog([](QColorDialog& dialog) {
    dialog.setCurrentColor(QColor(0x12, 0x34, 0x56));
    dialog.accept();
  });
  form->Palette().MoreColorsButton()->click();
  ASSERT_TRUE(colourDialog.Shown);
  EXPECT_EQ(static_cast<uint32_t>(Options().Internal.FontCol), 0x563412u);
  EXPECT_EQ(static_cast<uint32_t>(Options().Colors.MoreCols), 0x563412u);
  EXPECT_EQ(CommandManager().StateSource().MouseMode(), mtFontColorBrush) << "the colour switches the tool on";
  EXPECT_FALSE(form->isVisible());

  toolbars.OpenColorPalette(*button);
  ASSERT_EQ(form->Palette().Buttons().size(), 42u) << "the chosen colour joins as the last swatch";
  EXPECT_TRUE(form->Palette().Buttons().back()->isChecked());
  EXPECT_NE(form->Palette().Buttons().back()->toolTip().indexOf(QStringLiteral("RGB 18 52 86")), -1)
      << form->Palette().Buttons().back()->toolTip().toStdString();

  TNextModal<TEditColPalFrm> editor([](TEditColPalFrm& dialog) {
    ASSERT_EQ(dialog.List().count(), 40);
    EXPECT_EQ(dialog.List().item(0)->text(), QStringLiteral("Black"));
    dialog.List().setCurrentRow(0);
    QTest::mouseClick(dialog.DeleteButton, Qt::LeftButton);
    EXPECT_EQ(dialog.List().count(), 39);
    EXPECT_EQ(dialog.List().item(0)->text(), QStringLiteral("Brown"));
    dialog.accept();
  });
  auto* customize = form->Palette().findChild<QToolButton*>(QStringLiteral("CustomizeColors"));
  ASSERT_NE(customize, nullptr);
  ASSERT_TRUE(customize->isEnabled());
  customize->click();
  ASSERT_TRUE(editor.Shown);
  ASSERT_EQ(Options().Colors.Palette.size(), 40u) << "the automatic entry and the 39 colours left";
  EXPECT_EQ(static_cast<uint32_t>(Options().Colors.Palette[0]), kAutoColor);
  EXPECT_EQ(static_cast<uint32_t>(Options().Colors.Palette[1]), 0x003399u) << "Brown comes first";
  toolbars.OpenColorPalette(*button);
  EXPECT_EQ(form->Palette().Buttons().size(), 41u) << "Auto, 39 colours and the chosen one";
  form->HidePalette();
  Options() = kept;
}

// The palettes of the highlight and font colour buttons name the hot key that applies a colour
// in the colour's hint (and the automatic value's key as the first top button's hint), each from
// its own list of colour keys, and only while the toolbars show hot keys.
TEST_F(ToolbarProgramTest, ThePaletteHintsNameTheColourKeysOfTheirOwnList) {
  OpenText("palette-keys.rtf", kTwoParagraphs);
  const TOptions kept = Options();
  Options().Colors.Palette.clear();  // the 40 built-in colours: Red is the 17th
  constexpr uint32_t kRed = 0x0000FF;
  const uint32_t fontRedKey = (121u << 8) | 5u;      // Ctrl+Shift+F10
  const uint32_t highlightRedKey = (122u << 8) | 5u;  // Ctrl+Shift+F11
  const uint32_t fontAutoKey = (123u << 8) | 5u;      // Ctrl+Shift+F12
  HotKeyManager().AddParamKey(2, std::to_string(kRed), fontRedKey);
  HotKeyManager().AddParamKey(3, std::to_string(kRed), highlightRedKey);
  HotKeyManager().AddParamKey(2, std::to_string(static_cast<int32_t>(kAutoColor)), fontAutoKey);
  const auto keyText = [](uint32_t key) { return QString::fromStdString(THotKeyManager::HotKeyToText(key)); };
  struct Case {
    int32_t command;
    bool showHotKeys;
    QString redHint;
    QString topHint;
  };
  const Case cases[] = {
      {705, true, QStringLiteral("Red (%1)").arg(keyText(fontRedKey)), keyText(fontAutoKey)},
      {704, true, QStringLiteral("Red (%1)").arg(keyText(highlightRedKey)), QStringLiteral("(None)")},
      {705, false, QStringLiteral("Red"), QStringLiteral("Auto")},
  };
  TToolbarManager& toolbars = Toolbars();
  for (const Case& c : cases) {
    toolbars.Settings.ShowHotKeys = c.showHotKeys;
    auto* button = Control<TToolbarButton>(c.command);
    ASSERT_NE(button, nullptr);
    toolbars.OpenColorPalette(*button);
    TColorPalForm* form = toolbars.ColorPaletteForm();
    ASSERT_NE(form, nullptr);
    const std::vector<QToolButton*>& buttons = form->Palette().Buttons();
    ASSERT_EQ(buttons.size(), 41u);
    EXPECT_EQ(HintTextOfToolTip(buttons[17]->toolTip()), c.redHint) << c.command;
    EXPECT_EQ(HintTextOfToolTip(buttons[0]->toolTip()), c.topHint) << c.command;
    EXPECT_EQ(HintTextOfToolTip(buttons[1]->toolTip()), QStringLiteral("Black")) << "a colour without a key keeps its name";
    form->HidePalette();
  }
  Options() = kept;
}

// Two Ctrl presses switch the toolbar sets, but not while the mouse button is held in the
// document (a selection being drawn), where Ctrl belongs to the drag.
TEST_F(ToolbarProgramTest, DoubleCtrlSwitchesTheSetsExceptWhileTheMouseSelects) {
  TDoc& doc = OpenText("double-ctrl.rtf", kTwoParagraphs);
  ASSERT_TRUE(Toolbars().Settings.DblCtrl);
  // As the desktop reports it: the press carries no modifier yet, the release still carries Ctrl.
  const auto ctrlTwice = [this] {
    for (int i = 0; i < 2; ++i) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
      QApplication::sendEvent(Surface, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
      QApplication::sendEvent(Surface, &release);
    }
    QApplication::processEvents();
  };
  const bool alternative = Toolbars().AlternativeShown;
  auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
  ASSERT_NE(widget, nullptr);
  const TPoint point = mousetest::CharBoundaryPoint(*widget->Form(), doc, 1, 3);
  const QPoint at(point.X, point.Y);
  QTest::mousePress(Surface, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  ASSERT_TRUE(IsTrackingMouse(doc)) << "the press in the text starts a selection";
  ctrlTwice();
  EXPECT_EQ(Toolbars().AlternativeShown, alternative) << "Ctrl during the selection does not switch";
  QTest::mouseRelease(Surface, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
  ASSERT_FALSE(IsTrackingMouse(doc));
  ctrlTwice();
  EXPECT_NE(Toolbars().AlternativeShown, alternative) << "after the release the two presses switch";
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

// The overflow pop-up of a toolbar that does not fit takes the keyboard while it is open; a hot key
// typed there still runs its command on the document, and the command closes the pop-up.
TEST_F(ToolbarProgramTest, HotKeysWorkWhileAToolbarPopupIsOpen) {
  TDoc& doc = OpenText("popup-keys.rtf", kFirstAndPlain);
  Keys(Qt::Key_Down);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  ASSERT_EQ(BoldOf(doc, 0, 5), 0);
  MainForm().resize(520, 600);
  QApplication::processEvents();
  ASSERT_GT(Toolbars().RowCount(2), 1) << "the Extended toolbar does not fit";
  TToolbarEndPanel* more = nullptr;
  for (QObject* child : Toolbars().Row(2, 0)->children())
    if (auto* panel = qobject_cast<TToolbarEndPanel*>(child); panel && panel->Tag() == 2000000000) more = panel;
  ASSERT_NE(more, nullptr);
  more->Button->click();
  TAdditionalCommandsForm* popup = Toolbars().Popup(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->isVisible());
  QWidget* receiver = QApplication::focusWidget() && popup->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : popup;
  QTest::keyClick(receiver, Qt::Key_B, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(BoldOf(doc, 0, 5), 1) << "Ctrl+B typed in the pop-up bolds the selection";
  EXPECT_FALSE(popup->isVisible()) << "the command closes the pop-up";
  // Esc still closes it, and the document keeps its text.
  more->Button->click();
  ASSERT_TRUE(popup->isVisible());
  QTest::keyClick(popup, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(popup->isVisible()) << "Esc closes the pop-up";
  EXPECT_EQ(BoldOf(doc, 0, 5), 1);
}

// The underline colour button of the alternative Formatting set opens the palette with its whole
// button, which stays down while the palette is open. A colour chosen with nothing selected and no
// underline also switches single underline on for what is typed next; over a selection it only
// colours the underline.
TEST_F(ToolbarProgramTest, AnUnderlineColourWithNothingSelectedAlsoSwitchesSingleUnderlineOn) {
  TDoc& doc = OpenText("underline-colour.rtf", kFirstAndPlain);
  const TOptions kept = Options();
  Options().Colors.Palette.clear();  // the 40 built-in colours: Red is the 17th
  CommandDispatcher().ExecuteCommand(6263);  // the alternative sets
  ASSERT_TRUE(Toolbars().AlternativeShown);
  struct Case {
    bool select;
    int32_t underline;  // the underline afterwards
  };
  for (const Case c : {Case{false, usSingle}, Case{true, usNone}}) {
    Keys(Qt::Key_Down);
    Keys(Qt::Key_Home);
    if (c.select) Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
    ASSERT_EQ(doc.Edit.HasSelection(), c.select);
    auto* button = Control<TToolbarButton>(12150);
    ASSERT_NE(button, nullptr) << "Underline colour on the alternative Formatting toolbar";
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    TColorPalForm* form = Toolbars().ColorPaletteForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible()) << "the whole button opens the palette";
    EXPECT_TRUE(button->isDown()) << "and stays down meanwhile";
    form->Palette().Buttons()[17]->click();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(button->isDown());
    TCharFormat attrs{};
    if (c.select) {
      GetCommonCharAttrs(doc, TDocRange{{1, 0, 0, 0}, {1, 5, 0, 0}}, attrs);
    } else {
      attrs = doc.Edit.CurrentCharAttrs;
    }
    EXPECT_EQ(static_cast<uint32_t>(attrs[csUnderlineColor]), 0x0000FFu) << c.select;
    EXPECT_EQ(attrs[csUnderline], c.underline) << c.select;
    Keys(Qt::Key_End);
  }
  CommandDispatcher().ExecuteCommand(6263);
  Options() = kept;
}

// Format > Change Case > Uppercase reached by keyboard through the main window's menu bar: Alt+O
// opens Format, the arrows walk down to Change Case and into its submenu, and U runs Uppercase.
TEST_F(ToolbarProgramTest, TheUppercaseMenuItemUppercasesTheSelection) {
  TDoc& doc = OpenText("plain.rtf", kFirstAndPlain);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  MainForm().activateWindow();
  QApplication::processEvents();

  QAction* formatTitle = nullptr;
  for (QAction* top : MainForm().menuBar()->actions())
    if (top->text() == QStringLiteral("F&ormat")) formatTitle = top;
  ASSERT_NE(formatTitle, nullptr);
  QMenu* format = formatTitle->menu();
  ASSERT_NE(format, nullptr);
  QAction* uppercase = MainForm().FindMenuAction(3980);
  ASSERT_NE(uppercase, nullptr);
  QMenu* changeCase = nullptr;
  for (QAction* item : format->actions())
    if (item->menu() && item->menu()->actions().contains(uppercase)) changeCase = item->menu();
  ASSERT_NE(changeCase, nullptr) << "Uppercase sits in a submenu of Format";

  QTest::keyClick(Surface, Qt::Key_O, Qt::AltModifier);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), format) << "Alt+O opens the menu bar's Format menu";
  EXPECT_EQ(format->activeAction(), MainForm().FindMenuAction(12000)) << "with Font... active";
  // Down walks the enabled items (dialogs not built yet are greyed and skipped) to Change Case.
  for (int step = 0; step < 12 && format->activeAction() != changeCase->menuAction(); ++step)
    QTest::keyClick(format, Qt::Key_Down);
  ASSERT_EQ(format->activeAction(), changeCase->menuAction());
  EXPECT_EQ(changeCase->title(), QStringLiteral("C&hange Case"));
  QTest::keyClick(format, Qt::Key_Right);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), changeCase) << "Right opens Change Case";
  ASSERT_TRUE(changeCase->isVisible());
  ASSERT_TRUE(uppercase->isEnabled());

  // The window with both menus drawn where they stand.
  QImage shot = MainForm().grab().toImage();
  QPainter painter(&shot);
  for (QMenu* menu : {format, changeCase})
    painter.drawPixmap(menu->pos() - MainForm().mapToGlobal(QPoint(0, 0)), menu->grab());
  painter.end();
  EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/format-change-case-menu.png")));

  QTest::keyClick(changeCase, Qt::Key_U);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menus close";
  const TPar* par = doc.ParAt(0);
  const std::string text(reinterpret_cast<const char*>(par->CharCodes().Data()), 10);
  EXPECT_EQ(text, "FIRST line");
  EXPECT_TRUE(CanUndo(doc));
}

}  // namespace

namespace {

// The toolbars and the floating bars each follow the main window's refreshes: the refresh that
// follows the side-by-side command, after the caret moved unrefreshed, brings both up to date.
TEST_F(ToolbarProgramTest, OneRefreshBringsTheToolbarsAndTheFloatingBarsUpToDate) {
  OpenText("first.rtf", kTwoParagraphs);
  OpenText("second.rtf", kTwoParagraphs);
  auto* bold = Control<TToolbarButton>(12120);
  ASSERT_NE(bold, nullptr);
  QTest::keyClick(Surface, Qt::Key_End, Qt::ControlModifier);
  QApplication::processEvents();
  MainForm().UpdateCommandStates();
  ASSERT_FALSE(bold->Pressed()) << "the caret after the plain text";
  ASSERT_EQ(FloatingToolbars().Existing(ftkSideBySide), nullptr);
  // Into the bold title: the states wait for the next refresh.
  QTest::keyClick(Surface, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(Surface, Qt::Key_Right);
  ASSERT_FALSE(bold->Pressed()) << "nothing has refreshed yet";
  CommandDispatcher().ExecuteCommand(90400);
  EXPECT_TRUE(bold->Pressed());
  TFloatingToolbar* bar = FloatingToolbars().Existing(ftkSideBySide);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
}

TEST_F(ToolbarProgramTest, TheSideBySideBarShowsWhileSideBySideAndLeavesTheFocusInTheDocument) {
  OpenText("first.rtf", kTwoParagraphs);
  OpenText("second.rtf", kTwoParagraphs);
  TFloatingToolbars& bars = FloatingToolbars();
  EXPECT_EQ(bars.Existing(ftkSideBySide), nullptr) << "made on first use";
  CommandDispatcher().ExecuteCommand(90400);
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  ASSERT_NE(bars.Existing(ftkSideBySide), nullptr);
  TFloatingToolbar& bar = *bars.Existing(ftkSideBySide);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_TRUE(bar.windowFlags() & Qt::WindowDoesNotAcceptFocus);
  // Above the main window as its tool window, not above the dialogs opened after it.
  EXPECT_FALSE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(bar.windowFlags() & Qt::Tool);
  EXPECT_EQ(bar.parentWidget(), &MainForm());
  EXPECT_EQ(bar.windowTitle(), "View Side by Side");
  // One row of six picture buttons of 23 x 22.
  EXPECT_EQ(bar.size(), QSize(6 * 23 + 6, 22 + 6));
  // Centred on the main window at six sevenths of its height.
  const QRect main = MainForm().frameGeometry();
  EXPECT_NEAR(bar.x() + bar.width() / 2, main.center().x(), 2);
  EXPECT_NEAR(bar.y(), main.top() + main.height() * 6 / 7, 2);

  // A click runs the command and the document keeps the focus.
  auto* sync = qobject_cast<TToolbarButton*>(bar.ButtonOf(90401));
  ASSERT_NE(sync, nullptr);
  Surface = &dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow())->Surface();
  MainForm().activateWindow();
  Surface->setFocus();
  QApplication::processEvents();
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  const bool syncBefore = Options().Internal.SideBySide_SyncScroll;
  EXPECT_EQ(sync->Pressed(), syncBefore);
  QTest::mouseClick(sync, Qt::LeftButton);
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  EXPECT_NE(Options().Internal.SideBySide_SyncScroll, syncBefore);
  EXPECT_EQ(sync->Pressed(), !syncBefore) << "the button follows the state";
  EXPECT_EQ(QApplication::focusWidget(), focused);
  EXPECT_TRUE(bar.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/floating-side-by-side.png")));

  // Leaving side by side from the bar hides it.
  QTest::mouseClick(bar.ButtonOf(90400), Qt::LeftButton);
  MainForm().UpdateCommandStates();
  QApplication::processEvents();
  EXPECT_FALSE(bar.isVisible());
  Options().Internal.SideBySide_SyncScroll = syncBefore;
}

TEST_F(ToolbarProgramTest, CtrlLeavesTheBulletsBarOpenAndAnotherKeyClosesIt) {
  OpenText("list.rtf", kTwoParagraphs);
  TFloatingToolbar& bullets = FloatingToolbars().Bar(ftkBullets);
  EXPECT_EQ(bullets.windowTitle(), "Bullets & Numbers");
  // Two rows of six: 6 x 23 + 6 wide, 2 x 22 + 6 high.
  EXPECT_EQ(bullets.size(), QSize(6 * 23 + 6, 2 * 22 + 6));
  bullets.show();
  bullets.UpdateButtons();
  QApplication::processEvents();
  QTest::keyClick(&bullets, Qt::Key_Control);
  EXPECT_TRUE(bullets.isVisible());
  QTest::keyClick(&bullets, Qt::Key_A);
  EXPECT_FALSE(bullets.isVisible());
}

TEST_F(ToolbarProgramTest, TheBrowseButtonOpensTheObjectPickerWhoseChoiceIsKept) {
  OpenText("browse.rtf", kTwoParagraphs);
  const int32_t kindBefore = Options().Internal.NavObjType;
  CommandDispatcher().ExecuteCommand(4227);
  QApplication::processEvents();
  TFloatingToolbar* picker = FloatingToolbars().Existing(ftkBrowseObject);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->size(), QSize(6 * 23 + 6, 2 * 22 + 6));
  // Left of the browse button.
  QToolButton* browse = nullptr;
  for (QToolButton* button : MainForm().findChildren<QToolButton*>())
    if (button->property("Command").toInt() == 4227) browse = button;
  ASSERT_NE(browse, nullptr);
  EXPECT_LE(picker->x() + picker->width(), browse->mapToGlobal(QPoint(0, 0)).x() + 1);
  QTest::mouseClick(picker->ButtonOf(4238), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Options().Internal.NavObjType, 8) << "the footnote kind";
  EXPECT_FALSE(picker->isVisible()) << "the picker goes once a kind is chosen";
  Options().Internal.NavObjType = kindBefore;
}

}  // namespace

namespace {

// A button's drop-down menu shows its items' states as the context menus do: Collect Plain Text
// is checked while the Vavuro Ruze collects plain text; outside a table the paste options for
// cells are not offered; without recent pictures there is nothing to remove from their list.
TEST_F(ToolbarProgramTest, DropDownMenusShowTheStatesOfTheirItems) {
  OpenText("states.rtf", kTwoParagraphs);
  const auto item = [](QMenu& menu, int32_t tag) -> QAction* {
    for (QAction* action : menu.actions())
      if (!action->isSeparator() && action->data().toInt() == tag) return action;
    return nullptr;
  };
  const bool plainText = Options().Edit.VavuroRuzeCollectsPlainText;
  for (const bool collectsPlainText : {true, false}) {
    Options().Edit.VavuroRuzeCollectsPlainText = collectsPlainText;
    QMenu collect;
    Toolbars().DropDownPopup(collect, 3485, nullptr);
    QAction* plain = item(collect, 3486);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isCheckable());
    EXPECT_EQ(plain->isChecked(), collectsPlainText);
  }
  Options().Edit.VavuroRuzeCollectsPlainText = plainText;

  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QMenu paste;
  Toolbars().DropDownPopup(paste, 3360, nullptr);
  ASSERT_NE(item(paste, 3380), nullptr);
  EXPECT_TRUE(item(paste, 3380)->isVisible());
  for (int32_t tag = 3381; tag <= 3384; ++tag) {
    ASSERT_NE(item(paste, tag), nullptr) << tag;
    EXPECT_FALSE(item(paste, tag)->isVisible()) << tag;
  }

  ASSERT_EQ(OptionsHolder().InsertPicture_Files.Count(), 0) << "a fresh home has no recent pictures";
  QMenu pictures;
  Toolbars().DropDownPopup(pictures, 3600, nullptr);
  for (const int32_t tag : {349, 350}) {
    ASSERT_NE(item(pictures, tag), nullptr) << tag;
    EXPECT_FALSE(item(pictures, tag)->isVisible()) << tag;
  }
}

TEST_F(ToolbarProgramTest, ThePasteMenuOffersTheClipboardHistoryAndPastesAnEntry) {
  TDoc& doc = OpenText("paste.rtf", kTwoParagraphs);
  // Without history the menu holds the paste options only.
  QMenu before;
  Toolbars().DropDownPopup(before, 3360, nullptr);
  for (QAction* action : before.actions()) EXPECT_NE(action->data().toInt(), 355);
  // Another program copied a text that looks like markup; the history keeps it.
  QApplication::clipboard()->setText(QStringLiteral("<b>bold</b> & more"));
  TClipboardManager& clipboard = ClipboardManager();
  ASSERT_TRUE(clipboard.Open(0));
  clipboard.AddHistoryItem();
  clipboard.Close();
  ASSERT_EQ(clipboard.History().size(), 1u);

  QMenu menu;
  Toolbars().DropDownPopup(menu, 3360, nullptr);
  QAction* entry = nullptr;
  QAction* clear = nullptr;
  for (QAction* action : menu.actions()) {
    if (action->text().contains(QStringLiteral("<b>bold</b>"))) entry = action;
    if (action->data().toInt() == 355) clear = action;
  }
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(), QStringLiteral("\"<b>bold</b> && more\"")) << "shown as it stands";
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->text(), QStringLiteral("Cl&ear Clipboard History"));
  EXPECT_TRUE(menu.actions().at(menu.actions().indexOf(entry) - 1)->isSeparator());
  // The entry goes in at the caret, as one undo step.
  QApplication::clipboard()->setText(QStringLiteral("something else"));
  entry->trigger();
  QApplication::processEvents();
  const WideString first = GetParagraphTextW(doc, 0);
  EXPECT_NE(std::u16string(first.begin(), first.end()).find(u"<b>bold</b> & more"), std::u16string::npos);
  // "Clear Clipboard History" empties it.
  QMenu again;
  Toolbars().DropDownPopup(again, 3360, nullptr);
  for (QAction* action : again.actions())
    if (action->data().toInt() == 355) action->trigger();
  EXPECT_TRUE(clipboard.History().empty());
}

}  // namespace

namespace {

TEST_F(ToolbarProgramTest, TheFavouritesMenuListsTheLinksInTheirFoldersAndOpensOne) {
  const std::filesystem::path favorites = MainForm().FavoritesFolder();
  ASSERT_FALSE(favorites.empty());
  std::filesystem::create_directories(favorites / "Work");
  std::ofstream(home / "a&b.rtf", std::ios::binary) << kTwoParagraphs;
  std::ofstream(home / "report.rtf", std::ios::binary) << kTwoParagraphs;
  std::filesystem::create_symlink(home / "a&b.rtf", favorites / "a&b.rtf.lnk");
  std::filesystem::create_symlink(home / "report.rtf", favorites / "Work" / "report.rtf.lnk");
  QMenu menu;
  Toolbars().DropDownPopup(menu, 1260, nullptr);
  QStringList shown;
  QAction* plain = nullptr;
  for (QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    if (action->text() == QStringLiteral("a&&b.rtf")) plain = action;
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("&Organize Favorites..."), QStringLiteral("-"), QStringLiteral("Work"),
                                QStringLiteral("a&&b.rtf")}))
      << "folders first, no separator after the last link";
  ASSERT_NE(plain, nullptr);
  plain->trigger();
  QApplication::processEvents();
  auto* widget = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->Form()->Document()->FileName.filename(), "a&b.rtf");
}

}  // namespace

namespace {

TEST_F(ToolbarProgramTest, ARecentInsertedFileGoesInAtTheCaret) {
  TDoc& doc = OpenText("target.rtf", kTwoParagraphs);
  // Without history the insert-file menu is empty.
  OptionsHolder().InsertDoc_Files = TFileList(TFileList::Files);
  QMenu empty;
  Toolbars().DropDownPopup(empty, 3620, nullptr);
  ASSERT_EQ(empty.actions().size(), 1);
  EXPECT_EQ(empty.actions()[0]->text(), QStringLiteral("(Empty)"));
  EXPECT_FALSE(empty.actions()[0]->isEnabled());

  std::ofstream(home / "insert.rtf", std::ios::binary) << "{\\rtf1\\ansi Inserted words\\par}";
  OptionsHolder().InsertDoc_Files.Add((home / "insert.rtf").string(), 10);
  QMenu menu;
  Toolbars().DropDownPopup(menu, 3620, nullptr);
  QAction* recent = nullptr;
  for (QAction* action : menu.actions())
    if (action->property("Recent").toBool()) recent = action;
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->text().endsWith(QStringLiteral("insert.rtf")));
  recent->trigger();
  QApplication::processEvents();
  const WideString first = GetParagraphTextW(doc, 0);
  EXPECT_EQ(std::u16string(first.begin(), first.end()).rfind(u"Inserted words", 0), 0u) << "at the caret, at the start";
  OptionsHolder().InsertDoc_Files = TFileList(TFileList::Files);
}

}  // namespace

namespace {

// The Format Brush is one store from the toolbar to the text: the toolbar's buttons and colour
// palette fill it while it is the tool, the buttons show it, typing takes it and switching it on
// over a selection applies it.
TEST_F(ToolbarProgramTest, TheFormatBrushIsFilledFromTheToolbarAndReachesTypingAndTheSelection) {
  TDoc& doc = OpenText("brush.rtf", kTwoParagraphs);
  TFormatBrush().Clear();
  Keys(Qt::Key_Down);
  Keys(Qt::Key_End);
  CommandDispatcher().ExecuteCommand(702);
  MainForm().UpdateCommandStates();
  ASSERT_EQ(CommandManager().StateSource().MouseMode(), mtFormatBrush);
  auto* bold = Control<TToolbarButton>(12120);
  ASSERT_NE(bold, nullptr);
  EXPECT_FALSE(bold->Pressed());
  EXPECT_TRUE(bold->Mixed()) << "the empty brush leaves bold undefined";
  // Bold goes into the brush, not into the text.
  QTest::mouseClick(bold, Qt::LeftButton);
  MainForm().UpdateCommandStates();
  EXPECT_TRUE(bold->Pressed());
  EXPECT_EQ(CopiedCharFormat().Attrs[csBold], 1);
  TCharFormat attrs;
  GetCommonCharAttrs(doc, TDocRange{{1, 2, 0, 0}, {1, 3, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csBold], 0);
  // A font colour chosen from the palette goes into the brush too.
  Toolbars().OpenColorPalette(*Control<TToolbarButton>(705));
  ASSERT_NE(Toolbars().ColorPaletteForm(), nullptr);
  Toolbars().ColorPaletteForm()->Palette().Buttons()[6]->click();
  EXPECT_EQ(static_cast<uint32_t>(CopiedCharFormat().Attrs[csColor]), 0x800000u);
  EXPECT_EQ(CommandManager().StateSource().MouseMode(), mtFormatBrush) << "the brush stays the tool";
  // Typed text takes the brush's attributes.
  Surface->setFocus();
  Keys(Qt::Key_X);
  const WideString second = GetParagraphTextW(doc, 1);
  ASSERT_EQ(second.back(), u'x');
  const int32_t end = static_cast<int32_t>(second.size());
  GetCommonCharAttrs(doc, TDocRange{{1, end - 1, 0, 0}, {1, end, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  EXPECT_EQ(static_cast<uint32_t>(attrs[csColor]), 0x800000u);
  // Off, a selection, on again: the loaded brush paints the selection at once.
  CommandDispatcher().ExecuteCommand(702);
  Keys(Qt::Key_Up);
  Keys(Qt::Key_Home);
  Keys(Qt::Key_End, 1, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  CommandDispatcher().ExecuteCommand(702);
  QApplication::processEvents();
  GetCommonCharAttrs(doc, TDocRange{{0, 2, 0, 0}, {0, 4, 0, 0}}, attrs);
  EXPECT_EQ(static_cast<uint32_t>(attrs[csColor]), 0x800000u);
  if (CommandManager().StateSource().MouseMode() == mtFormatBrush) CommandDispatcher().ExecuteCommand(702);
  TFormatBrush().Clear();
}

}  // namespace

namespace {

TEST_F(ToolbarProgramTest, AColumnLayoutFromTheMenuGoesToTheDocumentInPageLayoutView) {
  TDoc& doc = OpenText("columns.rtf", kTwoParagraphs);
  CommandDispatcher().ExecuteCommand(8100);  // draft view
  ASSERT_EQ(doc.ViewMode(), 1);
  QMenu menu;
  Toolbars().DropDownPopup(menu, 15600, nullptr);
  ASSERT_EQ(Items(menu).size(), 8);
  QAction* three = Items(menu)[1];
  EXPECT_EQ(three->text(), QStringLiteral("3 columns"));
  EXPECT_TRUE(Items(menu)[4]->property("ColumnBreak").toBool()) << "two menu columns of four";
  // The menu shows a grid of two columns of four page miniatures, a portrait page's 92 pixels
  // tall; "2 columns" heads the second column.
  TMenuGrid* grid = MenuGridOf(menu);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->ColumnCount(), 2);
  EXPECT_EQ(grid->CellRect(4).top(), 0);
  EXPECT_GT(grid->CellRect(4).left(), grid->CellRect(0).right());
  EXPECT_EQ(grid->CellRect(0).height(), 92);
  EXPECT_EQ(grid->CellRect(3).bottom() + 1, 4 * 92);
  menu.popup(MainForm().mapToGlobal(QPoint(300, 60)));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/columns-menu.png")));
  // The keys: down to "3 columns", right to "4 columns", back left; Enter runs it.
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(grid->HotItem(), 5);
  QTest::keyClick(grid, Qt::Key_Left);
  EXPECT_EQ(grid->HotItem(), 1);
  QTest::keyClick(grid, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(doc.ViewMode(), 0) << "columns show in page layout view";
  EXPECT_EQ(doc.SectionAt(0)->Format.ColumnCount, 3);
  // One step takes it back.
  CommandDispatcher().ExecuteCommand(3840);
  EXPECT_EQ(doc.SectionAt(0)->Format.ColumnCount, 1);
}

// The date formats of the caret's language stand in two columns, the second from the middle
// format on; a click on a cell inserts that format's date.
TEST_F(ToolbarProgramTest, TheDateMenuStandsInTwoColumns) {
  TDoc& doc = OpenText("dates.rtf", kTwoParagraphs);
  QMenu menu;
  Toolbars().DropDownPopup(menu, 3540, nullptr);
  TMenuGrid* grid = MenuGridOf(menu);
  ASSERT_NE(grid, nullptr);
  const int count = grid->ItemCount();
  ASSERT_GE(count, 2);
  EXPECT_EQ(grid->ColumnCount(), 2);
  EXPECT_EQ(grid->CellRect(count / 2).top(), 0);
  EXPECT_GT(grid->CellRect(count / 2).left(), grid->CellRect(0).right());
  menu.popup(MainForm().mapToGlobal(QPoint(300, 60)));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/date-menu.png")));
  const int32_t paragraphLength = doc.ParAt(0)->CharCount();
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(count - 1).center());
  QApplication::processEvents();
  EXPECT_FALSE(menu.isVisible());
  EXPECT_GT(doc.ParAt(0)->CharCount(), paragraphLength) << "the date went in at the caret";
}

TEST_F(ToolbarProgramTest, ARecentLanguageGoesToTheSelectionOrBecomesTheDefault) {
  TDoc& doc = OpenText("language.rtf", kTwoParagraphs);
  const std::vector<uint32_t> saved = LangManager().History;
  LangManager().History = {1031, 1036};
  Keys(Qt::Key_End, 1, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  QMenu menu;
  Toolbars().DropDownPopup(menu, 12440, nullptr);
  ASSERT_GE(Items(menu).size(), 2);
  QAction* german = Items(menu)[0];
  EXPECT_EQ(german->data().toInt(), -1031);
  // The languages are drawn as the language lists draw them, then the history's own items.
  const TMenuGrid* grid = MenuGridOf(menu);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->ColumnCount(), 1);
  EXPECT_GE(grid->CellRect(0).height(), 20);
  EXPECT_TRUE(grid->Item(2)->isSeparator());
  EXPECT_EQ(grid->Item(3)->data().toInt(), 12600);
  EXPECT_GE(grid->CellRect(3).width(), QFontMetrics(grid->Item(3)->font()).horizontalAdvance(grid->Item(3)->text()) + 24)
      << "room for the whole caption";
  menu.popup(MainForm().mapToGlobal(QPoint(300, 60)));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/language-menu.png")));
  menu.hide();
  german->trigger();
  QApplication::processEvents();
  TCharFormat attrs;
  GetCommonCharAttrs(doc, TDocRange{{0, 2, 0, 0}, {0, 4, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csLanguage], 1031);
  GetCommonCharAttrs(doc, TDocRange{{1, 2, 0, 0}, {1, 4, 0, 0}}, attrs);
  EXPECT_NE(attrs[csLanguage], 1031) << "only the selection";
  // The document's default language: French, and it heads the history.
  QMenu defaults;
  Toolbars().DropDownPopup(defaults, 12445, nullptr);
  Items(defaults)[1]->trigger();
  EXPECT_EQ(LangManager().History.front(), 1036u);
  LangManager().History = saved;
}

}  // namespace

namespace {

// The font box's preview shows the selected text in the highlighted font; without a selection
// (and without formatting the word at the caret) the font's name.
TEST_F(ToolbarProgramTest, TheFontBoxPreviewShowsTheSelectionInTheFont) {
  OpenText("preview.rtf", kTwoParagraphs);
  const bool savedWithoutSelection = Options().Edit.FmtWithoutSel;
  Options().Edit.FmtWithoutSel = false;
  auto* font = Control<TToolbarBoxPanel>(212100);
  ASSERT_NE(font, nullptr);
  auto* hint = font->Box->findChild<TComboBoxHint*>();
  if (!hint)
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* candidate = qobject_cast<TComboBoxHint*>(top); candidate && candidate->Combo == font->Box) hint = candidate;
  ASSERT_NE(hint, nullptr) << "the toolbar's boxes show previews";
  const int serif = font->Box->findText(QStringLiteral("DejaVu Serif"));
  ASSERT_GE(serif, 0);
  hint->LastIndex = serif;
  hint->resize(hint->HintWidth, hint->HintHeight);
  Keys(Qt::Key_Right, 4, Qt::ShiftModifier);  // "Bold"
  const QImage selected = hint->grab().toImage();
  EXPECT_TRUE(selected.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/font-preview-selection.png")));
  Keys(Qt::Key_Home);
  const QImage named = hint->grab().toImage();
  EXPECT_TRUE(named.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/font-preview-name.png")));
  EXPECT_NE(selected, named);
  Options().Edit.FmtWithoutSel = savedWithoutSelection;
}

// The preview window beside a box's list.
TComboBoxHint* HintOf(TAdvComboBox& box) {
  if (auto* hint = box.findChild<TComboBoxHint*>()) return hint;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* candidate = qobject_cast<TComboBoxHint*>(top); candidate && candidate->Combo == &box) return candidate;
  return nullptr;
}

// The previews of the style, font and size boxes name the key that applies their item (the
// font's and the size's only while keys are shown) and grow to hold the whole text as the
// highlight moves over the opened list.
TEST_F(ToolbarProgramTest, BoxPreviewsNameTheKeysOfTheirItemsAndGrowToHoldThem) {
  TDoc& doc = OpenText("keys.rtf", kTwoParagraphs);
  constexpr uint32_t kCtrlShiftG = 0x05 | ('G' << 8), kCtrlAltOne = 0x06 | ('1' << 8), kCtrlShiftT = 0x05 | ('T' << 8);
  THotKeyManager& keys = HotKeyManager();
  const std::vector<AnsiString> fontLines = keys.ParamLines(0), sizeLines = keys.ParamLines(1);
  keys.AddParamKey(0, "DejaVu Serif", kCtrlShiftG);
  keys.AddParamKey(1, "24", kCtrlShiftT);
  const int32_t title = doc.Styles().IndexOfName("Title");
  ASSERT_GE(title, 0);
  doc.Styles()[title]->HotKey = kCtrlAltOne;
  const bool savedShowKeys = Toolbars().Settings.ShowHotKeys, savedWithoutSelection = Options().Edit.FmtWithoutSel;
  Options().Edit.FmtWithoutSel = false;
  Toolbars().Settings.ShowHotKeys = true;

  struct TCase {
    int32_t command;
    QString item, expected;
  };
  const TCase cases[] = {
      {209050, QStringLiteral("Title"), QStringLiteral("Title (Ctrl+Alt+1)")},
      {212100, QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Serif (Ctrl+Shift+G)")},
      {212100, QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans")},
      {212200, QStringLiteral("12"), QStringLiteral("12 (Ctrl+Shift+T)")},
      {212200, QStringLiteral("14"), QStringLiteral("14")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    auto* panel = Control<TToolbarBoxPanel>(c.command);
    ASSERT_NE(panel, nullptr);
    TAdvComboBox& box = *panel->Box;
    TComboBoxHint* hint = HintOf(box);
    ASSERT_NE(hint, nullptr) << "the toolbar's boxes show previews";
    const int item = box.findText(c.item);
    ASSERT_GE(item, 0);
    const TToolbarManager::TBoxPreview preview = Toolbars().BoxPreview(c.command, box, item, hint->font());
    ASSERT_TRUE(preview.Shown);
    EXPECT_EQ(preview.Text, c.expected);
    // The list opens and the highlight moves onto the item: the preview holds the text and 20
    // pixels beside it.
    box.showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.view()->isVisible(); }, 5000));
    box.view()->setCurrentIndex(box.model()->index(item, box.modelColumn()));
    QApplication::processEvents();
    EXPECT_EQ(hint->LastIndex, item);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_GE(hint->width(), QFontMetrics(preview.Font).horizontalAdvance(c.expected) + 20);
    if (c.command == 209050) {
      // The style's line is painted from 10 pixels in, on the page colour of the frame's inside.
      const QImage shot = hint->grab().toImage();
      EXPECT_TRUE(shot.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/style-box-preview.png")));
      const QRgb page = shot.pixel(2, 2);
      int left = shot.width();
      for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = 2; x < shot.width() - 2; ++x)
          if (shot.pixel(x, y) != page) left = std::min(left, x);
      EXPECT_GE(left, 9) << "the text starts 10 pixels in";
      EXPECT_LE(left, 16) << "the text is painted";
    }
    box.hidePopup();
    QApplication::processEvents();
  }
  // Without keys shown the font and the size go bare; a style keeps its key.
  Toolbars().Settings.ShowHotKeys = false;
  for (const auto& [command, item, expected] : {std::tuple{212100, "DejaVu Serif", "DejaVu Serif"},
                                                std::tuple{212200, "12", "12"},
                                                std::tuple{209050, "Title", "Title (Ctrl+Alt+1)"}}) {
    TAdvComboBox& box = *Control<TToolbarBoxPanel>(command)->Box;
    EXPECT_EQ(Toolbars().BoxPreview(command, box, box.findText(QString::fromLatin1(item)), box.font()).Text,
              QString::fromLatin1(expected));
  }
  Toolbars().Settings.ShowHotKeys = savedShowKeys;
  Options().Edit.FmtWithoutSel = savedWithoutSelection;
  keys.ParamLines(0) = fontLines;
  keys.ParamLines(1) = sizeLines;
}

// A box's preview draws its text in the colour scheme's text colour on the scheme's page colour,
// whatever colour the format itself has: a light scheme text stays readable on a dark page, and
// white text is not taken for text on white paper.
TEST_F(ToolbarProgramTest, BoxPreviewsDrawInTheColourSchemesTextColour) {
  OpenText("ink.rtf", kTwoParagraphs);
  ASSERT_NE(ColorManager, nullptr);
  TColorPalette& scheme = ColorManager->SchemePalette();
  const int32_t keptPage = scheme[cePageBackground], keptText = scheme[ceAutoText];
  struct TScheme {
    const char* Name;
    uint32_t PageRef, TextRef;  // as the scheme holds them: red in the low byte
    QColor Page, Ink;
  };
  const TScheme schemes[] = {
      {"yellow on dark blue", 0x200000, 0x00E0FF, QColor(0x00, 0x00, 0x20), QColor(0xFF, 0xE0, 0x00)},
      {"white on black", 0x000000, 0xFFFFFF, QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF)},
  };
  for (const TScheme& colours : schemes) {
    scheme.Colors[cePageBackground].SetColor(static_cast<int32_t>(colours.PageRef));
    scheme.Colors[ceAutoText].SetColor(static_cast<int32_t>(colours.TextRef));
    const QColor& page = colours.Page;
    const QColor& ink = colours.Ink;
    for (const int32_t command : {209050, 212100, 212200}) {
      SCOPED_TRACE(std::string(colours.Name) + " " + std::to_string(command));
      auto* panel = Control<TToolbarBoxPanel>(command);
      ASSERT_NE(panel, nullptr);
      TAdvComboBox& box = *panel->Box;
      TComboBoxHint* hint = HintOf(box);
      ASSERT_NE(hint, nullptr);
      box.showPopup();
      ASSERT_TRUE(QTest::qWaitFor([&] { return box.view()->isVisible(); }, 5000));
      const int item = box.count() > 1 ? 1 : 0;
      box.view()->setCurrentIndex(box.model()->index(item, box.modelColumn()));
      QApplication::processEvents();
      ASSERT_TRUE(hint->isVisible());
      const QImage picture = hint->grab().toImage();
      box.hidePopup();
      QApplication::processEvents();
      // Anti-aliased text blends the ink into the page: every channel of a pixel lies the same
      // share of the way from the page's value to the ink's.
      const auto share = [&](const QColor& pixel) { return (pixel.red() - page.red()) * 100 / (ink.red() - page.red()); };
      int strongest = 0, other = 0;
      for (int y = 1; y < picture.height() - 1; ++y)
        for (int x = 1; x < picture.width() - 1; ++x) {
          const QColor pixel = picture.pixelColor(x, y);
          if (pixel == page) continue;
          const int part = share(pixel);
          strongest = std::max(strongest, part);
          const auto expected = [&](int from, int to) { return from + (to - from) * part / 100; };
          if (part < 0 || std::abs(pixel.green() - expected(page.green(), ink.green())) > 24 ||
              std::abs(pixel.blue() - expected(page.blue(), ink.blue())) > 24)
            ++other;
        }
      EXPECT_EQ(picture.pixelColor(2, 2), page);
      EXPECT_GE(strongest, 63) << "the text is drawn in the scheme's text colour";
      EXPECT_EQ(other, 0) << "no other colour than the scheme's (and their blends)";
    }
  }
  scheme.Colors[cePageBackground].SetColor(keptPage);
  scheme.Colors[ceAutoText].SetColor(keptText);
}

// The zoom box zooms the document window to a percentage typed into it (Enter) or to the item a
// click chooses from its list, and then shows that zoom.
TEST_F(ToolbarProgramTest, TheZoomBoxZoomsTheDocumentToATypedOrChosenPercentage) {
  OpenText("zoom.rtf", kTwoParagraphs);
  auto* window = dynamic_cast<TDocFormWidget*>(MainForm().MdiArea().activeSubWindow());
  ASSERT_NE(window, nullptr);
  const TDocView& view = window->Form()->View();
  auto* zoom = Control<TToolbarBoxPanel>(206100);
  ASSERT_TRUE(zoom && zoom->isVisible()) << "no zoom box on the toolbars";
  ASSERT_EQ(view.ZoomPercent, 100);
  QLineEdit* edit = zoom->Box->lineEdit();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("150"));
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(view.ZoomPercent, 150) << "the typed percentage";
  EXPECT_EQ(zoom->Box->currentText(), QStringLiteral("150%"));

  // A percentage of the list other than 100 and 150, clicked in the opened list.
  int item = -1;
  for (int i = 0; i < zoom->Box->count() && item < 0; ++i) {
    const QString text = zoom->Box->itemText(i);
    if (text.endsWith(QLatin1Char('%')) && text != QStringLiteral("100%") && text != QStringLiteral("150%")) item = i;
  }
  ASSERT_GE(item, 0) << "the zoom box lists no other percentage";
  const QString chosen = zoom->Box->itemText(item);
  zoom->Box->showPopup();
  QAbstractItemView* list = zoom->Box->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000)) << "the zoom box's list did not open";
  const QModelIndex index = list->model()->index(item, zoom->Box->modelColumn(), list->rootIndex());
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 5000)) << "the click did not close the list";
  QApplication::processEvents();
  EXPECT_EQ(view.ZoomPercent, chosen.chopped(1).toInt()) << "the chosen " << chosen.toStdString();
  EXPECT_EQ(zoom->Box->currentText(), chosen);
}

TEST_F(ToolbarProgramTest, TheSizeAndFontBoxesFormatTheSelection) {
  TDoc& doc = OpenText("boxes.rtf", kTwoParagraphs);
  Keys(Qt::Key_Right, 4, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  auto* size = Control<TToolbarBoxPanel>(212200);
  ASSERT_NE(size, nullptr);
  size->Box->setEditText(QStringLiteral("14"));
  Toolbars().BoxClick(*size);
  TCharFormat attrs;
  GetCommonCharAttrs(doc, TDocRange{{0, 0, 0, 0}, {0, 4, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csSize], 28);
  GetCommonCharAttrs(doc, TDocRange{{0, 5, 0, 0}, {0, 8, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csSize], 24) << "only the selection";
  // Another installed font, from the end of the font box's list (the installed families).
  auto* font = Control<TToolbarBoxPanel>(212100);
  ASSERT_NE(font, nullptr);
  QString other;
  for (int i = font->Box->count() - 1; i >= 0 && other.isEmpty(); --i)
    if (font->Box->itemText(i) != QStringLiteral("Times New Roman")) other = font->Box->itemText(i);
  ASSERT_FALSE(other.isEmpty());
  // The box's command leaves no selection: select again.
  Keys(Qt::Key_Home);
  Keys(Qt::Key_Right, 4, Qt::ShiftModifier);
  font->Box->setEditText(other);
  Toolbars().BoxClick(*font);
  GetCommonCharAttrs(doc, TDocRange{{0, 0, 0, 0}, {0, 4, 0, 0}}, attrs);
  ASSERT_GE(attrs[csFont], 0);
  EXPECT_EQ(QString::fromStdString(FontManager->Font(attrs[csFont]).Name), other);
  // In one undo step each.
  CommandDispatcher().ExecuteCommand(3840);
  GetCommonCharAttrs(doc, TDocRange{{0, 0, 0, 0}, {0, 4, 0, 0}}, attrs);
  EXPECT_EQ(QString::fromStdString(FontManager->Font(attrs[csFont]).Name), QStringLiteral("Times New Roman"));
  EXPECT_EQ(attrs[csSize], 28);
}

}  // namespace

namespace {

TEST_F(ToolbarProgramTest, TheStyleAndOutlineBoxesFormatTheParagraphsOrFillTheBrush) {
  // The outline-level box goes on the Formatting toolbar after the style box.
  std::vector<int32_t>& formatting = Toolbars().Settings.Toolbars[1].Commands;
  formatting.insert(formatting.begin() + 1, 209150);
  Toolbars().BuildToolbars();
  TDoc& doc = OpenText("styles.rtf", kTwoParagraphs);
  Keys(Qt::Key_Down);
  MainForm().UpdateCommandStates();
  auto* style = Control<TToolbarBoxPanel>(209050);
  auto* outline = Control<TToolbarBoxPanel>(209150);
  ASSERT_NE(style, nullptr);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(style->Box->currentText(), QStringLiteral("Normal"));
  EXPECT_EQ(outline->Box->currentText(), QStringLiteral("Body text"));
  const int32_t title = doc.Styles().IndexOfName("Title");
  style->Box->setEditText(QStringLiteral("Title"));
  Toolbars().BoxClick(*style);
  EXPECT_EQ(doc.ParAt(1)->Format[psStyle], title);
  EXPECT_EQ(doc.ParAt(0)->Format[psStyle], title);
  // The second level from the outline box's list.
  outline->Box->setCurrentIndex(outline->Box->findText(QStringLiteral("Level 2")));
  Toolbars().BoxClick(*outline);
  EXPECT_EQ(doc.ParAt(1)->Format[psOutlineLevel], 1);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(style->Box->currentText(), QStringLiteral("Title"));
  EXPECT_EQ(outline->Box->currentText(), QStringLiteral("Level 2"));
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/toolbars-style-outline.png")));
  // Each a step of its own.
  CommandDispatcher().ExecuteCommand(3840);
  EXPECT_EQ(doc.ParAt(1)->Format[psOutlineLevel], 9);
  CommandDispatcher().ExecuteCommand(3840);
  EXPECT_EQ(doc.ParAt(1)->Format[psStyle], 0);

  // With the Format Brush the style name goes into the brush, and the document stays.
  TFormatBrush().Clear();
  CopiedCharFormat().Attrs[csItalic] = 1;
  CopiedCharFormat().Present = true;
  CommandDispatcher().ExecuteCommand(702);
  ASSERT_EQ(CommandManager().StateSource().MouseMode(), mtFormatBrush);
  style->Box->setEditText(QStringLiteral("Title"));
  Toolbars().BoxClick(*style);
  EXPECT_EQ(doc.ParAt(1)->Format[psStyle], 0);
  EXPECT_FALSE(CopiedCharFormat().Present) << "the brush's formats give way to the style";
  MainForm().UpdateCommandStates();
  EXPECT_EQ(style->Box->currentText(), QStringLiteral("Title"));
  // A size typed into the brush drops its style name.
  auto* size = Control<TToolbarBoxPanel>(212200);
  size->Box->setEditText(QStringLiteral("20"));
  Toolbars().BoxClick(*size);
  MainForm().UpdateCommandStates();
  EXPECT_EQ(style->Box->currentText(), QString());
  CommandDispatcher().ExecuteCommand(702);
  TFormatBrush().Clear();
}

TEST_F(ToolbarProgramTest, TheFormatPaletteMenuAppliesAFormatAndNamesItInTheBrushHint) {
  TDoc& doc = OpenText("palette.rtf", kTwoParagraphs);
  TFormatBrush().Clear();
  Keys(Qt::Key_Down);
  Keys(Qt::Key_Home);
  Keys(Qt::Key_Right, 5, Qt::ShiftModifier);
  ASSERT_TRUE(doc.Edit.HasSelection());
  QMenu menu;
  Toolbars().DropDownPopup(menu, 702, nullptr);
  ASSERT_EQ(Items(menu).size(), 21) << "the built-in palette without format 0";
  QAction* red = nullptr;
  for (QAction* action : Items(menu))
    if (action->text() == QStringLiteral("Bold Red")) red = action;
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->data().toInt(), -4);
  EXPECT_EQ(FormatPalette().Format(4).CharFormat[csBold], 1) << "the entry's format is bold";
  menu.popup(MainForm().mapToGlobal(QPoint(200, 60)));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/format-palette-menu.png")));
  menu.hide();
  red->trigger();
  QApplication::processEvents();
  TCharFormat attrs;
  GetCommonCharAttrs(doc, TDocRange{{1, 0, 0, 0}, {1, 5, 0, 0}}, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  EXPECT_EQ(static_cast<uint32_t>(attrs[csColor]), 0x0000FFu);
  GetCommonCharAttrs(doc, TDocRange{{1, 6, 0, 0}, {1, 9, 0, 0}}, attrs);
  EXPECT_NE(attrs[csBold], 1) << "only the selection";
  // The Format Brush's hint names the palette format the copied formats hold.
  MainForm().UpdateCommandStates();
  auto* brush = Control<TToolbarButton>(702);
  ASSERT_NE(brush, nullptr);
  EXPECT_TRUE(brush->toolTip().contains(QStringLiteral("(Bold Red)"))) << brush->toolTip().toStdString();
  CommandDispatcher().ExecuteCommand(3840);
  GetCommonCharAttrs(doc, TDocRange{{1, 0, 0, 0}, {1, 5, 0, 0}}, attrs);
  EXPECT_NE(attrs[csBold], 1) << "one Undo";
  // Without a selection the format loads the brush.
  Keys(Qt::Key_End);
  QMenu again;
  Toolbars().DropDownPopup(again, 702, nullptr);
  again.popup(MainForm().mapToGlobal(QPoint(200, 60)));
  QApplication::processEvents();
  TMenuGrid* grid = MenuGridOf(again);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->Item(1), Items(again)[1]);
  EXPECT_EQ(FormatPalette().Format(-grid->Item(1)->data().toInt()).CharFormat[csItalic], 1) << "the entry drawn in italics";
  EXPECT_EQ(grid->CellRect(1).height(), 23);
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(1).center());  // the entry drawn in italics
  QApplication::processEvents();
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(CommandManager().StateSource().MouseMode(), mtFormatBrush);
  EXPECT_EQ(CopiedCharFormat().Attrs[csItalic], 1);
  CommandDispatcher().ExecuteCommand(702);
  TFormatBrush().Clear();
}

// A palette format with a hot key shows the key after its name in the Format Brush's menu while
// the toolbars show hot keys, and its entry grows to hold it.
TEST_F(ToolbarProgramTest, TheFormatPaletteMenuShowsAFormatsHotKeyWhileHotKeysAreShown) {
  OpenText("palette-key.rtf", kTwoParagraphs);
  const uint32_t key = (121u << 8) | 5u;  // Ctrl+Shift+F10
  TStyle& red = FormatPalette().Format(4);
  const uint32_t keptKey = red.HotKey;
  red.HotKey = key;
  const auto widthOfRed = [&](bool showHotKeys) {
    Toolbars().Settings.ShowHotKeys = showHotKeys;
    QMenu menu;
    Toolbars().DropDownPopup(menu, 702, nullptr);
    menu.popup(MainForm().mapToGlobal(QPoint(200, 60)));
    QApplication::processEvents();
    int width = -1;
    if (TMenuGrid* grid = MenuGridOf(menu)) {
      for (int i = 0; i < grid->ItemCount(); ++i)
        if (grid->Item(i)->data().toInt() == -4) width = grid->CellRect(i).width();
    }
    if (showHotKeys && red.HotKey != 0) {
      EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/format-palette-menu-keys.png")));
    }
    menu.hide();
    return width;
  };
  const int plain = widthOfRed(false);
  const int withKey = widthOfRed(true);
  ASSERT_GT(plain, 0);
  EXPECT_GT(withKey, plain) << "the key's text widens Bold Red's entry";
  red.HotKey = 0;
  EXPECT_EQ(widthOfRed(true), plain) << "a format without a key is drawn as before";
  red.HotKey = keptKey;
}

TEST_F(ToolbarProgramTest, PickNewFormatAddsTheClickedFormatToThePaletteMenu) {
  TDoc& doc = OpenText("pick.rtf", kTwoParagraphs);
  CommandDispatcher().ExecuteCommand(706);
  ASSERT_EQ(CommandManager().StateSource().MouseMode(), mtPickFormat);
  // A click on the bold first line.
  auto* form = dynamic_cast<TDocForm*>(doc.Window());
  ASSERT_NE(form, nullptr);
  const TPoint point = mousetest::CharBoundaryPoint(*form, doc, 0, 2, 2);
  QTest::mouseClick(Surface, Qt::LeftButton, Qt::NoModifier, QPoint(point.X, point.Y));
  QApplication::processEvents();
  EXPECT_EQ(CommandManager().StateSource().MouseMode(), mtText) << "the tool ends";
  QMenu menu;
  Toolbars().DropDownPopup(menu, 702, nullptr);
  ASSERT_EQ(Items(menu).size(), 22);
  EXPECT_EQ(Items(menu).back()->text(), QStringLiteral("Format 1"));
  EXPECT_EQ(FormatPalette().Format(-Items(menu).back()->data().toInt()).CharFormat[csBold], 1) << "the clicked text's bold";
}

}  // namespace

namespace {

// A line with a SYMBOL field (Ω of "DejaVu Sans") between two words.
constexpr const char* kSymbolField =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard before {\\field{\\*\\fldinst SYMBOL 937 \\\\f \"DejaVu Sans\"}{\\fldrslt W}} after\\par}";

TEST_F(ToolbarProgramTest, TheSymbolsWindowInsertsCharactersAndOpensOnASymbolField) {
  TDoc& doc = OpenText("symbols.rtf", kSymbolField);
  Keys(Qt::Key_End);
  CommandDispatcher().ExecuteCommand(3580);
  QApplication::processEvents();
  TInsertSymbolForm* symbols = InsertSymbolFormIfAny();
  ASSERT_NE(symbols, nullptr);
  EXPECT_TRUE(symbols->isVisible());
  EXPECT_TRUE(symbols->windowFlags() & Qt::WindowStaysOnTopHint);
  const int sans = symbols->FontCmbBx->findText(QStringLiteral("DejaVu Sans"));
  ASSERT_GE(sans, 0);
  symbols->FontCmbBx->setCurrentIndex(sans);
  EXPECT_TRUE(symbols->SubsetCmbBx->isVisible()) << "the font has a character map";
  // A code typed in: its character becomes current, and Insert puts it at the caret.
  symbols->CodeEdt->setText(QStringLiteral("937"));
  EXPECT_EQ(symbols->CharMap->Grid.CurrentCode(), u'\u03A9');
  EXPECT_EQ(symbols->SubsetCmbBx->currentText(), QStringLiteral("Greek and Coptic"));
  const size_t before = GetParagraphTextW(doc, 0).size();
  QTest::mouseClick(symbols->InsertBtn, Qt::LeftButton);
  QApplication::processEvents();
  WideString text = GetParagraphTextW(doc, 0);
  ASSERT_EQ(text.size(), before + 1);
  EXPECT_EQ(text.back(), u'\u03A9');
  TCharFormat attrs;
  const int32_t last = static_cast<int32_t>(text.size()) - 1;
  GetCommonCharAttrs(doc, TDocRange{{0, last, 0, 0}, {0, last + 1, 0, 0}}, attrs);
  ASSERT_GE(attrs[csFont], 0);
  EXPECT_EQ(FontManager->Font(attrs[csFont]).Name, "DejaVu Sans");
  // A press on a cell shows its character enlarged over it; leaving the grid hides it.
  const QRect cell = symbols->CharMap->CellRect(symbols->CharMap->Grid.Current() + 1);
  QTest::mousePress(symbols->CharMap, Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_TRUE(symbols->CharMap->PreviewShown());
  const QRect preview = symbols->CharMap->Preview()->geometry();
  EXPECT_EQ(preview.width(), cell.width() * 5 / 3);
  EXPECT_TRUE(preview.contains(symbols->CharMap->mapToGlobal(cell.center()))) << "over its cell";
  EXPECT_TRUE(symbols->CharMap->Preview()->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/insert-symbol-preview.png")));
  QTest::mouseRelease(symbols->CharMap, Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(symbols->CharMap->Grid.CurrentCode(), u'\u03AA');
  QMoveEvent moved(symbols->pos() + QPoint(5, 5), symbols->pos());
  QApplication::sendEvent(symbols, &moved);
  EXPECT_FALSE(symbols->CharMap->PreviewShown()) << "moving the window";
  QTest::keyClick(symbols->CharMap, Qt::Key_Left);
  EXPECT_TRUE(symbols->CharMap->PreviewShown()) << "a key move";
  symbols->CodeEdt->setFocus();
  EXPECT_FALSE(symbols->CharMap->PreviewShown()) << "the grid lost the focus";
  symbols->CodeEdt->setText(QStringLiteral("937"));
  // A favourite, and the code in hexadecimal.
  QTest::mouseClick(symbols->AddToFavBtn, Qt::LeftButton);
  EXPECT_EQ(symbols->FavCharMap->Grid.Count(), 1);
  EXPECT_EQ(symbols->FavoriteLines(), "DejaVu Sans\t937");
  QTest::mouseClick(symbols->HexRadBtn, Qt::LeftButton);
  EXPECT_EQ(symbols->CodeEdt->text(), QStringLiteral("3a9"));
  const QRect favorite = symbols->FavCharMap->CellRect(0);
  EXPECT_EQ(symbols->FavCharMap->CellHint(favorite.center()), QStringLiteral("DejaVu Sans (3a9)")) << "the favourite's hint";
  EXPECT_EQ(symbols->FavCharMap->CellHint(symbols->FavCharMap->CellRect(3).center()), QString()) << "no favourite there";
  EXPECT_TRUE(symbols->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/insert-symbol.png")));
  QTest::mouseClick(symbols->DecRadBtn, Qt::LeftButton);
  EXPECT_EQ(symbols->CodeEdt->text(), QStringLiteral("937"));
  // A code the font lacks is refused as a number that is no code.
  symbols->CodeEdt->setText(QStringLiteral("x1"));
  EXPECT_EQ(symbols->ActiveGrid().Grid.CurrentCode(), u'\u03A9') << "the grid keeps its character";
  // The special characters run their own commands.
  symbols->Pages->setCurrentIndex(1);
  symbols->SpecSymbLstBx->setCurrentRow(8);  // Copyright
  QTest::mouseClick(symbols->InsertBtn, Qt::LeftButton);
  QApplication::processEvents();
  text = GetParagraphTextW(doc, 0);
  EXPECT_EQ(text.back(), u'\u00A9');
  symbols->hide();

  // A double click on the SYMBOL field opens the window on the field's font and character.
  TDocForm* form = dynamic_cast<TDocForm*>(doc.Window());
  ASSERT_NE(form, nullptr);
  symbols->FontCmbBx->setCurrentIndex(symbols->FontCmbBx->findText(QStringLiteral("Liberation Sans")));
  const TPoint point = mousetest::CharBoundaryPoint(*form, doc, 0, 7, 2);
  QTest::mouseDClick(Surface, Qt::LeftButton, Qt::NoModifier, QPoint(point.X, point.Y));
  QApplication::processEvents();
  EXPECT_TRUE(symbols->isVisible());
  EXPECT_EQ(symbols->FontCmbBx->currentText(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(symbols->CharMap->Grid.CurrentCode(), u'\u03A9');
  EXPECT_EQ(symbols->Pages->currentIndex(), 0);
  symbols->hide();
}

}  // namespace

namespace {

// As a person does it: a press on the numbering button's arrow opens its menu as a grid of the
// gallery in columns, and a click on a cell applies that list to the caret's paragraph.
TEST_F(ToolbarProgramTest, TheNumberingArrowOpensTheGalleryGridAndACellAppliesItsList) {
  TDoc& doc = OpenText("gallery.rtf", kTwoParagraphs);
  Keys(Qt::Key_Down);
  MainForm().UpdateCommandStates();
  auto* numbering = Control<TToolbarButton>(9321);
  ASSERT_NE(numbering, nullptr);
  ASSERT_NE(numbering->menu(), nullptr);
  int columns = 0;
  QString chosen;
  // The menu runs its own loop while it is open: the cell is clicked from inside it.
  QTimer::singleShot(200, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    TMenuGrid* grid = MenuGridOf(*menu);
    if (!grid) {
      menu->close();
      return;
    }
    columns = grid->ColumnCount();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(menu->grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/list-gallery-opened.png")));
    chosen = grid->Item(5)->text();
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->CellRect(5).center());
  });
  QTest::mousePress(numbering, Qt::LeftButton, Qt::NoModifier, QPoint(numbering->width() - 3, numbering->height() / 2));
  QApplication::processEvents();
  EXPECT_GT(columns, 1);
  EXPECT_EQ(chosen, QStringLiteral("a)"));
  const TAutoList* list = doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(1)->Format[psList]));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Levels[0].NumberFormat, 4) << "lower letters";
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ToolbarProgramTest, TheListButtonsAndTheirGalleryMenusApplyTheGalleryLists) {
  TDoc& doc = OpenText("lists.rtf", kTwoParagraphs);
  Keys(Qt::Key_Down);
  MainForm().UpdateCommandStates();
  const auto listOf = [&doc](int32_t par) { return doc.ListOfHandle(static_cast<uint32_t>(doc.ParAt(par)->Format[psList])); };
  auto* bullets = Control<TToolbarButton>(9320);
  ASSERT_NE(bullets, nullptr);
  QTest::mouseClick(bullets, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_NE(listOf(1), nullptr) << "the default bulleted list of the gallery";
  EXPECT_TRUE(listOf(1)->IsBulletLevel(0));
  EXPECT_EQ(listOf(0), nullptr) << "only the caret's paragraph";
  // The numbering menu offers "None" and the seven numbered lists; "a)" goes over the bullets.
  const int32_t savedDefault = Options().Internal.DefNumList;
  QMenu menu;
  Toolbars().DropDownPopup(menu, 9321, nullptr);
  ASSERT_EQ(Items(menu).size(), 8);
  EXPECT_EQ(Items(menu)[0]->text(), QStringLiteral("None"));
  EXPECT_FALSE(Items(menu)[0]->isChecked()) << "the caret's paragraph is a bulleted one";
  EXPECT_EQ(Items(menu)[1]->text(), QStringLiteral("1."));
  QAction* letters = Items(menu)[5];
  EXPECT_EQ(letters->text(), QStringLiteral("a)"));
  // Eight previews of 120 pixels do not fit below the button on this screen: they are balanced
  // over columns that do, each column as full as the first.
  TMenuGrid* grid = MenuGridOf(menu);
  ASSERT_NE(grid, nullptr);
  EXPECT_GT(grid->ColumnCount(), 1);
  EXPECT_EQ(grid->CellRect(0).size(), QSize(90, 120));
  const QWidget* button = Control(9321);
  ASSERT_NE(button, nullptr);
  const QRect screen = MainForm().screen()->availableGeometry();
  const int room = std::max(screen.bottom() - button->mapToGlobal(QPoint(0, button->height())).y(),
                            button->mapToGlobal(QPoint(0, 0)).y() - screen.top());
  EXPECT_LE(grid->height(), room);
  EXPECT_EQ(grid->height(), 120 * ((8 + grid->ColumnCount() - 1) / grid->ColumnCount()));
  menu.popup(MainForm().mapToGlobal(QPoint(300, 60)));
  QApplication::processEvents();
  EXPECT_TRUE(menu.grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/list-gallery-menu.png")));
  menu.hide();
  letters->trigger();
  QApplication::processEvents();
  ASSERT_NE(listOf(1), nullptr);
  EXPECT_TRUE(listOf(1)->IsNumberedLevel(0));
  EXPECT_EQ(listOf(1)->Levels[0].NumberFormat, 4) << "lower letters";
  EXPECT_EQ(Options().Internal.DefNumList, savedDefault) << "the pick does not change the default";
  // The menu marks the caret's list.
  QMenu marked;
  Toolbars().DropDownPopup(marked, 9321, nullptr);
  EXPECT_TRUE(Items(marked)[5]->isChecked());
  EXPECT_FALSE(Items(marked)[0]->isChecked());
  EXPECT_FALSE(Items(marked)[1]->isChecked());
  EXPECT_TRUE(MainForm().grab().save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/list-gallery-applied.png")));
  // "None" takes the list away.
  QMenu none;
  Toolbars().DropDownPopup(none, 9321, nullptr);
  Items(none)[0]->trigger();
  QApplication::processEvents();
  EXPECT_EQ(listOf(1), nullptr);
  QMenu outside;
  Toolbars().DropDownPopup(outside, 9320, nullptr);
  EXPECT_TRUE(Items(outside)[0]->isChecked()) << "\"None\" outside every list";
  // The bullets' tiles are previews of their lists: "(No list)" on the first, then bullets
  // beside the grey bars that stand for the text.
  outside.popup(MainForm().mapToGlobal(QPoint(300, 60)));
  QApplication::processEvents();
  TMenuGrid* bulletGrid = MenuGridOf(outside);
  ASSERT_NE(bulletGrid, nullptr);
  const QImage shown = outside.grab().toImage();
  const auto greyIn = [&shown, bulletGrid, &outside](int item) {
    // Inside the frames.
    const QRect cell = QRect(bulletGrid->mapTo(&outside, bulletGrid->CellRect(item).topLeft()), bulletGrid->CellRect(item).size())
                           .adjusted(4, 4, -4, -4);
    int grey = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) grey += shown.pixelColor(x, y) == QColor(192, 192, 192);
    return grey;
  };
  EXPECT_GT(greyIn(1), greyIn(0) + 20) << "a list's tile has its text bars, the no-list tile none";
  EXPECT_TRUE(shown.save(QStringLiteral(QUILLORA_TEST_OUTPUT_DIR "/list-gallery-bullets.png")));
  outside.hide();
}

}  // namespace
