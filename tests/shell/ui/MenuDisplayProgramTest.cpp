// What a person sees of the menus in the real program. Items show their commands' toolbar
// pictures left of their captions: every item of the main menu whose command has a picture shows
// exactly that picture (and no other item shows one), a disabled item shows the greyed picture,
// and the document window's context menu, which copies its items from the pop-up menus, keeps
// them. Captions show the Windows-1252 signs of the menu descriptions (the trademark sign of the
// Insert Symbol drop-down). A status bar or Document Bar menu that would reach below the screen opens upward, ending
// at the bar.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QStatusBar>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "core/ui/MenuBuilder.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "window/ui/DocFormWidget.h"

namespace {

constexpr int32_t kUndo = 3840;
constexpr int32_t kCopy = 3340;

QImage Pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// The icon as a 16-pixel menu draws it in that mode, against the toolbar's own cell.
bool ShowsPicture(const QIcon& icon, const QPixmap& expected, QIcon::Mode mode) {
  if (icon.isNull()) return false;
  return Pixels(icon.pixmap(QSize(16, 16), mode)) == Pixels(expected);
}

class MenuDisplayProgramTest : public programtest::TProgramTest {
protected:
  // The context menu pops up without a loop of its own, so the test looks at it and closes it.
  void SetUp() override {
    TProgramTest::SetUp();
    TDocFormWidget::SetPopupsModal(false);
    images.emplace();
  }
  void TearDown() override {
    images.reset();
    TDocFormWidget::SetPopupsModal(true);
    TProgramTest::TearDown();
  }
  std::optional<TToolbarButtonImages> images;  // made once the application exists
};

TEST_F(MenuDisplayProgramTest, EveryMainMenuItemShowsItsCommandsPictureAndNoOther) {
  bool sawPictured = false, sawPlain = false;
  for (QAction* top : MainForm().menuBar()->actions()) {
    EXPECT_TRUE(top->icon().isNull()) << "the menu bar's own items stay text only";
    QMenu* menu = top->menu();
    if (!menu) continue;
    ForEachAction(*menu, [&](QAction& action) {
      const int32_t tag = action.data().toInt();
      if (action.isSeparator() || tag <= 0) return;
      const int32_t index = images->ImageIndexOf(tag);
      if (index > 0) {
        sawPictured = true;
        EXPECT_TRUE(ShowsPicture(action.icon(), images->Picture(index, false, false, 1), QIcon::Normal))
            << "command " << tag << " \"" << action.text().toStdString() << "\"";
      } else {
        sawPlain = true;
        EXPECT_TRUE(action.icon().isNull()) << "command " << tag << " has no picture of its own";
      }
    });
  }
  EXPECT_TRUE(sawPictured);
  EXPECT_TRUE(sawPlain);
}

// The letter that Alt and a key (or the key in an open menu) reaches: the character after the
// first single "&", in lower case; none without one.
QChar AccessLetter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

// The shown items of one menu (or the menu bar): two items share an access letter only where both
// show their commands' own captions (those give some menus such pairs: "&List..." and
// "&Language..." in Format). A caption the menu chooses itself, a submenu's or one written for its
// place, takes a letter no other item of its menu has.
void ExpectOwnLettersAreUnique(const QList<QAction*>& actions, const std::string& menuName) {
  struct TItem {
    QString Caption;
    bool CommandsOwn;
  };
  std::map<QChar, std::vector<TItem>> byLetter;
  for (QAction* action : actions) {
    if (action->isSeparator() || !action->isVisible()) continue;
    if (QMenu* submenu = action->menu()) {
      emit submenu->aboutToShow();
      ExpectOwnLettersAreUnique(submenu->actions(), menuName + " > " + action->text().remove(QLatin1Char('&')).toStdString());
    }
    const QString caption = action->text().section(QLatin1Char('\t'), 0, 0);
    const QChar letter = AccessLetter(caption);
    if (letter.isNull()) continue;
    const int32_t tag = action->data().toInt();
    const bool own = tag > 0 && caption == MenuCaptionText(CommandManager().GetMenuCaption(tag, true));
    byLetter[letter].push_back(TItem{caption, own});
  }
  for (const auto& [letter, items] : byLetter) {
    if (items.size() < 2) continue;
    for (const TItem& item : items)
      EXPECT_TRUE(item.CommandsOwn) << menuName << ": \"" << item.Caption.toStdString() << "\" shares its letter \""
                                    << QString(letter).toStdString() << "\" with " << items.size() - 1 << " other item(s)";
  }
}

TEST_F(MenuDisplayProgramTest, ACaptionTheMenuChoosesHasAnAccessLetterOfItsOwn) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  QList<QAction*> bar = MainForm().menuBar()->actions();
  ExpectOwnLettersAreUnique(bar, "menu bar");
  // The check itself: a caption the menu chose that doubles a letter is found.
  QAction* table = nullptr;
  for (QAction* top : bar)
    if (top->menu() && top->menu()->actions().contains(MainForm().FindMenuAction(16000))) table = top;
  ASSERT_NE(table, nullptr);
  QAction doubled(QStringLiteral("S&plit Here"));
  const QList<QAction*> withDoubled = table->menu()->actions() << &doubled;
  EXPECT_NONFATAL_FAILURE(ExpectOwnLettersAreUnique(withDoubled, "Table"), "S&plit Here");
}

