#pragma once
// The toolbars' view of the main window: focus goes back to the active document window, the
// command states are the main window's, the undo and redo hints come from its menu.
#include "shell/ui/ToolbarManager.h"

#include <filesystem>
#include <functional>

class TClipboardManager;
class TDoc;
class TDocDispatcher;
struct TFormatBrush;
class TMainForm;

class TMainFormToolbarHost final : public IToolbarHost {
public:
  explicit TMainFormToolbarHost(TMainForm& form) : FForm(form) {}

  void FocusDocument() override;
  void UpdateCommandStates() override;
  AnsiString MenuCaption(int32_t command) override;
  QMenu* ContextMenu() override;
  void OpenRecentFile(int32_t command, int index) override;
  std::vector<WideString> ClipboardHistory() override;
  void SetBrushSlot(int slot, int32_t value) override;
  AnsiString BrushStyleName() override;
  std::vector<TFavoriteLink> Favorites() override;
  void OpenFavorite(const std::filesystem::path& target) override;
  void PasteHistoryItem(int index) override;

  const TDocDispatcher* Documents = nullptr;
  TClipboardManager* Clipboard = nullptr;
  // The Format Brush, whose style name goes once the brush carries formats of its own.
  TFormatBrush* Brush = nullptr;
  // Inserts a file (a document or a picture, detected) at the document's selection.
  std::function<bool(TDoc&, const std::filesystem::path&)> InsertFile;

private:
  TMainForm& FForm;
};
