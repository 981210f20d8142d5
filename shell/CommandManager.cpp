/*
 * Answers what a command number looks like in the interface: its hint, its menu caption, its check
 * state, and which paste command applies. Texts come from resource tables loaded on first use.
 * States come from the options and the state source, which must be set first, as must the executor
 * that the paste choice asks. Document-dependent answers go through CommandDoc, which prefers a
 * pushed document to the active one. The single shared manager also carries the flags and table
 * selection kind that a TSelectionTransfer sets for its lifetime.
 */
#include "shell/CommandManager.h"
#include "shell/NewCommands.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "core/Colors.h"
#include "core/FormatSlots.h"
#include "core/Options.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/toolbars/ToolbarBoxes.h"

namespace {

// The most numbers LoadCategories keeps for one category; further ones on the same line are
// dropped.
constexpr int kCategorySlots = 88;
// One value with two readings in GetParamCommandCaption: automatic for the font colour, none for
// the highlight.
constexpr uint32_t kAutoOrNoColor = 0xFF000000;

TResourceData RequiredTable(const char* name) {
  auto table = FindResourceData("COMMANDHINTS", name);
  if (!table) throw std::logic_error(std::string("command table missing from the resources: ") + name);
  return *table;
}

// Puts the same text in place of every "%s". Everything else is copied as it stands, so "%%" stays
// two characters, and a "%" at the end is compared with the terminating zero and then copied.
AnsiString Format1(const char* pattern, const AnsiString& a) {
  AnsiString out;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += a;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// Removes access-letter marks: from the last character to the first an "&" is deleted and the
// character before it skipped, so "&&" stays one "&".
AnsiString StripAccelerators(AnsiString text) {
  // Walking backwards means an erase shifts only characters already looked at. With "A && B" the
  // "&" at index 3 goes, the one at index 2 is skipped, and "A & B" is left.
  for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i) {
    if (text[i] == '&') {
      text.erase(static_cast<size_t>(i), 1);
      --i;
    }
  }
  return text;
}

// Indexed by Options().Internal.NavObjType, 0 to 11, in the same order as commands 4230 to 4241,
// so a new entry must keep both in step.
const char* const kNavigationObjects[] = {"find",    "graphic",   "heading", "section",  "page",       "field",
                                          "hyperlink", "bookmark", "footnote", "endnote", "repetition",
                                          "overlong sentence"};

// The command whose keys a hint shows.
int32_t KeysShownFor(int32_t command) {
  // The left-hand numbers run with data, and their hints borrow the keys of a plain command: the
  // hint of 212100 shows the keys found for 12060. Only the keys are borrowed; the text is still
  // looked up under the original number.
  switch (command) {
    case 206100: return 6160;
    case 209050: return 9060;
    case 212100: return 12060;
    case 212200: return 12080;
    default: return command;
  }
}

}  // namespace

TCommandManager::TCommandManager() = default;
TCommandManager::~TCommandManager() = default;

// Answers made up here would grey, check or run commands on what nobody asked.
ICommandExecutor& TCommandManager::Executor() {
  if (!FExecutor) throw std::logic_error("the command manager was asked to run or test a command before it was given its executor");
  return *FExecutor;
}

ICommandStateSource& TCommandManager::StateSource() {
  if (!FStateSource) throw std::logic_error("the command manager was asked about command states before it was given its state source");
  return *FStateSource;
}

// The flag is set last, so if either table is missing the exception leaves it false and the next
// call tries again.
void TCommandManager::LoadCommandTexts() {
  if (FTextsLoaded) return;
  FHints = RequiredTable("COMMANDHINTS");
  FCaptions = RequiredTable("MENUCOMMANDS");
  FTextsLoaded = true;
}

