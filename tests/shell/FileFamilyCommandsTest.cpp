// The file commands through the command dispatcher over a document dispatcher of real documents:
// closing, projects, backups, favourites, new documents, the file lists and the writing
// statistics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditingServices.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "support/NoProgramEnvironment.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/DocPlacement.h"
#include "shell/documents/DocProjects.h"
#include "shell/documents/DocTemplates.h"
#include "shell/commands/ClipCommands.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "support/RecordingDispatcherHost.h"
#include "editing/EditingTestSupport.h"
#include "support/ScriptedClipLibraryHost.h"
#include "support/ScriptedEditingDialogs.h"
#include "support/ScriptedFileCommandDesktop.h"
#include "support/ScriptedFileCommandDialogs.h"
#include "support/ScriptedPictureDialog.h"
#include "support/ScriptedSaveDialog.h"
#include "support/ScriptedStateSource.h"
#include "support/TestSupport.h"

namespace {

class FileFamilyCommandsTest : public ::testing::Test {
protected:
  // Order matters here. The home folder and program location come first because folders are
  // derived from them, then the global presenter and options, then the command manager's executor
  // and state source. Registering the two executors comes last and connects the command numbers to
  // the code that handles them.
  void SetUp() override {
    testsupport::UseAsHome(home);
    TProgramLocation location;
    location.ProgramFileName = (home / "bin/quillora").string();
    location.ProgramFolder = (home / "bin/").string();
    SetProgramLocation(location);
    SetMessagePresenter(&presenter);
    // Options and the recent list outlive a test because they are global. Without this reset a
    // backup folder, template name or recent file set by one test would reach the next one.
    Options() = TOptions();
    OptionsHolder().RecentDocs.Clear();
    CommandManager().SetExecutor(&commands);
    CommandManager().SetStateSource(&source);
    // The document's answers as the program's main window reads them.
    environment.FromEditing = true;
    environment.AnyStatistics = true;
    commands.SetEnvironment(&environment);
    saving.Register(commands);
    family.Register(commands);
  }
  // Documents are closed first, while the executor, state source and presenter are still
  // registered. Then the global pointers are cleared, since they refer to members of this fixture
  // that are about to be destroyed.
  void TearDown() override {
    while (documents.DocCount() > 0) documents.CloseDocument(*documents.Docs().back()->Doc);
    CommandManager().SetExecutor(nullptr);
    CommandManager().SetStateSource(nullptr);
    SetMessagePresenter(nullptr);
    SetProgramLocation(TProgramLocation{});
  }
  // Returns the newest document, which the dispatcher appends at the back of its list. The
  // reference is valid only until that document is closed, and some commands in these tests do
  // close it.
  TDoc& NewDoc() {
    EXPECT_TRUE(documents.NewDocumentQuietly());
    return *documents.Docs().back()->Doc;
  }
  // The texts of all messages shown so far, in order. Comparing the whole vector therefore also
  // proves that no further message appeared.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& request : presenter.Shown) texts.push_back(request.Text);
    return texts;
  }

  // Members are destroyed in reverse order, so the temporary folder, declared first, outlives the
  // documents that may still hold files in it. The same rule puts documents before saving and
  // family, which are constructed with it.
  testsupport::TempDir home;
  TDocumentServices services;
  TScriptedMessagePresenter presenter;
  TRecordingPlacement placement;
  TRecordingDispatcherHost host;
  TDocDispatcher documents{host, placement};
  testsupport::TScriptedSaveDialog saveDialog;  // cancelled unless told
  TFileCommandExecutor saving{documents, saveDialog};
  testsupport::TScriptedFileCommandDialogs dialogs;
  testsupport::TScriptedFileCommandDesktop desktop;
  TFileFamilyExecutor family{documents, saving, dialogs, desktop};
  TNoProgramEnvironment environment;
  TCommandDispatcher commands;
  // The callback captures the fixture, not the local states object, so it stays valid once states
  // has been returned. It asks documents for the active document on each call, so a test can
  // activate another one without touching the source.
  testsupport::TScriptedStateSource source = [this] {
    testsupport::TScriptedStateSource states;
    states.Active = [this] { return documents.ActiveDoc(); };
    return states;
  }();
};

