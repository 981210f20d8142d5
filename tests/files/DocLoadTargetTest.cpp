#include <gtest/gtest.h>

#include <string>

#include "LoadFakes.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "files/DocLoadTarget.h"
#include "platform/FakeFileService.h"

using namespace loadfakes;

namespace {

std::string Text(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text)
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    else if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && item.Value == ccParMark)
      out += "|";
  }
  return out;
}

TEST(DocLoadTarget, PlainTextIntoAWindowlessDocument) {
  TMessages messages;
  TFakeFileService files;
  files.AddFile("/notes.txt", "first\r\nsecond\r\nthird");
  TScriptedUi ui;
  TLoadServices services;
  services.Files = &files;
  services.Ui = &ui;

  TDoc doc(true);
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.FileName = "/notes.txt";
  ASSERT_TRUE(LoadDocument(target, options, services));
  EXPECT_EQ(doc.FormatId, kFormatPlainText);
  EXPECT_EQ(doc.FileName, "/notes.txt");
  EXPECT_EQ(doc.FileSize, 20);
  ASSERT_NE(doc.File, nullptr);  // kept open, locked
  EXPECT_EQ(files.OpenReadWrite("/notes.txt").Status, TFileOpenStatus::InUse);
  ASSERT_EQ(doc.StoryCount(stMain), 3);
  EXPECT_EQ(Text(*doc.ParAt(0)), "first|");
  EXPECT_EQ(Text(*doc.ParAt(1)), "second|");
  EXPECT_EQ(Text(*doc.ParAt(2)), "third");  // a windowless document leaves it open ...
  EXPECT_EQ(options.ParCount, 2);           // ... and counts it out
  EXPECT_EQ(doc.ParAt(2)->Index, 2);
  EXPECT_EQ(doc.Edit.Caret.Par, 0);

  doc.CloseFile();
  EXPECT_EQ(files.OpenHandles(), 0);
}

TEST(DocLoadTarget, StatesMapOntoTheDocumentsFlags) {
  TDoc doc(true);
  TDocLoadTarget target(doc);
  EXPECT_TRUE(target.HasState(dlsWindowless));
  EXPECT_FALSE(target.HasState(dlsHasWindow));
  target.SetState(dlsOpenedFromTempCopy, true);
  EXPECT_TRUE(doc.Flag(dfTemporaryCopy));
  target.SetState(dlsOpenedReadOnly, true);
  EXPECT_TRUE(target.HasState(dlsOpenedReadOnly));
  EXPECT_FALSE(target.HasState(dlsPreview));
}

}  // namespace
