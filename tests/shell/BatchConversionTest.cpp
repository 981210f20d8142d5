// Batch conversion headless, over folders the tests build: which files a search takes, where
// the converted files go, the OK button's refusals, and runs into every target format (read
// back), with files that vanish, cannot be read or share a converted name, the password of
// encrypted targets and the format-loss question of plain text.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "editing/EditingTestSupport.h"
#include "files/DocLoadTarget.h"
#include "files/EncryptedDocument.h"
#include "files/LoadMessages.h"
#include "formats/wri/WriteTestSupport.h"
#include "shell/documents/BatConvModel.h"
#include "shell/documents/BatchConversion.h"
#include "support/MessageScript.h"
#include "support/RecordingBatchConversionHost.h"
#include "support/RecordingSaveCommandHost.h"
#include "support/ScriptedLoadUi.h"
#include "support/ScriptedMessageOptions.h"
#include "support/ScriptedSaveDialog.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// Wraps the body in a minimal rich text document with one font and closes the group opened at the
// start. The body goes in raw, so control words work and its braces must balance: "A\\par" ends up
// as A\par just before the last brace.
std::string Rtf(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}";
}

// Makes the parent folders first, so a nested name such as "sub/deep/v.Rtf" needs one call. The
// one-byte default is for tests that look at names and not at content.
void Touch(const fs::path& file, const std::string& bytes = "x") {
  fs::create_directories(file.parent_path());
  WriteFileBytes(file, bytes);
}

// The files found, relative to the folder, in the order found.
std::vector<std::string> Found(const fs::path& folder, const std::string& mask, bool subfolders) {
  std::vector<fs::path> files;
  FindBatchFiles(folder, mask, subfolders, files);
  std::vector<std::string> out;
  // The relative path is worked out from the text alone, so links on disk are not resolved, and it
  // uses forward slashes, which lets expectations be written as "sub/w.rtf".
  for (const fs::path& file : files) out.push_back(file.lexically_relative(folder).generic_string());
  return out;
}

// Takes its list by value, so the caller's order survives for a later check. Names sort by byte:
// ".hidden.rtf" comes before "A.RTF", and both before "sub/w.rtf", which is how expected lists
// have to be written.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Wires a batch run to scripted answers and recorders, with a request that converts *.rtf from In
// to Out as RTF. A test changes the fields it needs and calls Run. GoogleTest builds a new fixture
// for each test, so the folders and counters start fresh.
class BatchConversionTest : public ::testing::Test {
protected:
  void SetUp() override {
    edittest::EnsureServices();
    SetMessageOptions(&messageOptions);
    services.Host = &host;
    // The same user interface object serves loading here and saving below, so one counter in it
    // covers the progress of both.
    services.Load.Ui = &loadUi;
    services.Load.Cipher = &DocCipher();
    services.Save.Dialog = &saveDialog;
    services.Save.Host = &saveHost;
    services.Save.Services.Ui = &loadUi;
    request.SourceFolder = in;
    request.Destination = out;
    request.Masks = {"*.rtf"};
    request.TargetName = "RTF";
  }
  // The global pointer refers to a member of this fixture, so it is reset before the member is
  // destroyed; otherwise later code would reach a dead object.
  void TearDown() override { SetMessageOptions(nullptr); }

  // Checks the request as OK does and runs it; the message OK gave, if any, in refusal.
  TBatchReport Run() {
    refusal = PrepareBatchConversion(request, files);
    // A refused request gives back an empty report, which looks like a run that converted nothing.
    // Tests that care about the difference check refusal as well.
    if (!refusal.empty()) return {};
    return RunBatchConversion(request, files, services);
  }