// With three documents open and the middle one active, command 160 leaves just that one. A fourth
// document then makes two, and because Ctrl is still set, only the HotKey flag can explain why
// both are closed the second time.
TEST_F(FileFamilyCommandsTest, CloseAllWithCtrlHeldKeepsTheActiveDocumentUnlessAKeyRanIt) {
  NewDoc();
  TDoc& active = NewDoc();
  NewDoc();
  documents.ActivateDoc(active);
  desktop.Ctrl = true;
  commands.ExecuteCommand(160);
  ASSERT_EQ(documents.DocCount(), 1);
  EXPECT_EQ(documents.Docs()[0]->Doc.get(), &active);

  NewDoc();
  desktop.HotKey = true;
  commands.ExecuteCommand(160);
  EXPECT_EQ(documents.DocCount(), 0) << "from a key Ctrl is part of the key";
}

// The first document agrees, the second refuses and the third is never asked, which gives two
// queries. All three stay open, so the closing must not start until the whole round of questions
// has succeeded; otherwise the first document would already be gone.
TEST_F(FileFamilyCommandsTest, TheFirstRefusalClosesNothing) {
  NewDoc();
  TDoc& keeps = NewDoc();
  NewDoc();
  host.Refused.insert(&keeps);
  commands.ExecuteCommand(160);
  EXPECT_EQ(documents.DocCount(), 3);
  EXPECT_EQ(host.CloseQueries.size(), 2u) << "asking stops at the refusal";
}

TEST_F(FileFamilyCommandsTest, ClosingTheLastDocumentWithAProjectOpenAsksAboutIt) {
  NewDoc();
  documents.Project = std::make_unique<TDocProject>();
  documents.Project->FileName = (home / "Work.qdpr").string();
  // The environment's flag is independent of documents.Project, so both are set by hand wherever a
  // test needs an open project.
  environment.Project = true;
  presenter.Click(mbkNo);
  // Closing the single document and closing all of them must lead to the same question about the
  // project, so the first half uses command 140 and the second half command 160.
  commands.ExecuteCommand(140);
  EXPECT_EQ(documents.DocCount(), 0);
  // The question shows the project's file name without folder and extension: Work.qdpr appears as
  // \"Work\". One entry in the list also means that the unsaved new document itself raised no
  // message.
  ASSERT_EQ(Messages(), std::vector<std::string>{"Would you like to close the active document project \"Work\"?"});
  ASSERT_NE(documents.Project, nullptr) << "No keeps it";

  NewDoc();
  presenter.Click(mbkYes);
  commands.ExecuteCommand(160);
  EXPECT_EQ(documents.Project, nullptr) << "Yes closes it";
  EXPECT_TRUE(std::filesystem::exists(home / "Work.qdpr")) << "its file was written on closing";
}

// The project has never been written, so a missing Work.qdpr after the first command proves that
// choosing the current name skips the write altogether. The names are compared with regard to
// case, so work.qdpr counts as a new name: the project takes it over, the host is told once and
// the file appears.
TEST_F(FileFamilyCommandsTest, SavingAProjectAsTheSameNameDoesNothingButAnotherCaseIsAnotherFile) {
  documents.Project = std::make_unique<TDocProject>();
  documents.Project->FileName = (home / "Work.qdpr").string();
  environment.Project = true;
  dialogs.ProjectName = documents.Project->FileName;
  commands.ExecuteCommand(1314);
  EXPECT_EQ(host.ProjectChanges, 0);
  EXPECT_FALSE(std::filesystem::exists(home / "Work.qdpr"));
  dialogs.ProjectName = (home / "work.qdpr").string();
  commands.ExecuteCommand(1314);
  EXPECT_EQ(documents.Project->FileName, dialogs.ProjectName);
  EXPECT_EQ(host.ProjectChanges, 1);
  EXPECT_TRUE(std::filesystem::exists(home / "work.qdpr"));
}

