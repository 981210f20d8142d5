#pragma once
// The paragraph family's commands (9000-11999): paragraph formatting (the dialog, copying and
// pasting, alignment, indents, spacing, pagination, reset), tabs, styles and lists. Most only
// build a new paragraph-format record, which one common step applies to the selection (or,
// with the Format Brush as the pointer tool, puts into the brush); the others run their own
// edit action.
#include <cstdint>
#include <memory>

#include "core/Types.h"
#include "document/ParFormat.h"
#include "shell/CommandDispatcher.h"

class TDoc;
class TAutoList;
struct TFormatStyleListInfo;

// What the list dialog starts from and answers.
struct TListDialogRequest {
  // The selection's list, its level records showing the indents in use; nullptr: none.
  TAutoList* Current = nullptr;
  int32_t Level = 0;
  // What the dialog says in its caption: "List", "New List Format" or "Edit List Format".
  AnsiString Caption = "List";
  // What the dialog offers: a "no list" tile first in the gallery (the paragraphs can leave their
  // list), "Apply changes to" (the whole list or the selection), and only the list's own kind.
  bool NoListTile = false;
  bool ApplyTo = false;
  bool FixedKind = false;
  // On OK: the list to apply (nullptr: the paragraphs leave their list), and whether it replaces
  // the current list's definition everywhere.
  std::unique_ptr<TAutoList> Chosen;
  bool WholeList = false;
};

// The dialogs, panels and choosers of the paragraph commands.
class IParagraphCommandDialogs {
public:
  virtual ~IParagraphCommandDialogs() = default;
  // Paragraph Format on a copy of the record; kind 0 plain, 2 headings, 3 the Format Brush.
  virtual bool EditParaFormat(TDoc& doc, TParFormat& format, int32_t kind) = 0;
  // Paragraph Format or the style-name chooser on the Find (0) or Replace (1) pattern.
  virtual bool EditPatternParaFormat(int32_t pattern) = 0;
  virtual bool ChoosePatternStyle(int32_t pattern) = 0;
  // The style-list dialog on a copy of the document's style list (changes.Styles), the style
  // preselected; on OK changes holds the edited list, the deleted and kept styles and the style
  // to apply, which the command applies (edit action 10).
  virtual bool EditStyleList(TDoc& doc, int32_t preselected, TFormatStyleListInfo& changes) = 0;
  // The list dialog, started from the selection's list (whose definition the dialog may change
  // for its preview: it is restored afterwards). On OK the request holds the list chosen.
  virtual bool EditListFormat(TDoc& doc, TListDialogRequest& request) = 0;
  // The default gallery list of a kind (0 bulleted, 1 numbered, 2 outline); nullptr: none.
  virtual const TAutoList* GalleryList(int32_t kind) = 0;
  // A bullet symbol or picture for a level of a copy of the list; a picture is made in doc.
  virtual bool ChooseBullet(TDoc& doc, TAutoList& list, int32_t level, bool picture) = 0;
  // The toolbar box of a parameterised command drops down (209050 styles).
  virtual void DropDownToolbarBox(int32_t command) = 0;
  // The Diruvid Ozovi's list and style pages (their highlighted entries are the command
  // environment's answers). The list page forgets its highlight and the document its remembered list (after 9333).
  virtual void ClearListHighlight(TDoc& doc) = 0;
  // The commands that are the pages' own: selecting a list's paragraphs (9330), new, modified and
  // imported styles (9600, 9601, 9625), deleting the highlighted style (9610), selecting its
  // paragraphs (9620).
  virtual void RunPanelCommand(TDoc& doc, int32_t command) = 0;
  // The keyboard focus goes back to the document window.
  virtual void FocusDocument() = 0;
};

class TParagraphCommandExecutor final : public ICommandRangeExecutor {
public:
  explicit TParagraphCommandExecutor(IParagraphCommandDialogs& dialogs);
  void Register(TCommandDispatcher& commands);
  void ExecuteCommand(int32_t command) override;

private:
  void Run(TDoc& doc, int32_t command);
  void GalleryList(TDoc& doc, int32_t command);
  void ListDialog(TDoc& doc);
  // Each level of the list shows the first-line and left indents its paragraphs share.
  void ShowIndentsInUse(TDoc& doc, TAutoList& list);
  void BulletCommand(TDoc& doc, int32_t command);
  void SelectList(TDoc& doc, bool levelOnly);
  void StyleList(TDoc& doc);
  void SendBulletPicture(TDoc& doc);
  void ListPageCommand(TDoc& doc, int32_t command);
  void StylePageCommand(TDoc& doc, int32_t command);

  IParagraphCommandDialogs& FDialogs;
  TCommandDispatcher* FCommands = nullptr;
};

inline constexpr const char* kStyleControlledBulletsQuestion =
    "The \"%s\" command formats lists directly. Accordingly, it cannot be used on the selected bullets/numbers "
    "because these are style-controlled. In Quillora, direct list formatting cannot be used to override the list "
    "formatting characteristics of a style.\r\rIf you want to change the list formatting characteristics of the "
    "selected paragraphs, please open the \"Format | Style...\" dialog, select the associated \"%s\" style, click "
    "\"Modify > List\", and adjust the list formatting characteristics of this style to your liking.\r\rWould you "
    "like to adjust the list formatting characteristics of the \"%s\" style right now?";
inline constexpr const char* kStyleControlledListRefusal =
    "Sorry but you cannot include the document selection in a style-controlled list.";
