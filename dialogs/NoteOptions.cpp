/*
 * Supplies the choices for note settings and holds the settings while they are edited. The item
 * functions pair each caption with the code that is stored, and TNoteOptionsChoice works on its
 * own copies of the footnote and endnote options, changing the record that Selected() yields.
 */
#include "dialogs/NoteOptions.h"

#include <algorithm>

#include "core/CodePages.h"
#include "document/AutoList.h"

std::vector<TNoteChoiceItem> NoteNumberFormatItems() {
  std::vector<TNoteChoiceItem> items;
  for (int32_t code : {0, 1, 2, 3, 4, 9}) {
    // Note numbers come in code page 1252: the symbols are "*", dagger, double dagger, section.
    AnsiString text;
    // Each format is shown by its first seven numbers, followed by an ellipsis.
    for (int32_t number = 1; number <= 7; ++number) text += FormatNoteNumber(number, code) + ", ";
    WideString wide;
    AnsiToWideCP(text + "...", 1252, wide);
    items.push_back({wide, code});
  }
  return items;
}

std::vector<TNoteChoiceItem> NoteLocationItems(int32_t kind) {
  if (kind == nkEndnote) return {{u"End of section", 0}, {u"End of document", 3}};
  return {{u"Bottom of page", 1}, {u"Below text", 2}};
}

std::vector<TNoteChoiceItem> NoteNumberingItems(int32_t kind) {
  std::vector<TNoteChoiceItem> items{{u"Continuous", 0}, {u"Restart each section", 1}};
  if (kind != nkEndnote) items.push_back({u"Restart each page", 2});
  return items;
}

int32_t NoteApplyToShown(int32_t remembered, const TApplyToChoices& choices) {
  const auto offered = [&choices](int32_t code) {
    return std::any_of(choices.begin(), choices.end(), [code](const auto& choice) { return choice.second == code; });
  };
  // Two remembered scopes are not shown as such: they become the selected sections if offered,
  // otherwise the whole document.
  if (remembered == atThisPointForward || remembered == atSelectedText)
    return offered(atSelectedSections) ? atSelectedSections : atWholeDocument;
  return remembered;
}

TNoteOptionsChoice::TNoteOptionsChoice(const TNoteOptions& footnotes, const TNoteOptions& endnotes, int32_t kind)
    : Footnotes(footnotes), Endnotes(endnotes) {
  SetKind(kind);
}

int32_t TNoteOptionsChoice::StartDisplayKind() const {
  const int32_t format = Selected().NumberFormat;
  // Formats outside 0 to 4 all share display kind 9.
  return format >= 0 && format <= 4 ? format : 9;
}

bool TNoteOptionsChoice::SetStartNumber(int32_t number) {
  // A number out of range is refused and the previous start number stays.
  if (number < 1 || number > kMaxNoteStartNumber) return false;
  Selected().FirstNumber = number;
  return true;
}

void TNoteOptionsChoice::SetNumbering(int32_t numbering) {
  // Restarting on each page is refused for endnotes, matching the items NoteNumberingItems offers.
  if (numbering < 0 || numbering > 2 || (numbering == 2 && Kind == nkEndnote)) return;
  Selected().Restart = static_cast<uint8_t>(numbering);
}

void TNoteOptionsChoice::TypeMark(const WideString& text) {
  Mark = text;
  // Typing drops the font of an earlier picked symbol, so it cannot cling to the new text.
  MarkFont.clear();
  SymbolPicked = false;
}

void TNoteOptionsChoice::PickSymbol(char16_t symbol, const AnsiString& font) {
  Mark = WideString(1, symbol);
  MarkFont = font;
  SymbolPicked = true;
}