  // The main text of a file as the program reads it (an encrypted one with that password).
  std::string TextOf(const fs::path& file, const std::string& password = {}) {
    // Reads into a new document through its own scripted interface, so reading back neither uses
    // up passwords nor changes counters of the fixture's loadUi. A failed load returns a marker
    // text, which cannot be mistaken for an empty document.
    auto doc = std::make_unique<TDoc>(true);
    testsupport::TScriptedLoadUi ui;
    if (!password.empty()) ui.Passwords.push_back(password);
    TLoadServices load;
    load.Ui = &ui;
    load.Cipher = &DocCipher();
    TDocLoadTarget target(*doc);
    TDocOpeningOptions options;
    options.FileName = file;
    if (!LoadDocument(target, options, load)) return "<unreadable>";
    return edittest::MainText(*doc);
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const TMessageRequest& shown : messages.Presenter.Shown) texts.push_back(shown.Text);
    return texts;
  }

  testsupport::TempDir root;
  // Members are initialised in the order they are declared, so root has to stay above the two
  // paths built from it.
  fs::path in = root.Path() / "In";
  fs::path out = root.Path() / "Out";
  testsupport::TMessageScript messages;
  testsupport::TScriptedMessageOptions messageOptions;  // no optional message answered for good
  testsupport::TRecordingBatchConversionHost host;
  testsupport::TScriptedLoadUi loadUi;
  testsupport::TScriptedSaveDialog saveDialog;  // cancelled unless told
  testsupport::TRecordingSaveCommandHost saveHost;
  TBatchServices services;
  TBatchRequest request;
  // Filled by PrepareBatchConversion and then handed to RunBatchConversion. A test can step in
  // between the two calls to change the disk under a finished list.
  std::vector<fs::path> files;
  std::string refusal;
};

