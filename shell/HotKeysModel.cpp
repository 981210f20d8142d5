/*
 * Finds who holds a hot key, takes it from that holder once the user agrees, and keeps the state
 * of a dialog that lists commands and parameter targets with their keys. SelectCategory fills
 * FItems, SelectItem picks a row, and Refresh reads that row's keys from the manager into
 * FAssigned and FOriginal. Assign goes through ClaimHotKey, as AcceptEditedHotKey does, so a key
 * is freed before it is bound again. Edits go straight into the shared manager and the format
 * palette; Cancel works from the constructor's copies and FTakenPaletteKeys. A method that changes
 * bindings has to end with Refresh, or the cached key lists go stale.
 */
#include "shell/HotKeysModel.h"

#include <algorithm>
#include <cctype>

#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/OptionBlocks.h"
#include "core/Colors.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/StringList.h"
#include "core/TextRoutines.h"
#include "document/StyleList.h"
#include "shell/CommandManager.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/toolbars/ToolbarBoxes.h"

namespace {

constexpr uint8_t kAltFlag = 2;
constexpr uint8_t kVkPageUp = 33, kVkDown = 40;
constexpr int32_t kSpellingCommand = 845;
constexpr int32_t kHiddenCommand = 6263;
constexpr int32_t kFirstBoxCommand = 200000;
constexpr uint32_t kAutoOrNone = 0xFF000000;

const char* const kParamCategories[] = {"Fonts", "Font Sizes", "Font Colors", "Highlight Colors"};

constexpr const char* kChordRefusal =
    "The \"%s\" operation cannot be associated with\ra hot key containing any of the following components:\r\r%s";
constexpr const char* kReservedRefusal = "The \"%s\" hot key is reserved. Please choose another hot key.";
constexpr const char* kReassignQuestion =
    "The \"%s\" hot key is already assigned to the \"%s\" command.\rWould you like to reassign this hot key to the "
    "\"%s\" command?";
constexpr const char* kRestoreAllQuestion = "Do you want to restore the original hot keys of Quillora?";
constexpr const char* kCloseQuestion =
    "Are you sure that you want to close this dialog without assigning the \"%s\" hot key to the \"%s\" command?";

AnsiString Lowered(AnsiString text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

AnsiString PaletteItemText(int32_t item) { return "Format Palette item (" + FormatPalette().Name(item) + ")"; }

// The colours a colour target list offers after its "Auto" or "(None)": the palette from its
// second entry on.
std::vector<uint32_t> TargetColors() {
  const std::vector<uint32_t>& stored = Options().Colors.Palette;
  // A stored palette of one entry has nothing left once the first is skipped, so it counts as
  // missing and the built-in colours are used, those from their first entry on.
  if (stored.size() > 1) return {stored.begin() + 1, stored.end()};
  return {kBuiltinPalette.begin(), kBuiltinPalette.end()};
}

}  // namespace

// The Alt flag sits in the low byte of a key and the virtual key code in bits 8 to 15. Page Down
// has code 34, inside the range 33 to 40, so it is reserved; adding Ctrl or Shift changes nothing,
// since only the Alt bit is tested.
bool IsReservedHotKey(uint32_t key) {
  if (key & kAltFlag) return false;
  const uint8_t virtualKey = (key >> 8) & 0xFF;
  return virtualKey == kVkEscape || (virtualKey >= kVkPageUp && virtualKey <= kVkDown);
}

THotKeyHolder FindHotKeyHolder(THotKeyManager& keys, uint32_t key) {
  THotKeyHolder holder;
  // Key 0 stands for no key. Without this exit, something that has no hot key, such as a palette
  // item whose HotKey is 0, could be taken for the holder.
  if (key == 0) return holder;
  TCommandManager& commands = CommandManager();
  if (const int32_t command = keys.CommandOfKey(key); command != -1) {
    holder.Kind = THotKeyHolder::hhCommand;
    holder.Command = command;
    holder.Text = commands.GetCommandHint(command, false, false, false);
    return holder;
  }
  if (const THotKeyManager::TParamTarget param = keys.FindParamOfKey(key); param.Kind >= 0) {
    holder.Kind = THotKeyHolder::hhParam;
    holder.Param = param;
    holder.Text = commands.GetParamCommandCaption(param.Kind, param.FontName, param.Value);
    return holder;
  }
  if (const int32_t item = FormatPalette().IndexOfHotKey(key); item > 0) {
    holder.Kind = THotKeyHolder::hhPaletteItem;
    holder.PaletteItem = item;
    holder.Text = PaletteItemText(item);
    return holder;
  }
  int32_t code = 0;
  AnsiString font;
  if (const int line = keys.FindSymbolOfKey(key, &code, &font); line >= 0) {
    holder.Kind = THotKeyHolder::hhSymbol;
    holder.SymbolLine = line;
    holder.Text = "'" + font + "' symbol #" + std::to_string(code);
  }
  return holder;
}

// The reserved check comes before the search for a holder, so such a key is refused without a
// question. A result of true means that the key is free now, not that target has it: the caller
// still has to bind it.
bool ClaimHotKey(THotKeyManager& keys, uint32_t key, const AnsiString& target, int32_t* takenPaletteItem) {
  if (takenPaletteItem) *takenPaletteItem = -1;
  const AnsiString keyText = THotKeyManager::HotKeyToText(key);
  if (IsReservedHotKey(key)) {
    ShowInfoMsg(FillIn(kReservedRefusal, keyText));
    return false;
  }
  const THotKeyHolder holder = FindHotKeyHolder(keys, key);
  if (holder.Kind == THotKeyHolder::hhNone) return true;
  if (ShowMessageDlg(FillInValues(kReassignQuestion, {keyText, holder.Text, target}), mtConfirmation, mbYesNo) != mrYes)
    return false;
  switch (holder.Kind) {
    case THotKeyHolder::hhCommand: keys.RemoveKey(holder.Command, key); break;
    case THotKeyHolder::hhParam: {
      std::vector<AnsiString>& lines = keys.ParamLines(holder.Param.Kind);
      if (holder.Param.LineIndex >= 0 && holder.Param.LineIndex < static_cast<int>(lines.size()))
        lines.erase(lines.begin() + holder.Param.LineIndex);
      break;
    }
    case THotKeyHolder::hhPaletteItem:
      FormatPalette().Format(holder.PaletteItem).HotKey = 0;
      FormatPalette().Customised = true;
      // Reported so that Assign can remember it: the palette is not among the copies the
      // constructor makes for Cancel.
      if (takenPaletteItem) *takenPaletteItem = holder.PaletteItem;
      break;
    case THotKeyHolder::hhSymbol: {
      std::vector<AnsiString>& lines = keys.SymbolLines();
      if (holder.SymbolLine < static_cast<int>(lines.size())) lines.erase(lines.begin() + holder.SymbolLine);
      break;
    }
    case THotKeyHolder::hhNone: break;
  }
  return true;
}

bool AcceptEditedHotKey(THotKeyManager& keys, uint32_t key, uint32_t startKey, const AnsiString& target) {
  // An unchanged key would be found in the hands of the item being edited, and the user would be
  // asked to take it from that very item.
  if (key == 0 || key == startKey) return true;
  return ClaimHotKey(keys, key, target);
}

// ---- the Hot Keys dialog

THotKeysModel::THotKeysModel(THotKeyManager& keys)
    : FKeys(keys), FKeptOverrides(keys.OverrideBuffer()), FKeptSymbols(keys.SymbolLines()) {
  for (int kind = 0; kind < 4; ++kind) FKeptParams[kind] = keys.ParamLines(kind);
}

AnsiString THotKeysModel::CategoryName(int row) const {
  if (row >= 0 && row < 8) return CommandManager().CategoryName(row);
  if (row == 8) return "All Commands";
  if (row >= kFirstParamRow && row < kCategoryCount) return kParamCategories[row - kFirstParamRow];
  return {};
}

int32_t THotKeysModel::CategoryObject(int row) const {
  if (row < 8) return row;
  if (row == 8) return 9;
  return -(row - kFirstParamRow + 1);
}

void THotKeysModel::SelectCategory(int row) {
  // A row of -1 becomes 0 and a row of 20 becomes 12, so FCategory is a valid row for ParamKind
  // and for the bit shift in FillItems.
  FCategory = std::clamp(row, 0, kCategoryCount - 1);
  FillItems();
  SelectItem(FItems.empty() ? -1 : 0);
}

void THotKeysModel::FillItems() {
  FItems.clear();
  switch (ParamKind()) {
    case 0: {
      if (!FontManager) break;
      TStringList names;
      FontManager->GetFontNames(names);
      for (int i = 0; i < names.Count(); ++i) FItems.push_back({names[i], i});
      break;
    }
    case 1:
      for (int32_t size : Options().General.FontSizes.empty() ? kBuiltinFontSizes : Options().General.FontSizes)
        FItems.push_back({HalfPointsText(size) + " pt", size});
      break;
    case 2:
    case 3: {
      // Object is a signed 32-bit number, so 0xFF000000 is held as -16777216, and Assign hands
      // that decimal text to the manager as the target's value.
      FItems.push_back({ParamKind() == 2 ? "Auto" : "(None)", static_cast<int32_t>(kAutoOrNone)});
      for (uint32_t color : TargetColors())
        FItems.push_back({TColorManager::GetColorName(color), static_cast<int32_t>(color)});
      break;
    }
    default: {
      std::vector<std::pair<AnsiString, int32_t>> list;
      const bool all = FCategory == 8;
      // Each command category is one bit of the mask: row 3 asks for 1 << 3 = 8, and "All
      // Commands" asks for the eight bits of 0xFF together.
      CommandManager().AddCategoryCommands(list, all ? 0xFF : static_cast<uint16_t>(1u << FCategory));
      std::erase_if(list, [](const auto& entry) {
        return entry.second == kHiddenCommand || entry.second >= kFirstBoxCommand;
      });
      if (all)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return Lowered(a.first) < Lowered(b.first); });
      for (const auto& [text, command] : list) FItems.push_back({text, command});
      break;
    }
  }
}

