// The dialogs of the Format, Insert, Table and Tools menus in the real program show every text
// of their labels, buttons, boxes and tabs whole: each item is run from its menu over a document
// with text, a table, a field, a footnote and a picture, every window it opens is looked at, on
// every page of its tabs, and closed with Escape's answer, which leaves the document as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <set>

#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "TextsFit.h"
#include "document/Doc.h"
#include "shell/ui/MainForm.h"

namespace {

using namespace programtest;

class DialogTextsProgramTest : public TProgramTest {
protected:
  DialogTextsProgramTest() : TProgramTest(1000, 700) {}

  // The menu bar's menu of that title (without its access letter).
  static QMenu* TopMenu(const QString& title) {
    for (QAction* action : MainForm().menuBar()->actions())
      if (action->menu() && ShownText(action->text()) == title) return action->menu();
    return nullptr;
  }

  // Runs the item; every window it opens, one after the other, is looked at, kept as a picture
  // and closed with Escape's answer (rejected). The windows' titles and their clipped texts.
  static std::vector<std::string> RunAndLook(QAction& item, std::vector<std::string>& titles) {
    std::vector<std::string> clipped;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* window = QApplication::activeModalWidget();
      if (!window) {
        // A window that is not modal: the newest visible one beside the main window.
        for (QWidget* top : QApplication::topLevelWidgets())
          if (top != &MainForm() && top->isVisible() && !top->property("qaSeen").toBool() &&
              !(top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup || qobject_cast<QMenu*>(top)))
            window = top;
      }
      if (!window || window->property("qaSeen").toBool()) return;
      window->setProperty("qaSeen", true);
      const std::string title = window->windowTitle().toStdString();
      titles.push_back(title);
      if (!qobject_cast<QFileDialog*>(window)) {
        // Every page of its tabs and stacks is looked at in turn.
        std::set<std::string> found;
        const auto look = [&] {
          for (const std::string& text : ClippedTexts(*window)) found.insert(title + ": " + text);
        };
        look();
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
          const int kept = tabs->currentIndex();
          for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            look();
          }
          tabs->setCurrentIndex(kept);
        }
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
          if (qobject_cast<QTabWidget*>(stack->parentWidget())) continue;
          const int kept = stack->currentIndex();
          for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            QApplication::processEvents();
            look();
          }
          stack->setCurrentIndex(kept);
        }
        clipped.insert(clipped.end(), found.begin(), found.end());
        std::string name = "dialog-texts-" + ShownText(item.text()).toStdString() + ".png";
        for (char& c : name)
          if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '-';
        window->grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name));
      }
      if (auto* dialog = qobject_cast<QDialog*>(window))
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
      else
        QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    });
    watch.start(20);
    item.trigger();
    QTest::qWait(300);
    return clipped;
  }
};

TEST_F(DialogTextsProgramTest, EveryDialogOfTheFormatInsertTableAndToolsMenusShowsItsTextsWhole) {
  TDoc* doc = OpenCopyWithCtrlO(CensusDocument());
  ASSERT_NE(doc, nullptr);
  std::set<std::string> seen;
  for (const QString& menuTitle : {QStringLiteral("Format"), QStringLiteral("Insert"), QStringLiteral("Table"), QStringLiteral("Tools")}) {
    QMenu* menu = TopMenu(menuTitle);
    ASSERT_NE(menu, nullptr) << menuTitle.toStdString();
    std::vector<QAction*> items;
    const std::function<void(QMenu&)> collect = [&](QMenu& from) {
      emit from.aboutToShow();
      for (QAction* action : from.actions()) {
        if (action->menu()) collect(*action->menu());
        else if (!action->isSeparator() && action->isEnabled() && action->text().section(QLatin1Char('\t'), 0, 0).endsWith(QStringLiteral("..."))) items.push_back(action);
      }
    };
    MainForm().UpdateCommandStates();
    collect(*menu);
    for (QAction* item : items) {
      std::vector<std::string> titles;
      const std::vector<std::string> clipped = RunAndLook(*item, titles);
      seen.insert(titles.begin(), titles.end());
      // Closed with Escape's answer, a dialog leaves the document as it was.
      EXPECT_EQ(doc->Modified, 0) << ShownText(item->text()).toStdString();
      for (const std::string& text : clipped)
        ADD_FAILURE() << menuTitle.toStdString() << " > " << ShownText(item->text().section(QLatin1Char('\t'), 0, 0)).toStdString()
                      << ": " << text;
      MainForm().UpdateCommandStates();
    }
  }
  // The look reached the dialogs (a change in how the menus run them would leave it blind).
  for (const char* title : {"Font Format", "Paragraph Format", "List", "Tabs", "Style", "Columns", "Insert Table",
                            "Footnote & Endnote", "Date & Time", "Menus", "Options", "Envelopes"})
    EXPECT_TRUE(seen.count(title)) << title;
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& title) { return title.rfind("AutoCorrect Options", 0) == 0; }));
}

}  // namespace
