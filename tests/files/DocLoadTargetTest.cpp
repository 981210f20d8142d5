/*
 * Loads documents through TDocLoadTarget into a real TDoc and checks what the load leaves there:
 * paragraphs, file data, creation date and flags. Files come from a fake file service and answers
 * from a scripted UI, both handed to LoadDocument in TLoadServices. The target only wraps the
 * document, so results are read from the TDoc itself. A successful load can leave the file open in
 * the document, so tests that load files end with CloseFile.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "LoadFakes.h"
#include "core/DateTime.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "files/DocLoadTarget.h"
#include "platform/FakeFileService.h"
#include "rtf/RtfReadBack.h"

using namespace loadfakes;

namespace {

std::string Text(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    // Only text runs and paragraph marks are written out; other records are dropped, so the result
    // compares as plain text with "|" for each mark.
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
  // Line ends count too: 5 + 2 + 6 + 2 + 5 = 20 bytes.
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

// 3 February 2001, 04:05:06 local time, in nanoseconds since 1970.
int64_t LocalMomentNs() {
  // The fields of tm are offset: years count from 1900, so 101 is 2001, and months from 0, so 1 is
  // February.
  std::tm local{};
  local.tm_year = 101;
  local.tm_mon = 1;
  local.tm_mday = 3;
  local.tm_hour = 4;
  local.tm_min = 5;
  local.tm_sec = 6;
  // A negative value lets mktime work out whether daylight saving applies, so the moment reads
  // back as 04:05 in the time zone of the machine.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local)) * 1000000000;
}

TEST(DocLoadTarget, AFileWithoutACreationTimeIsDatedByTheFile) {
  struct TCase {
    const char* Name;
    const char* Content;
    int Year, Month, Day, Hour, Minute;
  };
  const TCase cases[] = {
      {"/notes.txt", "plain words", 2001, 2, 3, 4, 5},
      {"/bare.rtf", "{\\rtf1\\ansi bare\\par}", 2001, 2, 3, 4, 5},
      // A creation time the file names itself wins over the file's date.
      {"/dated.rtf", "{\\rtf1\\ansi{\\info{\\creatim\\yr1999\\mo7\\dy8\\hr9\\min10}}dated\\par}", 1999, 7, 8,
       9, 10},
  };
  rtftest::TRtfReaderRegistered reader;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeFileService files;
    // The file's date has to be set before the load, which takes the creation time from it.
    files.AddFile(c.Name, c.Content).ModifiedNs = LocalMomentNs();
    TScriptedUi ui;
    TLoadServices services;
    services.Files = &files;
    services.Ui = &ui;
    TDoc doc(true);
    TDocLoadTarget target(doc);
    TDocOpeningOptions options;
    options.FileName = c.Name;
    ASSERT_TRUE(LoadDocument(target, options, services));
    int year, month, day, hour, minute, second, ms;
    DecodeDate(doc.Properties.Created, year, month, day);
    DecodeTime(doc.Properties.Created, hour, minute, second, ms);
    EXPECT_EQ(year, c.Year);
    EXPECT_EQ(month, c.Month);
    EXPECT_EQ(day, c.Day);
    EXPECT_EQ(hour, c.Hour);
    EXPECT_EQ(minute, c.Minute);
    doc.CloseFile();
  }
}

TEST(DocLoadTarget, RichTextFromMemoryKeepsItsCreationTime) {
  rtftest::TRtfReaderRegistered reader;
  TDoc doc(true);
  // The document's own creation time is saved first, because a load from memory has no file date
  // to replace it with.
  const TDateTime before = doc.Properties.Created;
  const std::string rtf = "{\\rtf1\\ansi clip\\par}";
  ASSERT_TRUE(LoadRichTextFromMemory(doc, rtf.data(), rtf.size(), "clip"));
  EXPECT_EQ(doc.Properties.Created, before);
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
  // Setting two states must not turn on a third.
  EXPECT_FALSE(target.HasState(dlsPreview));
}

}  // namespace
