#pragma once
#include "shell/CommandManager.h"

class TClipboardManager;
class TDocDispatcher;
class TFullScreen;
class TToolCommandExecutor;
class TToolbarManager;

// The active document, for the command states.
class TShellCommandStateSource final : public ICommandStateSource {
public:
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
  TToolbarManager* Toolbars = nullptr;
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
  const TClipboardManager* Clipboard = nullptr;
  const TDocDispatcher* Documents = nullptr;
  const TToolCommandExecutor* Tools = nullptr;
  const TFullScreen* Screen = nullptr;
};
