/*
 * Collects the key bindings of commands, parameter targets, symbols and format palette items into
 * one sorted list of text rows. AssignedHotKeyRows walks the four sources in turn and hands each
 * binding to TRows, which drops repeated texts and sorts at the end. AssignedHotKeysText then
 * joins finished rows for the clipboard. Malformed binding lines are skipped without a message.
 */
#include "shell/AssignedHotKeys.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/TextLines.h"
#include "document/StyleList.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/FormatPalette.h"

namespace {

// A number field of a binding line; false when it is none.
bool Number(const AnsiString& text, int64_t& value) {
  // The whole field must be a number: for 12x, from_chars stores 12 but stops at the x, so the
  // answer is false although value has changed.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

AnsiString Folded(const AnsiString& text) {
  AnsiString folded = text;
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 become where char is signed.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

class TRows {
public:
  void Add(uint32_t key, const AnsiString& holder, bool marked) {
    const AnsiString text = THotKeyManager::HotKeyToText(key) + "\t" + holder;
    // The first row with a text wins, and with it that row's mark; a later duplicate is dropped
    // even if marked differently.
    if (std::any_of(FRows.begin(), FRows.end(), [&](const TAssignedHotKeyRow& row) { return row.Text == text; })) return;
    FRows.push_back({text, marked});
  }
  std::vector<TAssignedHotKeyRow> Sorted() {
    // The sort is stable, so rows that differ only in case keep the order they were added in.
    std::stable_sort(FRows.begin(), FRows.end(),
                     [](const TAssignedHotKeyRow& a, const TAssignedHotKeyRow& b) { return Folded(a.Text) < Folded(b.Text); });
    // Moves the rows out, so this is meant to be the last call on the object.
    return std::move(FRows);
  }

private:
  std::vector<TAssignedHotKeyRow> FRows;
};

}  // namespace

std::vector<TAssignedHotKeyRow> AssignedHotKeyRows(THotKeyManager& keys) {
  TCommandManager& commands = CommandManager();
  TRows rows;
  for (int category = 0; category < 8; ++category) {
    std::vector<std::pair<AnsiString, int32_t>> list;
    // One bit per category, from 1 up to 128. A command listed in two categories gives the same
    // text twice, and Add keeps one.
    commands.AddCategoryCommands(list, static_cast<uint16_t>(1u << category));
    for (const auto& [hint, command] : list) {
      const std::vector<uint32_t> current = keys.GetKeysOfCommand(command);
      const std::vector<uint32_t> defaults = keys.GetDefaultKeysOfCommand(command);
      for (auto key = current.rbegin(); key != current.rend(); ++key)
        rows.Add(*key, commands.GetCommandHint(command, false, false, false),
                 std::find(defaults.begin(), defaults.end(), *key) == defaults.end());
    }
  }
  for (int kind = 0; kind < 4; ++kind) {
    const std::vector<AnsiString>& lines = keys.ParamLines(kind);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      const std::vector<AnsiString> fields = SplitTabFields(*line);
      int64_t value = 0, key = 0;
      // For kind 0 the target stays text, so only its key has to be numeric and value remains 0;
      // the other kinds need both numbers.
      if (fields.size() < 2 || !Number(fields[1], key) || (kind != 0 && !Number(fields[0], value))) continue;
      rows.Add(static_cast<uint32_t>(key),
               commands.GetParamCommandCaption(kind, fields[0], static_cast<int32_t>(static_cast<uint32_t>(value))), true);
    }
  }
  const std::vector<AnsiString>& symbols = keys.SymbolLines();
  for (auto line = symbols.rbegin(); line != symbols.rend(); ++line) {
    const std::vector<AnsiString> fields = SplitTabFields(*line);
    int64_t code = 0, key = 0;
    if (fields.size() != 3 || !Number(fields[1], code) || !Number(fields[2], key)) continue;
    rows.Add(static_cast<uint32_t>(key), "'" + fields[0] + "' symbol #" + std::to_string(code), true);
  }
  TFormatPalette& palette = FormatPalette();
  // Item 0 is left out, and a hot key of 0 means the item has none.
  for (int32_t item = palette.Count() - 1; item >= 1; --item)
    if (const uint32_t key = palette.Format(item).HotKey; key != 0)
      rows.Add(key, "Format Palette item (" + palette.Name(item) + ")", true);
  return rows.Sorted();
}

AnsiString AssignedHotKeysText(const std::vector<TAssignedHotKeyRow>& rows) {
  AnsiString text;
  for (const TAssignedHotKeyRow& row : rows) text += row.Text + "\r\n";
  return text;
}