TEST_F(FileFamilyCommandsTest, AProjectIsNotWrittenWhenADocumentWasNotSaved) {
  TDoc& doc = NewDoc();
  // A precondition of the test: if the new document had nothing to save, the project could be
  // written without the save dialog ever being asked.
  ASSERT_TRUE(doc.NeedsSaving());
  documents.Project = std::make_unique<TDocProject>();
  documents.Project->FileName = (home / "Work.qdpr").string();
  environment.Project = true;
  commands.ExecuteCommand(1313);  // the save dialog is cancelled
  EXPECT_FALSE(std::filesystem::exists(home / "Work.qdpr"));
}

// The backup keeps the document's base name but not its extension: Letter.odt yields one file that
// begins with \"Letter \" and ends in .rtf. The blank in the expected prefix shows that something
// more follows the name.
TEST_F(FileFamilyCommandsTest, SaveToBackupsOfAnOpenDocumentTextNamesItsBackupRtf) {
  TDoc& doc = NewDoc();
  doc.FormatId = 3;
  doc.FileName = home / "Letter.odt";
  Options().LoadSave.BackupFolder = (home / "backups").string();
  // The pushed document is the one the command works on until it is popped. The two calls belong
  // together: a document left on the stack would also be the target of later commands.
  CommandManager().PushCommandDoc(&doc);
  commands.ExecuteCommand(235);
  CommandManager().PopCommandDoc();
  std::vector<std::filesystem::path> made;
  std::error_code error;
  // The iterator is given an error code, so a backup folder that was never created yields an empty
  // list instead of an exception, and the count below reports the failure.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "backups", error))
    if (entry.is_regular_file()) made.push_back(entry.path());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].extension(), ".rtf");
  EXPECT_EQ(made[0].filename().string().rfind("Letter ", 0), 0u) << made[0];
}

// The folder name holds characters that must not reach the desktop raw. The blank becomes %20 and
// the semicolon %3B, while the hyphen may stay as it is. The test never creates the folder, so
// finding it at the end shows that the command makes a missing backup folder before handing it
// over.
TEST_F(FileFamilyCommandsTest, ViewBackupsHandsTheFolderOverAsAFileUrl) {
  Options().LoadSave.BackupFolder = (home / "my backups;rm -rf").string();
  commands.ExecuteCommand(122);
  ASSERT_EQ(desktop.Urls.size(), 1u);
  EXPECT_EQ(desktop.Urls[0].rfind("file:///", 0), 0u);
  EXPECT_NE(desktop.Urls[0].find("my%20backups%3Brm%20-rf"), std::string::npos) << desktop.Urls[0];
  EXPECT_TRUE(std::filesystem::is_directory(home / "my backups;rm -rf"));
}

TEST_F(FileFamilyCommandsTest, AddingTheVavuroRuzeToFavoritesIsRefused) {
  TDoc& doc = NewDoc();
  // The document itself is an ordinary new one; the refusal follows from the environment's answer
  // alone.
  environment.VavuroRuze = true;
  CommandManager().PushCommandDoc(&doc);
  commands.ExecuteCommand(1260);
  CommandManager().PopCommandDoc();
  EXPECT_EQ(Messages(), std::vector<std::string>{kVavuroRuzeFavoritesRefusal});
}

