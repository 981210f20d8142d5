/*
 * Checks how a hyperlink target is sorted into web address, mail address or file, and what is then
 * done with it. FollowHyperlink acts through a services object, and the recording one used here
 * writes each action to a log as a line of text. Comparing whole logs therefore proves the order
 * of the actions as well as the absence of others. The recorder's fields set the outcome
 * beforehand: whether the desktop succeeds, how the question is answered, which document is
 * already open and whether files open in place.
 */
#include "core/Hyperlinks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "core/Url.h"
#include "support/RecordingHyperlinkServices.h"
#include "support/TestSupport.h"

namespace {

using Log = std::vector<std::string>;

TEST(FollowHyperlink, WebAndMailAddresses) {
  const struct {
    const char* Target;
    // Whether the desktop manages to open what it is given. A web address that fails goes to the
    // clipboard before the error, a mail address only gives the error, and telnet and ftp are
    // refused without trying the desktop.
    bool Works;
    Log Expected;
  } cases[] = {
      {" www.example.org ", true, {"url http://www.example.org"}},
      {"example.com", true, {"url http://example.com"}},
      {"example.com/page", true, {"ask Opening example.com/page", }},
      {"https://example.org/a?b#c", true, {"url https://example.org/a?b#c"}},
      {"someone@example.org", true, {"url MAILTO:someone@example.org"}},
      {"mailto:someone@example.org", true, {"url mailto:someone@example.org"}},
      {"http://user@example.org", true, {"url http://user@example.org"}},
      {"http://example.org", false,
       {"url http://example.org", "clipboard http://example.org", "error Error launching Web browser."}},
      {"someone@example.org", false, {"url MAILTO:someone@example.org", "error Error launching Mail client."}},
      {"telnet://example.org", true, {"error Unable to open \"telnet://example.org\"."}},
      {"ftp://example.org/f.txt", true, {"error Unable to open \"ftp://example.org/f.txt\"."}},
  };
  for (const auto& c : cases) {
    // A new recorder for each target keeps the earlier actions out of the compared log.
    testsupport::TRecordingHyperlinkServices services;
    services.DesktopWorks = c.Works;
    FollowHyperlink(c.Target, services);
    EXPECT_EQ(services.Log, c.Expected) << c.Target;
  }
}

class FollowFileHyperlink : public testing::Test {
protected:
  testsupport::TempDir Dir;
  testsupport::TRecordingHyperlinkServices Services;

