#pragma once
// The navigation half of the edit family: browsing by object (4225, 4226 and the browse-object
// choice 4230-4241), the Go To window (4500, through the command environment), new bookmarks and their sort order, inserting footnotes and endnotes (5051,
// 5052) and moving between them (5065-5070), addresses from the address books (5100, 5105). The
// dialogs come from other subsystems through INavigationHost. The note options (5050) go to the
// sections through the same host.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"
#include "shell/CommandDispatcher.h"

class TDoc;
struct TNoteOptionsRecord;
struct TSectionChange;

// Browse objects ("NavObjType").
enum TBrowseObject : int32_t {
  boFind = 0,
  boGraphic = 1,
  boHeading = 2,
  boSection = 3,
  boPage = 4,
  boField = 5,
  boHyperlink = 6,
  boBookmark = 7,
  boFootnote = 8,
  boEndnote = 9,
  boRepetition = 10,
  boOverlongSentence = 11,
};

class INavigationHost {
public:
  virtual ~INavigationHost() = default;
  // The one-line string dialog: caption, proposal, maximum length and a check that keeps it open
  // while it refuses. False when cancelled.
  virtual bool AskString(const char* caption, AnsiString& text, int maxLength,
                         const std::function<bool(const AnsiString&)>& validate) = 0;
  // The find window runs its search once in a direction, or opens when it has nothing to find.
  virtual void BrowseFind(bool forward) = 0;
  // The overused-words tool moves to the previous or next repetition or overlong sentence.
  virtual void BrowseOverusedWords(bool repetitions, bool forward) = 0;
  // Shift is held: browsing by page extends the selection.
  virtual bool ShiftHeld() = 0;
  // The address books: offered to be made when none exists (true when books exist afterwards),
  // the chooser of addresses (each address one text; false when cancelled) and the manager
  // (5105).
  virtual bool EnsureAddressBooks() = 0;
  virtual bool ChooseAddresses(std::vector<WideString>& addresses) = 0;
  virtual void ManageAddressBooks() = 0;
  // The bookmark lists of the open documents are rebuilt.
  virtual void BookmarksChanged() = 0;
  // The side panel's bookmark list highlights this bookmark (its field handle) of the document.
  virtual void ShowBookmark(TDoc& doc, uint32_t bookmark) = 0;
  // The "Footnote & Endnote" dialog: the kind and custom mark of a note to insert, the footnote
  // and endnote options with the marks' character formats, and the "Apply to" choice. 0 insert,
  // 1 cancelled (nothing written), 2 apply only.
  virtual int EditFootnoteOptions(TDoc& doc, TNoteOptionsRecord& note, TSectionChange& options, int32_t& applyTo) = 0;
};

class TNavigationCommandExecutor final : public ICommandRangeExecutor {
public:
  TNavigationCommandExecutor(TCommandDispatcher& commands, INavigationHost& host);
  ~TNavigationCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

  // Moves to the previous (4225) or next (4226) occurrence of the browse object.
  void BrowseObject(TDoc& doc, int32_t command);
  // 5065-5070.
  void GoToNote(TDoc& doc, int32_t command);
  // 5050: the note options of the chosen sections, then (when asked) a note at the selection,
  // linked to them as one step.
  void NoteOptions(TDoc& doc);
  // 5051, 5052: a footnote or endnote (story 1 or 2) with an automatic mark; from inside a note
  // the caret goes to its reference mark instead.
  void InsertNote(TDoc& doc, int32_t story);

private:
  void NewBookmark(TDoc& doc);
  void InsertAddresses(TDoc& doc);

  TCommandDispatcher& FCommands;
  INavigationHost& FHost;
};