TEST_F(FileFamilyCommandsTest, AddToFavoritesLinksTheDocumentInTheChosenSubfolder) {
  const std::filesystem::path favorites = home / "Favorites";
  std::filesystem::create_directories(favorites / "Work");
  std::filesystem::create_directories(favorites / "Play");
  environment.Favorites = favorites;
  TDoc& doc = NewDoc();
  doc.FileName = home / "letter.rtf";
  testsupport::WriteFileBytes(doc.FileName, "{\\rtf1 x}");
  CommandManager().PushCommandDoc(&doc);
  commands.ExecuteCommand(1260);
  // No subfolder is scripted yet, so this first run is cancelled. It still records what was
  // offered: Favorites itself, Work and Play.
  EXPECT_EQ(dialogs.FoldersOffered.size(), 3u) << "the folder and its two subfolders";
  EXPECT_TRUE(std::filesystem::is_empty(favorites / "Play")) << "cancelled";
  dialogs.Subfolder = "Play";
  commands.ExecuteCommand(1260);
  CommandManager().PopCommandDoc();
  // The link is named after the complete file name with .lnk added, so letter.rtf becomes
  // letter.rtf.lnk. It is a symbolic link, and read_symlink returns the stored target unresolved,
  // so the comparison checks that the document's full path was written.
  const std::filesystem::path link = favorites / "Play" / "letter.rtf.lnk";
  ASSERT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), doc.FileName);
  EXPECT_TRUE(std::filesystem::is_empty(favorites / "Work"));
}

// Inside a project the question names the project and the document, each exactly as its file is
// named: a placeholder or markup in one name never takes the other name.
TEST_F(FileFamilyCommandsTest, TheFavoritesQuestionInAProjectNamesBothAsTyped) {
  struct TCase {
    const char* Project;
    const char* Document;
  };
  // Each pair would expose a different shortcut in building the text. If the names were inserted
  // one after the other, the first pair would turn Work%s into Workletter.rtf. Doubled percent
  // signs must not shrink to one, a lone % must not swallow what follows, and ^b, ^p or ^^ must
  // not be taken for message markup.
  const TCase cases[] = {{"Work%s", "letter.rtf"}, {"Plan", "a%s b%s.rtf"}, {"100%%", "x%%s.rtf"},
                         {"Notes^b", "^p%s^^.rtf"}, {"%d%s%", "%"}};
  std::filesystem::create_directories(home / "Favorites");
  environment.Favorites = home / "Favorites";
  environment.Project = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Project) + " / " + c.Document);
    // The recorded messages would otherwise add up over the cases, and the check for exactly one
    // message would fail from the second case on.
    presenter.Shown.clear();
    documents.Project = std::make_unique<TDocProject>();
    documents.Project->FileName = (home / (std::string(c.Project) + ".qdpr")).string();
    TDoc& doc = NewDoc();
    doc.FileName = home / c.Document;
    presenter.Click(mbkCancel);
    CommandManager().PushCommandDoc(&doc);
    commands.ExecuteCommand(1260);
    CommandManager().PopCommandDoc();
    ASSERT_EQ(presenter.Shown.size(), 1u);
    // The comparison is made on the text as a reader sees it, after the message markup has been
    // resolved. Names that were escaped correctly come out here exactly as typed.
    const std::string shown = RichMessagePlainText(presenter.Shown[0].Text);
    EXPECT_NE(shown.find("document project \"" + std::string(c.Project) + "\" to your"), std::string::npos) << shown;
    EXPECT_NE(shown.find("only the active document (\"" + std::string(c.Document) + "\") will"), std::string::npos)
        << shown;
    EXPECT_TRUE(dialogs.FoldersOffered.empty()) << "cancelled before the folder was asked for";
    documents.CloseDocument(doc);
  }
  documents.Project.reset();
}

TEST_F(FileFamilyCommandsTest, DocumentPropertiesModifyTheDocumentOnlyOnOk) {
  // Registered globally although it is a local object, so it has to be unregistered before the
  // test ends.
  testsupport::TScriptedEditingDialogs properties;  // the document properties dialog sets a title
  properties.Title = u"A title";
  RegisterEditingDialogs(&properties);
  TDoc& doc = NewDoc();
  // Start from an unmodified state, so that a non-zero value later can come only from the command.
  // The first run is cancelled and must leave it at 0; the second is confirmed and must change
  // both the title and the mark.
  doc.SetModified(0);
  CommandManager().PushCommandDoc(&doc);
  commands.ExecuteCommand(240);
  EXPECT_EQ(doc.Modified, 0) << "cancelled";
  properties.PropertiesOk = true;
  commands.ExecuteCommand(240);
  CommandManager().PopCommandDoc();
  RegisterEditingDialogs(nullptr);
  EXPECT_EQ(doc.Properties.Title, u"A title");
  EXPECT_NE(doc.Modified, 0);
}

