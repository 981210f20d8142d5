#pragma once
// What the Format Palette page asks of the program: its questions through the message facility,
// the format dialogs on a format's patterns, applying a format through the main window's
// toolbars, the command states and the focus of the document window.
#include "shell/toolbars/FormatPalManagerModel.h"

class TMainFormToolbarHost;

class TFormatPalManagerHost final : public IFormatPalManagerHost {
public:
  explicit TFormatPalManagerHost(TMainFormToolbarHost& toolbars) : FToolbars(toolbars) {}

  bool Confirm(const std::string& text) override;
  bool EditFont(TCharFormat& format) override;
  bool EditParagraph(TParFormat& format, int32_t textWidth, int32_t pageHeight) override;
  // The string dialog captioned "Format Name".
  bool EditName(AnsiString& name, const std::function<bool(const AnsiString&)>& validate) override;
  // The hot-key dialog comes with its own subsystem; until then the page's Hot Key command is
  // listed as not built and this takes no change.
  bool EditHotKey(const AnsiString& commandText, uint32_t& key) override;
  void ShowInformation(const std::string& text) override;
  bool FormatBrushOn() override;
  void ExecuteCommand(int32_t command) override;
  void ApplyItem(int32_t styleIndex) override;
  void RefreshCommandStates() override;
  void FocusDocument() override;

private:
  TMainFormToolbarHost& FToolbars;
};