void THotKeysModel::SelectItem(int index) {
  // Other methods index FItems after testing only for a negative FSelected, so it must be either
  // -1 or a valid index. SelectCategory calls this right after FillItems for the same reason: the
  // old index may lie past the end of the new list.
  FSelected = index >= 0 && index < static_cast<int>(FItems.size()) ? index : -1;
  Refresh();
}

void THotKeysModel::Refresh() {
  FAssigned.clear();
  FOriginal.clear();
  if (FSelected < 0) return;
  const TItem& item = FItems[FSelected];
  if (ParamKind() < 0) {
    FAssigned = FKeys.GetKeysOfCommand(item.Object);
    FOriginal = FKeys.GetDefaultKeysOfCommand(item.Object);
    return;
  }
  // FOriginal stays empty for a parameter target, so CanRestoreOriginal is true for it exactly
  // when it has a key.
  if (const uint32_t key = FKeys.FindParamKey(ParamKind(), item.Text, item.Object); key != 0) FAssigned.push_back(key);
}

bool THotKeysModel::CanRestoreOriginal() const { return FSelected >= 0 && FAssigned != FOriginal; }

AnsiString THotKeysModel::TargetText() const {
  if (FSelected < 0) return {};
  const TItem& item = FItems[FSelected];
  if (ParamKind() < 0) return CommandManager().GetCommandHint(item.Object, false, false, false);
  return CommandManager().GetParamCommandCaption(ParamKind(), item.Text, item.Object);
}

