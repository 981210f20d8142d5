#pragma once
#include "shell/CommandManager.h"

class TClipboardManager;
class TDocDispatcher;
class TFullScreen;
class TToolCommandExecutor;
class TToolbarManager;

// The active document, for the command states. The toolbars, the documents, the tools and full
// screen provide themselves while they stand (nullptr withdraws); until then their states are the
// built-in "none".
class TShellCommandStateSource final : public ICommandStateSource {
public:
  // The Vavuro Ruze's states come from the program's one clipboard.
  explicit TShellCommandStateSource(const TClipboardManager& clipboard) : FClipboard(clipboard) {}
  TShellCommandStateSource(const TShellCommandStateSource&) = delete;
  TShellCommandStateSource& operator=(const TShellCommandStateSource&) = delete;

  void ProvideToolbars(TToolbarManager* toolbars) { FToolbars = toolbars; }
  void ProvideDocuments(const TDocDispatcher* documents) { FDocuments = documents; }
  void ProvideTools(const TToolCommandExecutor* tools) { FTools = tools; }
  void ProvideFullScreen(const TFullScreen* screen) { FScreen = screen; }

  TDoc* ActiveDoc() override;
  bool InPrintPreview(TDoc& doc) override;
  bool AutoHyphenation(TDoc& doc) override;
  int32_t ZoomMode(TDoc& doc) override;
  bool EditingHeaderFooter(TDoc& doc) override;
  bool EditingInheritedHeaderFooter(TDoc& doc) override;
  bool CaretOnRowEndAlone(TDoc& doc) override;
  bool IsBulletLevel(TDoc& doc, int32_t list, int32_t level) override;
  bool IsMultiLevelList(TDoc& doc, int32_t list) override;
  bool PortableMode() override;
  bool HasSelection(TDoc& doc) override;
  int32_t ZoomPercent(TDoc& doc) override;
  int32_t ViewMode(TDoc& doc) override;
  bool ToolbarVisible(int32_t toolbar) override;
  bool ToolbarOption(const char* name) override;
  // The selection's attributes as editing keeps them; without a selection the caret
  // paragraph's format.
  void ReadAttributes(TDoc& doc, int32_t* charSlots, int32_t* parSlots) override;
  int32_t MouseMode() override;
  // In Format Brush mode the toolbar's format commands show the brush's formats.
  bool ReadFormatBrush(int32_t command, int32_t* charSlots, int32_t* parSlots) override;
  bool FullScreen() override;
  bool HidesDocumentText(TDoc& doc) override;
  bool VavuroRuzeCollects() override;
  bool VavuroRuzeShown() override;

private:
  const TClipboardManager& FClipboard;
  TToolbarManager* FToolbars = nullptr;
  const TDocDispatcher* FDocuments = nullptr;
  const TToolCommandExecutor* FTools = nullptr;
  const TFullScreen* FScreen = nullptr;
};
