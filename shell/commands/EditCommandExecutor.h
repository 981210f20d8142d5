#pragma once
// The edit family's commands of typing, deleting, the clipboard, formatting copies, dates and
// times, fields, selecting, undo, paragraph operations and case conversion (numbers between
// 3000 and 5999). Each change goes through the edit dispatcher as one undoable operation; a
// command that runs two (a break that splits a table first, pasting both copied formats) links
// them so that one Undo takes both back.
//
// The clipboard and the dialogs these commands open are reached through the interfaces below;
// their built-in answers are a named missing-provider error (clipboard) and Cancel (dialogs).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/Types.h"
#include "shell/CommandDispatcher.h"

class TDoc;

// Copying the selection to the clipboard and pasting from it, and the Vavuro Ruze. Built-in:
// each throws an error naming the missing clipboard manager.
class IEditClipboard {
public:
  virtual ~IEditClipboard() = default;
  // True when the selection was put on the clipboard.
  virtual bool CopySelection(TDoc& doc, bool asHtml);
  // Pastes the clipboard's content: pasteState is the paste command's number, format the
  // clipboard format chosen in Paste Special (0: the best one).
  virtual void Paste(TDoc& doc, int32_t pasteState, int32_t format);
  // The Vavuro Ruze: a copy of the selection appended to it (true when something was added);
  // emptied (true when it was loaded); its collecting of clipboard data switched.
  virtual bool AppendToVavuroRuze(TDoc& doc);
  virtual bool EmptyVavuroRuze();
  virtual void ToggleVavuroRuzeCollecting();
};

// The windows and dialogs the edit commands open.
class IEditCommandDialogs {
public:
  virtual ~IEditCommandDialogs() = default;
  // Paste Special: the clipboard format to paste.
  virtual bool ChoosePasteFormat(int32_t& format) = 0;
  // Date and Time: the language and the picture index chosen (the last used one is remembered
  // by the dialog).
  virtual bool ChooseDateTimeFormat(TDoc& doc, int32_t& language, int32_t& pictureIndex) = 0;
  // Field: the field kind and its instruction (without the kind's name).
  virtual bool EditField(TDoc& doc, uint8_t& kind, AnsiString& instruction) = 0;
  // The Symbols & Characters window.
  virtual void ShowSymbols(TDoc& doc) = 0;
  // The Find/Replace window: page 0 Find, 1 Replace; command the find command that asked.
  virtual void ShowFindReplace(TDoc& doc, int32_t page, int32_t command) = 0;
  // The keyboard layouts to convert between (indexes into the installed layouts), the pair the
  // conversion presets given; true with the chosen pair.
  virtual bool ChooseKeyboardLayouts(int32_t& source, int32_t& target) = 0;
  // Save Picture As for the selected pictures.
  virtual void SavePictures(TDoc& doc) = 0;
  // The documents to insert, with the format id of the chosen filter (7: detect).
  virtual bool ChooseFilesToInsert(std::vector<std::filesystem::path>& files, int32_t& formatId) = 0;
  // The password a preview in the chooser asked for is lent to the next open of that file only:
  // taken back once the insertion is over, inserted or not.
  virtual void ForgetPreviewedPassword() = 0;
  // Delete Cells: 0 shifts cells up, 1 shifts them left.
  virtual bool ChooseCellDeletion(int32_t& kind) = 0;
  // The clip library takes the selection as a new clip.
  virtual void AddToClipLibrary(TDoc& doc) = 0;
};

class TEditCommandExecutor final : public ICommandRangeExecutor {
public:
  TEditCommandExecutor(IEditClipboard& clipboard, IEditCommandDialogs& dialogs);
  // Registers the numbers this executor runs (not the ranges of other executors of the family).
  void Register(TCommandDispatcher& commands);
  void ExecuteCommand(int32_t command) override;

  // The numbers Register gives this executor.
  static const std::vector<int32_t>& Commands();

private:
  void Run(TDoc& doc, int32_t command);
  void InsertCharacter(TDoc& doc, int32_t index);
  void TypeBreak(TDoc& doc, WideString text, bool splitsTables, bool enter);
  void DeleteForward(TDoc& doc);
  void DeleteBackward(TDoc& doc);
  void DeleteWord(TDoc& doc, bool next);
  void DeleteInLine(TDoc& doc, int32_t command);
  void CopyOrCut(TDoc& doc, int32_t command);
  void CutToVavuroRuze(TDoc& doc);
  void DeleteCutSelection(TDoc& doc, uint8_t tableKind);
  void AddToClipLibrary(TDoc& doc);
  void PasteAllFormatting(TDoc& doc);
  void Duplicate(TDoc& doc);
  void InsertDateTime(TDoc& doc, int32_t command);
  void InsertField(TDoc& doc);
  void InsertFiles(TDoc& doc);
  void SelectUnit(TDoc& doc, int32_t command);
  bool SingleRangeCheck(TDoc& doc);
  void ParagraphOperation(TDoc& doc, int32_t command);
  void CentreHorizontally(TDoc& doc);
  void UpdateFields(TDoc& doc);
  void CorrectTables(TDoc& doc);

  IEditClipboard& FClipboard;
  IEditCommandDialogs& FDialogs;
  TCommandDispatcher* FCommands = nullptr;
  bool FTableCorrection = false;
};

// Deletes the selection as Delete, Backspace and Cut do; false when it was refused (it holds the
// last paragraph mark of a note). Sets marksTableJoin when the deletion joins the text between
// two tables.
bool DeleteSelection(TDoc& doc, bool& marksTableJoin);

// The table-selection kind a copy or save of the selection carries: the kind of a cell
// selection, else 255.
uint8_t TableSelectionKindOf(TDoc& doc);

inline constexpr const char* kNoteEndDeleteMessage =
    "Deleting the last paragraph mark of a footnote/endnote is not allowed.\rTo remove a whole footnote/endnote, you "
    "must delete the corresponding footnote/endnote reference mark in the document main text. The note itself will "
    "be removed automatically.";
inline constexpr const char* kCopyErrorMessage =
    "Error copying data to the clipboard. This error might be caused by lack of system resources.";
inline constexpr const char* kMultipleSelectionMessage =
    "Currently, a number of non-contiguous fragments are selected in this document. This operation cannot be "
    "applied to such a multiple selection.\r\rPlease, select a single fragment and try again.";
inline constexpr const char* kDuplicateNoteEndMessage =
    "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";
inline constexpr const char* kNotOnNotesMessage = "This operation is not possible on footnotes/endnotes.";
inline constexpr const char* kNoClipboardManager =
    "the clipboard commands need the clipboard manager, which is not registered";
