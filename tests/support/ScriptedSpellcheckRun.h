#pragma once
// What an interactive spelling check asks of the user interface, as a test scripts it.
// Dialog: answers from Answers in order (Leave when they run out; a non-empty text is the
// replacement) and records every question.
// Edits: the program's own edits through the edit dispatcher, recording for each change whether
// it joins the undo step before it.
// Language chooser: records "<caption>/<help context>" of each request and answers Chosen (0
// cancels).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "language/SpellcheckDialog.h"

namespace testsupport {

class TScriptedSpellcheckDialog final : public TSpellcheckDialog {
public:
  std::vector<TSpellcheckQuestion> Asked;
  std::vector<std::pair<TSpellcheckAnswer, AnsiString>> Answers;

  TSpellcheckAnswer Ask(const TSpellcheckQuestion& question, AnsiString& replacement) override {
    Asked.push_back(question);
    if (Answers.empty()) return TSpellcheckAnswer::Leave;
    const auto [answer, text] = Answers.front();
    Answers.erase(Answers.begin());
    if (!text.empty()) replacement = text;
    return answer;
  }
};

class TRecordingSpellingEdits final : public TSpellingEdits {
public:
  std::vector<bool> Joins;

  void Replace(TDoc& doc, const TDocRange& range, const AnsiString& text, int codePage, bool joinPrevious) override {
    Joins.push_back(joinPrevious);
    // The program's edits stand in while none is registered.
    RegisterSpellingEdits(nullptr);
    SpellingEdits().Replace(doc, range, text, codePage, joinPrevious);
    RegisterSpellingEdits(this);
  }
};

class TScriptedLanguageChooser final : public TLanguageChooser {
public:
  int32_t Chosen = 0;
  std::vector<std::string> Captions;

  bool ChooseLanguage(const std::string& caption, int32_t helpContext, int32_t& language) override {
    Captions.push_back(caption + "/" + std::to_string(helpContext));
    if (Chosen == 0) return false;
    language = Chosen;
    return true;
  }
};

}  // namespace testsupport