// An empty list means not loaded yet. Each row is a name, a tab and command numbers separated by
// blanks; empty lines, lines starting with "#" and lines without a tab are skipped. The order of
// the rows matters, because AddCategoryCommands selects them by position.
void TCommandManager::LoadCategories() {
  if (!FCategories.empty()) return;
  auto resource = FindResourceData("TXT", "COMMANDCATEGORIES");
  if (!resource) throw std::logic_error("command categories missing from the resources");
  std::istringstream in(std::string(reinterpret_cast<const char*>(resource->Data), resource->Size));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::vector<int32_t> commands;
    // Reading stops at the first thing that is not a number, so the rest of such a line is
    // ignored.
    std::istringstream numbers(line.substr(tab + 1));
    int32_t command = 0;
    while (numbers >> command && commands.size() < kCategorySlots) commands.push_back(command);
    FCategories.emplace_back(line.substr(0, tab), std::move(commands));
  }
}

// A fixed number that does not load the resource; CategoryName answers an empty name for a row the
// resource does not hold.
int TCommandManager::CategoryCount() { return 9; }

AnsiString TCommandManager::CategoryName(int row) {
  LoadCategories();
  return row >= 0 && row < static_cast<int>(FCategories.size()) ? FCategories[row].first : AnsiString();
}

// Hints and captions both come through here, so the commands whose wording depends on the current
// state read alike in both. Other numbers are looked up in the table passed in.
AnsiString TCommandManager::BaseText(const TResourceData& table, int32_t command) {
  if (command == 660) return StateSource().PortableMode() ? "Install to PC" : "Install to removable drive";
  if (command == 4225 || command == 4226) {
    // With kind 2, command 4226 gives "Next heading". A kind outside 0 to 11 leaves the object
    // name empty instead of reading past the array.
    const int32_t kind = Options().Internal.NavObjType;
    const char* object = kind >= 0 && kind < 12 ? kNavigationObjects[kind] : "";
    return AnsiString(command == 4225 ? "Previous " : "Next ") + object;
  }
  return GetPackedString(table, command);
}

// Builds the hint in a fixed order: text, keys, not-built suffix, category. An unknown command
// returns before anything is appended, either empty or as "Unknown command", as emptyIfNone asks.
AnsiString TCommandManager::GetCommandHint(int32_t command, bool withHotKey, bool emptyIfNone, bool withCategory) {
  ICommandStateSource& state = StateSource();
  // The wording follows the mouse mode and the selection, and the early return means no keys,
  // suffix or category are added.
  if (command == 15830) {
    if (state.MouseMode() == 2) return "Switch off Format Brush";
    TDoc* active = state.ActiveDoc();
    if (active && state.HasSelection(*active)) return "Apply highlighted format to document selection";
    return "Switch on Format Brush and load highlighted format";
  }
  LoadCommandTexts();
  AnsiString text = BaseText(FHints, command);
  if (text.empty()) return emptyIfNone ? AnsiString() : AnsiString("Unknown command");
  // The text of this command holds a "%s" that has to be filled even when there is nothing to
  // show; its key note comes from a toolbar option, not from the hot key lookup.
  if (command == 6263) {
    text = Format1(text.c_str(), withHotKey && state.ToolbarOption("DblCtrl") ? " (press Ctrl twice)" : "");
  } else if (withHotKey && FHotKeyTextOfCommand) {
    const AnsiString key = FHotKeyTextOfCommand(KeysShownFor(command));
    if (!key.empty()) text = text + " (" + key + ")";
  }
  if (IsCommandNotBuilt(command)) text += kNotBuiltHintSuffix;
  if (withCategory) {
    LoadCategories();
    // Only the first category that lists the command is named, even if later rows list it too.
    for (const auto& [name, commands] : FCategories) {
      bool found = false;
      for (int32_t c : commands) found = found || c == command;
      if (found) {
        text = text + " (Category: " + name + ")";
        break;
      }
    }
  }
  return text;
}

