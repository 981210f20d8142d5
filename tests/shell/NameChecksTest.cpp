// The checks of new bookmark names and renamed clips.
#include "shell/commands/NameChecks.h"

#include "core/ScriptedMessagePresenter.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "shell/CommandFamilyFixture.h"

namespace {

using NameChecksTest = commandfamily::CommandFamilyTest;

// A name goes through conversion and checks before it is accepted, and a refusal shows exactly one
// message.
TEST_F(NameChecksTest, BookmarkNames) {
  TDoc& doc = Open("a.rtf", commandfamily::RtfOfParagraphs(3));
  doc.Edit.Selection.SetRange(0, 0, 0, 4);
  // The bookmark is inserted through the editing command, so the duplicate case below has a name
  // in the document to collide with.
  TInsertBookmarkArgs existing;
  existing.Name = "Chapter_One";
  ExecuteCommand(doc, existing);
  ASSERT_NE(doc.FindBookmark("Chapter_One"), nullptr);
  struct Case {
    const char* Name;
    bool Accepted;
    const char* Message;
  };
  // "My mark" passes because its blank becomes an underscore. The same conversion turns "chapter
  // one" into "chapter_one", which meets "Chapter_One" since case does not count; that message
  // quotes the converted name, while the reserved-name message quotes its own fixed spelling and
  // not the one typed.
  const Case cases[] = {
      {"My mark", true, ""},
      {"Plain", true, ""},
      {"", false, "Please specify a name for the bookmark."},
      {"_picturebullets", false, "\"_PictureBullets\" is a reserved bookmark name. Please choose another name."},
      {"1st", false, "Sorry but bookmark names must begin with a letter."},
      {"well-known", false, "Sorry but bookmark names cannot contain the following character:\r\r-"},
      {"say \"hi\"", false, "Sorry but bookmark names cannot contain the following character:\r\r\""},
      {"chapter one", false, "Bookmark \"chapter_one\" already exists. Please choose another name."},
  };
  for (const Case& c : cases) {
    // The presenter keeps its messages from case to case, so without this the counts below would
    // include earlier refusals.
    presenter.Shown.clear();
    EXPECT_EQ(ValidateBookmarkName(doc, c.Name), c.Accepted) << c.Name;
    if (c.Accepted) {
      EXPECT_TRUE(presenter.Shown.empty()) << c.Name;
    } else {
      ASSERT_EQ(presenter.Shown.size(), 1u) << c.Name;
      EXPECT_EQ(presenter.Shown[0].Text, c.Message);
    }
  }
  EXPECT_EQ(BookmarkNameOf("My mark"), "My_mark");
}

TEST_F(NameChecksTest, ClipNames) {
  TClipRename clip;
  clip.Clip = "/clips/Letter.rtf";
  // The folder lists the clip being renamed as well, so its own file must not count as a
  // duplicate.
  clip.FolderFiles = {"/clips/Letter.rtf", "/clips/Memo.RTF", "/clips/Memo.png"};
  struct Case {
    std::string Name;
    bool Accepted;
    const char* Message;
  };
  // 128 characters is the longest name accepted and 129 the first refused. "memo" collides with
  // Memo.RTF although both name and extension differ in case, and the message shows the typed name
  // with ".rtf" added.
  const Case cases[] = {
      {"Letter", true, ""},  // its own name
      {"letter", true, ""},
      {"Invoice", true, ""},
      {std::string(128, 'a'), true, ""},
      {"", false, "Please specify a non-blank clip name."},
      {std::string(129, 'a'), false, "The clip name is too long."},
      {"a/b", false, "The clip name contains invalid character: \"/\""},
      {"why?", false, "The clip name contains invalid character: \"?\""},
      {"x\x93y", false, "The clip name contains invalid character: \"\x93\""},
      {"memo", false, "A clip with same name (\"memo.rtf\") is already present in the current clip folder. Please "
                      "choose a different name."},
  };
  for (const Case& c : cases) {
    presenter.Shown.clear();
    EXPECT_EQ(ValidateClipName(clip, c.Name), c.Accepted) << c.Name;
    if (!c.Accepted) {
      ASSERT_EQ(presenter.Shown.size(), 1u) << c.Name;
      EXPECT_EQ(presenter.Shown[0].Text, c.Message);
    }
  }
}

}  // namespace
