/*
 * Keeps a sorted list of 8-bit strings together with the UTF-16 text of an entry field, and opens
 * the registered dialog that edits such a list. The entry is converted to the language's code page
 * before it is compared or stored, so searching, adding and deleting work on the same bytes as the
 * list. CanAdd and CanDelete hold the rules, and Add repeats its check itself, so a caller need
 * not ask first.
 */
#include "language/StringListEditor.h"

#include <algorithm>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "platform/CodePage.h"

namespace {

TStringListDialog* gStringListDialog = nullptr;

}  // namespace

TStringListEditor::TStringListEditor(const std::vector<AnsiString>& items, int32_t language,
                                     std::function<bool(const AnsiString&)> validate)
    : FLanguage(language),
      FValidate(std::move(validate)),
      FList(TWordCompare::Locale, static_cast<uint32_t>(language)) {
  for (const AnsiString& item : items)
    if (!item.empty()) FList.Add(item);
}

WideString TStringListEditor::ItemText(int index) const {
  return CodePageToWide(LanguageCodePage(static_cast<uint32_t>(FLanguage)), FList[index]);
}

WideString TStringListEditor::TextOf(const AnsiString& bytes) const {
  return CodePageToWide(LanguageCodePage(static_cast<uint32_t>(FLanguage)), bytes);
}

std::vector<AnsiString> TStringListEditor::Items() const {
  std::vector<AnsiString> items;
  for (const TWordList::TItem& item : FList.Items) items.push_back(item.Text);
  return items;
}

AnsiString TStringListEditor::EntryBytes() const {
  return WideToCodePage(LanguageCodePage(static_cast<uint32_t>(FLanguage)), FEntry);
}

void TStringListEditor::HighlightEntry() {
  FHighlighted = -1;
  if (FEntry.empty()) return;
  const AnsiString entry = EntryBytes();
  int index;
  // The index is used whether or not the entry was found: in a sorted list the first item that
  // starts with the entry stands at its insertion place. With "bat", "cat" and "dog", the entry
  // "ca" gives 1, and "cat" cut to two bytes matches.
  FList.Find(entry, index);
  if (index < Count() && CompareLanguageText(FList.Language, FList[index].substr(0, entry.size()), entry, true) == 0)
    FHighlighted = index;
}

void TStringListEditor::SetEntry(const WideString& text) {
  FEntry = text;
  HighlightEntry();
}

void TStringListEditor::ClickItem(int index) {
  FHighlighted = index >= 0 && index < Count() ? index : -1;
  FEntry = FHighlighted >= 0 ? ItemText(FHighlighted) : WideString();
}

bool TStringListEditor::CanAdd() const {
  const AnsiString entry = EntryBytes();
  return !entry.empty() && !FList.Contains(entry) && (!FValidate || FValidate(entry));
}

bool TStringListEditor::CanDelete() const { return !FEntry.empty() && FList.Contains(EntryBytes()); }

void TStringListEditor::Add() {
  if (!CanAdd()) return;
  // The entry text stays after adding, so CanAdd turns false, CanDelete turns true and
  // CloseQuestion has nothing to ask.
  FHighlighted = FList.Add(EntryBytes());
}

void TStringListEditor::Delete() {
  int index;
  if (FEntry.empty() || !FList.Find(EntryBytes(), index)) return;
  FList.Delete(index);
  // The item that moved into the gap is highlighted, or the new last one: deleting index 2 of
  // three items leaves two, and min(2, 1) gives 1.
  FHighlighted = Count() == 0 ? -1 : std::min(index, Count() - 1);
}

void TStringListEditor::DeleteAll() {
  FList.Clear();
  FHighlighted = -1;
}

void TStringListEditor::LoadLines(const std::vector<AnsiString>& lines) {
  // The old items go even when no line is accepted afterwards.
  FList.Clear();
  for (const AnsiString& line : lines)
    if (!line.empty() && (!FValidate || FValidate(line))) FList.Add(line);  // a repeated line is not added again
  FHighlighted = -1;
}

AnsiString TStringListEditor::SaveText() const {
  AnsiString text;
  for (const TWordList::TItem& item : FList.Items) text += item.Text + "\r\n";
  return text;
}

std::string TStringListEditor::CloseQuestion() const {
  if (!CanAdd()) return {};
  return "Are you sure that you want close this dialog without adding \"" +
         RichLiteral(WideToCodePage(kCodePageUtf8, FEntry)) +
         "\" to the list?";
}

TStringListDialog::~TStringListDialog() = default;

void RegisterStringListDialog(TStringListDialog* dialog) { gStringListDialog = dialog; }

bool EditStringList(TStringListRequest& request) {
  if (!gStringListDialog) {
    ShowErrorMsg("The list editor is not available.");
    return false;
  }
  return gStringListDialog->Edit(request);
}