// The caption falls back to the hint when the table has none, so a command unknown to both reads
// "Unknown command". That fallback is returned as it is, without removing access-letter marks.
AnsiString TCommandManager::GetMenuCaption(int32_t command, bool keepAccelerators) {
  LoadCommandTexts();
  AnsiString text;
  if (command == 15830) {
    text = GetCommandHint(command, false, true, false);
  } else {
    text = BaseText(FCaptions, command);
    if (command == 6263) text = Format1(text.c_str(), "");
  }
  if (text.empty()) return GetCommandHint(command, false, false, false);
  return keepAccelerators ? text : StripAccelerators(text);
}

// The kind decides how param is read: not at all for 0, as a size for 1, as a colour for 2 and 3.
// Any other kind gives an empty caption.
AnsiString TCommandManager::GetParamCommandCaption(int32_t kind, const AnsiString& fontName, int32_t param) {
  switch (kind) {
    case 0: return "Font (" + fontName + ")";
    case 1: return "Font size (" + HalfPointsText(param) + " pt)";
    case 2:
    case 3: {
      const auto color = static_cast<uint32_t>(param);
      AnsiString name = color == kAutoOrNoColor ? AnsiString(kind == 2 ? "Auto" : "(None)")
                                                : TColorManager::GetColorName(color);
      return (kind == 2 ? "Font color (" : "Highlight color (") + name + ")";
    }
    default: return AnsiString();
  }
}

// Bit n of categories selects row n, so 5 takes rows 0 and 2. Commands already in the list,
// including those the caller put there, are not added again, and a 0 ends a row early.
void TCommandManager::AddCategoryCommands(std::vector<std::pair<AnsiString, int32_t>>& list, uint16_t categories) {
  LoadCategories();
  for (size_t row = 0; row < FCategories.size(); ++row) {
    if (!(categories & (1u << row))) continue;
    for (int32_t command : FCategories[row].second) {
      if (command == 0) break;
      bool present = false;
      for (const auto& entry : list) present = present || entry.second == command;
      if (!present) list.emplace_back(GetCommandHint(command, false, true, false), command);
    }
  }
}

