#include <gtest/gtest.h>

#include <string>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"

using rtftest::TRtfRun;

namespace {

std::string RtfWithSheet(const std::string& sheet, const std::string& body) {
  return "{\\rtf1\\ansi {\\stylesheet" + sheet + "}" + body + "}";
}

// A style's key reads in the hot-key manager's form (shift states in byte 0, the key in byte 1):
// letters by their capitals, function keys by their own codes (F11's is that of "z").
TEST(RtfStyleSheet, HotKeysReadInTheHotKeyManagersForm) {
  struct TCase {
    const char* Keycode;
    uint32_t HotKey;
  };
  const TCase cases[] = {
      {"\\shift\\ctrl k", 0x05u | uint32_t('K') << 8},
      {"\\alt Q", 0x02u | uint32_t('Q') << 8},
      {"\\shift\\ctrl \\fn11", 0x05u | 0x7Au << 8},
      {"\\ctrl \\fn1", 0x04u | 0x70u << 8},
  };
  for (const TCase& c : cases) {
    TRtfRun run(RtfWithSheet(std::string("{\\s0 Normal;}{\\s1{\\*\\keycode ") + c.Keycode + "}Keyed;}", "body"));
    ASSERT_TRUE(run.Ok);
    ASSERT_EQ(run.Document.Styles().Count(), 2);
    EXPECT_EQ(run.Document.Styles()[1]->HotKey, c.HotKey) << c.Keycode;
  }
}

TEST(RtfStyleSheet, StylesLinksAndParagraphs) {
  TRtfRun run(RtfWithSheet("{\\s0\\fs20 Normal;}"
                  "{\\s1\\sbasedon0\\snext0\\b\\fs32\\keepn\\tqc\\tx2880 heading 1;}"
                  "{\\s7\\sbasedon1\\snext7\\i Custom;}"
                  "{\\*\\cs10\\ul Hyperlink;}"
                  "{\\s8\\sbasedon222 Custom;}"  // a second style of that name is dropped
                  "{\\s9\\sbasedon55 Orphan;}"
                  "{\\s12{\\*\\keycode \\shift\\ctrl k}Keyed;}"
                  "{\\ds13 Section;}",
                  "\\pard\\s7 custom\\par\\pard\\s1 head\\par\\pard\\s99 unknown\\par body"));
  ASSERT_TRUE(run.Ok);
  const TStyleList& styles = run.Document.Styles();
  ASSERT_EQ(styles.Count(), 5);
  EXPECT_EQ(styles[0]->Name, "Normal");
  EXPECT_EQ(styles[0]->CharFormat[csSize], 20);
  EXPECT_EQ(styles[0]->BasedOn, -1);
  const TStyle& heading = *styles[1];
  EXPECT_EQ(heading.CharFormat[csBold], 1);
  EXPECT_EQ(heading.ParFormat[psKeepNext], 1);
  EXPECT_NE(heading.ParFormat[psTabs], kUndefined);
  EXPECT_EQ(heading.BasedOn, 0);
  EXPECT_EQ(heading.NextStyle, 0);
  EXPECT_EQ(heading.BuiltinId, 1);
  EXPECT_EQ(heading.ParFormat[psOutlineLevel], 0);
  EXPECT_EQ(heading.ParFormat[psStyle], 1);
  const TStyle& custom = *styles[2];
  EXPECT_EQ(custom.Name, "Custom");
  EXPECT_EQ(custom.BasedOn, 1);
  EXPECT_EQ(custom.NextStyle, 2);
  // A base number that no style has means the first style.
  EXPECT_EQ(styles[3]->Name, "Orphan");
  EXPECT_EQ(styles[3]->BasedOn, 0);
  EXPECT_EQ(styles[4]->HotKey, 0x01u | 0x04u | uint32_t('K') << 8) << "Ctrl+Shift+K in the hot-key manager's form";
  // Paragraphs name their styles by index.
  EXPECT_EQ(run.Document.ParAt(0)->Format[psStyle], 2);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psStyle], 1);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psOutlineLevel], 0);
  EXPECT_EQ(run.Document.ParAt(2)->Format[psStyle], 0);
  // Nothing of the sheet is text.
  EXPECT_EQ(rtftest::Chars(*run.Document.ParAt(0)), "custom|");
  // Without "\stloverrides" the styles are another program's.
  EXPECT_FALSE(run.State->StyleOverrides);
}

