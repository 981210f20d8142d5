#pragma once
// Spellchecker packages made for a test in a private Spellcheck folder, and a fresh spellcheck
// manager that searches only that folder.
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "language/AutoSpell.h"
#include "language/LanguageServices.h"
#include "language/LexiconCoding.h"
#include "language/SpellcheckManager.h"
#include "language/WordList.h"
#include "support/TestSupport.h"

namespace languagetest {

// A ".zlx" file's bytes for words (sorted here under the language's collation).
inline std::string MakeLexiconBytes(std::vector<std::string> words, uint32_t language, bool tabs = false) {
  std::stable_sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
    return CompareLanguageText(language, a, b, true) < 0;
  });
  TLexiconHeader header;
  header.Language = language;
  header.TabFlag = tabs ? 1 : 0;
  std::string stream, previous;
  for (const std::string& word : words) {
    AppendFrontCodedWord(stream, previous, word);
    previous = word;
    header.WordAreaSize += static_cast<uint32_t>(word.size() + 1);
  }
  header.WordCount = static_cast<uint32_t>(words.size());
  header.StreamSize = static_cast<uint32_t>(stream.size());
  uLongf size = compressBound(static_cast<uLong>(stream.size()));
  std::string compressed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
            static_cast<uLong>(stream.size()), 9);
  compressed.resize(size);
  return EncodeLexiconHeader(header) + compressed;
}

inline std::string SettingsText(int32_t language, const std::vector<std::string>& fixed,
                                const std::vector<std::string>& editable = {}, bool hunspell = false) {
  std::string text = "[General]\r\nLanguage=" + std::to_string(language) + "\r\n";
  if (hunspell) text += "Engine=hunspell\r\n";
  text += "\r\n[Fixed Lexicons]\r\nCount=" + std::to_string(fixed.size()) + "\r\n";
  for (size_t i = 0; i < fixed.size(); ++i) text += "Lexicon" + std::to_string(i + 1) + "=" + fixed[i] + "\r\n";
  text += "\r\n[Editable Lexicons]\r\nCount=" + std::to_string(editable.size()) + "\r\n";
  for (size_t i = 0; i < editable.size(); ++i) text += "Lexicon" + std::to_string(i + 1) + "=" + editable[i] + "\r\n";
  return text;
}

// A fresh manager over a private folder; the options and messages are put back afterwards.
class SpellcheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    FreeSpellcheckGlobals();
    FSavedFlags = Options().SpellFlags2;
    Options().SpellFlags2 = 0x1F0;
    SetSpellcheckFolders({Folder()});
    SetHunspellDictionaryFolder((Dir / "no-hunspell").string() + "/");
  }
  void TearDown() override {
    FreeSpellcheckGlobals();
    SetHunspellDictionaryFolder("/usr/share/hunspell/");
    Options().SpellFlags2 = FSavedFlags;
  }
  std::string Folder() const { return Dir.Path().string() + "/"; }
  void Write(const std::string& name, const std::string& bytes) { testsupport::WriteFileBytes(Dir / name, bytes); }
  // A package of one own-engine lexicon.
  void Package(const std::string& name, int32_t language, const std::vector<std::string>& words,
               const std::vector<std::string>& editable = {}) {
    Write(name + ".zlx", MakeLexiconBytes(words, static_cast<uint32_t>(language)));
    Write(name + ".qsc", SettingsText(language, {name + ".zlx"}, editable));
  }
  TSpellchecker* Checker(int32_t language) { return SpellcheckManager().FindSpellchecker(language, true); }

  testsupport::TempDir Dir;
  int32_t FSavedFlags = 0;
};

// The same with the language tools registered and a windowless document in the list of open
// documents.
class DocSpellcheckTest : public SpellcheckTest {
protected:
  void SetUp() override {
    SpellcheckTest::SetUp();
    Doc = std::make_unique<TDoc>(true);
    AddSpellingDocument(Doc.get());
  }
  void TearDown() override {
    RemoveSpellingDocument(Doc.get());
    Doc.reset();
    SpellcheckTest::TearDown();
  }
  // Starts again with a new document in the list; a windowed one (false) gets undo steps from the
  // edit dispatcher.
  void ReplaceDocument(bool windowless) {
    RemoveSpellingDocument(Doc.get());
    Doc = std::make_unique<TDoc>(windowless);
    AddSpellingDocument(Doc.get());
  }
  // A paragraph of text in a language.
  TPar* Par(const std::string& text, int32_t language = 1033, int32_t story = stMain) {
    TPar* par = Doc->AppendPar(story, DefaultParFormat);
    par->AppendRecord(csLanguage, language);
    if (!text.empty()) par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    return par;
  }

  TLanguageServices Services;
  std::unique_ptr<TDoc> Doc;
};

}  // namespace languagetest