// Answers 0 for checked, 1 for unchecked and 2 for undetermined. The tests run from cheap to
// costly: options and window, then the document, then the attribute snapshot. A number that no row
// knows is unchecked.
int TCommandManager::GetCommandState(int32_t command) {
  ICommandStateSource& state = StateSource();
  const TOptions& options = Options();
  TDoc* doc = CommandDoc();
  // Checked is 0 here, the reverse of a bool, so a condition must go through this helper and not
  // be returned directly.
  const auto checkedIf = [](bool condition) { return condition ? 0 : 1; };

  // Rows that read only the options and the main window.
  switch (command) {
    case 825: return checkedIf(options.SpellFlags2 & (1 << 7));
    case 828: return checkedIf(options.SpellFlags2 & (1 << 8));
    case 3485: return checkedIf(state.VavuroRuzeCollects());
    case 3486: return checkedIf(options.Edit.VavuroRuzeCollectsPlainText);
    case 6000: return checkedIf(options.View.SpecSymbols);
    case 6020: return checkedIf(options.View.MarginBorders);
    case 6060: return checkedIf(options.MainView.Ruler);
    case 6065: return checkedIf(options.MainView.VerRuler);
    // Value 3 stands for both bars, so it checks this row and the next.
    case 6080: return checkedIf(options.MainView.ScrollBars == 1 || options.MainView.ScrollBars == 3);
    case 6081: return checkedIf(options.MainView.ScrollBars == 2 || options.MainView.ScrollBars == 3);
    case 6100: return checkedIf(options.View.DocBar);
    case 6130: return checkedIf(options.View.FlatDocBar);
    case 6131: return checkedIf(options.View.DocBarFileExts);
    case 6140: return checkedIf(options.MainView.StatusBar);
    case 6250: return checkedIf(state.ToolbarOption("LargeButtons"));
    case 6270: return checkedIf(state.ToolbarOption("DropDownMenus"));
    case 6280: return checkedIf(state.ToolbarOption("ComboBoxHints"));
    case 6400: return checkedIf(state.VavuroRuzeShown());
    case 6500: return checkedIf(options.View.ControlBoard);
    case 7000: return checkedIf(state.FullScreen());
    case 8110: return checkedIf(options.View.HideWhiteSpace);
    case 15830: return checkedIf(state.MouseMode() == 2);
    case 16100: return checkedIf(options.View.TableGridLines);
    case 90401: return checkedIf(options.Internal.SideBySide_SyncScroll);
    case 90402:
    case 90403: return checkedIf(int32_t(options.Internal.SideBySide_Orientation) == command - 90402);
    default: break;
  }
  // In these ranges the offset from the first number is the option's value: 6123 is checked when
  // DocBarAlign is 3.
  if (command >= 700 && command <= 706) return checkedIf(state.MouseMode() == command - 700);
  if (command >= 4230 && command <= 4241) return checkedIf(options.Internal.NavObjType == command - 4230);
  if (command == 4534 || command == 4535) return checkedIf(options.Internal.BkmkSort == command - 4534);
  if (command >= 6040 && command <= 6042) return checkedIf(state.ToolbarVisible(command - 6040));
  if (command >= 6120 && command <= 6125) return checkedIf(options.View.DocBarAlign == command - 6120);
  if (command >= 6520 && command <= 6528) return checkedIf(options.View.DocMap_Lvls == command - 6520);
  if (command >= 6560 && command <= 6564) return checkedIf(options.View.DocMap_FntSize == command - 6560);

  // Rows that read the command document.
  switch (command) {
    case 290: return doc ? checkedIf(state.InPrintPreview(*doc)) : 1;
    case 875: return doc ? checkedIf(state.AutoHyphenation(*doc)) : 1;
    case 6170:
    case 6171:
    case 6172:
    // Maps 6170 to 6173 onto zoom modes 1 to 4. Mode 0 belongs to 6174, which also needs exactly
    // 100 percent.
    case 6173: return doc ? checkedIf(state.ZoomMode(*doc) == command - 6169) : 1;
    case 6174: return doc ? checkedIf(state.ZoomMode(*doc) == 0 && state.ZoomPercent(*doc) == 100) : 1;
    case 7200: return doc ? checkedIf(state.EditingHeaderFooter(*doc)) : 1;
    case 7300: return doc ? checkedIf(state.HidesDocumentText(*doc)) : 1;
    case 7340: return doc ? checkedIf(state.EditingHeaderFooter(*doc) && state.EditingInheritedHeaderFooter(*doc)) : 1;
    case 8100: return doc ? checkedIf(state.ViewMode(*doc) == 1) : 1;
    case 8101: return doc ? checkedIf(state.ViewMode(*doc) == 0) : 1;
    case 8102: return doc ? checkedIf(state.ViewMode(*doc) == 2) : 1;
    default: break;
  }

  // Rows that read the attribute snapshot.
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  // Each command tested below must be listed here as well; one left out returns unchecked before
  // its test is reached.
  const bool snapshotRow = (command >= 9080 && command <= 9083) || command == 9180 || command == 9200 ||
                           command == 9220 || (command >= 9270 && command <= 9274) ||
                           (command >= 9320 && command <= 9322) || command == 12120 || command == 12140 ||
                           command == 12170 || command == 12171 || command == 12210 || command == 12215 ||
                           command == 12285 || (command >= 12160 && command <= 12169) || command == 12180 ||
                           command == 12200;
  // Without a command document these rows are unchecked, whatever the format brush holds.
  if (!snapshotRow || !doc) return 1;
  // The format brush has first say; only when it declines are the document's attributes read. The
  // arrays start uninitialised, so one of the two reads has to fill them.
  if (!state.ReadFormatBrush(command, charSlots, parSlots)) state.ReadAttributes(*doc, charSlots, parSlots);
  // An undefined slot has no single value to compare, so it must be caught before the condition
  // counts.
  const auto slotState = [](int32_t slot, bool condition) { return slot == kUndefined ? 2 : (condition ? 0 : 1); };

  if (command >= 9080 && command <= 9083) return slotState(parSlots[5], parSlots[5] == command - 9080);
  if (command == 9180 || command == 9200 || command == 9220) {
    // Both slots are needed for an answer: 9200 is checked only when slot 3 is 1 and slot 2 is
    // 360.
    if (parSlots[2] == kUndefined || parSlots[3] == kUndefined) return 2;
    const int32_t spacing = command == 9180 ? 240 : command == 9200 ? 360 : 480;
    return checkedIf(parSlots[3] == 1 && parSlots[2] == spacing);
  }
  if (command >= 9270 && command <= 9274) {
    // The slots are not consecutive: 9273 reads slot 9, but 9274 reads slot 13.
    static const int kSlots[] = {6, 7, 8, 9, 13};
    const int32_t slot = parSlots[kSlots[command - 9270]];
    return slotState(slot, slot != 0);
  }
  if (command == 9320 || command == 9321) {
    // The order matters: text in no list is unchecked even when its level is undefined, while a
    // known list with an undefined level is undetermined.
    const int32_t list = parSlots[17], level = parSlots[18];
    if (list == kUndefined) return 2;
    if (list == 0) return 1;  // no list
    if (level == kUndefined) return 2;
    const bool bullet = doc && state.IsBulletLevel(*doc, list, level);
    return checkedIf(command == 9320 ? bullet : !bullet);
  }
  if (command == 9322) {
    const int32_t list = parSlots[17];
    if (list == kUndefined) return 2;
    return checkedIf(list != 0 && doc && state.IsMultiLevelList(*doc, list));
  }
  if (command >= 12160 && command <= 12169)
    return slotState(charSlots[6], charSlots[6] == UnderlineStyleOfCommand(command));
  // Both commands share one slot, with 1 for 12180 and 2 for 12200, so they are never checked
  // together.
  if (command == 12180 || command == 12200)
    return slotState(charSlots[17], charSlots[17] == (command == 12180 ? 1 : 2));
  static const std::pair<int32_t, int> kCharFlagSlots[] = {{12120, 2}, {12140, 3},  {12170, 4},  {12171, 5},
                                                           {12210, 9}, {12215, 10}, {12285, 11}};
  for (const auto& [flagCommand, slot] : kCharFlagSlots)
    if (flagCommand == command) return slotState(charSlots[slot], charSlots[slot] != 0);
  return 1;
}