TEST_F(MenuDisplayProgramTest, ADisabledItemShowsTheGreyedPicture) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  const int32_t index = images->ImageIndexOf(kUndo);
  ASSERT_GT(index, 0);
  QAction* undo = programtest::MainMenuItem(kUndo);
  ASSERT_NE(undo, nullptr);
  if (auto* edit = qobject_cast<QMenu*>(undo->parent())) {
    edit->adjustSize();
    KeepPicture(*edit, "menu-pictures.png");
  }
  EXPECT_FALSE(undo->isEnabled()) << "nothing to undo in a new document";
  const QPixmap greyed = images->Picture(index, true, false, 1);
  ASSERT_NE(Pixels(greyed), Pixels(images->Picture(index, false, false, 1)));
  EXPECT_TRUE(ShowsPicture(undo->icon(), greyed, QIcon::Disabled));
}

TEST_F(MenuDisplayProgramTest, TheDocumentContextMenuKeepsThePictures) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  QMenu* menu = programtest::OpenContextMenu(ActiveDocument());
  ASSERT_NE(menu, nullptr);
  const int32_t index = images->ImageIndexOf(kCopy);
  ASSERT_GT(index, 0);
  QAction* copy = programtest::MenuActionOf(*menu, kCopy);
  ASSERT_NE(copy, nullptr);
  const bool enabled = copy->isEnabled();
  EXPECT_TRUE(ShowsPicture(copy->icon(), images->Picture(index, !enabled, false, 1),
                           enabled ? QIcon::Normal : QIcon::Disabled));
  menu->close();
}

TEST_F(MenuDisplayProgramTest, TheSymbolDropDownShowsTheTrademarkSign) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  TToolbarButton* symbols = nullptr;
  for (auto* button : MainForm().findChildren<TToolbarButton*>())
    if (button->Tag() == 3580 && button->isVisible()) symbols = button;
  ASSERT_NE(symbols, nullptr) << "the Insert Symbol button is on a toolbar";
  QMenu* menu = symbols->menu();
  ASSERT_NE(menu, nullptr);
  if (symbols->OnMenuArrowPressed) symbols->OnMenuArrowPressed(*symbols);
  emit menu->aboutToShow();
  QAction* trademark = programtest::MenuActionOf(*menu, 3006);
  ASSERT_NE(trademark, nullptr);
  EXPECT_EQ(trademark->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8("Trademark (\u2122)"));
}

class BarMenuPlacementProgramTest : public programtest::TProgramTest {
protected:
  BarMenuPlacementProgramTest() : TProgramTest(800, 560) {
    ScreenWidth = 800;
    ScreenHeight = 600;
  }
  // A right click near the bar's right end; the menu that opens (closed again), its place and
  // where the click was.
  static QRect MenuOpenedOn(QWidget& bar, QPoint& global) {
    const QPoint at(bar.width() - 5, bar.height() / 2);
    global = bar.mapToGlobal(at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(&bar, &click);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return {};
    const QRect shown = menu->geometry();
    menu->close();
    QApplication::processEvents();
    return shown;
  }
};

TEST_F(BarMenuPlacementProgramTest, AStatusBarMenuThatWouldReachBelowTheScreenOpensUpwardEndingAtTheBar) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  QStatusBar* bar = MainForm().statusBar();
  ASSERT_TRUE(bar->isVisible());
  QPoint global;
  const QRect shown = MenuOpenedOn(*bar, global);
  ASSERT_FALSE(shown.isEmpty());
  const int barTop = bar->mapToGlobal(QPoint(0, 0)).y();
  ASSERT_GT(global.y() + shown.height(), ScreenHeight) << "the menu would not fit below the pointer";
  ASSERT_GT(barTop, shown.height()) << "there is room above the bar";
  EXPECT_EQ(shown.bottom() + 1, barTop);
}

TEST_F(BarMenuPlacementProgramTest, TheDocumentBarDockedAtTheBottomOpensItsMenuUpward) {
  DocDispatcherInstance()->NewDocumentQuietly();
  QApplication::processEvents();
  auto* bar = MainForm().findChild<TDocBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible()) << "docked at the bottom by default";
  QPoint global;
  const QRect shown = MenuOpenedOn(*bar, global);
  ASSERT_FALSE(shown.isEmpty());
  const int barTop = bar->mapToGlobal(QPoint(0, 0)).y();
  ASSERT_GT(global.y() + shown.height(), ScreenHeight) << "the menu would not fit below the pointer";
  EXPECT_EQ(shown.bottom() + 1, barTop);
}

}  // namespace