  // Writes the file into the test's own directory and returns its full path; the execute
  // permission is set only on request, so that scripts can be tested without it.
  std::string Make(const std::string& name, const std::string& bytes, bool executable = false) {
    const auto file = Dir / name;
    testsupport::WriteFileBytes(file, bytes);
    if (executable) chmod(file.c_str(), 0755);
    return file.string();
  }
};

TEST_F(FollowFileHyperlink, OpenDocumentIsActivated) {
  const std::string file = Make("a.rtf", "{\\rtf1}");
  // A target equal to the open document is only activated: the log has no question and no second
  // opening.
  Services.OpenDocument = file;
  FollowHyperlink(file, Services);
  EXPECT_EQ(Services.Log, Log{"activate " + file});
}

TEST_F(FollowFileHyperlink, DocumentsAndKnownPicturesOpenInPlaceWhenAsked) {
  const std::string doc = Make("a.rtf", "{\\rtf1}"), picture = Make("p.png", "png");
  Services.InPlace = true;
  FollowHyperlink(doc, Services);
  FollowHyperlink(picture, Services);
  EXPECT_EQ(Services.Log, (Log{"in place " + doc, "in place " + picture}));
}

TEST_F(FollowFileHyperlink, OtherFilesAskEveryTimeWithNoAsTheAnswerThatStops) {
  const std::string file = Make("notes.pdf", "%PDF");
  FollowHyperlink(file, Services);
  Services.AnswerYes = true;
  FollowHyperlink("file://" + file, Services);
  FollowHyperlink(file, Services);
  const std::string ask = "ask Opening " + file;
  const std::string askUrl = "ask Opening file://" + file;
  EXPECT_EQ(Services.Log, (Log{ask, askUrl, "file " + file, ask, "file " + file}));
}

// "talk.pl" reads as a web address (a country's domain), but when that script is there beside
// the document it is the file, refused as a script; "shop.pl", not there, is the web site.
TEST_F(FollowFileHyperlink, AWebOrMediaFileThatIsThereIsNoWebAddress) {
  // Accepts "pl" as the only top-level domain, so both names below can be read as web addresses
  // and only the presence of the file tells them apart.
  struct TPolishDomain final : TUrlTextRules {
    bool IsTopLevelDomain(std::string_view extension) const override { return extension == "pl"; }
    bool IsCapitalizedWord(std::string_view) const override { return false; }
  } rules;
  Make("talk.pl", "print 1;\n");
  const std::filesystem::path was = std::filesystem::current_path();
  // The link is a bare name, so the script is found only if its directory is the current one. Both
  // the current directory and the rules pointer are process-wide and must be put back before the
  // local rules object goes away.
  std::filesystem::current_path(Dir.Path());
  SetUrlTextRules(&rules);
  FollowHyperlink("talk.pl", Services);
  FollowHyperlink("shop.pl", Services);
  SetUrlTextRules(nullptr);
  std::filesystem::current_path(was);
  EXPECT_EQ(Services.Log, (Log{"error Unable to open \"talk.pl\".", "url http://shop.pl"}));
}

TEST_F(FollowFileHyperlink, PicturesOpenWithoutTheQuestion) {
  const std::string known = Make("p.png", "png"), other = Make("p.xyzpic", "x");
  // The answer is left at no, so a question would have shown in the log and stopped the opening.
  FollowHyperlink(known, Services);
  FollowHyperlink(other, Services);
  EXPECT_EQ(Services.Log, (Log{"file " + known, "file " + other}));
}

TEST_F(FollowFileHyperlink, ProgramsScriptsAndDesktopEntriesAreNeverStarted) {
  // Saying yes in advance shows that the refusal does not hang on the user's answer.
  Services.AnswerYes = true;
  // Each target is refused on a different ground: the execute permission, the ".sh" ending without
  // it, the ".desktop" ending, a "#!" start under a harmless ending, and an ending in capitals.
  // The 0x7F escape is split from "ELF" because a hex escape would swallow the E.
  const std::string targets[] = {
      Make("tool", "\x7f" "ELF", true), Make("run.sh", "echo"), Make("x.desktop", "[Desktop Entry]"),
      Make("script.txt", "#!/bin/sh\n"), Make("RUN.SH", "echo"),
  };
  for (const auto& target : targets) FollowHyperlink(target, Services);
  FollowHyperlink("file://" + targets[0], Services);
  // Five paths and one file URL give six entries, so nothing but the errors was logged.
  ASSERT_EQ(Services.Log.size(), 6u);
  for (const auto& entry : Services.Log) EXPECT_EQ(entry.rfind("error Unable to open", 0), 0u) << entry;
}

TEST_F(FollowFileHyperlink, FailureToOpenIsReported) {
  Services.AnswerYes = true;
  Services.DesktopWorks = false;
  // The file is never created, yet the question and the attempt still come before the error.
  const std::string file = (Dir / "missing.odp").string();
  FollowHyperlink(file, Services);
  EXPECT_EQ(Services.Log, (Log{"ask Opening " + file, "file " + file, "error Unable to open \"" + file + "\"."}));
}

TEST_F(FollowFileHyperlink, FileUrlsOnOtherHostsAreRefused) {
  FollowHyperlink("file://server/share/x.pdf", Services);
  FollowHyperlink("file://localhost", Services);
  EXPECT_EQ(Services.Log, (Log{"error Unable to open \"file://server/share/x.pdf\".",
                               "error Unable to open \"file://localhost\"."}));
  Services.AnswerYes = true;
  // The local host name is dropped, "%20" becomes a blank and the "#page=2" part is cut off before
  // opening.
  FollowHyperlink("file://localhost/tmp/a%20b.pdf#page=2", Services);
  EXPECT_EQ(Services.Log.back(), "file /tmp/a b.pdf");
}

TEST(IsLaunchableFile, PlainDocumentsAreNot) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "a.txt", "text");
  EXPECT_FALSE(IsLaunchableFile(dir / "a.txt"));
  EXPECT_FALSE(IsLaunchableFile(dir.Path()));
  EXPECT_FALSE(IsLaunchableFile(dir / "missing.txt"));
  // The ".desktop" ending is enough even when no such file exists.
  EXPECT_TRUE(IsLaunchableFile(dir / "missing.desktop"));
}

}  // namespace
