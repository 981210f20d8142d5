#pragma once
// The real program for the command tests: started offscreen under a temporary home with a
// scripted message presenter, a modal dialog answered from a timer, and the main window's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "core/ui/DlgButtons.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/TestSupport.h"
#include "ProgramTestSupport.h"

namespace programtest {

class CommandFamiliesProgramTest : public TProgramTest {
protected:
  CommandFamiliesProgramTest() : TProgramTest(1000, 700) {}
  TDocDispatcher& Documents() { return *DocDispatcherInstance(); }
};

// Answers the next modal dialog of type Form: fill sets its controls, then OK or Cancel.
template <typename Form>
void AnswerNextDialog(bool ok, std::function<void(Form&)> fill, bool* shown) {
  QTimer::singleShot(0, [=] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    *shown = true;
    if (fill) fill(*form);
    form->DlgButtons()->Buttons[ok ? dbkOK : dbkCancel]->Click();
  });
}

inline void SaveShot(const char* name) {
  QImage shot = MainForm().grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/" + name)));
}

}  // namespace programtest
