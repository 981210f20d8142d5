#pragma once
#include "shell/HotKeyManager.h"

class IFormatPaletteHost;
class THotKeyFilter;
class TMdiDocArea;
class TShellSymbolHost;
class TToolbarManager;

// What key bindings do outside the hot-key manager; the editing subsystems answer for the
// document window later.
class TShellHotKeyHost final : public IHotKeyHost {
public:
  // Global keys go through the key filter; a document without a window of its own is live when
  // the document area shows it; the toolbars watch the keys and show the tool colours; format
  // palette keys apply through the toolbars' palette host; symbol keys insert through the symbol
  // host.
  TShellHotKeyHost(THotKeyFilter& filter, const TMdiDocArea& area, TToolbarManager& toolbars,
                   IFormatPaletteHost& paletteHost, TShellSymbolHost& symbols)
      : FFilter(filter), FArea(area), FToolbars(toolbars), FPaletteHost(paletteHost), FSymbols(symbols) {}
  bool IsDocWindowLive(TDoc& doc) override;
  // A style's key applies the style of the document that has it.
  int32_t StyleIndexOfKey(TDoc& doc, uint32_t key) override;
  void ApplyStyle(TDoc& doc, int32_t styleIndex) override;
  // A symbol's stored key inserts the symbol.
  void InsertSymbol(TDoc& doc, int32_t code, const AnsiString& font) override;
  // A key of a format palette's format applies that format.
  bool ApplyFormatPaletteKey(uint32_t key) override;
  bool FormatPaletteUsesKey(uint32_t key) override;
  void InsertCharByCode(TDoc& doc, const AnsiString& code) override;
  // The colour buttons show the tool colour a key chose.
  void SetToolColor(bool highlight, int32_t color) override;
  void ToolbarKeyDown(uint8_t key, uint8_t shift) override;
  void ToolbarKeyUp(uint8_t key, uint8_t shift) override;
  void RegisterGlobalKey(int32_t id, uint32_t key) override;
  void UnregisterGlobalKey(int32_t id) override;
  bool IsAltGrDown() override;

private:
  THotKeyFilter& FFilter;
  const TMdiDocArea& FArea;
  TToolbarManager& FToolbars;
  IFormatPaletteHost& FPaletteHost;
  TShellSymbolHost& FSymbols;
};
