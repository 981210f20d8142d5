#pragma once
// What editing asks of the program above it: the main window's status-bar progress, its
// refreshes, its editing state (overwrite mode, the pointer tool) and the command manager's
// state bits, activating a document, event sounds and the automatic spell checking of the
// language tools.
//
// The providers register their implementations at start-up; until then the built-in answers
// stand in (described with each call): they do nothing, insert mode is on, no pointer tool is
// active, so that windowless documents, tools and tests work on
// their own. Registered objects are not owned and must outlive their registration; registering
// nullptr puts the built-in answers back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"

class TDoc;
class TField;

// The main window's pointer tools that change what typing applies.
enum TPointerTool : int32_t { ptNormal = 0, ptFormatBrush = 1, ptHighlight = 2, ptFontColor = 3 };

// The main window's mode commands that editing runs.
inline constexpr int32_t kModePrintPreview = 290, kModeSpecialSymbols = 6000, kModeHeaderFooter = 7200,
                         kModeSwitchHeaderFooter = 7350, kModeWhiteSpace = 8110;

// How a clip of the clip library goes in.
struct TClipLibraryInsertion {
  bool Active = false;          // a clip is being inserted
  bool KeepFormatting = false;  // the Ctrl key was held: the clip keeps its own formatting
  bool FromSymbols = false;     // the clip lies in the library's "Symbols" folder
};

class TEditingHost {
public:
  virtual ~TEditingHost();
  // The main window already shows a progress (undo and redo then show none). Built-in: false.
  virtual bool ShowingProgress() const;
  // The main window's progress bar: shown with a text and a number of steps, moved to a step,
  // ended.
  virtual void ShowProgress(const AnsiString& text, int32_t steps);
  virtual void StepProgress(int32_t step);
  virtual void EndProgress();
  // After a linked undo or redo: makes the document the active one. Built-in: the document's
  // window is brought to the front.
  virtual void ActivateDocument(TDoc& doc);
  // Restarts automatic spell checking of the document after a change. Built-in: nothing.
  virtual void RestartSpellChecking(TDoc& doc);
  // The main window refreshes what it shows of the active document (after a selection change).
  virtual void UpdateMainWindow();
  // The go-to and overused-words windows close (header/footer editing begins). Built-in:
  // nothing, as a windowless document has no such windows.
  virtual void CloseFindWindows(TDoc& doc);
  // Runs one of the main window's mode commands for the document: 290 print preview, 6000
  // special symbols shown or hidden, 7200 Header and Footer, 7350 between header and footer,
  // 8110 hidden white space. Built-in: 7200
  // begins or ends header/footer editing of the document; the others belong to a main window
  // and do nothing.
  virtual void RunModeCommand(TDoc& doc, int32_t command);
  virtual TPointerTool PointerTool() const;
  // The character attributes the format brush picked up; every slot undefined when none.
  virtual void BrushCharAttrs(TCharFormat& attrs) const;
  // Plays the sound of a program event (the number of its sound scheme entry).
  virtual void PlayEventSound(int32_t event);
  // Files pasted from the clipboard: each is inserted into the document as a dropped file is.
  // Built-in: an error that names the missing document dispatcher.
  virtual void InsertDroppedFiles(TDoc& doc, const std::vector<std::filesystem::path>& files);
  // The main window's overwrite mode (the Insert key's state). Built-in: insert mode.
  virtual bool OverwriteMode() const;
  // The fields the document window lists for the selection (the field commands and hyperlink
  // commands work on them). Built-in: the window's lists when it has some, else the ordinary
  // fields meeting the selection or, without a selection, the innermost one at the caret. The
  // program keeps this answer (the document window gives its lists through TDocWindow); a host
  // without windows may list fields of its own.
  virtual std::vector<TField*> ListedFields(TDoc& doc);
  // Runs use over a template document (name relative to the templates folder or a full path;
  // empty: the default template of the document's format); false when there is none. Built-in:
  // no templates (the default style sheet serves).
  virtual bool UseTemplate(TDoc& doc, const AnsiString& name, const std::function<void(const TDoc&)>& use);
  // Runs use over the default template of a document format (the plain-text template for plain
  // text); false when there is none. Built-in: no templates.
  virtual bool UseDefaultTemplate(int32_t formatId, const std::function<void(const TDoc&)>& use);
  // The open document with that file name, made the active one; nullptr when none is open.
  // Built-in: no other documents.
  virtual TDoc* ActivateOpenDocument(const std::filesystem::path& file);
  // Content inserted into an empty document may bring its last section's page, section format,
  // headers, footers and note options (the document dispatcher's option does not forbid it).
  // Built-in: it may.
  virtual bool MayTakeSourceSections() const;
  // The command manager's state bits that moving text sets: a move or copy has written its
  // source and not yet pasted it; a paste runs without asking; the table selection type (255 =
  // none) of the content about to be pasted. Kept here for every host: they are state, not a
  // service.
  void SetMovingText(bool on) { FMovingText = on; }
  // A clip of the clip library is being inserted (the dispatcher's clip-library flag), with
  // what its formatting depends on. Built-in: no clip.
  virtual TClipLibraryInsertion ClipLibraryInsertion() const;
  void SetSilentPaste(bool on) { FSilentPaste = on; }
  void SetPasteTableSelType(uint8_t type) { FPasteTableSelType = type; }
  bool MovingText() const { return FMovingText; }
  bool SilentPaste() const { return FSilentPaste; }
  uint8_t PasteTableSelType() const { return FPasteTableSelType; }

private:
  bool FMovingText = false;
  bool FSilentPaste = false;
  uint8_t FPasteTableSelType = 255;
};
void RegisterEditingHost(TEditingHost* host);
TEditingHost& EditingHost();

// printf-style "%s" replaced by the text (the progress messages of undo and redo).
std::string FormatProgressText(const char* pattern, const char* name);
