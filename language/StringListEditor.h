#pragma once
// The one editor of short sorted lists of 8-bit strings (user dictionaries, exception lists,
// word lists): TStringListEditor is the dialog's state and rules without a window; the dialog
// (registered by the user interface) shows it. The caller's list changes only on OK.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "language/WordList.h"

class TStringListEditor {
public:
  // items in the language's code page; validate (may be empty) accepts or refuses an entry.
  TStringListEditor(const std::vector<AnsiString>& items, int32_t language,
                    std::function<bool(const AnsiString&)> validate = {});

  int Count() const { return FList.Count(); }
  const AnsiString& Item(int index) const { return FList[index]; }
  WideString ItemText(int index) const;
  // An 8-bit text of the language's code page (a choice of the caller's) as the entry shows it.
  WideString TextOf(const AnsiString& bytes) const;
  std::vector<AnsiString> Items() const;

  // The entry field (UTF-16). Typing in it highlights the first item that starts with it.
  void SetEntry(const WideString& text);
  const WideString& Entry() const { return FEntry; }
  // A click on an item: it becomes the entry (-1 empties the entry).
  void ClickItem(int index);
  int Highlighted() const { return FHighlighted; }

  // Add: the entry is not empty, not in the list and accepted. Delete: the entry is in the list.
  bool CanAdd() const;
  bool CanDelete() const;
  bool CanDeleteAll() const { return Count() > 0; }
  void Add();
  void Delete();
  void DeleteAll();
  // Lines of a text file replace the list: empty, refused and repeated lines dropped.
  void LoadLines(const std::vector<AnsiString>& lines);
  // One item a line, for a text file.
  AnsiString SaveText() const;
  // OK with an entry that could still be added: the question to ask first ("" when none).
  std::string CloseQuestion() const;

private:
  AnsiString EntryBytes() const;
  void HighlightEntry();
  int32_t FLanguage;
  std::function<bool(const AnsiString&)> FValidate;
  TWordList FList;
  WideString FEntry;
  int FHighlighted = -1;
};

// What the caller gives the editor.
struct TStringListRequest {
  std::vector<AnsiString>* List = nullptr;  // replaced by the edited items on OK
  std::string Caption;
  std::string Label;
  // The choices of the entry (a drop-down list in place of the free-text field); nullptr for
  // free text. With FontPreviews each choice is a font name shown in its own font.
  const std::vector<AnsiString>* Predefined = nullptr;
  bool FontPreviews = false;
  int32_t Language = 0;
  WideString InitialText;  // the entry when the dialog opens
  std::function<bool(const AnsiString&)> Validate;
  bool ShowLoadSave = true;
  int32_t HelpTopic = 0;
  // A text shown under the list (lines separated by "\r"; empty: none).
  std::string HelpText;
  // The longest entry the field takes, in characters (0: no limit).
  int MaxEntryLength = 0;
  // Asked when OK is pressed (after the question about an entry not added); false keeps the
  // dialog open.
  std::function<bool()> CloseCheck;
};

class TStringListDialog {
public:
  virtual ~TStringListDialog();
  // True on OK (the request's list then holds the edited items).
  virtual bool Edit(TStringListRequest& request) = 0;
};
void RegisterStringListDialog(TStringListDialog* dialog);

// Opens the editor; without a registered dialog an error names the missing editor and the
// answer is Cancel.
bool EditStringList(TStringListRequest& request);
