/*
 * Plain data records that carry a command's values from the caller to the routine registered for
 * them. The record's type selects the action at compile time through its Action constant, so a
 * routine is registered with the type alone. Pointers are raw and the records free nothing: what
 * they point to has to live until the action has finished. Values that vary the kind of operation
 * are turned into a number by OperationKind, in the few records that have it.
 */
#pragma once
// The argument records of the 75 edit actions, one per action in the order of the action
// table. Each names its action number; the dispatcher hands the record to the action's routine,
// which may also write results into it (the number of entries a table of contents made, the
// field a command inserted, whether a sort ran).
//
// Records of actions whose values are defined by the subsystem that carries them out refer to
// that subsystem's record by pointer.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "document/Positions.h"
#include "document/Section.h"

// Forward declarations are enough for types the records only point to; those held by value, such
// as TParFormat and TPageParams, need their full headers above.
class TAutoList;
class TDocObject;
class TField;
struct TFormatStyleListInfo;
struct TPasteData;
struct TTocRequest;
struct TPageNumbering;
struct TEnvelopeAddresses;
struct TNoteOptionsRecord;
struct TTableTemplate;
struct TRowFormatRecord;
struct TFieldPropertiesChange;
struct TObjectFormatBlocks;

// Page record fields holding kUndefined are left unchanged.
struct TChangePageParamsArgs { static constexpr uint8_t Action = 0; TPageParams Page; TDocRange Sections; };
// Fragment and Range are alternatives passed by pointer; with both left null, the record itself
// names no text.
struct TFormatParagraphsArgs { static constexpr uint8_t Action = 1; const TCompoundFragment* Fragment = nullptr; const TDocRange* Range = nullptr; TParFormat Format{}; };
struct TFormatFontArgs { static constexpr uint8_t Action = 2; const TCompoundFragment* Fragment = nullptr; const TDocRange* Range = nullptr; TCharFormat Attrs{}; uint8_t Flags = 0; };
struct TChangeCharAttrByArgs { static constexpr uint8_t Action = 3; int32_t Slot = 0; int32_t Step = 0; };
struct TApplyFormatBrushArgs { static constexpr uint8_t Action = 4; TCharFormat Attrs{}; TParFormat Format{}; const AnsiString* StyleName = nullptr; };
// A record without values still needs its own type, because the type is what selects the action.
struct TShrinkPageCountArgs { static constexpr uint8_t Action = 5; };
// TabTable starts as kUndefined, so a value of 0 can be told from one that was not given.
struct TFormatTabsArgs { static constexpr uint8_t Action = 6; int32_t DefaultInterval = 0; int32_t TabTable = kUndefined; };
struct TResetToStyleArgs {
  static constexpr uint8_t Action = 7;
  const TCompoundFragment* Fragment = nullptr; const TDocRange* Range = nullptr; uint8_t CharFormatting = 0;
  // Only the exact value 1 gives 9; 0 and any higher value give 5.
  uint8_t OperationKind() const { return CharFormatting == 1 ? 9 : 5; }
};
struct TChangeParagraphByArgs {
  static constexpr uint8_t Action = 8;
  const TCompoundFragment* Fragment = nullptr; const TDocRange* Range = nullptr; int32_t Mode = 0; int32_t Step = 0;
  // Modes 6 and 7 give 58 and every other mode gives 5, whatever the Step.
  uint8_t OperationKind() const { return Mode == 6 || Mode == 7 ? 58 : 5; }
};
struct TApplyStyleArgs { static constexpr uint8_t Action = 9; int32_t Style = 0; uint8_t Reset = 0; };
struct TFormatStyleListArgs {
  static constexpr uint8_t Action = 10;
  TFormatStyleListInfo* Info = nullptr; bool NewStyleList = false;
  // The kind follows NewStyleList alone and does not look at Info.
  uint8_t OperationKind() const { return NewStyleList ? 8 : 7; }
};
// Starts at -1, so a record left unfilled does not name style 0 by accident.
struct TUpdateStyleFromSelectionArgs { static constexpr uint8_t Action = 11; int32_t Style = -1; };
struct TInsertStreamArgs { static constexpr uint8_t Action = 12; const TMemory* Content = nullptr; int32_t Breaks = 0; uint16_t Flags = 0; };
struct TTypeTextArgs { static constexpr uint8_t Action = 13; WideString Text; uint16_t Flags = 0; };
struct TPasteArgs { static constexpr uint8_t Action = 14; TPasteData* Data = nullptr; };
struct TPasteVavuroRuzeArgs { static constexpr uint8_t Action = 15; };
// The values match the parameters of DeleteAction. With Fragment set, the deleted ranges come from
// it and not from Start and End.
struct TDeleteRangeArgs { static constexpr uint8_t Action = 16; const TCompoundFragment* Fragment = nullptr; TDocPos Start; TDocPos End; uint16_t Flags = 0; };
struct TReplaceTextArgs { static constexpr uint8_t Action = 17; TDocPos Start; TDocPos End; WideString Text; uint16_t Flags = 0; };
// Target is given as it stands before the move; MoveOrCopyRange works out where it lies once the
// source is gone. Without idMove in Flags the source stays and is copied.
struct TMoveOrCopyRangeArgs { static constexpr uint8_t Action = 18; const TCompoundFragment* Fragment = nullptr; TDocPos Start; TDocPos End; TDocPos Target; uint16_t Flags = 0; };
struct TJoinParagraphsArgs { static constexpr uint8_t Action = 19; int32_t First = 0; int32_t Last = 0; };
struct TSplitParagraphsArgs { static constexpr uint8_t Action = 20; int32_t First = 0; int32_t Last = 0; };
// First, Last and Descending are input; Sorted is written by the action and starts false, so a
// sort that did not run reads as false.
struct TSortParagraphsArgs { static constexpr uint8_t Action = 21; int32_t First = 0; int32_t Last = 0; uint8_t Descending = 0; bool Sorted = false; };
struct TMoveParagraphsArgs { static constexpr uint8_t Action = 22; int32_t Direction = 0; };
// Both pointers are to const, but the objects in the list are not const and can be changed through
// it.
struct TFormatObjectsArgs { static constexpr uint8_t Action = 23; const TObjectFormatBlocks* Blocks = nullptr; const std::vector<TDocObject*>* Objects = nullptr; };
struct TConvertTextArgs {
  static constexpr uint8_t Action = 24;
  const TCompoundFragment* Fragment = nullptr; const TDocRange* Range = nullptr; int32_t Conversion = 0; int32_t Value = 0;
  const void* Fifth = nullptr;
  uint16_t Flags = 0;  // 2: the selection of before is selected again
  // Conversions 0 to 6 give 28 to 34, so conversion 4 gives 32. A value outside that range, such
  // as -1 or 7, gives 28, the same as conversion 0.
  uint8_t OperationKind() const { return static_cast<uint8_t>(28 + (Conversion >= 0 && Conversion <= 6 ? Conversion : 0)); }
};
struct TSetDefaultLanguageArgs { static constexpr uint8_t Action = 25; int32_t Language = 0; };
struct TAutoCorrectAfterTypingArgs { static constexpr uint8_t Action = 26; char16_t Delimiter = 0; int32_t Argument = 0; };
// The range is held by value, so unlike the records with a Range pointer there is no null case.
struct TAutoCorrectRangeArgs { static constexpr uint8_t Action = 27; TDocRange Range; uint8_t Flag = 0; };
struct TSetSectionFormatArgs { static constexpr uint8_t Action = 28; TDocRange Range; TSectFormat Format; };
struct TInsertBookmarkArgs { static constexpr uint8_t Action = 29; AnsiString Name; };
struct TDeleteBookmarkArgs { static constexpr uint8_t Action = 30; AnsiString Name; };
struct TEditFieldArgs { static constexpr uint8_t Action = 31; TField* Field = nullptr; AnsiString Text; };
struct TDeactivateHyperlinkArgs { static constexpr uint8_t Action = 32; };
struct TDeactivateListedHyperlinksArgs { static constexpr uint8_t Action = 33; };
// Target ("#" and a bookmark may follow) and tooltip, or a whole instruction made by the caller;
// Text, when given, is typed over the selection (or at the caret) and becomes the link's text.
struct TInsertHyperlinkArgs {
  static constexpr uint8_t Action = 34;
  WideString Target;
  WideString Tooltip;
  AnsiString Instruction;
  // Tells an empty text that was given from no text at all, which the string alone could not show.
  bool HasText = false;
  WideString Text;
};
struct TShowHyperlinkTargetsArgs { static constexpr uint8_t Action = 35; };
// Options is only read; the result goes into Entries, so the caller has to keep the record to see
// it.
struct TInsertTableOfContentsArgs { static constexpr uint8_t Action = 36; const TTocRequest* Options = nullptr; int32_t Entries = 0; };
struct TRemoveFieldWithLinksArgs { static constexpr uint8_t Action = 37; };
// Field is a result and starts null; the caller sets only the type and the text.
struct TInsertNewFieldArgs { static constexpr uint8_t Action = 38; uint8_t FieldType = 0; AnsiString Text; TField* Field = nullptr; };
// FieldTypes is a copy of its own, while Fragment still belongs to the caller.
struct TUpdateFieldsArgs { static constexpr uint8_t Action = 39; const TCompoundFragment* Fragment = nullptr; TDocRange Range; std::vector<uint8_t> FieldTypes; };
struct TRemoveFieldsArgs { static constexpr uint8_t Action = 40; };
struct TChangeSectionBreakArgs { static constexpr uint8_t Action = 41; int32_t Par = 0; int32_t BreakKind = 0; };
struct TToggleSameAsPreviousArgs { static constexpr uint8_t Action = 42; };
struct TMergeSectionsArgs { static constexpr uint8_t Action = 43; TSection* First = nullptr; TSection* Second = nullptr; };
struct TInsertSymbolArgs { static constexpr uint8_t Action = 44; int32_t Font = 0; WideString Text; uint8_t Flag = 0; };
struct TSetPageNumberingArgs { static constexpr uint8_t Action = 45; const TPageNumbering* Numbering = nullptr; };
struct TCreateEnvelopeArgs { static constexpr uint8_t Action = 46; const TEnvelopeAddresses* Addresses = nullptr; uint8_t Flag = 0; };
// The order is that of ChangeHyphOptions: packed flags, zone, consecutive hyphens. Zeros are real
// values here and not "unchanged": the default record turns both flags off and lifts the limit on
// consecutive hyphenated lines.
struct TChangeHyphOptionsArgs { static constexpr uint8_t Action = 47; int32_t Values[3] = {}; };
struct TChangeFieldPropertiesArgs { static constexpr uint8_t Action = 48; const TFieldPropertiesChange* Change = nullptr; };
struct TApplyListToSelectionArgs { static constexpr uint8_t Action = 49; TAutoList* List = nullptr; };
struct TRemoveListFormatArgs { static constexpr uint8_t Action = 50; };
struct TDeleteListDefinitionArgs { static constexpr uint8_t Action = 51; TAutoList* List = nullptr; };
struct TApplyListCopyArgs { static constexpr uint8_t Action = 52; TAutoList* List = nullptr; };
struct TConvertListToTextArgs { static constexpr uint8_t Action = 53; TAutoList* List = nullptr; };
struct TReducePictureColoursArgs { static constexpr uint8_t Action = 54; int32_t ColourDepth = 0; };
struct TChangeListNumberSizeArgs { static constexpr uint8_t Action = 55; uint8_t Grow = 0; };
// List can be changed through its pointer, while Definition is only read.
struct TFormatAutoListArgs { static constexpr uint8_t Action = 56; TAutoList* List = nullptr; const TAutoList* Definition = nullptr; };
struct TInsertNoteArgs { static constexpr uint8_t Action = 57; const TNoteOptionsRecord* Options = nullptr; };
// The list is only read, but the fields in it are not const.
struct TConvertNotesArgs { static constexpr uint8_t Action = 58; const std::vector<TField*>* Notes = nullptr; };
// Rows and Columns start at 0, so the caller has to fill in both.
struct TInsertTableArgs { static constexpr uint8_t Action = 59; int32_t Rows = 0; int32_t Columns = 0; const TTableTemplate* Templates = nullptr; };
struct TNextCellArgs { static constexpr uint8_t Action = 60; uint8_t Backward = 0; };
struct TFormatRowsArgs { static constexpr uint8_t Action = 61; const TRowFormatRecord* Record = nullptr; };
struct TMergeCellsArgs { static constexpr uint8_t Action = 62; };
// The defaults describe a split into two columns within one row.
struct TSplitCellsArgs { static constexpr uint8_t Action = 63; int32_t Columns = 2; int32_t Rows = 1; };
struct TSplitTableArgs { static constexpr uint8_t Action = 64; };
struct TDeleteCellsArgs { static constexpr uint8_t Action = 65; int32_t Kind = 0; };
struct TDistributeRowsArgs { static constexpr uint8_t Action = 66; };
struct TDistributeColumnsArgs { static constexpr uint8_t Action = 67; };
// This record and the four after it hold no values, so the place to insert has to come from the
// document's own state.
struct TInsertAtHandleArgs { static constexpr uint8_t Action = 68; };
struct TInsertRowsAboveArgs { static constexpr uint8_t Action = 69; };
struct TInsertRowsBelowArgs { static constexpr uint8_t Action = 70; };
struct TInsertColumnsLeftArgs { static constexpr uint8_t Action = 71; };
struct TInsertColumnsRightArgs { static constexpr uint8_t Action = 72; };
struct TInsertCellsArgs { static constexpr uint8_t Action = 73; int32_t Kind = 0; };
// Par is a paragraph index into the document as it stands when the action runs, so it must not be
// kept across earlier edits.
struct TAlignJoinedTableArgs { static constexpr uint8_t Action = 74; int32_t Par = 0; };
