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
