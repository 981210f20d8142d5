#pragma once
// Commands run through the command dispatcher on documents that the document dispatcher opened
// from RTF fixtures; each document has a fixed-size window showing the view it was handed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocCommandEnvironment.h"
#include "shell/ShellDocumentsTest.h"
#include "support/DocumentsOnlyEnvironment.h"
#include "support/ScriptedStateSource.h"
#include "support/ViewWindowFactory.h"

namespace commandfamily {

class CommandFamilyTest : public ShellDocumentsTest {
protected:
  void SetUp() override {
    ShellDocumentsTest::SetUp();
    RegisterDocWindowFactory(&windows);
    environment.Documents = &dispatcher;
    commands.SetEnvironment(&environment);
    CommandManager().SetStateSource(&states);
    CommandManager().SetExecutor(&commands);
  }
  void TearDown() override {
    CommandManager().SetExecutor(nullptr);
    CommandManager().SetStateSource(nullptr);
    ShellDocumentsTest::TearDown();
    RegisterDocWindowFactory(nullptr);
  }
  // Opens an RTF fixture written to the home folder; the new document is the active one.
  TDoc& Open(const std::string& name, const std::string& rtf) {
    EXPECT_TRUE(dispatcher.OpenDocumentFile(Write(name, rtf), 7, 1));
    return *dispatcher.ActiveDoc();
  }
  TDocView& ViewOf(TDoc& doc) { return *FirstView(doc); }

  testsupport::TViewWindowFactory windows;  // windows of 800 by 600 pixels that show their views
  testsupport::TDocumentsOnlyEnvironment environment;
  TCommandDispatcher commands;
  // The command document is the dispatcher's active one.
  testsupport::TScriptedStateSource states = [this] {
    testsupport::TScriptedStateSource source;
    source.Active = [this] { return dispatcher.ActiveDoc(); };
    return source;
  }();
};

// An RTF document of paragraphs of text, each its own line.
inline std::string RtfOfParagraphs(int count, const std::string& text = "Some words of text") {
  std::string rtf = "{\\rtf1\\ansi ";
  for (int i = 0; i < count; ++i) rtf += text + " " + std::to_string(i) + "\\par ";
  return rtf + "}";
}

}  // namespace commandfamily
