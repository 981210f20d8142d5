// The shell the document windows see answers through what it is made with; what later subsystems
// provide is asked only while they stand: a request that needs one that is missing is an error
// naming it, and the questions document windows ask while they close at shut-down (after those
// subsystems went) get the answer "none".
#include "shell/ui/hosts/WindowShell.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "document/Doc.h"
#include "platform/Clipboard.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/MainForm.h"
#include "support/NoProgramEnvironment.h"
#include "support/RecordingHyperlinkServices.h"
#include "support/ScriptedMenuStates.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"

namespace {

using testsupport::gArgc;
using testsupport::gArgv;

// Builds a shell around a real main window and command dispatcher but hands it no document
// dispatcher, file commands or toolbars, then calls it directly. The tests separate two kinds of
// call: requests that must throw std::logic_error, and questions that must return a neutral answer
// without throwing. Status messages are checked on the main window itself. Each test gets a new
// fixture, so a provider set in one does not reach the next.
class WindowShellTest : public ::testing::Test {
protected:
  WindowShellTest() { Dispatcher.SetEnvironment(&Environment); }

  // Stays the first member: members are built in declaration order and destroyed in reverse, and
  // Qt needs the application object before the main window, a widget, exists.
  QApplication App{gArgc, gArgv};
  TCommandDispatcher Dispatcher;
  TNoProgramEnvironment Environment;
  testsupport::TScriptedMenuStates States;
  TMainForm Form{Dispatcher, States};
  testsupport::TRecordingHyperlinkServices Hyperlinks;
  TMemoryClipboard SystemClipboard;
  TClipboardManager Clipboard{SystemClipboard};
  // Declared after the four objects it is made with, so they are built before it and destroyed
  // after it.
  TShellWindowShell Shell{Dispatcher, Hyperlinks, Clipboard, Form};
  TDoc Doc{false};
};

TEST_F(WindowShellTest, ARequestWithoutItsProviderIsAnErrorNamingIt) {
  struct TCase {
    const char* Request;
    std::function<void(TShellWindowShell&, TDoc&)> Ask;
    // Text that must occur somewhere in the exception's message; the rest of the wording is free.
    const char* Names;
  };
  const TCase cases[] = {
      {"close the window's document", [](TShellWindowShell& shell, TDoc& doc) { shell.CloseDocument(doc); },
       "document dispatcher"},
      {"drop files", [](TShellWindowShell& shell, TDoc& doc) { shell.DropFiles(doc, {"/tmp/a.rtf"}, 0); },
       "document dispatcher"},
      {"save before closing", [](TShellWindowShell& shell, TDoc& doc) { shell.SaveDocument(doc); }, "file commands"},
      {"edit a symbol field", [](TShellWindowShell& shell, TDoc& doc) { shell.OpenSymbolDialog(doc, "Symbol", 65); },
       "Insert Symbol"},
      {"show the bullets bar", [](TShellWindowShell& shell, TDoc&) { shell.ShowBulletToolbar(true); },
       "floating toolbars"},
  };
  for (const TCase& c : cases) {
    try {
      c.Ask(Shell, Doc);
      // Reached only if the request returned normally; the loop then goes on to the remaining
      // cases.
      ADD_FAILURE() << c.Request << ": answered without a provider";
    } catch (const std::logic_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.Names), std::string::npos) << c.Request << ": " << error.what();
    }
  }
  // Withdrawing is the same as never providing.
  Shell.ProvideDocuments(nullptr);
  EXPECT_THROW(Shell.CloseDocument(Doc), std::logic_error);
}

TEST_F(WindowShellTest, WhatAClosingWindowAsksAfterItsProvidersWentIsAnsweredNone) {
  EXPECT_FALSE(Shell.FullScreen());
  EXPECT_EQ(Shell.MouseMode(), 0);
  EXPECT_FALSE(Shell.SidePanelTakesWheel(Doc, TWheelMessage{}));
  // This handler accepts every wheel message, so the false expected next cannot come from it.
  Shell.ProvideSidePanelWheel([](QPoint, const TWheelMessage&) { return true; });
  EXPECT_FALSE(Shell.SidePanelTakesWheel(Doc, TWheelMessage{})) << "a document without a window turns no panel";
  // Closing the bar is quiet, while showing it without toolbars throws in the test above.
  EXPECT_NO_THROW(Shell.CloseBulletToolbar());
  EXPECT_NO_THROW(Shell.HoverActivateDocTab());
  EXPECT_NO_THROW(Shell.DocWindowActivated(Doc));
  EXPECT_FALSE(Shell.IsVavuroRuzeDoc(Doc));
}

TEST_F(WindowShellTest, StatusMessagesGoToTheMainWindowItIsMadeWith) {
  Shell.ShowStatusMessage("Checking links");
  EXPECT_EQ(Form.StatusMode(), 2);
  // The mode is read from both sides, so the shell must agree with the window.
  EXPECT_EQ(Shell.StatusMode(), 2);
  EXPECT_EQ(Form.GetStatusText(), "Checking links");
  Shell.EndStatusMessage();
  EXPECT_EQ(Form.StatusMode(), 0);
}

}  // namespace
