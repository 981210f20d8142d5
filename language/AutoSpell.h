#pragma once
// Spelling as you type: the document hooks that the editor, the document window and the idle
// handler call, the background pass, and the document list they work on.
#include <cstdint>
#include <vector>

class TDoc;

// The document dispatcher's open documents, as the spelling hooks see them. The dispatcher
// adds and removes its documents; only those restart their checks.
void AddSpellingDocument(TDoc* doc);
void RemoveSpellingDocument(TDoc* doc);
const std::vector<TDoc*>& SpellingDocuments();
// The document the user works in (the first open one until the dispatcher says otherwise).
void SetActiveSpellingDocument(TDoc* doc);
TDoc* ActiveSpellingDocument();

void RestartAutoSpellcheck(TDoc& doc);
void RepaintSpellMarks(TDoc& doc);
// Every open document that is not in state 1 restarts (after a generation change).
void RestartOpenDocuments();
void RepaintActiveDocument();

// After a typed character: the word at the caret becomes the pending typed word.
void TrackTypedWord(TDoc& doc, bool repaint);
// Checks the pending typed word now (from the start of the line before it, so that a doubled
// word is seen), then restarts the background pass.
void CheckTypedWord(TDoc& doc, bool repaint);
// The document window's contract around a typed character. Before it goes in: a word character
// keeps the word at the caret unmarked while it is inserted; the answer is whether a typed word
// was pending, which AfterTypedCharacter needs. After it went in at the caret: a word character
// tracks the word; a word-end character checks the word it ends at once when one was pending.
// True when the typed character follows a misspelt word (the misspelling sound plays).
bool BeforeTypedCharacter(TDoc& doc, uint8_t ch);
bool AfterTypedCharacter(TDoc& doc, uint8_t ch, bool pendingBefore);
// One idle step of the background pass while the document's state is 5: an expired pending
// word, checked paragraphs skipped, one mode-1 run; at the end the final state (2, 3 or 4).
// nowMs is the system tick count.
void BackgroundSpellStep(TDoc& doc, uint32_t nowMs);
// The system tick count in milliseconds.
uint32_t SpellTickCount();
