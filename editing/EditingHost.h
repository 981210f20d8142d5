#pragma once
// What the editing operations ask of the program above them: the main window's status-bar
// progress, activating a document, the automatic spell checking of the language tools.
//
// The main window registers its implementation at start-up; until then the built-in answers
// stand in (described with each call), so that windowless documents, tools and tests work on
// their own. Registering nullptr puts them back.
#include <cstdint>
#include <string>

class TDoc;

class TEditingHost {
public:
  virtual ~TEditingHost();
  // The main window already shows a progress (undo and redo then show none). Built-in: false.
  virtual bool ShowingProgress() const;
  // A 50-step progress with its text, whose last step is total. Built-in: nothing.
  virtual void StartProgress(int32_t total, const std::string& text);
  virtual void SetProgress(int32_t done);
  virtual void EndProgress(bool fill);
  // After a linked undo or redo: makes the document the active one. Built-in: the document's
  // window is brought to the front.
  virtual void ActivateDocument(TDoc& doc);
  // Restarts automatic spell checking of the document after a change. Built-in: nothing.
  virtual void RestartSpellChecking(TDoc& doc);
  // The main window refreshes its style, font and list controls or its section display at
  // the next idle pass. Built-in: nothing.
  virtual void RefreshStyleControls();
  virtual void RefreshSectionDisplay();
  // The document map is rebuilt at the next idle pass. Built-in: nothing.
  virtual void RebuildDocumentMap(TDoc& doc);
};
void RegisterEditingHost(TEditingHost* host);
TEditingHost& EditingHost();

// printf-style "%s" replaced by the text (the progress messages of undo and redo).
std::string FormatProgressText(const char* pattern, const char* name);
