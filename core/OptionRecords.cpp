/*
 * Describes plain option values as rows of one table and uses it to load, save and reset them.
 * OptionRecords builds the table once and hands out the same vector afterwards. LoadOptionSection
 * and SaveOptionSection walk the whole table, pick the rows of one section and reach each field
 * through the row's accessor; the row's type decides how the untyped pointer is read. Ranges and
 * defaults come from TOptionRecord::Limits, where a row's function may replace the constants by
 * values from the environment. ResetOptions is a load from an empty storage, so defaults have a
 * single source.
 */
#include "core/OptionRecords.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "core/CharClasses.h"
#include "core/DataLocations.h"
#include "core/DateTime.h"
#include "core/SettingsStorage.h"
#include "platform/Locale.h"
#include "platform/SystemInfo.h"

namespace {

constexpr int32_t kMax = INT32_MAX;
// Rows such as HiliteCol use this marker as Min, so that it lies within their own range.
// FloatTlbrPos1 and the OverusedWords x and y have it as the default only, with a different Min.
constexpr int32_t kNotSet = kUndefined;

// A lambda without captures converts to the plain function pointer Field. It returns an untyped
// address, so the compiler cannot check a row's type against its member: a BOOL row over an
// int32_t member would compile and then be written through the wrong type.
#define F(member) [](TOptions& o) -> void* { return &o.member; }
// The last three arguments are Min, Default, Max: DocsToKeep with 0, 10, 30 means 10 by default
// within 0 to 30.
#define INT(sec, name, member, mn, df, mx) {sec, name, TOptionType::Int, mn, df, mx, nullptr, nullptr, F(member), 0}
// The three zeros are placeholders: each function used with INTC assigns a complete TOptionLimits,
// so none of them survives.
#define INTC(sec, name, member, computed) {sec, name, TOptionType::Int, 0, 0, 0, nullptr, computed, F(member), 0}
#define BOOL(sec, name, member, df) {sec, name, TOptionType::Bool, 0, df, 1, nullptr, nullptr, F(member), 0}
#define STR(sec, name, member, df) {sec, name, TOptionType::String, 0, 0, 0, df, nullptr, F(member), 0}
// Paths default to the empty text and carry ofStoredPath, so they are expanded after reading and
// shortened before writing.
#define PATH(sec, name, member) {sec, name, TOptionType::String, 0, 0, 0, "", nullptr, F(member), ofStoredPath}

// With no stored value the result is today's day number rather than 0.
void LastChkForUpdLimits(const TOptionsEnvironment& env, TOptionLimits& l) { l = {0, env.Today, kMax, {}}; }
// Packs a screen point into one number, x + 65536 * y. For a work area from 0, 0 to 1024, 768, Max
// is 1014 + 65536 * 758 = 49677302; the 10 taken off keeps that point inside the right and bottom
// edges. The default is kNotSet, so a missing value does not pass for a position.
void FloatTlbrLimits(const TOptionsEnvironment& env, TOptionLimits& l) {
  const TOptionsRect& w = env.WorkArea;
  l = {w.Left + 65536 * w.Top, kNotSet, (w.Right - 10) + 65536 * (w.Bottom - 10), {}};
}
void MeasurementsLimits(const TOptionsEnvironment& env, TOptionLimits& l) { l = {0, env.MetricUser ? 0 : 1, 4, {}}; }
// The quarter-screen bound keeps the default below Max on narrow screens. At width 1024 the
// default is min(170, 256) = 170 with Max 341; at width 480 it is 120 with Max 160, which a fixed
// 170 would exceed.
void DocBarWidthLimits(const TOptionsEnvironment& env, TOptionLimits& l) {
  l = {60, std::min(170, env.ScreenWidth / 4), env.ScreenWidth / 3, {}};
}
void SBarPanelsLimits(const TOptionsEnvironment& env, TOptionLimits& l) {
  l = {kNotSet, DefaultStatusBarItems(env.ScreenWidth), kMax, {}};
}
// Min equals the default, so the range only leads upwards: from 172 to half the screen, 512 at
// width 1024.
void ControlBoardWidthLimits(const TOptionsEnvironment& env, TOptionLimits& l) { l = {172, 172, env.ScreenWidth / 2, {}}; }
// Changes Text alone and leaves the numbers that Limits has put in l. It serves both UsrName and
// Author, which therefore share one default.
void UserNameDefault(const TOptionsEnvironment& env, TOptionLimits& l) { l.Text = env.UserName; }
// The unused environment parameter must stay for the function to fit Computed. The InitDir row has
// ofStoredPath, so this default goes through ExpandStoredPath just as a stored path does.
void InitDirDefault(const TOptionsEnvironment&, TOptionLimits& l) { l.Text = GetDataFolder(4) + "Documents/"; }

// Section names as OpenKey receives them; the doubled backslash is a single character in the name.
// Changing a text here cuts the program off from values saved under the old one.
const char* const I = "Internal";
const char* const TOC = "Internal\\TOC";
const char* const ENV = "Internal\\Envelopes";
const char* const MW = "Internal\\MainWnd";
const char* const FR = "Internal\\FindReplace";
const char* const NDP = "NewDocParams";
const char* const PV = "Preview";
const char* const GEN = "General";
const char* const DDT = "DefDocTemplates";
const char* const VW = "View";
const char* const ED = "Edit";
const char* const LS = "LoadSave";
const char* const PR = "Print";
const char* const PN = "PageNum";
const char* const CS = "ColorScheme";
const char* const SC = "Spellcheck";
const char* const AC = "Autocorrect";
const char* const WEB = "SaveAsWeb";
const char* const CL = "ClipLib";
const char* const DT = "DateTime";
const char* const OW = "OverusedWords";

// Rows of one section stand together, which lets ResetOptions notice a new section by comparing
// neighbours. A new plain option needs its member in TOptions and one row here. The quoted name is
// the key in the settings, so renaming it loses stored values, whereas the member can be renamed
// freely.
std::vector<TOptionRecord> BuildTable() {
  // Rows written out in full need something the macros do not offer. NoteKind has its own type;
  // InitDir, UsrName and Author have a text default computed at run time; NewDoc_Index,
  // DocsToReload and ReloadDoc_ToActivate are not loaded through the table; OverusedWords x and y
  // are loaded through it but not saved.
  std::vector<TOptionRecord> t = {
      INT(I, "RunCount", Internal.RunCount, 0, 0, kMax),
      INT(I, "StyleListViewKind", Internal.StyleListViewKind, 0, 0, 1),
      INT(I, "StyleManViewKind", Internal.StyleManViewKind, 0, 1, 1),
      INT(I, "SectMan_PropCategories", Internal.SectMan_PropCategories, 0, 255, 255),
      INT(I, "OpenDocDlgFilter", Internal.OpenDocDlgFilter, 1, 8, 9),
      INT(I, "OpenPictDlgFilter", Internal.OpenPictDlgFilter, 1, 11, 12),
      INT(I, "SavePictDlgFilter", Internal.SavePictDlgFilter, 1, 1, kPictureSaveFormatCount + 1),
      INT(I, "SavePict_Index", Internal.SavePict_Index, 1, 1, kMax),
      INT(I, "SavePict_Digits", Internal.SavePict_Digits, 1, 3, 10),
      INT(I, "InsSymbol_Symbol", Internal.InsertSymbol.Symbol, 32, 32, 65535),
      INT(I, "BkmkSort", Internal.BkmkSort, 0, 1, 1),
      INT(I, "LastFntScaleFactor", Internal.LastFntScaleFactor, 1, 200, 1000),
      INT(I, "PasteSpec_Fmt", Internal.PasteSpec_Fmt, kNotSet, kDefaultPasteSpecialFormat, kMax),
      INT(I, "HiliteCol", Internal.HiliteCol, kNotSet, 0x00FFFF, kMax),
      INT(I, "FontCol", Internal.FontCol, kNotSet, 0xFF0000, kMax),
      INTC(I, "LastChkForUpd", Internal.LastChkForUpd, LastChkForUpdLimits),
      INT(I, "OpenDlgPreview", Internal.OpenDlgPreview, 0, 1, 3),
      INT(I, "TemplateDlgPreview", Internal.TemplateDlgPreview, 0, 2, 3),
      INT(I, "OpenDlgSize", Internal.OpenDlgSize, 0, 4915275, 6226015),
      INT(I, "DefBulList", Internal.DefBulList, 0, 0, kMax),
      INT(I, "DefNumList", Internal.DefNumList, 0, 0, kMax),
      INT(I, "DefOutlList", Internal.DefOutlList, 0, 0, kMax),
      INT(I, "ApplyListDestination", Internal.ApplyListDestination, 0, 0, 1),
      INT(I, "Ftn_CustMarkSymb", Internal.Ftn_CustMarkSymb, 32, 0x2020, 65535),
      INT(I, "Ftn_CustomMarkLang", Internal.Ftn_CustomMarkLang, kNotSet, 0, kMax),
      INTC(I, "FloatTlbrPos1", Internal.FloatTlbrPos1, FloatTlbrLimits),
      INT(I, "SideBySide_Zoom", Internal.SideBySide_Zoom, 10, 100, 500),
      INT(I, "SideBySide_ZoomKind", Internal.SideBySide_ZoomKind, 0, 2, 4),
      INT(I, "NavObjType", Internal.NavObjType, 0, 4, 11),
      INT(I, "InsTableCols", Internal.InsTableCols, 1, 5, 63),
      INT(I, "InsTableRows", Internal.InsTableRows, 1, 5, 16384),
      INT(I, "SplitCellsCols", Internal.SplitCellsCols, 1, 2, 63),
      INT(I, "SplitCellsRows", Internal.SplitCellsRows, 1, 1, 63),
      INT(I, "OpenDlg_ViewMode", Internal.OpenDlg_ViewMode, 28713, 28715, 28718),
      BOOL(I, "AdviseAtStartUp", Internal.AdviseAtStartUp, 1),
      BOOL(I, "InsHLink_RelPaths", Internal.InsHLink_RelPaths, 1),
      BOOL(I, "ApplyTemplatePreview", Internal.ApplyTemplatePreview, 1),
      BOOL(I, "ChkForUpdts", Internal.ChkForUpdts, 1),
      BOOL(I, "StlPal_ShowDesc", Internal.StlPal_ShowDesc, 1),
      BOOL(I, "SideBySide_SyncScroll", Internal.SideBySide_SyncScroll, 1),
      BOOL(I, "SideBySide_Orientation", Internal.SideBySide_Orientation, 1),
      BOOL(I, "DelCellsLeft", Internal.DelCellsLeft, 1),
      BOOL(I, "InsSymbol_Hex", Internal.InsertSymbol.Hex, 0),
      BOOL(I, "LstGal_Modified", Internal.LstGal_Modified, 0),
      BOOL(I, "FmtPal_ShowDesc", Internal.FmtPal_ShowDesc, 0),
      BOOL(I, "InsCellsDown", Internal.InsCellsDown, 0),
      {I, "NoteKind", TOptionType::NoteKind, 1, 1, 2, nullptr, nullptr, F(Internal.NoteKind), 0},
      {I, "InitDir", TOptionType::String, 0, 0, 0, "", InitDirDefault, F(Internal.InitDir), ofStoredPath},
      STR(I, "SavePict_Template", Internal.SavePict_Template, "Picture%s.%s"),
      STR(I, "InsSymbol_Font", Internal.InsertSymbol.Font, "Symbol"),
      STR(I, "LastUsedDocTemplate", Internal.LastUsedDocTemplate, ""),
      STR(I, "ImportStyles_LastUsedFile", Internal.ImportStyles_LastUsedFile, ""),
      STR(I, "LastFavSubfolder", Internal.LastFavSubfolder, ""),
      PATH(I, "LastBulPic", Internal.LastBulPic),
      STR(I, "Ftn_CustomMarkFont", Internal.Ftn_CustomMarkFont, ""),

      INT(TOC, "TabLeader", Internal.TOC.TabLeader, -1, 1, 3),
      INT(TOC, "Levels", Internal.TOC.Levels, 1, 3, 9),
      BOOL(TOC, "PageNum", Internal.TOC.PageNum, 1),
      BOOL(TOC, "RightAlign", Internal.TOC.RightAlign, 1),
      BOOL(TOC, "ShowTitle", Internal.TOC.ShowTitle, 1),
      STR(TOC, "Title", Internal.TOC.Title, "Table Of Contents"),
      STR(TOC, "Template", Internal.TOC.Template, ""),

      INT(ENV, "Width", Internal.Envelopes.Width, 1440, 9360, 31680),
      INT(ENV, "Height", Internal.Envelopes.Height, 1440, 5220, 31680),
      INT(ENV, "DA_Left", Internal.Envelopes.DA_Left, 0, 4000, 8000),
      INT(ENV, "DA_Top", Internal.Envelopes.DA_Top, 4000, 5000, 8000),
      INT(ENV, "RA_Left", Internal.Envelopes.RA_Left, 0, 1000, 8000),
      INT(ENV, "RA_Top", Internal.Envelopes.RA_Top, 0, 1000, 2000),
      INT(ENV, "FeedMethod", Internal.Envelopes.FeedMethod, 0, 5, 5),
      BOOL(ENV, "OmitRetAddr", Internal.Envelopes.OmitRetAddr, 0),
      BOOL(ENV, "FeedFace", Internal.Envelopes.FeedFace, 0),
      PATH(ENV, "LastAddrBook", Internal.Envelopes.LastAddrBook),
      STR(ENV, "LastAddr", Internal.Envelopes.LastAddr, ""),
      STR(ENV, "CSVNames", Internal.Envelopes.CSVNames, ""),
      STR(ENV, "CSVTemplate", Internal.Envelopes.CSVTemplate, ""),
      STR(ENV, "RetAddr", Internal.Envelopes.RetAddr, ""),

      INT(MW, "State", Internal.MainWndState, 0, 2, 2),

      INT(FR, "x", FindReplace.X, kNotSet, kNotSet, kMax),
      INT(FR, "y", FindReplace.Y, kNotSet, kNotSet, kMax),
      INT(FR, "Size", FindReplace.Size, 0, 0, 1),
      INT(FR, "FindTextFlags", FindReplace.FindTextFlags, 0, 0, 255),

      BOOL(NDP, "Maximize", NewDocMaximize, 1),
      INT(NDP, "ViewMode", NewDocViewMode, 0, 0, 2),

      INT(PV, "ZoomFactor", PreviewZoomFactor, 10, 100, 500),
      INT(PV, "ZoomKind", PreviewZoomKind, 0, 4, 4),
      BOOL(PV, "Ruler", PreviewView.Ruler, 1),
      BOOL(PV, "VerRuler", PreviewView.VerRuler, 1),
      BOOL(PV, "StatusBar", PreviewView.StatusBar, 1),
      INT(PV, "ScrollBars", PreviewView.ScrollBars, 0, 2, 3),
      INT(PV, "MouseMode", PreviewView.Mode, 0, 3, 6),

      {GEN, "NewDoc_Index", TOptionType::Int, 1, 1, 99, nullptr, nullptr, F(General.NewDoc_Index), ofNoTableLoad},
      INT(GEN, "DocsToKeep", General.DocsToKeep, 0, 10, 30),
      INTC(GEN, "Measurements", General.Measurements, MeasurementsLimits),
      BOOL(GEN, "NewDocAtStartUp", General.NewDocAtStartUp, 1),
      BOOL(GEN, "NewDocsContNum", General.NewDocsContNum, 1),
      BOOL(GEN, "UpdFlds", General.UpdFlds, 1),
      BOOL(GEN, "AlwaysShowTemplWnd", General.AlwaysShowTemplWnd, 0),
      BOOL(GEN, "FullPaths", General.FullPaths, 0),
      BOOL(GEN, "FavFonts", General.FavFonts, 0),
      {GEN, "UsrName", TOptionType::String, 0, 0, 0, "", UserNameDefault, F(General.UsrName), 0},

      STR(DDT, "Template_RTF", General.Templates.Template_RTF, "Normal.rtf"),
      STR(DDT, "Template_DOC", General.Templates.Template_DOC, "Normal.rtf"),
      STR(DDT, "Template_DOCX", General.Templates.Template_DOCX, "Normal.rtf"),
      STR(DDT, "Template_COD", General.Templates.Template_COD, "Normal.rtf"),
      STR(DDT, "Template_TXT", General.Templates.Template_TXT, "Plain.rtf"),

      INT(VW, "SpecSymbTypesEx", View.SpecSymbTypesEx, 0, 255, 255),
      INT(VW, "FldShading", View.FldShading, 0, 2, 2),
      INT(VW, "DocBarAlign", View.DocBarAlign, 1, 2, 4),
      INTC(VW, "DocBarWidth", View.DocBarWidth, DocBarWidthLimits),
      INT(VW, "DocBarRows", View.DocBarRows, 1, 1, 5),
      INTC(VW, "SBarPanels", View.SBarPanels, SBarPanelsLimits),
      INTC(VW, "ControlBoardWidth", View.ControlBoardWidth, ControlBoardWidthLimits),
      INT(VW, "ControlBoardTab", View.ControlBoardTab, 0, 0, 6),
      INT(VW, "DocMap_Lvls", View.DocMap_Lvls, 0, 8, 8),
      INT(VW, "DocMap_FntSize", View.DocMap_FntSize, 0, 2, 4),
      INT(VW, "LstMan_ShowLists", View.LstMan_ShowLists, 0, 3, 3),
      INT(VW, "FS_GUI", View.FS_GUI, 0, 128, kMax),
      BOOL(VW, "DocBar", View.DocBar, 1),
      BOOL(VW, "FlatDocBar", View.FlatDocBar, 1),
      BOOL(VW, "TableGridLines", View.TableGridLines, 1),
      BOOL(VW, "MarginBorders", View.MarginBorders, 1),
      BOOL(VW, "PicPlchld", View.PicPlchld, 0),
      BOOL(VW, "DocBarFileExts", View.DocBarFileExts, 0),
      BOOL(VW, "ControlBoard", View.ControlBoard, 0),
      BOOL(VW, "VavuroRuze", View.VavuroRuze, 0),
      BOOL(VW, "HideWhiteSpace", View.HideWhiteSpace, 0),
      BOOL(VW, "SpecSymbols", View.SpecSymbols, 0),
      BOOL(VW, "Ruler", MainView.Ruler, 1),
      BOOL(VW, "VerRuler", MainView.VerRuler, 1),
      BOOL(VW, "StatusBar", MainView.StatusBar, 1),
      INT(VW, "ScrollBars", MainView.ScrollBars, 0, 3, 3),

      INT(ED, "HLinkULine", Edit.HLinkULine, kNotSet, 1, kMax),
      INT(ED, "HLinkColor", Edit.HLinkColor, kNotSet, 0xFF0000, kMax),
      INT(ED, "ZidadUvud_SuggAddedLength", Edit.ZidadUvud_SuggAddedLength, 1, 2, 20),
      BOOL(ED, "Drag&Drop", Edit.DragDrop, 1),
      BOOL(ED, "GroupUndo", Edit.GroupUndo, 1),
      BOOL(ED, "UndoAfterSave", Edit.UndoAfterSave, 1),
      BOOL(ED, "FindWordAtCursor", Edit.FindWordAtCursor, 1),
      BOOL(ED, "SelWholeWords", Edit.SelWholeWords, 1),
      BOOL(ED, "WiseCut&Paste", Edit.WiseCutPaste, 1),
      BOOL(ED, "FmtWithoutSel", Edit.FmtWithoutSel, 1),
      BOOL(ED, "TreatURLsAsWords", Edit.TreatURLsAsWords, 1),
      BOOL(ED, "TabLstLvl", Edit.TabLstLvl, 1),
      BOOL(ED, "ZidadUvud", Edit.ZidadUvud, 1),
      BOOL(ED, "CtrlClkToFollowHLink", Edit.CtrlClkToFollowHLink, 1),
      BOOL(ED, "DiscrVerScroll", Edit.DiscrVerScroll, 0),
      BOOL(ED, "VavuroRuzeCollectsPlainText", Edit.VavuroRuzeCollectsPlainText, 0),
      BOOL(ED, "ClprdHstr", Edit.ClprdHstr, 0),
      BOOL(ED, "ZidadUvud_AutoDisabled", Edit.ZidadUvud_AutoDisabled, 0),
      BOOL(ED, "ZidadUvud_DontCollectEncDoc", Edit.ZidadUvud_DontCollectEncDoc, 0),

      INT(LS, "Backup_MaxFiles", LoadSave.Backup_MaxFiles, 0, 5, 9),
      INT(LS, "Backup_MinDiff", LoadSave.Backup_MinDiff, 0, 2, 16),
      INT(LS, "Backup_MaxAmount", LoadSave.Backup_MaxAmount, 1, 100, kMax),
      INT(LS, "AutoSave", LoadSave.AutoSave, 0, 3, 120),
      INT(LS, "ReuseEncPass", LoadSave.ReuseEncPass, 0, 0, 3),
      INT(LS, "EbookMargUnit", LoadSave.EbookMargUnit, 0, 2, 5),
      INT(LS, "EbookFntSave", LoadSave.EbookFntSave, 0, 1, 2),
      BOOL(LS, "SuperCmpctSave", LoadSave.SuperCmpctSave, 1),
      BOOL(LS, "GetFileNameFromDoc", LoadSave.GetFileNameFromDoc, 1),
      BOOL(LS, "CreateBackup", LoadSave.CreateBackup, 1),
      BOOL(LS, "Backup_SepFolders", LoadSave.Backup_SepFolders, 1),
      BOOL(LS, "UseDocFolder", LoadSave.UseDocFolder, 1),
      BOOL(LS, "DnldImgsFromWeb", LoadSave.DnldImgsFromWeb, 1),
      BOOL(LS, "EbookNoteContNum", LoadSave.EbookNoteContNum, 1),
      BOOL(LS, "EbookEncloseNoteRef", LoadSave.EbookEncloseNoteRef, 1),
      BOOL(LS, "Ebook300KB", LoadSave.Ebook300KB, 1),
      BOOL(LS, "OfferDocProp", LoadSave.OfferDocProp, 0),
      BOOL(LS, "SaveCaretPos", LoadSave.SaveCaretPos, 0),
      BOOL(LS, "ReloadDocs", LoadSave.ReloadDocs, 0),
      BOOL(LS, "OpenHLinksInPlace", LoadSave.OpenHLinksInPlace, 0),
      BOOL(LS, "EbookSaveMarg", LoadSave.EbookSaveMarg, 0),
      BOOL(LS, "EbookForceManualLists", LoadSave.EbookForceManualLists, 0),
      BOOL(LS, "BatConv_InclSubFldrs", LoadSave.BatConv_InclSubFldrs, 0),
      STR(LS, "BackupFolder", LoadSave.BackupFolder, ""),
      {LS, "DocsToReload", TOptionType::String, 0, 0, 0, "", nullptr, F(LoadSave.DocsToReload), ofNoTableLoad | ofNoTableSave},
      {LS, "ReloadDoc_ToActivate", TOptionType::String, 0, 0, 0, "", nullptr, F(LoadSave.ReloadDoc_ToActivate),
       ofNoTableLoad | ofNoTableSave},
      PATH(LS, "DocFolder", LoadSave.DocFolder),
      STR(LS, "EbookMargL", LoadSave.EbookMargL, "0.5"),
      STR(LS, "EbookMargR", LoadSave.EbookMargR, "0.5"),
      STR(LS, "EbookMargT", LoadSave.EbookMargT, "0.5"),
      STR(LS, "EbookMargB", LoadSave.EbookMargB, "0.5"),
      STR(LS, "EbookFntEmbedEx", LoadSave.EbookFntEmbedEx, ""),
      STR(LS, "Ebook_LastSavedDoc", LoadSave.Ebook_LastSavedDoc, ""),
      STR(LS, "BatConv_DestFmt", LoadSave.BatConv_DestFmt, ""),

      INT(PR, "BookletSize", Print.BookletSize, 4, kMax, kMax),
      BOOL(PR, "Collate", Print.Collate, 1),
      BOOL(PR, "CutGrid", Print.CutGrid, 1),
      BOOL(PR, "TwoSided", Print.TwoSided, 0),
      STR(PR, "PrnDuplexInfoEx", Print.PrnDuplexInfoEx, ""),

      INT(PN, "PageNumPos", PageNum.PageNumPos, 0, 1, 1),
      INT(PN, "PageNumAlign", PageNum.PageNumAlign, 0, 2, 4),
      BOOL(PN, "1stPage", PageNum.FirstPage, 1),

      INT(CS, "MoreCols", Colors.MoreCols, 0, 0, 0xFFFFFF),
      BOOL(CS, "SmrtClrs", Colors.SmrtClrs, 1),
      STR(CS, "Colors2", Colors.Colors2, ""),

      INT(SC, "Flags2", SpellFlags2, 0, 0x01F0, 65535),

      BOOL(AC, "AsYouType", Autocorrect.AsYouType, 1),
      BOOL(AC, "IniCaps", Autocorrect.IniCaps, 1),
      BOOL(AC, "CapSent", Autocorrect.CapSent, 1),
      BOOL(AC, "CapsLock", Autocorrect.CapsLock, 1),
      BOOL(AC, "RmvSpcs", Autocorrect.RmvSpcs, 1),
      BOOL(AC, "ReplTxt", Autocorrect.ReplTxt, 1),
      BOOL(AC, "SuperscriptOrdinals", Autocorrect.SuperscriptOrdinals, 1),
      BOOL(AC, "ScriptFract", Autocorrect.ScriptFract, 1),
      BOOL(AC, "FmtURL", Autocorrect.FmtURL, 1),
      BOOL(AC, "AutoLists", Autocorrect.AutoLists, 1),
      BOOL(AC, "CorrectTables", Autocorrect.CorrectTables, 1),
      BOOL(AC, "SplChkrAdds", Autocorrect.SplChkrAdds, 0),

      INT(WEB, "BkClr", SaveAsWeb.BkClr, kNotSet, kNotSet, kMax),
      BOOL(WEB, "SepFldr", SaveAsWeb.SepFldr, 1),
      STR(WEB, "KWrds", SaveAsWeb.KWrds, ""),
      {WEB, "Author", TOptionType::String, 0, 0, 0, "", UserNameDefault, F(SaveAsWeb.Author), 0},
      PATH(WEB, "BkImg", SaveAsWeb.BkImg),

      BOOL(CL, "Thumbnails", ClipLib.Thumbnails, 1),
      BOOL(CL, "Preview", ClipLib.Preview, 1),
      BOOL(CL, "ReplaceAsYouType", ClipLib.ReplaceAsYouType, 0),
      PATH(CL, "RecentClip", ClipLib.RecentClip),
      STR(CL, "AddTextClip_RecentFolder", ClipLib.AddTextClip_RecentFolder, ""),
      STR(CL, "AddGraphicClip_RecentFolder", ClipLib.AddGraphicClip_RecentFolder, "Images"),

      INT(DT, "LastUsedDateTimeCaseFormat", DateTime.LastUsedCaseFormat, 0, 0, 4),
      BOOL(DT, "UpdDtTm", DateTime.UpdDtTm, 0),

      {OW, "x", TOptionType::Int, 0, kNotSet, kMax, nullptr, nullptr, F(OverusedWords.X), ofNoTableSave},
      {OW, "y", TOptionType::Int, 0, kNotSet, kMax, nullptr, nullptr, F(OverusedWords.Y), ofNoTableSave},
      INT(OW, "MinDistance", OverusedWords.MinDistance, 1, 15, 500),
      INT(OW, "SentSize", OverusedWords.SentSize, 2, 25, 500),
      BOOL(OW, "ReportInflected", OverusedWords.ReportInflected, 1),
      BOOL(OW, "ReportHomophones", OverusedWords.ReportHomophones, 1),
      BOOL(OW, "BringUnwantedToTop", OverusedWords.BringUnwantedToTop, 1),
      BOOL(OW, "GroupInflected", OverusedWords.GroupInflected, 1),
      BOOL(OW, "ReportPhrases", OverusedWords.ReportPhrases, 1),
      BOOL(OW, "AlphaSort", OverusedWords.AlphaSort, 0),
      BOOL(OW, "ReportNumerals", OverusedWords.ReportNumerals, 0),
  };
  return t;
}

#undef F
#undef INT
#undef INTC
#undef BOOL
#undef STR
#undef PATH

}  // namespace

