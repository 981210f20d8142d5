#include "language/AutoSpell.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/DocHost.h"

namespace {

std::vector<TDoc*> gDocuments;
TDoc* gActive = nullptr;

}  // namespace

void AddSpellingDocument(TDoc* doc) {
  if (std::find(gDocuments.begin(), gDocuments.end(), doc) == gDocuments.end()) gDocuments.push_back(doc);
}

void RemoveSpellingDocument(TDoc* doc) {
  std::erase(gDocuments, doc);
  if (gActive == doc) gActive = nullptr;
}

const std::vector<TDoc*>& SpellingDocuments() { return gDocuments; }

void SetActiveSpellingDocument(TDoc* doc) { gActive = doc; }

TDoc* ActiveSpellingDocument() {
  if (gActive) return gActive;
  return gDocuments.empty() ? nullptr : gDocuments.front();
}

void RestartAutoSpellcheck(TDoc& doc) {
  if (doc.NoAutoSpell || std::find(gDocuments.begin(), gDocuments.end(), &doc) == gDocuments.end()) return;
  doc.SpellHasMisspellings = false;
  doc.SpellHasUncheckedLanguage = false;
  if (doc.BackgroundSpelling == 1) doc.SpellMarksRepaintPending = true;
  doc.BackgroundSpelling = 5;
  doc.BackgroundSpellPar = 0;
  doc.BackgroundSpellChar = 0;
  doc.HasPendingTypedWord = false;
}

void RepaintSpellMarks(TDoc& doc) {
  if (doc.BackgroundSpelling == 1) return;
  doc.SpellMarksRepaintPending = false;
  if (doc.Window()) doc.Window()->Repaint();
}

void RestartOpenDocuments() {
  for (TDoc* doc : gDocuments)
    if (doc->BackgroundSpelling != 1) RestartAutoSpellcheck(*doc);
}

void RepaintActiveDocument() {
  if (TDoc* doc = ActiveSpellingDocument()) RepaintSpellMarks(*doc);
}
