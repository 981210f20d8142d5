#pragma once
// The navigation half of the edit family: browsing by object (4225, 4226 and the browse-object
// choice 4230-4241), new bookmarks and their sort order, and moving between footnotes and
// endnotes (5065-5070). The dialogs come from later subsystems through INavigationHost, whose
// built-in answers cancel.
#include <cstdint>

#include "core/Types.h"
#include "shell/CommandDispatcher.h"

class TDoc;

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
  // while it refuses. False when cancelled. Built-in: cancelled.
  virtual bool AskString(const char* /*caption*/, AnsiString& /*text*/, int /*maxLength*/,
                         const std::function<bool(const AnsiString&)>& /*validate*/) {
    return false;
  }
  // The find window runs its search once in a direction, or opens when it has nothing to find.
  virtual void BrowseFind(bool /*forward*/) {}
  // The overused-words tool moves to the previous or next repetition or overlong sentence.
  virtual void BrowseOverusedWords(bool /*repetitions*/, bool /*forward*/) {}
  // The bookmark lists of the open documents are rebuilt.
  virtual void BookmarksChanged() {}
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

private:
  void NewBookmark(TDoc& doc);

  TCommandDispatcher& FCommands;
  INavigationHost& FHost;
};
