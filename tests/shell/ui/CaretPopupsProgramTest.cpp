// The caret pop-ups in the real program: every command closes the active document's clip chooser
// and completion list before it runs, and a press in the document window closes them too.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "ProgramTestSupport.h"
#include "document/Doc.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocDispatcher.h"
#include "window/DocFormServices.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Pop-ups that count how often they are closed, for the document they are asked about.
class TCountingPopups final : public TTypingHelpers {
public:
  bool ClosePopups(TDoc& doc) override {
    Closed.push_back(&doc);
    return false;
  }
  std::vector<TDoc*> Closed;
};

class CaretPopupsProgramTest : public programtest::TProgramTest {};

TEST_F(CaretPopupsProgramTest, ACommandAndAPressInTheWindowCloseTheActiveDocumentsPopups) {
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
}

}  // namespace
