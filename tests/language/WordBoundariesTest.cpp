#include <gtest/gtest.h>

#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "language/AutoSpell.h"
#include "language/LanguageServices.h"
#include "LanguageFixture.h"
#include "core/Options.h"
#include "services/DocumentServices.h"

using namespace languagetest;

namespace {

class WordBoundariesTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    DocSpellcheckTest::SetUp();
    Package("en", 1033, {"the", "house", "well", "known", "well-known", "cat", "like", "end", "then", "book",
                         "books", "red", "quickly", "dog"});
    Package("fr", 1036, {"homme", "le", "la", "maison"});
  }
  // The word at a character as text ("" for none).
  std::string WordAt(const std::string& text, int32_t at, int32_t language = 1033) {
    TPar* par = Par(text, language);
    TWordSpan span;
    int32_t lang = 0;
    SpellcheckManager().GetWordAt(*Doc, TDocPos{par->Index, at, 0, 0}, span, lang);
    return span.Length > 0 ? text.substr(span.Start, span.Length) : std::string();
  }
};

}  // namespace

TEST_F(WordBoundariesTest, TheWordToCheckAtAPosition) {
  struct Case {
    const char* text;
    int32_t at;
    int32_t language;
    const char* word;
  };
  const Case cases[] = {
      {"a well-known house", 4, 1033, "well-known"},   // the whole form is known: one word
      {"a wrrl-knwn house", 4, 1033, "wrrl-knwn"},     // two wrong parts: checked whole
      {"a well-knwn house", 4, 1033, "well-knwn"},     // suggestions remain ("well-known"): whole
      {"a red-hosue cat", 3, 1033, "red"},             // one wrong part, no suggestion: split
      {"a red-hosue cat", 8, 1033, "hosue"},
      {"a cat-like dog", 7, 1033, "like"},             // -like with known parts: split
      {"l'homme", 4, 1036, "homme"},                   // elided article: the noun alone
      {"the end.", 5, 1033, "end"},                    // a sentence period is not part of the word
      {"the X.Y.Z. house", 5, 1033, "X.Y.Z."},         // an abbreviation keeps its periods
      {"end.Then", 1, 1033, "end.Then"},               // glued by a period: one token
      {"red,dog", 1, 1033, "red,dog"},                 // glued by a comma: one token
      {"end...then", 1, 1033, "end"},                  // an ellipsis keeps the caret's side
      {"end...then", 8, 1033, "then"},
      {"the book(s) is", 5, 1033, "book"},             // a plural ending in parentheses
      {"-- -- --", 1, 1033, ""},                       // hyphens alone: no word
      {"\"quickly\" red", 3, 1033, "quickly"},         // quotes around a word are dropped
  };
  for (const Case& c : cases) EXPECT_EQ(WordAt(c.text, c.at, c.language), c.word) << c.text << " @" << c.at;
}

TEST_F(WordBoundariesTest, AddressesAreReturnedWholeWhenIgnored) {
  const std::string text = "see http://example.com/page for it";
  TPar* par = Par(text);
  TWordSpan span;
  int32_t lang = 0;
  SpellcheckManager().GetWordAt(*Doc, TDocPos{par->Index, 8, 0, 0}, span, lang);
  EXPECT_EQ(span.Address, 1);
  EXPECT_EQ(text.substr(span.Start, span.Length), "http://example.com/page");
}

// With the document services, whose text queries know file paths as well as addresses.
class PathBoundariesTest : public WordBoundariesTest {
protected:
  void SetUp() override {
    static TDocumentServices services;
    WordBoundariesTest::SetUp();
    FSavedExts = Options().Autocorrect.FileExts;
    Options().Autocorrect.FileExts = {"doc", "txt"};
  }
  void TearDown() override {
    Options().Autocorrect.FileExts = FSavedExts;
    WordBoundariesTest::TearDown();
  }
  std::vector<AnsiString> FSavedExts;
};

TEST_F(PathBoundariesTest, FilePathsAreSkippedWholeWithTheirDriveAndFolders) {
  struct Case {
    const char* text;
    const char* at;
    const char* word;
    int32_t address;  // 1: skipped as an address or path
  };
  const Case cases[] = {
      {"see C:\\Userz\\Documentz\\notez.txt now", "Userz", "C:\\Userz\\Documentz\\notez.txt", 1},
      {"see C:\\Userz\\Documentz\\notez.txt now", "C:", "C:\\Userz\\Documentz\\notez.txt", 1},
      {"see /home/ann/lettrs/draft.doc now", "lettrs", "/home/ann/lettrs/draft.doc", 1},
      {"Note: the house", "Note", "Note", 0},  // a colon in text is no path: the word alone
      {"the end at 10:30 then", "30", "30", 0},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    const int32_t at = static_cast<int32_t>(text.find(c.at));
    TPar* par = Par(text);
    TWordSpan span;
    int32_t lang = 0;
    SpellcheckManager().GetWordAt(*Doc, TDocPos{par->Index, at, 0, 0}, span, lang);
    EXPECT_EQ(span.Length > 0 ? text.substr(span.Start, span.Length) : std::string(), c.word) << c.text << " @" << c.at;
    EXPECT_EQ(span.Address, c.address) << c.text << " @" << c.at;
  }
}

TEST_F(WordBoundariesTest, ANumeralThatAPageFieldShowsIsNoWord) {
  const std::string text = "page iv and xii";
  TPar* par = Par(text);
  TField* field = Doc->NewField(rtField);
  field->Kind = fkPage;
  field->Start = TDocPos{par->Index, 5, 0, 0};
  field->End = TDocPos{par->Index, 7, 0, 0};
  TWordSpan span;
  int32_t lang = 0;
  SpellcheckManager().GetWordAt(*Doc, TDocPos{par->Index, 5, 0, 0}, span, lang);
  EXPECT_EQ(span.Length, 0);
  // The same numeral outside the field is a word.
  SpellcheckManager().GetWordAt(*Doc, TDocPos{par->Index, 13, 0, 0}, span, lang);
  EXPECT_EQ(text.substr(span.Start, span.Length), "xii");
}