// "\pard" resets a paragraph to no spacing at all: the spacing of the Normal style and of the
// document's default paragraph ("\defpap") reach a paragraph only as its own control words say
// them again, as writers do. (One program gives such paragraphs Normal's spacing, and so a
// footer of them grows and a page fills sooner there.)
TEST(RtfStyleSheet, AParagraphResetByPardHasNoSpacingOfNormalsOwn) {
  TRtfRun run("{\\rtf1\\ansi{\\*\\defpap \\sa200\\sl276\\slmult1}{\\stylesheet{\\sa200\\sl276\\slmult1 Normal;}}"
              "\\pard\\plain reset\\par\\pard\\plain\\sa200\\sl276\\slmult1 said again\\par}");
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.Styles()[0]->ParFormat[psSpaceAfter], 200);
  const TParFormat& reset = run.Document.ParAt(0)->Format;
  EXPECT_EQ(reset[psStyle], 0);
  EXPECT_EQ(reset[psSpaceAfter], 0);
  EXPECT_EQ(reset[psLineSpacing], 240);
  EXPECT_EQ(reset[psLineMultiple], 1);
  const TParFormat& said = run.Document.ParAt(1)->Format;
  EXPECT_EQ(said[psSpaceAfter], 200);
  EXPECT_EQ(said[psLineSpacing], 276);
  EXPECT_EQ(said[psLineMultiple], 1);
}

TEST(RtfStyleSheet, NormalIsRedefinedInPlace) {
  TRtfRun run(RtfWithSheet("{\\s5\\sbasedon3\\fs30\\qc Normal;}{\\s3\\sbasedon5 Other;}", "\\pard\\s5 a\\par\\pard\\s3 b"));
  const TStyleList& styles = run.Document.Styles();
  ASSERT_EQ(styles.Count(), 2);
  EXPECT_EQ(styles[0]->Name, "Normal");
  EXPECT_EQ(styles[0]->CharFormat[csSize], 30);
  EXPECT_EQ(styles[0]->ParFormat[psAlignment], 1);
  EXPECT_EQ(styles[0]->ParFormat[psStyle], 0);
  // The redefined first style is based on nothing, so the loop through it is broken.
  EXPECT_EQ(styles[0]->BasedOn, -1);
  EXPECT_EQ(styles[1]->BasedOn, 0);
  EXPECT_EQ(run.Document.ParAt(0)->Format[psStyle], 0);
  EXPECT_EQ(run.Document.ParAt(1)->Format[psStyle], 1);
}

TEST(RtfStyleSheet, BasedOnLoopsAreBrokenAndTogglesInvert) {
  TRtfRun run(RtfWithSheet("{\\s1\\sbasedon2\\b A;}{\\s2\\sbasedon1 B;}{\\s3\\sbasedon3 C;}{\\s4\\sbasedon1\\b129 D;}"
                  "{\\s5\\sbasedon4\\b129 E;}",
                  "x"));
  const TStyleList& styles = run.Document.Styles();
  ASSERT_EQ(styles.Count(), 6);
  // Every chain ends.
  for (int32_t i = 0; i < styles.Count(); ++i) {
    std::vector<int32_t> chain;
    styles.GetBasedOnChain(i, chain);
    EXPECT_EQ(std::count(chain.begin(), chain.end(), i), 0) << i;
  }
  EXPECT_EQ(styles[3]->BasedOn, -1);  // based on itself
  // Bold 129 on a bold base is not bold; on that again it is bold.
  EXPECT_EQ(styles[4]->CharFormat[csBold], 0);
  EXPECT_EQ(styles[5]->CharFormat[csBold], 1);
}