// Falls back to 3360 whenever 3383 is disabled. Kind 1 takes 3382 if that is enabled and otherwise
// ends at 3383. Kinds 2 and 3 take 3381, except when nothing is selected and the caret stands
// alone on a row end, which takes 3383.
int32_t TCommandManager::GetPasteCommand() {
  ICommandExecutor& executor = Executor();
  if (!executor.IsCommandEnabled(3383)) return 3360;
  if (TableSelectionKind == 1 && executor.IsCommandEnabled(3382)) return 3382;
  if (TableSelectionKind == 2 || TableSelectionKind == 3) {
    TDoc* doc = CommandDoc();
    ICommandStateSource& state = StateSource();
    if (doc && state.HasSelection(*doc)) return 3381;
    return doc && state.CaretOnRowEndAlone(*doc) ? 3383 : 3381;
  }
  return 3383;
}

// A null on top of the stack means the active document, not the entry below it. The result can be
// null, so callers test it.
TDoc* TCommandManager::CommandDoc() {
  if (!FCommandDocStack.empty() && FCommandDocStack.back()) return FCommandDocStack.back();
  return StateSource().ActiveDoc();
}

// Needs a matching PopCommandDoc; until then the pushed document answers for the active one.
void TCommandManager::PushCommandDoc(TDoc* doc) { FCommandDocStack.push_back(doc); }

