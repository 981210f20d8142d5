#pragma once
// The wrong-language check of a document whose background spellcheck has ended with ten or more
// misspellings: every installed spellchecker counts the misspellings it would find in the text
// stories, paragraph by paragraph from the last one, in steps of at most 10 ms while the user is
// idle; a spellchecker that finds far fewer than the document's own points to text marked with a
// wrong language. The counts never touch the document's spelling marks. Main thread only.
#include <cstdint>
#include <functional>
#include <cstddef>
#include <map>
#include <vector>

class TDoc;
class TSpellchecker;

// The clock of the steps: milliseconds now, whether the user has been idle that long, and the
// stamp of a user action (a step that loaded or counted stamps it).
struct TWrongLanguageClock {
  std::function<uint32_t()> Now;
  std::function<bool(uint32_t)> UserIdleFor;
  std::function<void()> MarkUserAction;
};

// What the counting found: own misspellings (the document's marks), those of the spellchecker
// that found fewest and its language, and the characters of the text stories.
struct TWrongLanguageCounts {
  int32_t Own = 0;
  int32_t Best = 0;
  int32_t Language = 0;
  int32_t Characters = 0;
};

class TWrongLanguageCheck {
public:
  explicit TWrongLanguageCheck(TWrongLanguageClock clock);

  // After the background pass ended in state 3 (words without a spellchecker, at least one
  // spellchecker installed) or 4 (misspellings, at least two installed): the check starts unless
  // it ran for the document before, a header or footer is edited or the document has fewer than
  // 10 misspellings. True when it started.
  bool Start(TDoc& doc);
  bool Running(const TDoc& doc) const;
  // One step of a running check: after 5 s of idleness one spellchecker not yet loaded is loaded;
  // once all are, paragraphs are counted for up to 10 ms; when every paragraph is counted and the
  // user has been idle for 5 s the check ends with its counts (true).
  bool Step(TDoc& doc, TWrongLanguageCounts& counts);
  // The document closed.
  void Forget(const TDoc& doc) { FStates.erase(&doc); }

  // The misspelling marks of the document's text stories.
  static int32_t OwnMisspellings(const TDoc& doc);

private:
  struct TState {
    bool Running = false;
    bool Loaded = false;
    size_t NextToLoad = 0;                 // in the manager's list
    int32_t Cursor = 0;                    // the next paragraph to count, counting down
    std::vector<TSpellchecker*> Checkers;  // every installed spellchecker
    std::vector<int32_t> Counts;           // their misspellings so far
  };
  static int32_t CountParagraph(TDoc& doc, int32_t par, TSpellchecker& spellchecker);

  TWrongLanguageClock FClock;
  std::map<const TDoc*, TState> FStates;
};