bool THotKeysModel::CanAssign(uint32_t key) const {
  if (FSelected < 0 || key == 0) return false;
  if (ParamKind() >= 0) return true;
  return std::find(FAssigned.begin(), FAssigned.end(), key) == FAssigned.end();
}

bool THotKeysModel::Assign(uint32_t key) {
  if (!CanAssign(key)) return false;
  const TItem item = FItems[FSelected];
  const AnsiString target = TargetText();
  if (ParamKind() < 0 && item.Object == kSpellingCommand && IsTwoStrokeHotKey(key)) {
    AnsiString prefixes;
    for (uint32_t prefix : FKeys.ChordPrefixes()) prefixes += (prefixes.empty() ? "" : "\r") + THotKeyManager::HotKeyToText(prefix);
    ShowInfoMsg(FillInValues(kChordRefusal, {target, prefixes}));
    return false;
  }
  int32_t takenItem = -1;
  if (!ClaimHotKey(FKeys, key, target, &takenItem)) return false;
  if (takenItem > 0) FTakenPaletteKeys.emplace_back(takenItem, key);
  if (ParamKind() < 0) {
    FKeys.AddKey(item.Object, key);
  } else {
    // The target's own line is looked up only after ClaimHotKey, which may have erased a line of
    // this same list and so moved the later ones. Erasing the old line before adding the new one
    // replaces the target's key instead of giving it a second one.
    int line = -1;
    FKeys.FindParamKey(ParamKind(), item.Text, item.Object, &line);
    std::vector<AnsiString>& lines = FKeys.ParamLines(ParamKind());
    if (line >= 0) lines.erase(lines.begin() + line);
    // A font is identified by its name, a size or colour by its number in decimal: a size of 24
    // half-points is passed as "24".
    FKeys.AddParamKey(ParamKind(), ParamKind() == 0 ? item.Text : std::to_string(item.Object), key);
  }
  Refresh();
  return true;
}