void TCommandManager::PopCommandDoc() {
  if (!FCommandDocStack.empty()) FCommandDocStack.pop_back();
}

std::vector<int32_t> TCommandManager::CheckNewCommands(int32_t lastRunVersion) const {
  return FindNewCommands(kNewCommandTable, lastRunVersion);
}

// Created on the first call and shared from then on; TSelectionTransfer relies on reaching the
// same object.
TCommandManager& CommandManager() {
  static TCommandManager manager;
  return manager;
}

// The tags answering false mark placeholder entries, which RemoveRedundantSeparators looks past
// when they are hidden.
bool IsOrdinaryMenuTag(int32_t tag) {
  switch (tag) {
    case 1250:
    case 1251:
    case 1300:
    case 1301:
    case 90300:
    case 90301: return false;
    default: return true;
  }
}

bool IsListCommand(int32_t command) {
  switch (command) {
    case 660:
    case 90400:
    case 1300:
    case 1310:
    case 1250:
    case 3370:
    case 6030:
    case 16119:
    case 90300: return true;
    default: return false;
  }
}

// The styles do not follow the command numbers (12163 is 4, 12164 is 7), hence a table instead of
// a subtraction. Any number without a case gets 43, so the caller has to check the range first, as
// GetCommandState does.
int32_t UnderlineStyleOfCommand(int32_t command) {
  switch (command) {
    case 12160: return 1;
    case 12161: return 2;
    case 12162: return 3;
    case 12163: return 4;
    case 12164: return 7;
    case 12165: return 9;
    case 12166: return 11;
    case 12167: return 39;
    default: return 43;
  }
}

// Drops separators at either end and repeated ones. Going from the end, each test sees the tail
// already cleaned: "-", Open, "-", "-", Exit, "-" becomes Open, "-", Exit. An invisible entry with
// an ordinary tag still counts as content.
void RemoveRedundantSeparators(std::vector<TMenuEntry>& items) {
  const auto isHiddenPlaceholder = [](const TMenuEntry& item) { return !item.Visible && !IsOrdinaryMenuTag(item.Tag); };
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    if (items[i].Caption != "-") continue;
    bool onlyPlaceholdersBefore = true, onlyPlaceholdersAfter = true;
    // With nothing before the separator the loop does not run and the flag stays true, which is
    // how a leading separator is found.
    for (int k = 0; k < i; ++k) onlyPlaceholdersBefore = onlyPlaceholdersBefore && isHiddenPlaceholder(items[k]);
    for (size_t k = i + 1; k < items.size(); ++k)
      onlyPlaceholdersAfter = onlyPlaceholdersAfter && isHiddenPlaceholder(items[k]);
    int previous = i - 1;
    while (previous >= 0 && !IsOrdinaryMenuTag(items[previous].Tag)) --previous;
    const bool separatorBefore = previous >= 0 && items[previous].Caption == "-";
    if (onlyPlaceholdersBefore || onlyPlaceholdersAfter || separatorBefore) items.erase(items.begin() + i);
  }
}

// Publishes the flags and the table selection kind on the shared manager for as long as this
// object lives; GetPasteCommand reads the kind during that time.
TSelectionTransfer::TSelectionTransfer(uint32_t flags, uint8_t tableSelectionKind) : FFlags(flags) {
  CommandManager().Flags |= flags;
  CommandManager().TableSelectionKind = tableSelectionKind;
}

TSelectionTransfer::~TSelectionTransfer() {
  // Clears only the bits this object was given. The kind goes to 255, which matches no case in
  // GetPasteCommand, and not back to what it was before construction.
  CommandManager().Flags &= ~FFlags;
  CommandManager().TableSelectionKind = 255;
}