TEST(RtfStyleSheet, StylesOfAnotherProgramKeepOnlyWhatDiffersFromTheirBase) {
  TRtfRun run(RtfWithSheet("{\\s0\\fs20 Normal;}{\\s1\\sbasedon0\\fs20\\b\\qc Base;}{\\s2\\sbasedon1\\fs20\\b\\qc\\i Derived;}", "x"));
  const TStyleList& styles = run.Document.Styles();
  ASSERT_EQ(styles.Count(), 3);
  EXPECT_EQ(styles[1]->CharFormat[csBold], 1);
  EXPECT_EQ(styles[1]->CharFormat[csSize], kUndefined);
  EXPECT_EQ(styles[2]->CharFormat[csBold], kUndefined);
  EXPECT_EQ(styles[2]->ParFormat[psAlignment], kUndefined);
  EXPECT_EQ(styles[2]->CharFormat[csItalic], 1);
  EXPECT_EQ(styles[2]->ParFormat[psStyle], 2);
  TCharFormat resolved;
  styles[2]->GetFormats(&resolved, nullptr);
  EXPECT_EQ(resolved[csBold], 1);
  // A sheet with "\stloverrides" is this program's: its styles stay as written.
  TRtfRun own(RtfWithSheet("{\\s0\\fs20 Normal;}{\\s1\\sbasedon0{\\*\\stloverrides\\fs20\\b} Base;}", "x"));
  EXPECT_EQ(own.Document.Styles()[1]->CharFormat[csSize], 20);
}

TEST(RtfStyleSheet, NoteReferenceStylesGiveTheNoteMarkFormats) {
  TRtfRun run(RtfWithSheet("{\\*\\cs1\\additive\\super\\b footnote reference;}{\\*\\cs2\\additive\\sub Endnote Reference;}", "x"));
  EXPECT_EQ(run.Document.NoteRefFormats[0][csVertPos], 1);
  EXPECT_EQ(run.Document.NoteRefFormats[0][csBold], 1);
  EXPECT_EQ(run.Document.NoteRefFormats[1][csVertPos], 2);
}

TEST(RtfStyleSheet, NamelessStylesAndOverrides) {
  TRtfRun run(RtfWithSheet("{\\s1\\fs40;}{\\s2 Style 1;}{\\s3\\fs50}{\\s4\\b{\\*\\stloverrides\\i} Kept;}", "x"));
  const TStyleList& styles = run.Document.Styles();
  ASSERT_EQ(styles.Count(), 5);
  // Names are given after the whole sheet, so "Style 1" is taken by the style named so.
  EXPECT_EQ(styles[1]->Name, "Style 2");
  EXPECT_EQ(styles[2]->Name, "Style 1");
  EXPECT_EQ(styles[3]->Name, "Style 3");
  EXPECT_EQ(styles[3]->CharFormat[csSize], 50);
  // "\stloverrides" replaces what the entry said before it.
  EXPECT_EQ(styles[4]->CharFormat[csBold], kUndefined);
  EXPECT_EQ(styles[4]->CharFormat[csItalic], 1);
  EXPECT_TRUE(run.State->StyleOverrides);
}

TEST(RtfStyleSheet, HyperlinkStyleInATableOfContentsWritesNoAttributes) {
  const std::string sheet = "{\\s0 Normal;}{\\*\\cs15\\ul\\cf2 Hyperlink;}{\\*\\cs16\\ul Other;}";
  TRtfRun run(RtfWithSheet(sheet, "{\\colortbl;\\red1\\green0\\blue0;\\red0\\green0\\blue255;}"
                         "{\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt {\\cs15\\ul\\cf2 a}{\\cs16\\ul b}}}{\\cs15\\ul c}"));
  const std::string par = rtftest::Render(*run.Document.ParAt(0));
  // In the table of contents the link style's own underline is not restated; elsewhere it is.
  const size_t a = par.find('a');
  const size_t b = par.find('b');
  const size_t c = par.find('c');
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos) << par;
  EXPECT_EQ(par.substr(0, a).find("[6:1]"), std::string::npos) << par;
  EXPECT_NE(par.substr(a, b - a).find("[6:1]"), std::string::npos) << par;
  EXPECT_NE(par.substr(b, c - b).find("[6:1]"), std::string::npos) << par;
}

}  // namespace
