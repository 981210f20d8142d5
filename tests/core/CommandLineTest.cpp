/*
 * Checks how arguments are split into documents, switches and a start mode, and the character
 * tables that word splitting and text codes rely on. Parsing also builds those tables for the
 * user's locale, which is why each character test first parses an empty command line. The tables
 * are global, so a test that changes them must put them back.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/CharClasses.h"
#include "platform/Locale.h"

namespace {

using Args = std::vector<std::string>;

// One or two dashes introduce a switch, in its short or long name and in any case. A slash does
// not, since it starts a path.
TEST(CommandLine, SwitchIndexTable) {
  struct Case {
    const char* arg;
    uint8_t index;
  } const cases[] = {
      {"-p", swPrint},          {"-P", swPrint},           {"-Print", swPrint},        {"--print", swPrint},
      {"--p", swPrint},         {"/p", kNoSwitch},         {"/home/a.rtf", kNoSwitch}, {"p", kNoSwitch},
      {"-pt", swPrintTo},       {"-npd", swNoPrintDialog}, {"-n", swDontCreateNewDoc}, {"-r", swRestored},
      {"-m", swMaximized},      {"-dls", swDontLoadSettings}, {"-lsi", swLoadSettingsFromIni},
      {"-lsr", swLoadSettingsFromReg}, {"-dss", swDontSaveSettings}, {"-ssi", swSaveSettingsToIni},
      {"-ssr", swSaveSettingsToReg}, {"-fs", swFullScreen}, {"-assoc", swAssociate}, {"-sfn", swSettingsFileName},
      {"-SettingsFileName", swSettingsFileName}, {"-sd", swShutDown}, {"-ui", swUninstall}, {"-Uninstall", swUninstall},
      {"-x", kNoSwitch},        {"-", kNoSwitch},          {"--", kNoSwitch},          {"---p", kNoSwitch},
  };
  for (const Case& c : cases) EXPECT_EQ(SwitchIndex(c.arg), c.index) << c.arg;
  // The place of a name in both tables is the switch's index, so the two must keep the same order.
  for (uint8_t i = 0; i < kSwitchCount; ++i) {
    EXPECT_EQ(SwitchIndex(std::string("-") + SwitchShortNames[i]), i);
    EXPECT_EQ(SwitchIndex(std::string("--") + SwitchLongNames[i]), i);
  }
}

// Start mode is 0 without documents, 1 with them and 2 for printing. Empty arguments are dropped,
// unknown switches are kept among the switches, and -sfn takes the argument after it as its value,
// if there is one.
TEST(CommandLine, ParseTable) {
  // Relative document names are completed from the current directory and paths are normalized:
  // /d/./e/../f.rtf becomes /d/f.rtf. After a leading -pt the name stays as typed, and what
  // follows it is neither a document nor a switch.
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    Args args;
    Args files;
    Args switches;
    uint8_t startMode;
  } const cases[] = {
      {{}, {}, {}, 0},
      {{"/home/a.rtf"}, {"/home/a.rtf"}, {}, 1},
      {{"-p", "/home/a.rtf"}, {"/home/a.rtf"}, {"-p"}, 2},
      {{"-sfn", "/my settings/q.ini", "/d/b.rtf"}, {"/d/b.rtf"}, {"-sfn", "/my settings/q.ini"}, 1},
      {{"/d/b.rtf", "-sfn"}, {"/d/b.rtf"}, {"-sfn"}, 1},
      {{"-assoc", "", "/d/c.rtf"}, {"/d/c.rtf"}, {"-assoc"}, 1},
      {{"-x", "/d/./e/../f.rtf"}, {"/d/f.rtf"}, {"-x"}, 1},
      {{"-pt", "/d/a.rtf", "Printer One", "-sd"}, {"/d/a.rtf"}, {}, 2},
      {{"-pt", "rel.rtf"}, {"rel.rtf"}, {}, 2},
      {{"--", "-odd name.rtf"}, {cwd + "/-odd name.rtf"}, {}, 1},
      {{"rel.rtf", "-m"}, {cwd + "/rel.rtf"}, {"-m"}, 1},
  };
  for (const Case& c : cases) {
    const TCommandLine line(c.args);
    EXPECT_EQ(line.Files(), c.files);
    EXPECT_EQ(line.SwitchArgs(), c.switches);
    EXPECT_EQ(line.StartMode(), c.startMode);
  }
}

TEST(CommandLine, SwitchLookups) {
  const TCommandLine line({"-dls", "--SSI", "-sfn", "/tmp/x y.ini", "/doc.rtf"});
  EXPECT_TRUE(line.HasSwitch(swDontLoadSettings));
  EXPECT_TRUE(line.HasSwitch(swSaveSettingsToIni));
  EXPECT_FALSE(line.HasSwitch(swPrint));
  // Positions count from 1, and 0 means not found. The name is matched as typed, so the long form
  // does not find -sfn.
  EXPECT_EQ(line.FindSwitchArg("sfn"), 3);
  EXPECT_EQ(line.FindSwitchArg("SettingsFileName"), 0);
  EXPECT_EQ(line.GetSwitchValue(swSettingsFileName, "Quillora.ini"), "/tmp/x y.ini");
  // With no argument after the switch, the caller's default is returned.
  EXPECT_EQ(TCommandLine({"-sfn"}).GetSwitchValue(swSettingsFileName, "Quillora.ini"), "Quillora.ini");
  EXPECT_FALSE(TCommandLine({"--", "-p"}).HasSwitch(swPrint)) << "after -- only documents follow";
}

TEST(CharClasses, TablesAndMaps) {
  ParseCommandLine({});
  EXPECT_TRUE(IsDelimiterChar[32]);
  EXPECT_FALSE(IsDelimiterCharNoSpace[32]);
  EXPECT_TRUE(IsDelimiterCharNoSpace[46]);
  EXPECT_FALSE(IsDelimiterChar['a']);
  EXPECT_FALSE(IsPlainTextChar[92]);
  EXPECT_FALSE(IsPlainTextChar[160]);
  EXPECT_TRUE(IsPlainTextChar[161]);
  // 255 marks a character that is no hex digit, as 0 is a digit's value.
  EXPECT_EQ(HexDigitValue['g'], 255);
  EXPECT_EQ(HexDigitValue['F'], 15);
  EXPECT_EQ(HexDigitValue['f'], 15);
  EXPECT_EQ(AsciiLetterLowerMap['Q'], 'q');
  // The letter map gives 0 for anything but a letter, while the plain lower-case map passes other
  // characters through.
  EXPECT_EQ(AsciiLetterLowerMap['1'], 0);
  EXPECT_EQ(AsciiLowerMap['1'], '1');
  EXPECT_EQ(SpecialCodeGlyph[2], 182);
  EXPECT_EQ(AnsiToSpecialCode[160], 12);
  EXPECT_EQ(CharToSpecialCode(u'A'), 255);
  EXPECT_EQ(CharToSpecialCode(8212), 14);
  EXPECT_EQ(CharToSpecialCode(173), 13);
  // Both French locales, 1036 and 3084, share an index, but the English ones do not: 1033 has 1
  // and 2057 has 0.
  EXPECT_EQ(LangTableIndex(1036), 2);
  EXPECT_EQ(LangTableIndex(3084), 2);
  EXPECT_EQ(LangTableIndex(1033), 1);
  EXPECT_EQ(LangTableIndex(2057), 0);
  EXPECT_EQ(DefaultStatusBarItems(800), 0x027F);
  // Keeps the bits of 0x027F and adds 0x1800.
  EXPECT_EQ(DefaultStatusBarItems(1024), 0x1A7F);
}

TEST(CharClasses, SetsAndCodeMapsHoldExactlyTheirMembers) {
  ParseCommandLine({});
  struct Set {
    const char* name;
    bool (*test)(uint8_t);
    std::vector<int> members;
  } const sets[] = {
      {"inverted punctuation", InInvertedPunctuationSet, {161, 191}},
      {"quotes", InQuoteCharSet, {34, 39, 96, 132, 145, 146, 147, 148, 171, 187}},
      {"spellcheck skips", InSpellcheckSkipCodes, {2, 3, 4, 5, 10, 11, 16, 17}},
  };
  // Testing all 256 bytes catches a stray extra member as well as a missing one.
  for (const Set& set : sets)
    for (int c = 0; c < 256; ++c) {
      const bool member = std::find(set.members.begin(), set.members.end(), c) != set.members.end();
      EXPECT_EQ(set.test(static_cast<uint8_t>(c)), member) << set.name << " " << c;
    }
  const std::map<int, int> glyphs = {{2, 182}, {4, 164}, {5, 164}, {12, 176}, {13, 150}, {14, 151}, {15, 150}, {16, 45}};
  const std::map<int, int> fromAnsi = {{9, 9},   {11, 7},   {12, 8},   {15, 6},  {16, 13},
                                       {31, 16}, {150, 15}, {151, 14}, {160, 12}};
  for (int c = 0; c < 256; ++c) {
    // A code absent from the expected map must read 0, the tables' mark for no counterpart.
    EXPECT_EQ(SpecialCodeGlyph[c], glyphs.count(c) ? glyphs.at(c) : 0) << c;
    EXPECT_EQ(AnsiToSpecialCode[c], fromAnsi.count(c) ? fromAnsi.at(c) : 0) << c;
  }
  const std::map<char16_t, int> special = {{9, 9},     {150, 15},  {8211, 15}, {151, 14},  {8212, 14}, {160, 12},
                                           {173, 13},  {8209, 13}, {8194, 19}, {8195, 20}, {8197, 21}};
  // The range runs past 8212, the highest character listed. Here 255 means no special code; a dash
  // gives the same code as Unicode or as its Windows-1252 byte, as 8211 and 150 both give 15.
  for (char16_t ch = 0; ch < 0x2100; ++ch)
    EXPECT_EQ(CharToSpecialCode(ch), special.count(ch) ? special.at(ch) : 255) << static_cast<int>(ch);
}

TEST(CharClasses, ApostrophesSplitWordsOnlyWhileAsked) {
  ParseCommandLine({});
  EXPECT_FALSE(IsDelimiterChar[39]);
  // Both apostrophes, 39 and the curly 146, change together and in both delimiter tables. The call
  // that keeps them in words undoes it for later tests.
  SplitWordsAtApostrophes();
  EXPECT_TRUE(IsDelimiterChar[39]);
  EXPECT_TRUE(IsDelimiterCharNoSpace[146]);
  KeepApostrophesInWords();
  EXPECT_FALSE(IsDelimiterChar[146]);
}

TEST(CharClasses, InvertedMarksDelimitWordsForSpanishUsers) {
  // The locale must be set before parsing, because the parse reads it to decide whether 161 and
  // 191 delimit words. Parsing again under 1033 takes the marks back out of the global tables.
  SetUserDefaultLcid(1034);
  ParseCommandLine({});
  EXPECT_TRUE(IsDelimiterChar[191]);
  EXPECT_TRUE(DefaultSepLeft[161]);
  SetUserDefaultLcid(1033);
  ParseCommandLine({});
  EXPECT_FALSE(IsDelimiterChar[191]);
  SetUserDefaultLcid(0);
}

}  // namespace
