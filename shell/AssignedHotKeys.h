#pragma once
// The list of every key binding ("Show All Assigned Hot Keys..."): one row per key and holder,
// "key TAB holder", marked where the user gave the key (anything but a command's default key).
#include <vector>

#include "core/Types.h"

class THotKeyManager;

struct TAssignedHotKeyRow {
  AnsiString Text;
  bool Marked = false;
};

// Commands' keys, parameter targets' keys, symbols' keys and format palette items' keys; each
// row text once; sorted alphabetically, ignoring case.
std::vector<TAssignedHotKeyRow> AssignedHotKeyRows(THotKeyManager& keys);
// The rows as plain text for the clipboard: CR LF after every row, TABs kept.
AnsiString AssignedHotKeysText(const std::vector<TAssignedHotKeyRow>& rows);
