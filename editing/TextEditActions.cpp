/*
 * Connects the argument records of the typing, deleting, moving and formatting commands to the
 * functions that carry them out. Each handler unpacks its record and makes one call, with small
 * adjustments for a missing fragment, wide text or ownership. Symbol insertion has two handlers
 * that share the saved character attributes: the first stores them and inserts, the second puts
 * them back.
 */
#include "editing/TextEditActions.h"

#include <memory>

#include "core/FontManager.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "editing/Deleting.h"
#include "editing/EditDispatcher.h"
#include "editing/FormatOperations.h"
#include "editing/Formatting.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"

namespace {

// Returns a reference, not a copy: without a fragment the callee works on the live selection and
// sees it change if its own edits move it.
const TCompoundFragment& FragmentOr(const TCompoundFragment* fragment, TDoc& doc) {
  return fragment ? *fragment : doc.Edit.Selection;
}

// The character attributes in force before a symbol went in, which the follow-up step puts
// back so that the symbol's font does not carry over to further typing.
TCharFormat AttrsBeforeSymbol{};

}  // namespace

void RegisterTextEditActions() {
  RegisterEditAction<TChangePageParamsArgs>(
      [](TDoc& doc, TChangePageParamsArgs& a) { ChangePageParams(doc, a.Page, a.Sections); });
  RegisterEditAction<TFormatParagraphsArgs>([](TDoc& doc, TFormatParagraphsArgs& a) {
    FormatParagraphs(doc, FragmentOr(a.Fragment, doc), a.Range, a.Format);
  });
  RegisterEditAction<TFormatFontArgs>([](TDoc& doc, TFormatFontArgs& a) {
    FormatFont(doc, FragmentOr(a.Fragment, doc), a.Range, a.Flags, a.Attrs);
  });
  RegisterEditAction<TChangeCharAttrByArgs>([](TDoc& doc, TChangeCharAttrByArgs& a) {
    ChangeCharAttrBy(doc, doc.Edit.Selection, nullptr, a.Step, a.Slot);
  });
  RegisterEditAction<TApplyFormatBrushArgs>([](TDoc& doc, TApplyFormatBrushArgs& a) {
    ApplyFormatBrush(doc, a.Attrs, a.Format, a.StyleName);
  });
  RegisterEditAction<TShrinkPageCountArgs>([](TDoc& doc, TShrinkPageCountArgs&) { ShrinkPageCount(doc); });
  RegisterEditAction<TFormatTabsArgs>(
      [](TDoc& doc, TFormatTabsArgs& a) { FormatTabs(doc, a.DefaultInterval, a.TabTable); });
  RegisterEditAction<TResetToStyleArgs>([](TDoc& doc, TResetToStyleArgs& a) {
    ResetToStyle(doc, FragmentOr(a.Fragment, doc), a.Range, a.CharFormatting);
  });
  RegisterEditAction<TChangeParagraphByArgs>([](TDoc& doc, TChangeParagraphByArgs& a) {
    ChangeParagraphBy(doc, FragmentOr(a.Fragment, doc), a.Range, a.Step, a.Mode);
  });
  RegisterEditAction<TApplyStyleArgs>([](TDoc& doc, TApplyStyleArgs& a) {
    ApplyStyle(doc, doc.Edit.Selection, nullptr, nullptr, nullptr, a.Reset != 0, a.Style);
  });
  RegisterEditAction<TFormatStyleListArgs>([](TDoc& doc, TFormatStyleListArgs& a) {
    // Ownership passes from the record to FormatStyleList. Clearing a.Info leaves no second
    // pointer to the object, and the unique_ptr frees it if the call throws.
    std::unique_ptr<TFormatStyleListInfo> info(a.Info);
    a.Info = nullptr;
    FormatStyleList(doc, doc.Edit.Selection, nullptr, std::move(info));
  });
  RegisterEditAction<TUpdateStyleFromSelectionArgs>(
      [](TDoc& doc, TUpdateStyleFromSelectionArgs& a) { UpdateStyleFromSelection(doc, a.Style); });
  RegisterEditAction<TInsertStreamArgs>([](TDoc& doc, TInsertStreamArgs& a) {
    // A record without content is a silent no-op.
    if (a.Content) InsertStreamAtSelection(doc, *a.Content, a.Breaks, a.Flags);
  });
  RegisterEditAction<TTypeTextArgs>([](TDoc& doc, TTypeTextArgs& a) {
    // WideEditText supplies wide text, so idWide is added whatever flags the caller gave;
    // ReplaceText below needs the same.
    TypeText(doc, WideEditText(a.Text), static_cast<uint16_t>(a.Flags | idWide));
  });
  RegisterEditAction<TDeleteRangeArgs>(
      [](TDoc& doc, TDeleteRangeArgs& a) { DeleteAction(doc, a.Fragment, a.Start, a.End, a.Flags); });
  RegisterEditAction<TReplaceTextArgs>([](TDoc& doc, TReplaceTextArgs& a) {
    ReplaceText(doc, a.Start, a.End, WideEditText(a.Text), static_cast<uint16_t>(a.Flags | idWide));
  });
  RegisterEditAction<TMoveOrCopyRangeArgs>([](TDoc& doc, TMoveOrCopyRangeArgs& a) {
    MoveOrCopyRange(doc, a.Fragment, a.Start, a.End, a.Target, a.Flags);
  });
  RegisterEditAction<TInsertSymbolArgs>(
      [](TDoc& doc, TInsertSymbolArgs& a) {
        // Must come before InsertSymbol, which may change the current attributes. The store is
        // shared by all documents, so it holds just the latest insertion.
        AttrsBeforeSymbol = doc.Edit.CurrentCharAttrs;
        // An index outside the font list, or a missing font manager, gives an empty name instead
        // of an invalid lookup.
        const AnsiString name = FontManager && a.Font >= 0 && a.Font < FontManager->FontCount() ? FontManager->FontName(a.Font) : AnsiString();
        InsertSymbol(doc, name, a.Text, a.Flag);
      },
      [](TDoc& doc, TInsertSymbolArgs&) {
        // With this option on, an empty selection can stand for the word at the caret, as it does
        // in ConvertText. It is switched off while the attributes are restored, then returned to
        // the user's setting.
        const bool formatWithoutSelection = Options().Edit.FmtWithoutSel;
        Options().Edit.FmtWithoutSel = false;
        TFormatFontArgs restore;
        restore.Attrs = AttrsBeforeSymbol;
        ExecuteLinkedCommand(doc, 16, restore);
        Options().Edit.FmtWithoutSel = formatWithoutSelection;
      });
}
