#pragma once
// The holders of hot keys outside a style sheet, as the style dialog asks about them: the keys
// reserved for typing and moving, then commands, parameterised commands, format palette items and
// symbols, each released on request.
#include <functional>
#include <utility>

#include "dialogs/EditStyleModel.h"

class THotKeyManager;

class TShellStyleHotKeyOwners final : public IStyleHotKeyOwners {
public:
  // keysChanged: the menus and toolbars, which show the keys, rebuilt after a command lost one.
  TShellStyleHotKeyOwners(THotKeyManager& keys, std::function<void()> keysChanged)
      : FKeys(keys), FKeysChanged(std::move(keysChanged)) {}
  // A key without Ctrl or Alt types or moves the caret (the function keys excepted): a style
  // may not take it.
  bool IsReserved(uint32_t key) override;
  AnsiString OwnerOf(uint32_t key) override;
  void Release(uint32_t key) override;
private:
  THotKeyManager& FKeys;
  std::function<void()> FKeysChanged;
};
