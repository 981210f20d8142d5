#pragma once
// The command document and the main window as the checked states read them, set by a test: no
// active document, page layout at 100 %, no selection, undefined attributes, the pointer tool,
// no toolbars, unless told otherwise. With FromDocument the selection and the attributes are read
// from the document's editing state as the program reads them.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/FormatSlots.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "shell/CommandManager.h"

namespace testsupport {

class TScriptedStateSource : public ICommandStateSource {
public:
  TDoc* Doc = nullptr;
  // When set, the active document is asked of it (a dispatcher's, say) instead of Doc.
  std::function<TDoc*()> Active;
  bool PrintPreview = false, Hyphenation = false, HeaderFooter = false, InheritedHeaderFooter = false,
       HiddenText = false, Selection = false, RowEndAlone = false, FullScreenOn = false, Collecting = false,
       VavuroRuzeOn = false, Portable = false, FromDocument = false;
  int32_t Zoom = 100, ZoomKind = 0, View = 0, Mouse = 0;
  int32_t CharSlots[kCharFormatSlotCount];
  int32_t ParSlots[kParaFormatSlotCount];

  TScriptedStateSource() {
    FillUndefined(CharSlots, kCharFormatSlotCount);
    FillUndefined(ParSlots, kParaFormatSlotCount);
  }

  TDoc* ActiveDoc() override { return Active ? Active() : Doc; }
  bool InPrintPreview(TDoc&) override { return PrintPreview; }
  bool AutoHyphenation(TDoc&) override { return Hyphenation; }
  int32_t ZoomMode(TDoc&) override { return ZoomKind; }
  int32_t ZoomPercent(TDoc&) override { return Zoom; }
  int32_t ViewMode(TDoc&) override { return View; }
  bool EditingHeaderFooter(TDoc&) override { return HeaderFooter; }
  bool EditingInheritedHeaderFooter(TDoc&) override { return InheritedHeaderFooter; }
  bool HidesDocumentText(TDoc&) override { return HiddenText; }
  bool HasSelection(TDoc& doc) override { return FromDocument ? doc.Edit.HasSelection() : Selection; }
  bool CaretOnRowEndAlone(TDoc&) override { return RowEndAlone; }
  void ReadAttributes(TDoc& doc, int32_t* charSlots, int32_t* parSlots) override {
    if (FromDocument) {
      // The caret paragraph's format, as the program's answer without a selection.
      std::copy(std::begin(doc.Edit.CurrentCharAttrs.Slots), std::end(doc.Edit.CurrentCharAttrs.Slots), charSlots);
      const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
      const TParFormat& format = par ? par->Format.Get() : doc.Edit.CurrentParFormat;
      std::copy(std::begin(format.Slots), std::end(format.Slots), parSlots);
      return;
    }
    MoveInts(CharSlots, charSlots, kCharFormatSlotCount);
    MoveInts(ParSlots, parSlots, kParaFormatSlotCount);
  }
  bool IsBulletLevel(TDoc&, int32_t, int32_t) override { return false; }
  bool IsMultiLevelList(TDoc&, int32_t) override { return false; }
  int32_t MouseMode() override { return Mouse; }
  bool FullScreen() override { return FullScreenOn; }
  // With Brush set the format brush is loaded with BrushCharSlots and BrushParSlots.
  bool Brush = false;
  int32_t BrushCharSlots[kCharFormatSlotCount] = {};
  int32_t BrushParSlots[kParaFormatSlotCount] = {};
  bool ReadFormatBrush(int32_t, int32_t* charSlots, int32_t* parSlots) override {
    if (!Brush) return false;
    MoveInts(BrushCharSlots, charSlots, kCharFormatSlotCount);
    MoveInts(BrushParSlots, parSlots, kParaFormatSlotCount);
    return true;
  }
  bool VavuroRuzeCollects() override { return Collecting; }
  bool VavuroRuzeShown() override { return VavuroRuzeOn; }
  bool ToolbarVisible(int32_t) override { return false; }
  // The toolbar options that are on ("DblCtrl", "LargeButtons", ...).
  std::vector<std::string> ToolbarOptionsOn;
  bool ToolbarOption(const char* name) override {
    return std::find(ToolbarOptionsOn.begin(), ToolbarOptionsOn.end(), name) != ToolbarOptionsOn.end();
  }
  bool PortableMode() override { return Portable; }
};

}  // namespace testsupport
