// The document dispatcher's host in the program tells what follows the documents of every document
// that comes and goes, in the order they began to follow, and no longer once their teardown passed;
// saving a document asked about as it closes is the file commands' while they are registered.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "platform/Clipboard.h"
#include "services/DocumentServices.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/startup/Teardown.h"
#include "support/CommandManagerScope.h"
#include "support/NoProgramEnvironment.h"
#include "support/RecordingDispatcherHost.h"
#include "support/ScriptedMenuStates.h"
#include "support/TestSupport.h"
#include "window/ClipboardManager.h"

namespace {

// The host and its dispatcher, made together: the host answers for the dispatcher it is made with.
struct TDocuments {
  TDocuments(TMainForm& form, TCommandDispatcher& commands, TClipboardManager& clipboard, IDocPlacement& placement)
      : Host(form, commands, Dispatcher, clipboard), Dispatcher(Host, placement) {}
  TShellDispatcherHost Host;
  TDocDispatcher Dispatcher;
};

class DispatcherHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::UseAsHome(home);
    TProgramLocation location;
    location.ProgramFileName = (home / "bin/quillora").string();
    location.ProgramFolder = (home / "bin/").string();
    SetProgramLocation(location);
    SetMessagePresenter(&presenter);
    Options() = TOptions();
    OptionsHolder().RecentDocs.Clear();
    commands.SetEnvironment(&environment);
  }
  void TearDown() override {
    TDocDispatcher& dispatcher = documents.Dispatcher;
    while (dispatcher.DocCount() > 0) dispatcher.CloseDocument(*dispatcher.Docs().back()->Doc);
    SetMessagePresenter(nullptr);
    SetProgramLocation(TProgramLocation{});
  }
  TDoc& Open(const std::string& name) {
    const std::filesystem::path file = home / name;
    testsupport::WriteFileBytes(file, "{\\rtf1 " + name + "\\par}");
    EXPECT_TRUE(documents.Dispatcher.OpenPath(file.string()));
    return *documents.Dispatcher.Docs().back()->Doc;
  }
  // A follower that writes what it is told, named.
  TDocEvents Recorder(const std::string& name) {
    TDocEvents events;
    events.Opened = [this, name](TDoc& doc) { told.push_back(name + " opened " + doc.FileName.filename().string()); };
    events.Closing = [this, name](TDoc& doc) { told.push_back(name + " closing " + doc.FileName.filename().string()); };
    events.LastClosed = [this, name] { told.push_back(name + " last closed"); };
    events.MainTextLeft = [this, name](TDoc& doc) {
      told.push_back(name + " main text left " + doc.FileName.filename().string());
    };
    return events;
  }

  // The main window is a widget: an application stands first.
  bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
  QApplication app{testsupport::gArgc, testsupport::gArgv};
  testsupport::TempDir home;
  TDocumentServices services;
  TScriptedMessagePresenter presenter;
  TCommandDispatcher commands;
  testsupport::TCommandManagerScope commandScope{commands};
  TNoProgramEnvironment environment;
  testsupport::TScriptedMenuStates states;
  TMainForm form{commands, states};
  TMemoryClipboard memory;
  TClipboardManager clipboard{memory};
  TRecordingPlacement placement;
  TDocuments documents{form, commands, clipboard, placement};
  std::vector<std::string> told;
};

TEST_F(DispatcherHostTest, FollowersAreToldInTheOrderTheyBeganUntilTheirTeardownPasses) {
  TTeardown early;
  TTeardown late;
  documents.Host.Follow(Recorder("spelling"), early);
  documents.Host.Follow(Recorder("bar"), late);
  TDoc& first = Open("a.rtf");
  documents.Host.MainTextLeft(first);
  EXPECT_EQ(told, (std::vector<std::string>{"spelling opened a.rtf", "bar opened a.rtf",
                                            "spelling main text left a.rtf", "bar main text left a.rtf"}));

  told.clear();
  late.Unwind();
  documents.Dispatcher.CloseDocument(first);
  EXPECT_EQ(told, (std::vector<std::string>{"spelling closing a.rtf", "spelling last closed"}))
      << "the follower whose teardown passed is told nothing";

  told.clear();
  early.Unwind();
  Open("b.rtf");
  EXPECT_TRUE(told.empty());
}

// One follower ending another's subscription while it is told (a window closing with the last
// document): the ended one is not told any more, the ones still following are.
TEST_F(DispatcherHostTest, AFollowerEndedWhileTheOthersAreToldIsNotTold) {
  TTeardown first, second, third;
  TDocEvents ender = Recorder("first");
  ender.Opened = [this, &second](TDoc&) {
    told.push_back("first ends second");
    second.Unwind();
  };
  documents.Host.Follow(std::move(ender), first);
  documents.Host.Follow(Recorder("second"), second);
  documents.Host.Follow(Recorder("third"), third);
  Open("a.rtf");
  EXPECT_EQ(told, (std::vector<std::string>{"first ends second", "third opened a.rtf"}));
}

// A document the user chose to save as it closes is saved by the registered file commands; with
// none registered the choice is an error naming them, never a document closed unsaved.
TEST_F(DispatcherHostTest, SavingOnCloseIsTheRegisteredFileCommands) {
  TDoc& doc = Open("a.rtf");
  doc.Modified = true;
  presenter.Click(mbkYes);
  EXPECT_THROW(documents.Host.QueryCloseDoc(doc), std::logic_error);

  std::vector<TDoc*> saved;
  {
    TTeardown files;
    documents.Host.ProvideSaving([&saved](TDoc& asked) {
      saved.push_back(&asked);
      return false;
    }, files);
    EXPECT_THROW(documents.Host.ProvideSaving([](TDoc&) { return true; }, files), std::logic_error)
        << "one saving routine at a time";
    presenter.Click(mbkYes);
    EXPECT_FALSE(documents.Host.QueryCloseDoc(doc)) << "not saved: it stays open";
    EXPECT_EQ(saved, std::vector<TDoc*>{&doc});
    presenter.Click(mbkNo);
    EXPECT_TRUE(documents.Host.QueryCloseDoc(doc));
    EXPECT_EQ(saved.size(), 1u);
  }
  presenter.Click(mbkYes);
  EXPECT_THROW(documents.Host.QueryCloseDoc(doc), std::logic_error) << "withdrawn with its teardown";
  doc.Modified = false;
}

}  // namespace