TEST_F(FileFamilyCommandsTest, PrintingExportAndOrganizingOpenTheirDialogsAndChangeNothing) {
  TDoc& doc = NewDoc();
  const WideString before = doc.Properties.Title;
  CommandManager().PushCommandDoc(&doc);
  for (const int32_t command : {280, 230, 231, 233, 1270, 123}) commands.ExecuteCommand(command);
  CommandManager().PopCommandDoc();
  // The names are recorded in the order of the commands above, so the list shows that each dialog
  // was reached and that none was asked for twice.
  EXPECT_EQ(dialogs.Asked, (std::vector<std::string>{"print", "web page", "ebook", "batch conversion",
                                                      "organize favorites", "backup options"}));
  EXPECT_EQ(documents.DocCount(), 1);
  EXPECT_EQ(doc.Modified, 0);
}

// Every number of the file half runs once on a document of its own, every dialog cancelling and
// every question unanswered: nothing crashes, and a disabled command leaves the document alone.
TEST_F(FileFamilyCommandsTest, EveryFileCommandRunsOnceWithEveryDialogCancelling) {
  const std::filesystem::path file = home / "sweep.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Some words\\par\\pard More\\par}");
  for (int32_t command = 100; command <= 1401; ++command) {
    SCOPED_TRACE(command);
    // The file is opened again in each round, because the previous command may have changed or
    // closed its document.
    ASSERT_TRUE(documents.OpenDocumentFile(file, 7, 1));
    TDoc& doc = *documents.ActiveDoc();
    doc.Edit.Caret = TDocPos{0, 4, 0, 0};
    // Selects the first four characters of the first paragraph, the word Some, so commands that
    // need a selection have one.
    SetSelection(doc, 0, 0, 0, 4, 0);
    CommandManager().PushCommandDoc(&doc);
    const bool enabled = commands.IsCommandEnabled(command);
    const std::string before = edittest::SerializeModel(doc);
    commands.ExecuteCommand(command);
    CommandManager().PopCommandDoc();
    // The command may have closed the document, which leaves doc dangling. It is therefore looked
    // up in the dispatcher first, and its content is read only after it has been found there.
    const bool stillOpen = documents.Entry(doc) != nullptr;
    if (!enabled) {
      ASSERT_TRUE(stillOpen) << "a disabled command closed the document";
      EXPECT_EQ(edittest::SerializeModel(doc), before) << "a disabled command changed the document";
    }
    while (documents.DocCount() > 0) documents.CloseDocument(*documents.Docs().back()->Doc);
    // A command may also have left a project behind, which would alter what the following commands
    // see. The loop above likewise closes whatever extra documents were opened.
    documents.Project.reset();
  }
}

TEST_F(FileFamilyCommandsTest, OpenDocumentOpensEveryChosenFileReadOnlyWhenTicked) {
  const std::filesystem::path first = home / "one.rtf", second = home / "two.rtf";
  testsupport::WriteFileBytes(first, "{\\rtf1\\ansi One\\par}");
  testsupport::WriteFileBytes(second, "{\\rtf1\\ansi Two\\par}");
  commands.ExecuteCommand(120);
  EXPECT_EQ(documents.DocCount(), 0) << "cancelled";
  dialogs.FilesToOpen = {first};
  commands.ExecuteCommand(120);
  ASSERT_EQ(documents.DocCount(), 1);
  EXPECT_NE(documents.Docs()[0]->Doc->File, nullptr) << "an ordinary open holds the file";
  // Closed again so that the next run really opens this file anew, this time read-only, instead of
  // meeting it among the open documents.
  documents.CloseDocument(*documents.Docs()[0]->Doc);
  dialogs.FilesToOpen = {first, second};
  dialogs.OpenReadOnly = true;
  commands.ExecuteCommand(120);
  ASSERT_EQ(documents.DocCount(), 2);
  for (const auto& entry : documents.Docs()) {
    SCOPED_TRACE(entry->Doc->FileName.string());
    EXPECT_EQ(entry->Doc->File, nullptr) << "a read-only document does not hold its file open";
  }
  EXPECT_EQ(documents.Flags & dfOpenReadOnly, 0u) << "the box is not kept for later opens";
}

