#pragma once
// TOptions: the one global record of user options, with its parts in the order of their
// settings sections. Every integer is kept as a 32-bit value (small ones included); strings
// are UTF-8. The keys, limits and defaults live in one table (OptionRecords.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTimeFormats.h"
#include "core/Types.h"

struct TInsertSymbolFormState {
  AnsiString Font;
  int32_t Symbol = 32;
  bool Hex = false;
};

struct TGenerateTOC_Options {
  int32_t TabLeader = 1;
  int32_t Levels = 3;
  bool PageNum = true, RightAlign = true, ShowTitle = true;
  AnsiString Title, Template;
};

struct TEnvelopeOptions {
  int32_t Width = 9360, Height = 5220, DA_Left = 4000, DA_Top = 5000, RA_Left = 1000, RA_Top = 1000, FeedMethod = 5;
  bool OmitRetAddr = false, FeedFace = false;
  AnsiString LastAddrBook, LastAddr, CSVNames, CSVTemplate, RetAddr, AddrFont;
};

struct TInternalOptions {
  int32_t RunCount = 0;
  int32_t StyleListViewKind = 0, StyleManViewKind = 1, SectMan_PropCategories = 255;
  int32_t OpenDocDlgFilter = 8, OpenPictDlgFilter = 11, SavePictDlgFilter = 1, SavePict_Index = 1, SavePict_Digits = 3;
  int32_t BkmkSort = 1, LastFntScaleFactor = 200, PasteSpec_Fmt = 0, HiliteCol = 0x00FFFF, FontCol = 0xFF0000;
  int32_t LastChkForUpd = 0, OpenDlgPreview = 1, TemplateDlgPreview = 2, OpenDlgSize = 4915275;
  int32_t DefBulList = 0, DefNumList = 0, DefOutlList = 0, ApplyListDestination = 0;
  // The last custom note mark picked and its font ("": the document's default font); a dagger
  // until one is picked.
  int32_t Ftn_CustMarkSymb = 0x2020, Ftn_CustomMarkLang = 0;
  int32_t FloatTlbrPos1 = kUndefined;
  int32_t SideBySide_Zoom = 100, SideBySide_ZoomKind = 2, NavObjType = 4;
  int32_t InsTableCols = 5, InsTableRows = 5, SplitCellsCols = 2, SplitCellsRows = 1, OpenDlg_ViewMode = 28715;
  bool AdviseAtStartUp = true, InsHLink_RelPaths = true, ApplyTemplatePreview = true, ChkForUpdts = true;
  bool StlPal_ShowDesc = true, SideBySide_SyncScroll = true, SideBySide_Orientation = true, DelCellsLeft = true;
  bool LstGal_Modified = false, FmtPal_ShowDesc = false, InsCellsDown = false;
  int32_t NoteKind = 1;  // stored as a boolean, held as 1 (false) or 2 (true)
  AnsiString InitDir, SavePict_Template, LastUsedDocTemplate, ImportStyles_LastUsedFile, LastFavSubfolder;
  int32_t SaveSelAs_DefDocFmt = 0;  // a format id (0 to 6)
  AnsiString LastBulPic, Ftn_CustomMarkFont;
  std::vector<uint8_t> OptMsgs;  // the optional-message answers
  TInsertSymbolFormState InsertSymbol;
  TGenerateTOC_Options TOC;
  TEnvelopeOptions Envelopes;
  // Section Internal\MainWnd: state 0 normal, 2 maximised, and the normal bounds.
  int32_t MainWndState = 2, MainWndX = 0, MainWndY = 0, MainWndCx = 0, MainWndCy = 0;
  // Section Internal\Menus (written only here; the command manager reads it at start).
  bool ShowHotKeys = false;
  std::vector<uint8_t> MainMenu;
};

struct TFindReplaceOptions {
  int32_t X = kUndefined, Y = kUndefined, Size = 0, FindTextFlags = 0;
  std::vector<WideString> FindHistory, ReplaceHistory;  // most recent first
};

// The five view bytes: rulers, vertical ruler, scroll bars, status bar and, in the preview,
// the mouse mode.
struct TViewFlags {
  bool Ruler = true, VerRuler = true, StatusBar = true;
  int32_t ScrollBars = 3;
  int32_t Mode = 0;
};

struct TDefDocTemplates {
  int32_t DefDocFmt = 0;  // format id 0 to 6
  AnsiString Template_RTF = "Normal.rtf", Template_DOC = "Normal.rtf", Template_DOCX = "Normal.rtf",
             Template_COD = "Normal.rtf", Template_TXT = "Plain.rtf";
};

struct TGeneralOptions {
  int32_t NewDoc_Index = 1, DocsToKeep = 10, Measurements = 0;
  bool NewDocAtStartUp = true, NewDocsContNum = true, UpdFlds = true, AlwaysShowTemplWnd = false, FullPaths = false,
       FavFonts = false;
  std::vector<int32_t> FontSizes;  // half-points
  AnsiString UsrName;
  TDefDocTemplates Templates;
};

struct TViewOptions {
  int32_t SpecSymbTypesEx = 255, FldShading = 2, DocBarAlign = 2, DocBarWidth = 170, DocBarRows = 1;
  int32_t SBarPanels = 0, ControlBoardWidth = 172, ControlBoardTab = 0, DocMap_Lvls = 8, DocMap_FntSize = 2;
  int32_t LstMan_ShowLists = 3, FS_GUI = 128;
  bool DocBar = true, FlatDocBar = true, TableGridLines = true, MarginBorders = true, PicPlchld = false,
       DocBarFileExts = false, ControlBoard = false, VavuroRuze = false, HideWhiteSpace = false, SpecSymbols = false;
};

