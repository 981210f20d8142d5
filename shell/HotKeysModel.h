#pragma once
// What the hot-key dialogs do with the bindings: the categories and the commands or targets of
// each, the keys of the selected one, assigning a key (taking it from whoever holds it, after a
// question), removing and restoring keys; and the key checks every key dialog shares. The
// dialogs change the hot-key manager's bindings directly; the model keeps what it needs to give
// everything back when the user cancels.
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "shell/HotKeyManager.h"

// A key without Alt on Esc, Page Up, Page Down, End, Home or an arrow: it moves the caret or
// closes windows and is never bound.
bool IsReservedHotKey(uint32_t key);
// A key of two strokes (Ctrl+K, Y).
inline bool IsTwoStrokeHotKey(uint32_t key) { return ((key >> 16) & 0xFF) != 0; }

// Whoever holds a key now, looked for in this order: a command, a parameter target, a format
// palette item, a symbol.
struct THotKeyHolder {
  enum TKind { hhNone, hhCommand, hhParam, hhPaletteItem, hhSymbol };
  TKind Kind = hhNone;
  int32_t Command = -1;
  THotKeyManager::TParamTarget Param;
  int32_t PaletteItem = -1;
  int SymbolLine = -1;
  // The holder's name in questions and lists.
  AnsiString Text;
};
THotKeyHolder FindHotKeyHolder(THotKeyManager& keys, uint32_t key);

// The key dialogs' check of a key about to be given to target: reserved keys are refused with a
// message; a key someone holds is taken from it when the user agrees. False when the key may not
// be given (nothing changed then). takenPaletteKey receives the palette item whose key was taken,
// -1 when none.
bool ClaimHotKey(THotKeyManager& keys, uint32_t key, const AnsiString& target, int32_t* takenPaletteItem = nullptr);

// The "Hot Key" dialog's check on OK: no key and the key it started with pass unchecked; else
// as ClaimHotKey (two-stroke keys are not refused here).
bool AcceptEditedHotKey(THotKeyManager& keys, uint32_t key, uint32_t startKey, const AnsiString& target);

class THotKeysModel {
public:
  // Keeps copies of every binding for Cancel.
  explicit THotKeysModel(THotKeyManager& keys);

  // ---- categories: the eight command categories (objects 0-7), "All Commands" (9), then the
  // parameter kinds fonts, font sizes, font colours, highlight colours (objects -1 .. -4).
  static constexpr int kCategoryCount = 13;
  static constexpr int kFirstParamRow = 9;
  AnsiString CategoryName(int row) const;
  int32_t CategoryObject(int row) const;

  // The commands or targets of a category; the first becomes selected (none in an empty list).
  void SelectCategory(int row);
  int Category() const { return FCategory; }
  // -1 while the category lists commands.
  int ParamKind() const { return FCategory >= kFirstParamRow ? FCategory - kFirstParamRow : -1; }

  struct TItem {
    AnsiString Text;
    int32_t Object = 0;  // the command, the size in half-points or the colour
  };
  const std::vector<TItem>& Items() const { return FItems; }
  int Selected() const { return FSelected; }
  void SelectItem(int index);

  // ---- what the selected item has
  const std::vector<uint32_t>& AssignedKeys() const { return FAssigned; }
  const std::vector<uint32_t>& OriginalKeys() const { return FOriginal; }
  bool CanRestoreOriginal() const;
  // The name a key is given to: the command's hint or the target's caption.
  AnsiString TargetText() const;

  // ---- changes; each refreshes the selected item's keys
  // Assign is offered while the key is one the selected command does not have yet, and for a
  // parameter target whenever there is a key.
  bool CanAssign(uint32_t key) const;
  // Checks, asks and assigns; false when nothing changed.
  bool Assign(uint32_t key);
  void Remove(uint32_t key);
  void RestoreOriginal();
  // Asks first; commands and parameter targets lose every key given by the user.
  bool RestoreAll();
  // OK while a key waits to be assigned asks whether to close without it; true to close.
  bool ConfirmClose(uint32_t pendingKey) const;
  // Everything as it was when the model was made, palette and symbol keys taken away included.
  void Cancel();

private:
  void FillItems();
  void Refresh();

  THotKeyManager& FKeys;
  int FCategory = 0;
  std::vector<TItem> FItems;
  int FSelected = -1;
  std::vector<uint32_t> FAssigned, FOriginal;
  // Kept for Cancel.
  std::vector<uint8_t> FKeptOverrides;
  std::vector<AnsiString> FKeptParams[4];
  std::vector<AnsiString> FKeptSymbols;
  std::vector<std::pair<int32_t, uint32_t>> FTakenPaletteKeys;
};