TEST_F(FileFamilyCommandsTest, TheChosenTemplateMakesANewDocumentOrOpensForEditingOutsideTheRecentList) {
  std::filesystem::create_directories(GetTemplatesFolder());
  const std::filesystem::path file = std::filesystem::path(GetTemplatesFolder()) / "Letter.rtf";
  testsupport::WriteFileBytes(file, "{\\rtf1\\ansi Dear reader\\par}");
  // Both choosers are cancelled at first, as no template is scripted. The captions recorded in
  // this order show which dialog belongs to which command: 105 creates a document from a template,
  // 125 opens the template itself.
  commands.ExecuteCommand(105);
  commands.ExecuteCommand(125);
  EXPECT_EQ(documents.DocCount(), 0) << "cancelled";
  EXPECT_EQ(dialogs.TemplateCaptions, (std::vector<AnsiString>{"Create Document From Template", "Choose Document Template"}));
  dialogs.Template = "Letter.rtf";
  commands.ExecuteCommand(125);
  ASSERT_EQ(documents.DocCount(), 1);
  EXPECT_EQ(documents.Docs()[0]->Doc->FileName, file) << "the template itself";
  commands.ExecuteCommand(105);
  ASSERT_EQ(documents.DocCount(), 2);
  TDoc& made = *documents.Docs()[1]->Doc;
  EXPECT_NE(made.FileName, file) << "a new document, not the template";
  // Only the first eleven characters are compared, the length of \"Dear reader\", so whatever the
  // paragraph text carries after them plays no part.
  EXPECT_EQ(edittest::ParText(made, 0).substr(0, 11), "Dear reader");
  EXPECT_TRUE(OptionsHolder().RecentDocs.Paths().empty());
  // The next new document's chooser starts on the template chosen last; the editing one does not.
  EXPECT_EQ(Options().Internal.LastUsedDocTemplate, "Letter.rtf");
  dialogs.Template.clear();
  commands.ExecuteCommand(105);
  commands.ExecuteCommand(125);
  ASSERT_GE(dialogs.TemplatePresets.size(), 2u);
  // Command 105 ran before 125, so its preset is the last but one. It starts on Letter.rtf, while
  // the chooser for editing starts with nothing selected.
  EXPECT_EQ(dialogs.TemplatePresets[dialogs.TemplatePresets.size() - 2], "Letter.rtf");
  EXPECT_EQ(dialogs.TemplatePresets.back(), "");
  EXPECT_EQ(Options().Internal.LastUsedDocTemplate, "Letter.rtf") << "a cancelled chooser keeps the last choice";
}

// For these two commands the format is the distance from 1000: command 1006 gives format 6.
TEST_F(FileFamilyCommandsTest, NewDocumentsTakeTheFormatOfTheirCommand) {
  commands.ExecuteCommand(1000);
  commands.ExecuteCommand(1006);
  ASSERT_EQ(documents.DocCount(), 2);
  EXPECT_EQ(documents.Docs()[0]->Doc->FormatId, 0);
  EXPECT_EQ(documents.Docs()[1]->Doc->FormatId, 6);
}