void THotKeysModel::Remove(uint32_t key) {
  if (FSelected < 0) return;
  if (ParamKind() >= 0) {
    // A target's original state is to have no key, so removing its key and restoring it are the
    // same step.
    RestoreOriginal();
    return;
  }
  FKeys.RemoveKey(FItems[FSelected].Object, key);
  Refresh();
}

void THotKeysModel::RestoreOriginal() {
  if (FSelected < 0) return;
  const TItem& item = FItems[FSelected];
  if (ParamKind() >= 0) {
    int line = -1;
    FKeys.FindParamKey(ParamKind(), item.Text, item.Object, &line);
    std::vector<AnsiString>& lines = FKeys.ParamLines(ParamKind());
    if (line >= 0) lines.erase(lines.begin() + line);
  } else {
    // Default keys that other commands hold now are taken back without a question. This comes
    // before the override is deleted, so that the command does not get its defaults back while
    // another command still has one of them.
    for (uint32_t key : FKeys.GetDefaultKeysOfCommand(item.Object)) {
      const int32_t holder = FKeys.CommandOfKey(key);
      if (holder != -1 && holder != item.Object) FKeys.RemoveKey(holder, key);
    }
    FKeys.DeleteOverride(item.Object);
  }
  Refresh();
}

bool THotKeysModel::RestoreAll() {
  if (ShowMessageDlg(kRestoreAllQuestion, mtConfirmation, mbYesNo) != mrYes) return false;
  FKeys.RestoreAllKeys();
  for (int kind = 0; kind < 4; ++kind) FKeys.ParamLines(kind).clear();
  Refresh();
  return true;
}

bool THotKeysModel::ConfirmClose(uint32_t pendingKey) const {
  // A key that Assign would turn down is not waiting for anything, so the dialog may close at
  // once. Past this test an item is known to be selected, which the use of FItems[FSelected] below
  // relies on.
  if (!CanAssign(pendingKey)) return true;
  return ShowMessageDlg(FillInValues(kCloseQuestion, {THotKeyManager::HotKeyToText(pendingKey), FItems[FSelected].Text}),
                        mtConfirmation, mbYesNo) == mrYes;
}

void THotKeysModel::Cancel() {
  FKeys.SetOverrideBuffer(FKeptOverrides);
  for (int kind = 0; kind < 4; ++kind) FKeys.ParamLines(kind) = FKeptParams[kind];
  FKeys.SymbolLines() = FKeptSymbols;
  // Palette items get back the keys a reassignment took, unless they have another by now.
  for (auto it = FTakenPaletteKeys.rbegin(); it != FTakenPaletteKeys.rend(); ++it) {
    TFormatPalette& palette = FormatPalette();
    if (it->first < palette.Count() && palette.Format(it->first).HotKey == 0 && palette.IndexOfHotKey(it->second) < 0)
      palette.Format(it->first).HotKey = it->second;
  }
  // Emptied so that a second Cancel does not hand the same keys out again.
  FTakenPaletteKeys.clear();
  Refresh();
}
