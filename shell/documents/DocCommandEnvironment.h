#pragma once
// The command environment's answers about documents, from the document dispatcher and the
// documents' first views: print preview, view mode, header/footer editing, the selection, zoom
// and the open documents. The main window adds its own answers on top.
#include "shell/CommandDispatcher.h"

class TDocDispatcher;
struct TFormatBrush;
class TWindowCommandExecutor;

class TDocCommandEnvironment : public ICommandEnvironment {
public:
  bool InPrintPreview(TDoc& doc) override;
  int32_t ViewMode(TDoc& doc) override;
  bool EditingHeaderFooter(TDoc& doc) override;
  bool HasSelection(TDoc& doc) override;
  bool HasEmbeddedObjects(TDoc& doc) override;
  bool SelectionOutOfView(TDoc& doc) override;
  bool SelectionWithinOneTable(TDoc& doc) override;
  bool NeedsSaving(TDoc& doc) override;
  int32_t ZoomPercent(TDoc& doc) override;
  int32_t ZoomMode(TDoc& doc) override;
  void SetZoomMode(TDoc& doc, int32_t mode) override;
  void ChangeZoom(TDoc& doc, int32_t percent) override;
  void SetZoomAround(TDoc& doc, int32_t percent, int32_t x, int32_t y) override;
  bool AnyDocNeedsSaving() override;
  int32_t OpenDocCount() override;
  bool DocumentProjectOpen() override;
  bool WindowsMinimizedByCommand() override;
  bool HasBookmarks(TDoc& doc) override;
  // "NavObjType".
  int32_t BrowseObjectKind() override;
  // Spellcheck "Flags2" bit 0x80.
  bool SpellAsYouType() override;
  TDoc* SideBySidePartner(TDoc& doc) override;
  // 212100-212500 from the toolbar's boxes and colour palette: one slot over the selection, or
  // into the Format Brush while it is the tool.
  void ApplyFontSlot(TDoc& doc, int32_t slot, int32_t value, const AnsiString& fontName) override;
  // 209050: the style of the name over the selection; while the Format Brush is the tool the
  // name becomes the brush's style and its formats are emptied.
  void ApplyStyleByName(TDoc& doc, const AnsiString& name) override;
  // 209150.
  void SetOutlineLevel(TDoc& doc, int32_t level) override;

  const TDocDispatcher* Documents = nullptr;
  const TWindowCommandExecutor* WindowCommands = nullptr;
  // The Format Brush, whose style name goes once its formats change.
  TFormatBrush* Brush = nullptr;
};
