#pragma once
// The thesaurus command: the word at the caret (or the selected word) shown in the thesaurus
// window, and the chosen replacement typed over it in the word's case as one undo step.
class TDoc;

// The command is offered for English text while the thesaurus data and its window are there.
bool ThesaurusCommandEnabled(TDoc& doc);
// Looks the word up; true when it was replaced.
bool LookUpInThesaurus(TDoc& doc);