TEST_F(FileFamilyCommandsTest, ListAndStatisticsCommandsClearWhatTheyName) {
  const std::filesystem::path kept = home / "kept.rtf";
  testsupport::WriteFileBytes(kept, "{\\rtf1 x}");
  TFileList& recent = OptionsHolder().RecentDocs;
  recent.Add((home / "gone.rtf").string(), 10);
  recent.Add(kept.string(), 10);
  // Taken as a baseline, so the checks below count only the changes made by the two list commands.
  const int listChanges = host.ListChanges;
  // gone.rtf was never written, so this command drops it and keeps the entry whose file exists.
  // Command 343 further down empties the list regardless of files.
  commands.ExecuteCommand(340);
  EXPECT_EQ(recent.Paths(), std::vector<std::string>{kept.string()});
  EXPECT_TRUE(CommandManager().Flags & 0x40);
  EXPECT_EQ(host.ListChanges, listChanges + 1) << "the menus are not handed the shortened list";
  commands.ExecuteCommand(343);
  EXPECT_TRUE(recent.Paths().empty());
  EXPECT_EQ(host.ListChanges, listChanges + 2) << "the menus are not handed the emptied list";

  TDoc& first = NewDoc();
  TDoc& second = NewDoc();
  first.FileName = home / "first.rtf";
  first.EditingTimeMs = 5000;
  first.TypedChars = 12;
  second.EditingTimeMs = 7000;
  // One stored record belongs to the first document, matched by its file name, and one to a file
  // that is not open. Command 1400 must remove the former and leave the latter as well as the
  // second document alone; command 1401 then clears everything.
  Options().WritingData = {{first.FileName.string(), 5, 12, 1}, {"/elsewhere/closed.rtf", 3, 4, 1}};
  CommandManager().PushCommandDoc(&first);
  commands.ExecuteCommand(1400);
  CommandManager().PopCommandDoc();
  EXPECT_FALSE(HasWritingStatistics(first));
  EXPECT_TRUE(HasWritingStatistics(second));
  ASSERT_EQ(Options().WritingData.size(), 1u);
  EXPECT_EQ(Options().WritingData[0].FileName, "/elsewhere/closed.rtf");
  // The Vavuro Ruze's window is open with statistics of its own.
  TDoc vavuroRuze(false);
  vavuroRuze.EditingTimeMs = 9000;
  vavuroRuze.TypedChars = 30;
  host.VavuroRuze = &vavuroRuze;
  ASSERT_TRUE(documents.OpenDocumentFile(kVavuroRuzePath, 7, 1));
  commands.ExecuteCommand(1401);
  EXPECT_FALSE(HasWritingStatistics(second));
  EXPECT_FALSE(HasWritingStatistics(vavuroRuze)) << "the Vavuro Ruze's statistics are reset too";
  EXPECT_TRUE(Options().WritingData.empty());
  // This document is a local object, so it has to leave the dispatcher, and the host has to forget
  // it, before the test returns. TearDown would otherwise try to close a document that no longer
  // exists.
  documents.CloseDocument(vavuroRuze);
  host.VavuroRuze = nullptr;
}

TEST_F(FileFamilyCommandsTest, ASavedSelectionOfWholeRowsKeepsItsKindAndTheFlagsAreClearedAfterwards) {
  const std::filesystem::path source = home / "table.rtf";
  testsupport::WriteFileBytes(source,
                              "{\\rtf1\\ansi \\pard Before\\par"
                              "\\trowd\\cellx2000\\cellx4000\\pard\\intbl One\\cell Two\\cell\\row"
                              "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Three\\cell Four\\cell\\row"
                              "\\pard After\\par}");
  ASSERT_TRUE(documents.OpenDocumentFile(source, 7, 1));
  TDoc& doc = *documents.ActiveDoc();
  // Paragraph 1 is the first cell, right after Before. The selection runs from there to the end of
  // the last paragraph of that row, so the second row stays outside it.
  const int32_t rowEnd = doc.GetRowRange(1).End.Par;
  SetSelection(doc, 1, 0, 0, doc.ParAt(rowEnd)->CharCount(), rowEnd);
  ExtendSelectionToCells(doc);
  ASSERT_EQ(GetTableSelType(doc), tsRows);
  // Otherwise is the answer the save dialog gives when no single answer is queued in Answers.
  saveDialog.Otherwise = testsupport::TScriptedSaveDialog::TAnswer{home / "rows.rtf"};
  commands.ExecuteCommand(3680);
  const std::string saved = testsupport::ReadFileBytes(home / "rows.rtf");
  EXPECT_NE(saved.find("\\tblseltype2"), std::string::npos) << saved;
  // The selection's kind travels to the writer through the command manager's global state. Both
  // values must be reset after saving, or the next ordinary save would be treated as a fragment
  // too.
  EXPECT_EQ(CommandManager().Flags & cmfSavingFragment, 0u);
  EXPECT_EQ(CommandManager().TableSelectionKind, 255);

  // Text outside a table is no cell selection.
  SetSelection(doc, 0, 0, 0, 3, 0);
  saveDialog.Otherwise = testsupport::TScriptedSaveDialog::TAnswer{home / "text.rtf"};
  commands.ExecuteCommand(3680);
  EXPECT_NE(testsupport::ReadFileBytes(home / "text.rtf").find("\\tblseltype255"), std::string::npos);
}