struct TEditOptions {
  int32_t HLinkULine = 1, HLinkColor = 0xFF0000, ZidadUvud_SuggAddedLength = 2;
  bool DragDrop = true, GroupUndo = true, UndoAfterSave = true, FindWordAtCursor = true, SelWholeWords = true,
       WiseCutPaste = true, FmtWithoutSel = true, TreatURLsAsWords = true, TabLstLvl = true, ZidadUvud = true,
       CtrlClkToFollowHLink = true;
  bool DiscrVerScroll = false, VavuroRuzeCollectsPlainText = false, ClprdHstr = false, ZidadUvud_AutoDisabled = false,
       ZidadUvud_DontCollectEncDoc = false;
};

struct TLoadSaveOptions {
  int32_t Backup_MaxFiles = 5, Backup_MinDiff = 2, Backup_MaxAmount = 100, AutoSave = 3, ReuseEncPass = 0;
  int32_t EbookMargUnit = 2, EbookFntSave = 1;
  bool SuperCmpctSave = true, GetFileNameFromDoc = true, CreateBackup = true, Backup_SepFolders = true,
       UseDocFolder = true, DnldImgsFromWeb = true, EbookNoteContNum = true, EbookEncloseNoteRef = true,
       Ebook300KB = true;
  bool OfferDocProp = false, SaveCaretPos = false, ReloadDocs = false, OpenHLinksInPlace = false,
       EbookSaveMarg = false, EbookForceManualLists = false, BatConv_InclSubFldrs = false;
  AnsiString BackupFolder, DocsToReload, ReloadDoc_ToActivate, DocFolder;
  AnsiString EbookMargL = "0.5", EbookMargR = "0.5", EbookMargT = "0.5", EbookMargB = "0.5";
  AnsiString EbookFntEmbedEx, Ebook_LastSavedDoc, BatConv_DestFmt;
};

struct TPrintOptions {
  int32_t BookletSize = INT32_MAX;
  bool Collate = true, CutGrid = true, TwoSided = false;
  AnsiString PrnDuplexInfoEx;
};

struct TPageNumOptions {
  int32_t PageNumPos = 1, PageNumAlign = 2;
  bool FirstPage = true;
};

struct TUserColorScheme {
  AnsiString Name, Data;
};

struct TColorOptions {
  int32_t MoreCols = 0;
  bool SmrtClrs = true;
  AnsiString Colors2;                       // the current scheme in its text form
  std::vector<TUserColorScheme> UserSchemes;
  std::vector<uint32_t> Palette;            // the automatic colour first
  std::array<uint32_t, 16> CustomColors{};  // of the colour dialog
};

struct TAutocorrectOptions {
  bool AsYouType = true, IniCaps = true, CapSent = true, CapsLock = true, RmvSpcs = true, ReplTxt = true,
       SuperscriptOrdinals = true, ScriptFract = true, FmtURL = true, AutoLists = true, CorrectTables = true,
       SplChkrAdds = false;
  std::vector<AnsiString> FileExts;  // sorted
};

struct TSaveAsWebOptions {
  int32_t BkClr = kUndefined;
  bool SepFldr = true;
  AnsiString KWrds, Author, BkImg;
};

struct TClipLibraryOptions {
  bool Thumbnails = true, Preview = true, ReplaceAsYouType = false;
  AnsiString RecentClip, AddTextClip_RecentFolder, AddGraphicClip_RecentFolder = "Images";
};

struct TOverusedWordsOptions {
  int32_t X = kUndefined, Y = kUndefined, MinDistance = 15, SentSize = 25;
  bool ReportInflected = true, ReportHomophones = true, BringUnwantedToTop = true, GroupInflected = true,
       ReportPhrases = true, AlphaSort = false, ReportNumerals = false;
  bool HaveRawCustomData = false;  // the block read at load time is still held
  std::vector<uint8_t> RawCustomData;
};

// One per-file writing record: editing time in seconds, count of typed characters and the day
// number of the last update.
struct TWritingRecord {
  AnsiString FileName;  // full path, or "Vavuro Ruze" for the clipboard collection document
  uint32_t Seconds = 0, Counter = 0, Day = 0;
};

struct TEbookMetaRecord {
  AnsiString FileName;
  std::string Meta;
};

struct TOptions {
  TInternalOptions Internal;
  TFindReplaceOptions FindReplace;
  bool NewDocMaximize = true;
  int32_t NewDocViewMode = 0;
  int32_t PreviewZoomFactor = 100, PreviewZoomKind = 4;
  TViewFlags MainView;
  TViewFlags PreviewView{true, true, true, 2, 3};
  TGeneralOptions General;
  TViewOptions View;
  TEditOptions Edit;
  TLoadSaveOptions LoadSave;
  TPrintOptions Print;
  TPageNumOptions PageNum;
  TColorOptions Colors;
  int32_t SpellFlags2 = 0x01F0;
  TAutocorrectOptions Autocorrect;
  TSaveAsWebOptions SaveAsWeb;
  TClipLibraryOptions ClipLib;
  TDateTimeFormatInfo DateTime;
  AnsiString ListGallery;  // the long string as read at load time
  TOverusedWordsOptions OverusedWords;
  // Long strings kept for their owners (font manager, hot-key manager) when these are absent.
  AnsiString FontHistory, FavSymbols;
  std::vector<TWritingRecord> WritingData;
  std::vector<TEbookMetaRecord> EbookMeta;
};

// The process-wide record.
TOptions& Options();
