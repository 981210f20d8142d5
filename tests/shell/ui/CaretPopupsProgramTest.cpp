// The caret pop-ups in the real program: every command closes the active document's clip chooser
// and completion list before it runs, and a press in the document window closes them too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "window/DocFormServices.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

int gArgc = 1;
char gName[] = "tests";
char* gArgv[] = {gName, nullptr};

// Pop-ups that count how often they are closed, for the document they are asked about.
class TCountingPopups final : public TTypingHelpers {
public:
  bool ClosePopups(TDoc& doc) override {
    Closed.push_back(&doc);
    return false;
  }
  std::vector<TDoc*> Closed;
};

TEST(CaretPopupsProgramTest, ACommandAndAPressInTheWindowCloseTheActiveDocumentsPopups) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testsupport::TempDir home;
  testsupport::UseAsHome(home);
  auto app = std::make_unique<QApplication>(gArgc, gArgv);
  ASSERT_TRUE(Startup({"-dls", "-dss"}));
  TScriptedMessagePresenter presenter;
  SetMessagePresenter(&presenter);
  MainForm().resize(900, 600);
  MainForm().show();
  CommandDispatcher().ExecuteCommand(100);
  QTest::qWait(50);
  TDoc* doc = DocDispatcherInstance()->ActiveDoc();
  ASSERT_NE(doc, nullptr);
  TCountingPopups popups;
  RegisterTypingHelpers(&popups);
  CommandDispatcher().ExecuteCommand(3740);  // Select All
  EXPECT_EQ(popups.Closed, std::vector<TDoc*>{doc});
  TDocFormWidget* widget = DocFormWidgetOf(*doc);
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(&widget->Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  EXPECT_EQ(popups.Closed.size(), 2u) << "the press closes them as well";
  RegisterTypingHelpers(nullptr);
  SetMessagePresenter(nullptr);
  Shutdown();
  app.reset();
}

}  // namespace