TEST(BatchConversionFiles, MasksCompareTheWholeExtensionWithoutCase) {
  const struct {
    const char* Name;
    const char* Mask;
    bool Matches;
  } cases[] = {
      {"report.docx", "*.doc", false}, {"report.doc", "*.doc", true},   {"A.RTF", "*.rtf", true},
      {"a.rtf.bak", "*.rtf", false},   {"a.tar.rtf", "*.rtf", true},    {"rtf", "*.rtf", false},
      {".notes.txt", "*.txt", true},   {"x.Docx", "*.docx", true},      {"x.doc", "*.docx", false},
      {"noext", "*.txt", false},       {"anything.odt", "*.*", true},   {"a.rtf", "rtf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesBatchMask(c.Name, c.Mask), c.Matches) << c.Name << " " << c.Mask;
}

TEST(BatchConversionFiles, SearchSkipsDotFoldersAndFolderLinksAndTakesHiddenFiles) {
  testsupport::TempDir root;
  const fs::path in = root.Path();
  // The folder named folder.rtf fits the *.rtf mask itself. It must not be listed as a file, yet
  // the search still has to go into it to find inside.txt.
  for (const char* name : {"x.docx", "y.doc", "A.RTF", ".hidden.rtf", ".dots/z.rtf", "sub/w.rtf", "sub/deep/v.Rtf",
                           "sub/w.txt", "folder.rtf/inside.txt"})
    Touch(in / name);
  // This link leads back to the folder being searched. Following it would go round through sub and
  // loop again and again, listing the same files under ever longer paths.
  fs::create_directory_symlink(in, in / "sub" / "loop");
  // A link to a sibling makes no loop, but following it would list sub/w.rtf a second time as
  // linked/w.rtf.
  fs::create_directory_symlink(in / "sub", in / "linked");

  const struct {
    const char* Mask;
    bool Subfolders;
    std::vector<std::string> Expected;
  } cases[] = {
      {"*.doc", false, {"y.doc"}},
      {"*.docx", true, {"x.docx"}},
      {"*.rtf", false, {".hidden.rtf", "A.RTF"}},
      {"*.rtf", true, {".hidden.rtf", "A.RTF", "sub/deep/v.Rtf", "sub/w.rtf"}},
      {"*.txt", true, {"folder.rtf/inside.txt", "sub/w.txt"}},
      {"*.odt", true, {}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> found = Found(in, c.Mask, c.Subfolders);
    // Sorting leaves the order in which files were found out of this comparison; the part of the
    // order that matters is checked separately below.
    EXPECT_EQ(Sorted(found), c.Expected) << c.Mask << (c.Subfolders ? " with subfolders" : "");
  }
  // A folder's own files come after everything found in its subfolders.
  const std::vector<std::string> order = Found(in, "*.rtf", true);
  // The size check is fatal because the next line indexes the third and fourth entries. The two
  // files from subfolders take the first two places, and the top folder's own two may follow in
  // either order.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(Sorted({order[2], order[3]}), (std::vector<std::string>{".hidden.rtf", "A.RTF"}));
  // A folder that does not exist gives an empty list and no exception.
  EXPECT_TRUE(Found(in / "missing", "*.rtf", true).empty());
}

TEST(BatchConversionFiles, TargetPathsKeepTheRelativePathUnderTheDestination) {
  const fs::path in = "/data/In";
  const fs::path out = "/data/Out";
  // The rows work on path text, so none of these folders has to exist. An empty result means that
  // the file does not lie below the source folder. "/data/Input" begins with the same characters
  // as "/data/In" but is another folder, so a plain prefix comparison would be wrong. Dots are
  // resolved first: "a/./c/../b.rtf" becomes "a/b.docx", and "../In2/a.rtf" leaves the folder.
  const struct {
    fs::path File;
    const char* Target;
    fs::path Expected;
  } cases[] = {
      {in / "a/b.doc", "RTF", out / "a/b.rtf"},
      {in / "B.DOCX", "TXT", out / "B.txt"},
      {in / "a/./c/../b.rtf", "DOCX", out / "a/b.docx"},
      {in / "n.rtf", "EPUB", out / "n.epub"},
      {in / "x.cod", "COD", out / "x.cod"},
      {"/data/Other/a.rtf", "RTF", {}},
      {in / "../In2/a.rtf", "RTF", {}},
      {"/data/Input/a.rtf", "RTF", {}},
      {in, "RTF", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(BatchTargetPath(c.File, in, out, c.Target), c.Expected) << c.File;
  // A path with a trailing separator has an empty last element in std::filesystem, which a
  // comparison element by element would count as a difference.
  EXPECT_EQ(BatchTargetPath(in / "a/b.doc", "/data/In/", "/data/Out/", "RTF"), out / "a/b.rtf") << "trailing separators";
}

TEST(BatchConversionFiles, TheListOffersEveryTargetWhoseWriterIsThere) {
  edittest::EnsureServices();
  std::vector<std::string> names;
  for (const TBatchTarget& target : AvailableBatchTargets()) names.push_back(target.Name);
  // The order is compared as well as the names. The dialog model's tests further down select by
  // position and rely on DOCX being at index 2.
  EXPECT_EQ(names, (std::vector<std::string>{"RTF", "DOC", "DOCX", "COD", "TXT", "EPUB"}));
  // The lookup ignores case. The check is fatal because the next line uses the pointer.
  ASSERT_NE(FindBatchTarget("docx"), nullptr);
  EXPECT_EQ(FindBatchTarget("docx")->Format, 2);
  EXPECT_EQ(FindBatchTarget("ODT"), nullptr) << "OpenDocument can be read, not written";
}

TEST_F(BatchConversionTest, OkRefusesNoTypeNoFilesAndTargetsThatReplaceTheirSources) {
  Touch(in / "a.rtf", Rtf("A\\par"));
  Touch(in / "sub" / "a.rtf", Rtf("B\\par"));
  // Refusal depends on whether a converted path equals one of the listed sources, not on whether
  // the two folders are the same. TXT into In passes because a.txt is no source. RTF into In/sub
  // passes without subfolders, since In/sub/a.rtf is then not in the list, and is refused with
  // them. The destination "sub/.." has to be recognised as In itself.
  const struct {
    std::vector<std::string> Masks;
    bool Subfolders;
    std::string Target;
    fs::path Destination;
    std::string Message;
  } cases[] = {
      {{}, false, "RTF", out, kBatchMsgNoType},
      {{"*.doc"}, true, "RTF", out, kBatchMsgNoFiles},
      {{"*.rtf"}, false, "RTF", in, FormatMessage(kBatchMsgReplacesSources, (in / "a.rtf").string())},
      {{"*.rtf"}, false, "RTF", in / "sub" / "..", FormatMessage(kBatchMsgReplacesSources, (in / "a.rtf").string())},
      // In/a.rtf would become In/sub/a.rtf, another source.
      {{"*.rtf"}, true, "RTF", in / "sub", FormatMessage(kBatchMsgReplacesSources, (in / "sub/a.rtf").string())},
      {{"*.rtf"}, true, "TXT", in, ""},
      {{"*.rtf"}, false, "RTF", in / "sub", ""},
      {{"*.rtf"}, true, "RTF", out, ""},
  };
  for (const auto& c : cases) {
    // Every field that varies is set again for each row, so nothing carries over from the row
    // before.
    request.Masks = c.Masks;
    request.Subfolders = c.Subfolders;
    request.TargetName = c.Target;
    request.Destination = c.Destination;
    EXPECT_EQ(PrepareBatchConversion(request, files), c.Message) << c.Target << " to " << c.Destination;
  }
  // Out was the destination of several rows, an accepted one among them, and still must not have
  // been created.
  EXPECT_FALSE(fs::exists(out)) << "checking writes nothing";
}

TEST_F(BatchConversionTest, EveryTargetFormatIsWrittenUnderTheDestinationAndReadsBack) {
  Touch(in / "a" / "b.rtf", Rtf("First paragraph.\\par Second one.\\par"));
  Touch(in / "c.rtf", Rtf("Top level.\\par"));
  // The expected text comes through the same reader as the converted files. The fatal check pins
  // it to a known value, so two equally wrong readings cannot agree with each other.
  const std::string sourceText = TextOf(in / "a" / "b.rtf");
  ASSERT_EQ(sourceText, "First paragraph.<2>\nSecond one.<2>\n");
  request.Subfolders = true;
  // One password is scripted for all six runs. The count after the loop shows that a single run,
  // the encrypted one, asked for it.
  host.Passwords = {"secret"};
  for (const char* target : {"RTF", "DOC", "DOCX", "COD", "TXT", "EPUB"}) {
    SCOPED_TRACE(target);
    request.TargetName = target;
    // Each format gets a folder of its own, so the files of one run cannot stand in for those of
    // another.
    request.Destination = out / target;
    const TBatchReport report = Run();
    ASSERT_EQ(refusal, "");
    EXPECT_EQ(report.Converted, 2);
    EXPECT_FALSE(report.Stopped);
    std::string extension = target;
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    const fs::path converted = out / target / "a" / ("b." + extension);
    ASSERT_TRUE(fs::is_regular_file(converted));
    ASSERT_TRUE(fs::is_regular_file(out / target / ("c." + extension)));
    if (std::string(target) == "EPUB") {
      // A ZIP local header has 30 fixed bytes, followed by the entry's name and then its data.
      // EPUB wants "mimetype" as the first entry, stored uncompressed, so its 8 characters and the
      // 20 of "application/epub+zip" make up the 28 bytes compared.
      EXPECT_EQ(ReadFileBytes(converted).substr(30, 28), "mimetypeapplication/epub+zip");
    } else {
      // Plain text has no mark after its last paragraph; the paragraphs themselves are the same.
      std::string text = TextOf(converted, "secret");
      // Puts the mark in front of the final line break: "Second one.\n" becomes "Second
      // one.<2>\n". The size check keeps size() - 1 from wrapping round when the text is empty.
      if (std::string(target) == "TXT" && text.size() >= 1) text.insert(text.size() - 1, "<2>");
      EXPECT_EQ(text, sourceText);
    }
  }
  EXPECT_EQ(host.PasswordQuestions, 1);
  // Only the books go to the e-book converter, each once it is written.
  EXPECT_EQ(host.Books, (std::vector<fs::path>{out / "EPUB" / "a" / "b.epub", out / "EPUB" / "c.epub"}));
  EXPECT_EQ(ReadFileBytes(in / "c.rtf"), Rtf("Top level.\\par")) << "the sources stay untouched";
  // Files in subfolders come first in the list, so a/b.rtf is document 1 and c.rtf is document 2.
  EXPECT_EQ(host.Progress.back(), "Converting document 2 of 2 (c.rtf) ...");
  // The end is reported once for each run, and the loop made six.
  EXPECT_EQ(host.Ends, 6);
  EXPECT_EQ(loadUi.ProgressStarts, 0) << "no load or save progress in a batch";
}

// Word 97-2003 files (made here by the batch itself) and a Windows Write file are sources like any
// other: each is read by its own reader, known by its content.
TEST_F(BatchConversionTest, WordAndWriteFilesAreConvertedBackToRichText) {
  // The first run turns this file into a Word file in another folder, which then becomes the
  // source folder of the second run.
  Touch(in / "rtf" / "w.rtf", Rtf("From Word.\\par Second.\\par"));
  request.SourceFolder = in / "rtf";
  request.TargetName = "DOC";
  request.Destination = in / "word";
  ASSERT_EQ(Run().Converted, 1);
  ASSERT_EQ(refusal, "");
  ASSERT_EQ(ReadFileBytes(in / "word" / "w.doc").substr(0, 4), "\xD0\xCF\x11\xE0") << "a compound file";
  writeread::TWriteSample write;
  write.Text = "From Write.\r\n";
  Touch(in / "word" / "old.wri", write.Build());

  request.SourceFolder = in / "word";
  request.Masks = {"*.doc", "*.wri"};
  request.TargetName = "RTF";
  request.Destination = out;
  const TBatchReport report = Run();
  ASSERT_EQ(refusal, "");
  EXPECT_EQ(report.Converted, 2);
  EXPECT_FALSE(report.Stopped);
  // TextOf recognises a format by content, so an unconverted Word file under this name would read
  // back just as well. The opening bytes show that it really is rich text.
  EXPECT_EQ(ReadFileBytes(out / "w.rtf").substr(0, 5), "{\\rtf");
  EXPECT_EQ(TextOf(out / "w.rtf"), "From Word.<2>\nSecond.<2>\n");
  EXPECT_EQ(TextOf(out / "old.rtf"), "From Write.<2>\n");
}

TEST_F(BatchConversionTest, EncryptedTargetsAskThePasswordOnceAndCancellingWritesNothing) {
  for (const char* name : {"one.rtf", "two.rtf", "three.rtf"}) Touch(in / name, Rtf(std::string(name) + "\\par"));
  request.TargetName = "COD";
  // No password has been scripted yet, so the question counts as cancelled. The run must stop
  // there, before the first file is written.
  TBatchReport report = Run();
  EXPECT_TRUE(report.Stopped);
  EXPECT_EQ(host.PasswordQuestions, 1);
  EXPECT_EQ(report.Converted, 0);
  EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out));
  EXPECT_EQ(host.Ends, 1);

  host.Passwords = {"pass one"};
  report = Run();
  EXPECT_EQ(report.Converted, 3);
  // The counter runs on from the cancelled run: one question then and one now, although three
  // files were encrypted.
  EXPECT_EQ(host.PasswordQuestions, 2) << "once for the whole run";
  for (const char* name : {"one", "two", "three"}) {
    EXPECT_EQ(TextOf(out / (std::string(name) + ".cod"), "pass one"), std::string(name) + ".rtf<2>\n");
    EXPECT_EQ(TextOf(out / (std::string(name) + ".cod"), "wrong"), "<unreadable>");
  }
}

TEST_F(BatchConversionTest, AFileDeletedAfterTheListIsSkippedSilently) {
  for (const char* name : {"a.rtf", "b.rtf", "c.rtf"}) Touch(in / name, Rtf("Text\\par"));
  // The two steps are called separately, not through Run, so that b.rtf can be removed while the
  // list still names it.
  ASSERT_EQ(PrepareBatchConversion(request, files), "");
  fs::remove(in / "b.rtf");
  const TBatchReport report = RunBatchConversion(request, files, services);
  EXPECT_EQ(report.Converted, 2);
  EXPECT_EQ(report.Vanished, 1);
  EXPECT_FALSE(report.Stopped);
  EXPECT_TRUE(fs::exists(out / "c.rtf"));
  EXPECT_FALSE(fs::exists(out / "b.rtf"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BatchConversionTest, AFileThatCannotBeOpenedStopsTheRunAndIsNamed) {
  Touch(in / "a.rtf", Rtf("A\\par"));
  Touch(in / "c.rtf", Rtf("C\\par"));
  // A socket in the folder: no one can open it, whoever runs the test.
  const fs::path socketFile = in / "b.rtf";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path has to fit the fixed array in the address together with its closing null, hence
  // strictly less than the array's size. A very long temporary folder would fail here and not be
  // cut short.
  ASSERT_LT(socketFile.string().size(), sizeof(address.sun_path));
  std::copy_n(socketFile.string().c_str(), socketFile.string().size() + 1, address.sun_path);
  // Binding is what creates the socket's entry in the folder. Closing the descriptor later does
  // not remove that entry.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  messages.Presenter.Click(mbkCancel);  // the loader's Retry or Cancel
  const TBatchReport report = Run();
  ::close(fd);
  EXPECT_TRUE(report.Stopped);
  EXPECT_EQ(report.StoppedAt, socketFile);
  // The count relies on the files being taken as a, b, c: the first is converted, the second stops
  // the run and the third is never reached.
  EXPECT_EQ(report.Converted, 1);
  EXPECT_TRUE(fs::exists(out / "a.rtf")) << "what was converted before stays";
  EXPECT_FALSE(fs::exists(out / "c.rtf"));
  const std::vector<std::string> shown = Messages();
  ASSERT_FALSE(shown.empty());
  // The loader puts up its own message first, so the batch's message is looked for at the end of
  // the list.
  EXPECT_EQ(shown.back(), FormatMessage(kBatchMsgCannotOpen, socketFile.string()));
}

TEST_F(BatchConversionTest, AFileNoFormatTakesStopsTheRunWhenNotOpenedAsText) {
  // The length is given because the text contains null bytes, and a plain literal would end after
  // the third character. Seven control bytes, the seven characters of " binary" and the literal's
  // closing null make 15.
  Touch(in / "a.txt", std::string("\x01\x02\x03\x00\x00\xff\xfe binary", 15));
  Touch(in / "b.txt", "plain words\n");
  request.Masks = {"*.txt"};
  messages.Presenter.Click(mbkNo);  // not as plain text
  const TBatchReport report = Run();
  EXPECT_TRUE(report.Stopped);
  EXPECT_EQ(report.Converted, 0);
  // This source could be converted without trouble, so its missing result shows that the run did
  // not go on to it.
  EXPECT_FALSE(fs::exists(out / "b.rtf"));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), FormatMessage(kBatchMsgCannotOpen, (in / "a.txt").string()));
}

TEST_F(BatchConversionTest, TwoSourcesOfOneTargetConvertTheFirstAndNameTheSecond) {
  // Formats are detected from the content: both are rich text.
  Touch(in / "a.doc", Rtf("From the doc.\\par"));
  Touch(in / "a.docx", Rtf("From the docx.\\par"));
  Touch(in / "b.docx", Rtf("Alone.\\par"));
  // The masks are searched in this order, which puts a.doc ahead of a.docx and makes it the one
  // that keeps a.rtf.
  request.Masks = {"*.doc", "*.docx"};
  const TBatchReport report = Run();
  ASSERT_EQ(refusal, "");
  // A source left out does not stop the run: a.doc and b.docx are both converted.
  EXPECT_EQ(report.Converted, 2);
  EXPECT_EQ(TextOf(out / "a.rtf"), "From the doc.<2>\n") << "the first is not overwritten";
  EXPECT_EQ(TextOf(out / "b.rtf"), "Alone.<2>\n");
  ASSERT_EQ(report.LeftOut.size(), 1u);
  EXPECT_EQ(report.LeftOut[0].first, in / "a.docx");
  ASSERT_EQ(Messages().size(), 1u) << "one message at the end of the run";
  const std::string message = Messages()[0];
  EXPECT_NE(message.find((in / "a.docx").string()), std::string::npos);
  // The closing quote belongs to the text searched for. Without it "a.doc" would also be found
  // inside "a.docx", and the check would pass even if the first file were never named.
  EXPECT_NE(message.find((in / "a.doc\"").string()), std::string::npos) << message;
  EXPECT_EQ(messages.Presenter.Shown[0].DlgType, mtInformation);
}

// The reason names the three files each in its place, as they are named: a placeholder or markup
// in a name never takes the next name.
TEST_F(BatchConversionTest, TheSecondSourceOfOneTargetIsNamedAsTyped) {
  request.Masks = {"*.doc", "*.docx"};
  for (const std::string stem : {"a%s", "x^b%s", "p%%", "^p"}) {
    SCOPED_TRACE(stem);
    // Both folders are emptied for each stem; otherwise the sources of the stem before would be
    // listed again and add entries of their own to LeftOut.
    fs::remove_all(in);
    fs::remove_all(out);
    Touch(in / (stem + ".doc"), Rtf("From the doc.\\par"));
    Touch(in / (stem + ".docx"), Rtf("From the docx.\\par"));
    const TBatchReport report = Run();
    ASSERT_EQ(report.LeftOut.size(), 1u);
    // The reason is rich message text, so it is compared after conversion to plain text. Had a
    // name's own characters been taken as markup or as a placeholder, they would be missing or
    // replaced here.
    EXPECT_EQ(RichMessagePlainText(report.LeftOut[0].second),
              "\"" + (in / (stem + ".docx")).string() + "\": its converted file \"" + (out / (stem + ".rtf")).string() +
                  "\" is already made from \"" + (in / (stem + ".doc")).string() + "\".");
  }
}

TEST_F(BatchConversionTest, PlainTextTargetsAskTheFormatLossQuestionPerDocument) {
  Touch(in / "a.rtf", Rtf("Plain {\\b bold} text.\\par"));
  Touch(in / "b.rtf", Rtf("Only \\i italic\\i0.\\par"));
  Touch(in / "c.rtf", Rtf("Nothing special.\\par"));
  request.TargetName = "TXT";

  // Yes to the first, and for good: the second takes the stored answer.
  messages.Presenter.Click(mbkYes, true);
  TBatchReport report = Run();
  EXPECT_EQ(report.Converted, 3);
  // Three files give one message: a.rtf asks, b.rtf takes the stored answer and c.rtf has no
  // formatting to lose.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Plain Text"), std::string::npos);
  EXPECT_NE(Messages()[0].find("a.rtf"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(out / "a.txt").substr(0, 16), "Plain bold text.");

  // No: the Save Document As dialog for that document, in the default format; cancelling it
  // stops the run.
  messageOptions.Answers.clear();
  messages.Presenter.Shown.clear();
  fs::remove_all(out);
  messages.Presenter.Click(mbkNo);
  report = Run();
  EXPECT_TRUE(report.Stopped);
  EXPECT_EQ(report.StoppedAt, in / "a.rtf");
  ASSERT_EQ(saveDialog.Offered.size(), 1u);
  EXPECT_EQ(saveDialog.Offered[0].Title, "Save Document As");
  // The dialog proposes rich text although the batch's target is plain text.
  EXPECT_EQ(saveDialog.Offered[0].Format, kFormatRtf);
  EXPECT_FALSE(fs::exists(out / "a.txt"));
  EXPECT_FALSE(fs::exists(out / "b.txt"));
}

TEST_F(BatchConversionTest, NothingIsWrittenThroughALinkOutOfTheDestination) {
  Touch(in / "a" / "b.rtf", Rtf("B\\par"));
  Touch(in / "c.rtf", Rtf("C\\par"));
  const fs::path elsewhere = root.Path() / "Elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(out);
  // By its text, Out/a/b.rtf lies under the destination, but through this link it would be written
  // into Elsewhere. The check therefore has to look at the real folder and not at the path alone.
  fs::create_directory_symlink(elsewhere, out / "a");
  request.Subfolders = true;
  const TBatchReport report = Run();
  // The refused file is listed as left out and the run carries on with c.rtf.
  EXPECT_EQ(report.Converted, 1);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  ASSERT_EQ(report.LeftOut.size(), 1u);
  EXPECT_EQ(report.LeftOut[0].first, in / "a" / "b.rtf");
  EXPECT_TRUE(fs::exists(out / "c.rtf"));
}

}  // namespace

namespace {

class BatConvModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    edittest::EnsureServices();
    // The settings are global and a model's run writes its choices into them, so they are copied
    // here and put back afterwards.
    saved = Options().LoadSave;
  }
  void TearDown() override { Options().LoadSave = saved; }

  testsupport::TempDir root;
  TLoadSaveOptions saved;
};

TEST_F(BatConvModelTest, TheFirstUseTakesTheSettingsAndLaterUsesReplaceFoldersThatWent) {
  const fs::path current = root.Path() / "current";
  const fs::path documents = root.Path() / "documents";
  const fs::path chosen = root.Path() / "chosen";
  for (const fs::path& folder : {current, documents, chosen}) fs::create_directories(folder);
  // A stored name is matched without case, so "txt" selects TXT. An empty name, or one that is no
  // target, such as ODT, falls back to RTF.
  const struct {
    const char* Stored;
    const char* Shown;
  } targets[] = {{"DOCX", "DOCX"}, {"txt", "TXT"}, {"", "RTF"}, {"EPUB", "EPUB"}, {"ODT", "RTF"}};
  for (const auto& t : targets) {
    Options().LoadSave.BatConv_DestFmt = t.Stored;
    Options().LoadSave.BatConv_InclSubFldrs = true;
    // A new model for each row, because the settings are taken when a model is first opened and
    // not on later openings.
    TBatConvModel model;
    model.Open(current, documents);
    EXPECT_EQ(model.Targets[static_cast<size_t>(model.TargetIndex)].Name, std::string(t.Shown)) << t.Stored;
    EXPECT_EQ(model.SourceFolder, current);
    EXPECT_EQ(model.Destination, documents);
    EXPECT_TRUE(model.Subfolders);
  }

  TBatConvModel model;
  model.Open(current, documents);
  model.Checked[2] = true;
  model.SourceFolder = chosen;
  model.Destination = root.Path() / "gone";
  // The settings still hold ODT from the last row, which would select RTF. Finding index 4 after
  // the next Open shows that they were not read again.
  model.TargetIndex = 4;
  model.Open(root.Path() / "elsewhere", documents);
  EXPECT_EQ(model.SourceFolder, chosen) << "a folder that exists stays";
  EXPECT_EQ(model.Destination, documents) << "one that went is the documents folder again";
  EXPECT_TRUE(model.Checked[2]);
  EXPECT_EQ(model.TargetIndex, 4);
  // With the chosen folder gone, the source falls back to the current folder passed to Open, while
  // the destination falls back to the documents folder.
  fs::remove(chosen);
  model.Open(current, documents);
  EXPECT_EQ(model.SourceFolder, current);
}

TEST_F(BatConvModelTest, OkListsTheCheckedTypesAndTheRunKeepsTheChoices) {
  const fs::path in = root.Path() / "In";
  Touch(in / "a.rtf", Rtf("A\\par"));
  Touch(in / "sub" / "b.txt", "B\n");
  // Its content is no real document. Its type is never checked in the list, so it must be neither
  // listed nor opened.
  Touch(in / "c.docx", "not read");
  TBatConvModel model;
  model.Open(in, root.Path() / "Out");
  EXPECT_EQ(model.Accept(), kBatchMsgNoType);
  model.Checked[0] = true;  // RTF
  model.Checked[5] = true;  // TXT
  EXPECT_EQ(model.Accept(), "");
  EXPECT_EQ(model.Files, (std::vector<fs::path>{in / "a.rtf"}));
  model.Subfolders = true;
  model.TargetIndex = 2;  // DOCX
  ASSERT_EQ(model.Accept(), "");
  // Files are listed type by type, all the RTF ones before the TXT ones, so a.rtf comes first here
  // even though b.txt lies in a subfolder.
  EXPECT_EQ(model.Files, (std::vector<fs::path>{in / "a.rtf", in / "sub" / "b.txt"}));

  testsupport::TMessageScript messages;
  testsupport::TRecordingBatchConversionHost host;
  testsupport::TScriptedLoadUi ui;
  testsupport::TScriptedSaveDialog dialog;
  testsupport::TRecordingSaveCommandHost saveHost;
  TBatchServices services;
  services.Host = &host;
  services.Load.Ui = &ui;
  services.Save.Dialog = &dialog;
  services.Save.Host = &saveHost;
  const TBatchReport report = model.Run(services);
  EXPECT_EQ(report.Converted, 2);
  EXPECT_TRUE(fs::is_regular_file(root.Path() / "Out" / "sub" / "b.docx"));
  // The target is stored by name and not by its position in the list.
  EXPECT_EQ(Options().LoadSave.BatConv_DestFmt, "DOCX");
  EXPECT_TRUE(Options().LoadSave.BatConv_InclSubFldrs);
}

}  // namespace