TEST_F(FileFamilyCommandsTest, AddToClipLibraryWritesIntoTheLibraryAndKeepsWhereItWentWithTheSettings) {
  const std::filesystem::path source = home / "letter.rtf";
  testsupport::WriteFileBytes(source, "{\\rtf1\\ansi \\pard Kind regards. Yours\\par}");
  ASSERT_TRUE(documents.OpenDocumentFile(source, 7, 1));
  TDoc& doc = *documents.ActiveDoc();
  // Thirteen characters cover exactly \"Kind regards.\", so the word Yours must not turn up in the
  // clip.
  SetSelection(doc, 0, 0, 0, 13, 0);
  const std::filesystem::path library = TFileCommandExecutor::ClipLibraryFolder();
  std::filesystem::create_directories(library / "Letters");
  saveDialog.Otherwise = testsupport::TScriptedSaveDialog::TAnswer{library / "Letters" / "Regards.rtf"};
  testsupport::TScriptedPictureDialog pictures;  // cancelled
  // This local hides the fixture's member of the same name. It reaches the save commands only
  // through Files; the object called none below leaves that pointer unset.
  TSavingEditDialogs dialogs;
  dialogs.Files = &saving;
  dialogs.PictureDialog = &pictures;
  testsupport::TScriptedClipLibraryHost watcher;
  saving.ClipLibrary = &watcher;
  dialogs.AddToClipLibrary(doc);
  EXPECT_EQ(watcher.Refreshes, 1) << "what shows the library is told once";
  const std::string saved = testsupport::ReadFileBytes(library / "Letters" / "Regards.rtf");
  EXPECT_NE(saved.find("Kind regards."), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Yours"), std::string::npos);
  EXPECT_EQ(Options().ClipLib.RecentClip, (library / "Letters" / "Regards.rtf").string());
  // The recent clip is remembered with its full path, but the folder only relative to the library.
  EXPECT_EQ(Options().ClipLib.AddTextClip_RecentFolder, "Letters");
  EXPECT_EQ(pictures.Runs(), 0);
  EXPECT_EQ(doc.FileName, source) << "the document keeps its own file";

  // Outside the library the clip is refused and asked again (here: cancelled).
  saveDialog.Otherwise.reset();
  saveDialog.Answers = {{home / "elsewhere.rtf"}};
  TSavingEditDialogs none;
  // This call must not use up the one queued answer, because the next call needs it to reach the
  // refusal.
  none.AddToClipLibrary(doc);  // without the save commands nothing happens
  dialogs.AddToClipLibrary(doc);
  EXPECT_FALSE(std::filesystem::exists(home / "elsewhere.rtf"));
  EXPECT_NE(Messages().back().find("Clips must be saved to the"), std::string::npos);
  EXPECT_EQ(watcher.Refreshes, 1);
  // The watcher is a local object while saving belongs to the fixture, so the pointer is cleared
  // before the watcher goes away.
  saving.ClipLibrary = nullptr;
}

}  // namespace