// Works on a copy of the row's constants, so the shared table stays unchanged and another
// environment gives fresh limits on the next call.
TOptionLimits TOptionRecord::Limits(const TOptionsEnvironment& env) const {
  // DefaultText is null in number and switch rows; the empty text keeps the AnsiString from being
  // built from a null pointer.
  TOptionLimits l{Min, Default, Max, DefaultText ? DefaultText : ""};
  // Must come after the constants are in place: UserNameDefault and InitDirDefault replace Text
  // alone, while the INTC functions overwrite the whole of l.
  if (Computed) Computed(env, l);
  return l;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The
// language runs this initialisation once even when threads race for it, and building on demand
// lets static initialisers elsewhere call it whatever their order.
const std::vector<TOptionRecord>& OptionRecords() {
  static const std::vector<TOptionRecord> table = BuildTable();
  return table;
}

// Opens the section's key itself and does not go back to an earlier one. A section name without
// rows changes no option. Rows marked ofNoTableLoad are passed over, and their fields keep what
// they held.
void LoadOptionSection(TSettingsStorage& storage, const char* section, TOptions& options, const TOptionsEnvironment& env) {
  storage.OpenKey(section);
  for (const TOptionRecord& r : OptionRecords()) {
    // The string_view makes this a comparison of text. Two char pointers would compare addresses,
    // and a caller's own literal need not share the address of the constant used in the row.
    if (std::string_view(r.Section) != section || (r.Flags & ofNoTableLoad)) continue;
    const TOptionLimits l = r.Limits(env);
    void* field = r.Field(options);
    // The row's type is the sole hint of what field points at, so each cast must match the member
    // named in the row. A new option type needs a case here and in SaveOptionSection.
    switch (r.Type) {
      // ReadInteger takes Min, Max, Default, whereas TOptionLimits holds Min, Default, Max;
      // swapping the last two would still compile.
      case TOptionType::Int: *static_cast<int32_t*>(field) = storage.ReadInteger(r.Name, l.Min, l.Max, l.Default); break;
      case TOptionType::Bool: *static_cast<bool*>(field) = storage.ReadBool(r.Name, l.Default != 0); break;
      // A stored true gives 2, a false or missing value gives 1. The row's own 1, 1, 2 is not
      // consulted, so the default is fixed by the false passed here.
      case TOptionType::NoteKind: *static_cast<int32_t*>(field) = storage.ReadBool(r.Name, false) ? 2 : 1; break;
      case TOptionType::String: {
        AnsiString text = storage.ReadString(r.Name, l.Text);
        // Runs on the default text as well as on a stored one, since ReadString may have returned
        // either.
        if (r.Flags & ofStoredPath) text = ExpandStoredPath(text);
        *static_cast<AnsiString*>(field) = std::move(text);
        break;
      }
    }
  }
}

// Writes into whichever key is open, as it calls no OpenKey of its own; the caller must have
// opened the right one. No limits are consulted: numbers go out as held, and their range matters
// again at the next load.
void SaveOptionSection(TSettingsStorage& storage, const char* section, const TOptions& options) {
  auto& mutableOptions = const_cast<TOptions&>(options);  // the accessors only read here
  for (const TOptionRecord& r : OptionRecords()) {
    if (std::string_view(r.Section) != section || (r.Flags & ofNoTableSave)) continue;
    const void* field = r.Field(mutableOptions);
    switch (r.Type) {
      case TOptionType::Int: storage.WriteInteger(r.Name, *static_cast<const int32_t*>(field)); break;
      case TOptionType::Bool: storage.WriteBool(r.Name, *static_cast<const bool*>(field)); break;
      case TOptionType::NoteKind: storage.WriteBool(r.Name, *static_cast<const int32_t*>(field) == 2); break;
      case TOptionType::String: {
        const auto& text = *static_cast<const AnsiString*>(field);
        // The short form goes to the settings only; the option in memory keeps its expanded path.
        storage.WriteString(r.Name, (r.Flags & ofStoredPath) ? ShortenStoredPath(text) : text);
        break;
      }
    }
  }
}

// Relies on a new storage holding no values, so that reads fall back on the defaults from Limits.
// The load skips rows with ofNoTableLoad here too: NewDoc_Index, DocsToReload and
// ReloadDoc_ToActivate keep their current values.
void ResetOptions(TOptions& options, const TOptionsEnvironment& env) {
  TSettingsStorage empty;
  std::string_view last;
  for (const TOptionRecord& r : OptionRecords()) {
    // One load per run of equal sections is enough, as LoadOptionSection scans the whole table
    // itself. Without this test a section would be loaded again for each of its rows. The
    // initially empty text equals no section name, so the first row always starts a load.
    if (r.Section == last) continue;
    last = r.Section;
    LoadOptionSection(empty, r.Section, options, env);
  }
}

// Turns the clock time into a calendar date in the local zone before counting days, so the number
// changes at local midnight rather than at midnight UTC.
int32_t TodayDayNumber() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  TDateTime date = 0;
  // A tm counts years from 1900 and months from 0: tm_year 100 with tm_mon 0 becomes year 2000,
  // month 1. Its day of the month already starts at 1.
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  return DateToDayNumber(date);
}

// Members not assigned here keep the initial values of TOptionsEnvironment. The assigned ones feed
// computed rows: Today the LastChkForUpd default, UserName the UsrName and Author texts, and
// MetricUser the Measurements default, which is 1 for the US English locale and 0 for others.
TOptionsEnvironment DefaultOptionsEnvironment() {
  TOptionsEnvironment env;
  env.Today = TodayDayNumber();
  env.UserName = GetCurrentUserName();
  // Only the United States (and a few places Windows counts with it) measure in inches.
  env.MetricUser = UserDefaultLcid() != kLcidEnglishUS;
  return env;
}
