/*
 * Chooses where the user options are read from and written to, and moves them between that store
 * and the global TOptions record. Reading goes through one cached storage, picked on first use
 * from the command line and portable mode; SeedFromSharedSettings may swap it for a shared file,
 * which only helps if it runs before LoadSettings. Saving never touches that cached storage:
 * SaveSettings opens a fresh registry or INI object, Save fills it, and Commit yields the error
 * code. Plain values travel section by section through the option table, while lists, encoded
 * blocks and values depending on other values are handled here. The host supplies live window
 * state when saving and receives loaded values when loading.
 */
#include "core/OptionsHolder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/IniFile.h"
#include "core/OptionBlocks.h"
#include "core/OptionRecords.h"
#include "core/OptionsHost.h"
#include "core/RegistryEx.h"
#include "core/RichMessage.h"
#include "core/SettingsStorage.h"
#include "core/TextLines.h"
#include "core/TextRoutines.h"
#include "platform/FileTrust.h"

namespace fs = std::filesystem;

namespace {

// The position in this array is the format id, so the order must match the ids held in the
// options. Settings store the name, not the number.
const char* const kFormatNames[] = {"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};
const char kVavuroRuze[] = "Vavuro Ruze";
// Save writes this as LastRunVer, and SeedFromSharedSettings takes the presence of that value as
// the sign that the user already has settings.
constexpr int32_t kLastRunVer = 20001000;

// Used when no FileExts value is stored. It has the same double-bar form that Save writes, so one
// decoding path serves both.
const char* const kDefaultFileExts =
    "ani||arj||asp||avi||bak||bat||bmp||cab||cfg||cgi||chm||cod||com||css||cur||dat||dll||doc||docx||dot||drv||emf||"
    "exe||gif||hlp||htm||html||ico||inf||ini||jpeg||jpg||js||lnk||log||midi||mp3||mpeg||mpg||ocx||pcx||pdf||php||pif||"
    "pl||png||rar||rtf||shtml||tga||tif||tiff||tmp||ttf||txt||wav||wmf||wmv||wri||xls||xml||zip";

// Window bounds are kept per screen size: on a 1920 by 1080 screen the left edge is stored as
// "x_1920x1080", so another resolution has its own bounds.
std::string ResolutionSuffix(const TOptionsEnvironment& env) {
  return "_" + std::to_string(env.ScreenWidth) + "x" + std::to_string(env.ScreenHeight);
}

// Histories hold up to 30 entries, so the index runs past Z: 25 gives "Z", 26 gives "[" and 29
// gives "^". Loading and saving must both use this function to agree on the key names.
std::string Letter(int index) { return std::string(1, static_cast<char>('A' + index)); }

// The clipboard collection document is recorded under a fixed name that is not a path, so it
// bypasses the shortening here and the expansion below.
std::string StoredName(const std::string& name) { return name == kVavuroRuze ? name : ShortenStoredPath(name); }
std::string ExpandedName(const std::string& name) { return name == kVavuroRuze ? name : ExpandStoredPath(name); }

}  // namespace

// Falls back to id 0 (RTF) for an unknown or empty name, and also for ODT (3) and WRI (5), which
// are known names but not accepted here. "DOCX" gives 2, "ODT" gives 0.
int32_t SavableDocFormatFromName(const AnsiString& name) {
  for (int32_t id = 0; id < 7; ++id)
    if (name == kFormatNames[id]) return id == 3 || id == 5 ? 0 : id;
  return 0;
}

// An id outside 0 to 6 gives an empty string, which SavableDocFormatFromName reads back as 0.
const char* DocFormatName(int32_t id) { return id >= 0 && id < 7 ? kFormatNames[id] : ""; }

// Opens no storage; that waits for the first GetStorage call. The options, command line and host
// are used throughout the holder's life and must outlive it.
TOptionsHolder::TOptionsHolder(TOptions& options, const TCommandLine& commandLine, IOptionsHost& host)
    : FOptions(options), FCommandLine(commandLine), FHost(host) {
  TopLevelDomains.Sorted = true;
  for (const char* domain : {"au", "com", "de", "edu", "fr", "gov", "net", "nz", "org", "tv", "uk"})
    TopLevelDomains.Add(domain);
}

TOptionsHolder::~TOptionsHolder() = default;

bool TOptionsHolder::PortableMode() const { return ProgramLocation().PortableMode; }

// A RegistryFileName set on the holder overrides the default file for both reading and saving.
fs::path TOptionsHolder::RegistryFile() const {
  return RegistryFileName.empty() ? TRegistryEx::DefaultFileName() : RegistryFileName;
}

// A name containing a slash is taken as a path as it stands; a bare name is placed in data folder
// 4. Loading and saving both come here, so one switch value moves both.
std::string TOptionsHolder::SettingsIniFileName() const {
  const std::string name = FCommandLine.GetSwitchValue(swSettingsFileName, "Quillora.ini");
  if (name.find('/') != std::string::npos) return name;
  return GetDataFolder(4) + name;
}

// The first matching case wins: no loading, INI by switch, registry by switch, portable mode, then
// the registry. A missing INI file is reported when the switch asked for it, and an empty storage
// is used rather than the registry; in portable mode a missing file quietly leads to the registry.
// The choice is kept until ForgetStorage.
TSettingsStorage& TOptionsHolder::GetStorage() {
  if (!FStorage) {
    if (FCommandLine.HasSwitch(swDontLoadSettings)) {
      FStorage = std::make_unique<TSettingsStorage>();
    } else if (FCommandLine.HasSwitch(swLoadSettingsFromIni)) {
      const std::string file = SettingsIniFileName();
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) {
        FStorage = std::make_unique<TIniFile>(file, TIniFile::ReadMode);
      } else {
        FStorage = std::make_unique<TSettingsStorage>();
        FHost.ReportError(FillInValues("Cannot open file \"%s\".", {file}));
      }
    } else if (FCommandLine.HasSwitch(swLoadSettingsFromReg)) {
      FStorage = std::make_unique<TRegistryEx>(RegistryFile());
    } else if (PortableMode()) {
      const std::string file = SettingsIniFileName();
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) FStorage = std::make_unique<TIniFile>(file, TIniFile::ReadMode);
      else FStorage = std::make_unique<TRegistryEx>(RegistryFile());
    } else {
      FStorage = std::make_unique<TRegistryEx>(RegistryFile());
    }
  }
  // Set on every call, so a caller gets the standard prefix even if an earlier user of the cached
  // storage changed it.
  FStorage->KeyPrefix = kSettingsKeyPrefix;
  return *FStorage;
}

// The next GetStorage call picks and opens a storage again. References obtained earlier are
// invalid after this.
void TOptionsHolder::ForgetStorage() { FStorage.reset(); }

// Lets a shared settings file supply the first values for a user who has none. It does nothing in
// portable mode, when LastRunVer is already stored, or when the install_stamp file exists.
void TOptionsHolder::SeedFromSharedSettings() {
  TSettingsStorage& storage = GetStorage();
  storage.OpenKey("Internal");
  const bool haveRunVersion = storage.ReadInteger("LastRunVer", INT32_MIN, INT32_MAX, kUndefined) != kUndefined;
  if (PortableMode() || haveRunVersion) return;
  std::error_code ec;
  if (fs::exists(GetDataFolder(3) + "install_stamp", ec)) return;
  const std::string shared = GetDataFolder(0) + "Quillora.ini";
  // The shared file can pre-answer safety questions: only a file that the system's owner
  // wrote and nobody else can change may speak for the user.
  if (!IsTrustedSharedFile(shared, SharedSettingsOwner)) return;
  // This assignment destroys the object that the local reference above points to, so that
  // reference must not be used from here on. GetStorage now returns the shared file, while saving
  // still goes to the user's own store.
  FStorage = std::make_unique<TIniFile>(shared, TIniFile::ReadMode);
  FStorage->KeyPrefix = kSettingsKeyPrefix;
}

// The one list of file lists and their section names, shared by loading, saving and ApplyOptions,
// so a list added here takes part in all three. Changing a name cuts the list off from its stored
// entries.
void TOptionsHolder::ForEachFileList(const std::function<void(const char*, TFileList&)>& f) {
  f("RecentDocs", RecentDocs);
  f("OpenDoc_Files", OpenDoc_Files);
  f("SaveDocAs_Files", SaveDocAs_Files);
  f("InsertDoc_Files", InsertDoc_Files);
  f("InsertPicture_Folders", InsertPicture_Folders);
  f("InsertPicture_Files", InsertPicture_Files);
}

// Section order matters in places: General resets a value from Internal, and Spellcheck adjusts
// one from Edit. Reads that follow LoadOptionSection without an OpenKey rely on that section still
// being the current key, so they must stay next to their section.
void TOptionsHolder::LoadSettings() {
  TSettingsStorage& s = GetStorage();
  const TOptionsEnvironment env = FHost.Environment();
  TOptions& o = FOptions;

  LoadOptionSection(s, "Internal", o, env);
  o.Internal.OptMsgs = DecodeOptMsgs(s.ReadString("OptMsgs", AnsiString()));
  o.Internal.SaveSelAs_DefDocFmt = SavableDocFormatFromName(s.ReadString("SaveSelAs_DefDocFmt", AnsiString()));
  // Kept apart from the options so that each save in this run writes the same count, however many
  // saves there are.
  FLoadedRunCount = o.Internal.RunCount;
  LoadOptionSection(s, "Internal\\TOC", o, env);
  LoadOptionSection(s, "Internal\\Envelopes", o, env);
  o.Internal.Envelopes.AddrFont = s.ReadLongString("Internal\\Envelopes\\AddrFont", AnsiString());

  LoadOptionSection(s, "Internal\\MainWnd", o, env);
  // Only 0 (normal) and 2 (maximised) are restored; a window stored in state 1 comes back as
  // normal.
  if (o.Internal.MainWndState == 1) o.Internal.MainWndState = 0;
  const std::string res = ResolutionSuffix(env);
  o.Internal.MainWndX = s.ReadInteger("x" + res, kUndefined, INT32_MAX, env.ScreenWidth / 6);
  o.Internal.MainWndY = s.ReadInteger("y" + res, kUndefined, INT32_MAX, env.ScreenHeight / 6);
  // Without stored bounds the window takes two thirds of the screen, one sixth in from the left
  // and top: on 1920 by 1080 that is 1280 by 720 at 320, 180.
  o.Internal.MainWndCx = s.ReadInteger("cx" + res, 370, env.ScreenWidth, env.ScreenWidth * 4 / 6);
  o.Internal.MainWndCy = s.ReadInteger("cy" + res, 370, env.ScreenHeight, env.ScreenHeight * 4 / 6);
  // A local copy, so the command-line switches affect only how the window is placed and leave the
  // loaded option alone. With both switches given, maximised wins because it is tested last.
  int32_t state = o.Internal.MainWndState;
  if (FCommandLine.HasSwitch(swRestored)) state = 0;
  if (FCommandLine.HasSwitch(swMaximized)) state = 2;
  FHost.PlaceMainWindow(o.Internal.MainWndX, o.Internal.MainWndY, o.Internal.MainWndCx, o.Internal.MainWndCy, state);

  LoadOptionSection(s, "Internal\\FindReplace", o, env);
  const int32_t finds = s.ReadInteger("StringsToFindW", 0, 30, 0);
  const int32_t replaces = s.ReadInteger("StringsToReplaceW", 0, 30, 0);
  o.FindReplace.FindHistory.clear();
  o.FindReplace.ReplaceHistory.clear();
  for (int i = 0; i < finds; ++i) o.FindReplace.FindHistory.push_back(HexToWideStr(s.ReadString("Find_" + Letter(i), "")));
  for (int i = 0; i < replaces; ++i)
    o.FindReplace.ReplaceHistory.push_back(HexToWideStr(s.ReadString("Replace_" + Letter(i), "")));
  FHost.SetFindHistories(o.FindReplace.FindHistory, o.FindReplace.ReplaceHistory);

  LoadOptionSection(s, "NewDocParams", o, env);
  LoadOptionSection(s, "Preview", o, env);
  o.FontHistory = s.ReadLongString("FontHistory", "Arial||Times New Roman||Verdana");
  o.FavSymbols = s.ReadLongString("FavSymbols", AnsiString());
  FHost.SetFontHistory(BarsToLineBreaks(o.FontHistory));
  FHost.SetFavouriteSymbols(BarsToLineBreaks(o.FavSymbols));

  LoadOptionSection(s, "General", o, env);
  if (o.General.NewDocsContNum) {
    o.General.NewDoc_Index = s.ReadInteger("NewDoc_Index", 1, 99, 1);
  } else {
    // Without continuous numbering both counters start again at 1. SavePict_Index was loaded with
    // Internal, so this must come after that section.
    o.General.NewDoc_Index = 1;
    o.Internal.SavePict_Index = 1;
  }
  o.General.FontSizes = DecodeFontSizes(s.ReadString("FontSizes", AnsiString()));

  LoadOptionSection(s, "DefDocTemplates", o, env);
  o.General.Templates.DefDocFmt = SavableDocFormatFromName(s.ReadString("DefDocFmt", AnsiString()));
  const std::string templates = GetDataFolder(4) + "Templates/";
  for (AnsiString* t : {&o.General.Templates.Template_RTF, &o.General.Templates.Template_DOC,
                        &o.General.Templates.Template_DOCX, &o.General.Templates.Template_COD,
                        &o.General.Templates.Template_TXT}) {
    std::error_code ec;
    // Only this one template name is replaced, and only when its file is absent from the user's
    // Templates folder; other missing templates keep their names.
    if (*t == "Brouillon.rtf" && !fs::exists(templates + *t, ec)) *t = "Plain.rtf";
  }

  ForEachFileList([&](const char* name, TFileList& list) {
    // Cleared first so that loading a second time does not add to the entries of the first.
    list.Clear();
    s.OpenKey(name);
    list.LoadFromStorage(s);
  });

  LoadOptionSection(s, "View", o, env);
  LoadOptionSection(s, "Edit", o, env);
  LoadOptionSection(s, "LoadSave", o, env);
  if (o.LoadSave.ReloadDocs) {
    o.LoadSave.DocsToReload = s.ReadString("DocsToReload", AnsiString());
    o.LoadSave.ReloadDoc_ToActivate = s.ReadString("ReloadDoc_ToActivate", AnsiString());
  } else {
    o.LoadSave.DocsToReload.clear();
    o.LoadSave.ReloadDoc_ToActivate.clear();
  }
  LoadOptionSection(s, "Print", o, env);
  int32_t& booklet = o.Print.BookletSize;
  // A booklet size is brought down to a multiple of 4, at most 64: 30 becomes 28, and 65 or more
  // becomes 64. INT32_MAX is a special value and passes through unchanged.
  if (booklet != INT32_MAX) booklet = booklet < 65 ? booklet / 4 * 4 : 64;
  LoadOptionSection(s, "PageNum", o, env);

  LoadOptionSection(s, "ColorScheme", o, env);
  o.Colors.Palette = DecodeColorPalette(s.ReadString("ColPal", AnsiString()));
  o.Colors.CustomColors = DecodeCustomColors(s.ReadString("ColDlg_CustCols", AnsiString()));
  s.OpenKey("ColorScheme\\UsrSchemes2");
  o.Colors.UserSchemes.clear();
  const int32_t schemes = s.ReadInteger("Count", 0, INT32_MAX, 0);
  for (int32_t n = schemes - 1; n >= 0; --n) {
    // A damaged count past the stored entries ends at the first gap.
    if (n >= 65536 && !s.ValueExists("Name" + std::to_string(n))) continue;
    TUserColorScheme scheme{s.ReadString("Name" + std::to_string(n), ""), s.ReadString("Data" + std::to_string(n), "")};
    // Entries are read from the highest number down and put in front, which restores ascending
    // order. An entry without a name is dropped.
    if (!scheme.Name.empty()) o.Colors.UserSchemes.insert(o.Colors.UserSchemes.begin(), std::move(scheme));
  }

  LoadOptionSection(s, "Spellcheck", o, env);
  o.SpellFlags2 |= 0x20;
  // Runs after Edit has been loaded. With bit 0x80 clear, ZidadUvud is switched off and the flag
  // records that this was done here, not by the user. The default flags 0x01F0 contain the bit, so
  // defaults leave the option on.
  if (!(o.SpellFlags2 & 0x80) && o.Edit.ZidadUvud) {
    o.Edit.ZidadUvud = false;
    o.Edit.ZidadUvud_AutoDisabled = true;
  }

  LoadOptionSection(s, "Autocorrect", o, env);
  o.Autocorrect.FileExts = SplitLines(BarsToLineBreaks(s.ReadString("FileExts", kDefaultFileExts)));
  // The field is kept sorted, but stored text may be in a different order.
  std::sort(o.Autocorrect.FileExts.begin(), o.Autocorrect.FileExts.end());

  LoadOptionSection(s, "SaveAsWeb", o, env);
  LoadOptionSection(s, "ClipLib", o, env);
  LoadOptionSection(s, "DateTime", o, env);
  o.DateTime.LoadFromStorage(s, s.ReadInteger("Count", 0, 65535, 0));

  LoadOptionSection(s, "OverusedWords", o, env);
  o.OverusedWords.RawCustomData = s.ReadBinary("OverusedWords\\LangCustomData");
  o.OverusedWords.HaveRawCustomData = !o.OverusedWords.RawCustomData.empty();

  o.WritingData = DecodeWritingData(s.ReadBinary("WritingData"));
  for (TWritingRecord& r : o.WritingData) r.FileName = ExpandedName(r.FileName);
  o.EbookMeta = DecodeEbookMeta(s.ReadBinary("EbookMeta"));
  for (TEbookMetaRecord& r : o.EbookMeta) r.FileName = ExpandedName(r.FileName);
  o.ListGallery = s.ReadLongString("ListGallery", AnsiString());

  // What loading applies at once.
  std::error_code ec;
  // The error code is ignored on purpose of the call form: a folder that no longer exists leaves
  // the current directory as it was.
  if (!o.Internal.InitDir.empty()) fs::current_path(o.Internal.InitDir, ec);
  FHost.SetFileDropTarget(o.Edit.DragDrop);
  // An empty option means the default folder. The resolved path goes into FBackupFolder and the
  // option stays empty, whereas DocFolder below is overwritten with its resolved path; Save turns
  // either default back into an empty string.
  FBackupFolder = o.LoadSave.BackupFolder.empty() ? GetDataFolder(4) + "Backup" : o.LoadSave.BackupFolder;
  CreateFolderTree(FBackupFolder);
  std::string docFolder = WithTrailingSlash(o.LoadSave.DocFolder);
  if (docFolder.empty() || !FolderExists(docFolder)) docFolder = GetDataFolder(4) + "Documents/";
  o.LoadSave.DocFolder = docFolder;
  if (o.LoadSave.UseDocFolder) CreateFolderTree(docFolder);
  FHost.ApplyViewOptions(o.MainView);
  FHost.ApplyColorScheme(o.Colors);
}

void TOptionsHolder::ApplyOptions() {
  ForEachFileList([&](const char*, TFileList& list) { list.Truncate(FOptions.General.DocsToKeep); });
  FHost.ApplyOptions(FOptions);
}

// Works on a copy, so values refreshed from the host and defaults turned into empty strings never
// reach the caller's record. Host queries that return nothing leave the loaded value in place.
// kSaving is set for the whole run, so an early return added here would have to clear it.
void TOptionsHolder::Save(const TOptions& options, TSettingsStorage& s) {
  FFlags |= kSaving;
  // The callers hand in a storage they have just made, not one from GetStorage, so the prefix used
  // for reading has to be set here too.
  s.KeyPrefix = kSettingsKeyPrefix;
  const TOptionsEnvironment env = FHost.Environment();
  TOptions o = options;  // the values the save rules refresh, on a copy

  // With a loaded count of 7, each save in this run writes 8.
  o.Internal.RunCount = FLoadedRunCount + 1;
  // A current directory on a removable drive is not remembered outside portable mode, as the drive
  // may be gone at the next start; data folder 4 is stored instead.
  if (IsRemovableDrive(CurrentDirectory()) && !PortableMode()) o.Internal.InitDir = GetDataFolder(4);
  else o.Internal.InitDir = CurrentDirectory();
  if (auto symbol = FHost.SymbolDialogSymbol()) o.Internal.InsertSymbol.Symbol = *symbol;
  if (auto pos = FHost.FloatingToolbarPos()) o.Internal.FloatTlbrPos1 = *pos;
  if (o.LoadSave.BackupFolder == GetDataFolder(4) + "Backup") o.LoadSave.BackupFolder.clear();
  if (WithTrailingSlash(o.LoadSave.DocFolder) == GetDataFolder(4) + "Documents/") o.LoadSave.DocFolder.clear();
  if (auto maximized = FHost.ActiveDocWindowMaximized()) o.NewDocMaximize = *maximized;
  if (auto width = FHost.DocBarWidth()) o.View.DocBarWidth = *width;
  if (auto checked = FHost.VavuroRuzeChecked()) o.View.VavuroRuze = *checked;
  if (auto find = FHost.FindReplaceState()) o.FindReplace = *find;
  if (auto placement = FHost.MainWindowPlacement()) {
    o.Internal.MainWndX = (*placement)[0];
    o.Internal.MainWndY = (*placement)[1];
    o.Internal.MainWndCx = (*placement)[2];
    o.Internal.MainWndCy = (*placement)[3];
    o.Internal.MainWndState = (*placement)[4];
  }
  if (auto fonts = FHost.FontHistory()) o.FontHistory = LineBreaksToBars(*fonts);
  if (auto symbols = FHost.FavouriteSymbols()) o.FavSymbols = LineBreaksToBars(*symbols);
  if (auto pos = FHost.OverusedWordsWindowPos()) {
    o.OverusedWords.X = pos->first;
    o.OverusedWords.Y = pos->second;
  }

  s.OpenKey("Internal");
  SaveOptionSection(s, "Internal", o);
  s.WriteString("SaveSelAs_DefDocFmt", DocFormatName(o.Internal.SaveSelAs_DefDocFmt));
  s.WriteString("OptMsgs", EncodeOptMsgs(o.Internal.OptMsgs));
  s.WriteInteger("LastRunVer", kLastRunVer);
  s.OpenKey("Internal\\TOC");
  SaveOptionSection(s, "Internal\\TOC", o);
  s.OpenKey("Internal\\Envelopes");
  SaveOptionSection(s, "Internal\\Envelopes", o);
  // Long strings and binary blocks are named by their full path below the prefix, not relative to
  // the open key, which is why this one repeats its section.
  s.WriteLongString("Internal\\Envelopes\\AddrFont", o.Internal.Envelopes.AddrFont);
  s.OpenKey("Internal\\Menus");
  s.WriteBool("ShowHotKeys", o.Internal.ShowHotKeys);
  if (!o.Internal.MainMenu.empty())
    s.WriteBinary("Internal\\Menus\\MainMenu2", o.Internal.MainMenu.data(), static_cast<int32_t>(o.Internal.MainMenu.size()));
  else
    s.DeleteKey("Internal\\Menus\\MainMenu2");  // the default menu again: no stored one is left behind

  s.OpenKey("Internal\\MainWnd");
  SaveOptionSection(s, "Internal\\MainWnd", o);
  const std::string res = ResolutionSuffix(env);
  s.WriteInteger("x" + res, o.Internal.MainWndX);
  s.WriteInteger("y" + res, o.Internal.MainWndY);
  s.WriteInteger("cx" + res, o.Internal.MainWndCx);
  s.WriteInteger("cy" + res, o.Internal.MainWndCy);

  s.OpenKey("DefDocTemplates");
  s.WriteString("DefDocFmt", DocFormatName(o.General.Templates.DefDocFmt));
  SaveOptionSection(s, "DefDocTemplates", o);
  ForEachFileList([&](const char* name, TFileList& list) {
    s.OpenKey(name);
    list.SaveToStorage(s);
  });

  s.OpenKey("Internal\\FindReplace");
  SaveOptionSection(s, "Internal\\FindReplace", o);
  // The histories hold the most recent entry first, so the cap of 30 drops the oldest ones. It
  // matches the limit used when loading.
  const int finds = std::min<int>(static_cast<int>(o.FindReplace.FindHistory.size()), 30);
  const int replaces = std::min<int>(static_cast<int>(o.FindReplace.ReplaceHistory.size()), 30);
  s.WriteInteger("StringsToFindW", finds);
  for (int i = 0; i < finds; ++i) s.WriteString("Find_" + Letter(i), WideStrToHex(o.FindReplace.FindHistory[i]));
  s.WriteInteger("StringsToReplaceW", replaces);
  for (int i = 0; i < replaces; ++i) s.WriteString("Replace_" + Letter(i), WideStrToHex(o.FindReplace.ReplaceHistory[i]));

  // General must stay last in this list: FontSizes is written after the loop into whichever key is
  // open. The loop ending with LoadSave and the one ending with DateTime have the same constraint.
  for (const char* section : {"NewDocParams", "Preview", "General"}) {
    s.OpenKey(section);
    SaveOptionSection(s, section, o);
  }
  s.WriteString("FontSizes", EncodeFontSizes(o.General.FontSizes));
  for (const char* section : {"View", "Edit", "LoadSave"}) {
    s.OpenKey(section);
    SaveOptionSection(s, section, o);
  }
  // Documents to reload, unless this run was started to print documents.
  if (FCommandLine.StartMode() != 2) {
    AnsiString reload, active;
    if (o.LoadSave.ReloadDocs) {
      const TReloadDocuments open = FHost.OpenDocuments();
      // An open project stands for its documents, so only the project file is stored. Otherwise
      // the files that exist on disk are joined with semicolons, and documents never saved to disk
      // are left out.
      if (!open.ProjectFile.empty() && !open.Files.empty()) {
        reload = ShortenStoredPath(open.ProjectFile);
      } else {
        std::error_code ec;
        for (const AnsiString& file : open.Files) {
          if (!fs::exists(file, ec)) continue;
          reload += (reload.empty() ? "" : ";") + ShortenStoredPath(file);
        }
      }
      if (!open.Active.empty()) active = ShortenStoredPath(open.Active);
    }
    // With ReloadDocs off both strings are empty, which overwrites a list stored by an earlier
    // run.
    s.WriteString("DocsToReload", reload);
    s.WriteString("ReloadDoc_ToActivate", active);
  }
  for (const char* section : {"Print", "PageNum"}) {
    s.OpenKey(section);
    SaveOptionSection(s, section, o);
  }
  s.WriteLongString("FontHistory", o.FontHistory);
  s.WriteLongString("FavSymbols", o.FavSymbols);
  FHost.SaveOwnSections(s, TOptionsSaveStage::LanguageHistory);
  FHost.SaveOwnSections(s, TOptionsSaveStage::HotKeys);

  s.OpenKey("ColorScheme");
  SaveOptionSection(s, "ColorScheme", o);
  s.WriteString("ColPal", EncodeColorPalette(o.Colors.Palette));
  s.WriteString("ColDlg_CustCols", EncodeCustomColors(o.Colors.CustomColors));
  s.OpenKey("ColorScheme\\UsrSchemes2");
  s.WriteInteger("Count", static_cast<int32_t>(o.Colors.UserSchemes.size()));
  for (size_t n = 0; n < o.Colors.UserSchemes.size(); ++n) {
    s.WriteString("Name" + std::to_string(n), o.Colors.UserSchemes[n].Name);
    s.WriteString("Data" + std::to_string(n), o.Colors.UserSchemes[n].Data);
  }

  s.OpenKey("Spellcheck");
  SaveOptionSection(s, "Spellcheck", o);
  s.OpenKey("Autocorrect");
  SaveOptionSection(s, "Autocorrect", o);
  AnsiString exts;
  for (const AnsiString& e : o.Autocorrect.FileExts) exts += (exts.empty() ? "" : "||") + e;
  s.WriteString("FileExts", exts);
  FHost.SaveOwnSections(s, TOptionsSaveStage::Autocorrect);
  for (const char* section : {"SaveAsWeb", "ClipLib", "DateTime"}) {
    s.OpenKey(section);
    SaveOptionSection(s, section, o);
  }
  s.WriteInteger("Count", o.DateTime.ModifiedCount());
  o.DateTime.SaveToStorage(s);

  if (auto gallery = FHost.ListGalleryRtf()) {
    AnsiString text;
    for (size_t i = 0; i < gallery->size(); ++i) {
      // In RTF a backslash before a carriage return means a paragraph break. It is spelled out as
      // a control word and the carriage return is skipped, so this pair leaves no line break in
      // the stored text.
      if ((*gallery)[i] == '\\' && i + 1 < gallery->size() && (*gallery)[i + 1] == '\r') {
        text += "\\par ";
        ++i;
      } else {
        text += (*gallery)[i];
      }
    }
    s.WriteLongString("ListGallery", text);
  } else if ((FFlags & kWritingIni) || FCommandLine.HasSwitch(swShutDown)) {
    s.WriteLongString("ListGallery", o.ListGallery);
  }

  s.OpenKey("OverusedWords");
  SaveOptionSection(s, "OverusedWords", o);
  if (o.OverusedWords.X != kUndefined) s.WriteInteger("x", o.OverusedWords.X);
  if (o.OverusedWords.Y != kUndefined) s.WriteInteger("y", o.OverusedWords.Y);
  std::vector<uint8_t> custom = o.OverusedWords.RawCustomData;
  // While the block read at load time is still held it is written back unchanged. Once it is
  // released the host's data replaces it, and no data from the host gives an empty block.
  if (!o.OverusedWords.HaveRawCustomData) custom = FHost.LangCustomData().value_or(std::vector<uint8_t>());
  s.WriteBinary("OverusedWords\\LangCustomData", custom.data(), static_cast<int32_t>(custom.size()));

  // Per-file records of missing files are dropped: every missing file in portable mode, else
  // only files on the program's own mount (others may be on media that is not mounted now).
  auto missing = [&](const AnsiString& name) {
    if (name == kVavuroRuze) return false;
    if (!PortableMode() && DriveOf(name) != ProgramLocation().ProgramDrive) return false;
    std::error_code ec;
    return !fs::exists(name, ec);
  };
  std::vector<TWritingRecord> writing;
  for (const TWritingRecord& r : o.WritingData) {
    // A record exactly 180 days old is kept and one of 181 days is dropped. The clipboard
    // collection document never counts as missing but does age out; the e-book records below have
    // no age limit.
    if (missing(r.FileName) || env.Today - static_cast<int32_t>(r.Day) > 180) continue;
    writing.push_back(r);
    writing.back().FileName = StoredName(r.FileName);
  }
  const std::vector<uint8_t> writingBlock = EncodeWritingData(writing);
  s.WriteBinary("WritingData", writingBlock.data(), static_cast<int32_t>(writingBlock.size()));
  std::vector<TEbookMetaRecord> ebook;
  for (const TEbookMetaRecord& r : o.EbookMeta) {
    if (missing(r.FileName)) continue;
    ebook.push_back(r);
    ebook.back().FileName = StoredName(r.FileName);
  }
  const std::vector<uint8_t> ebookBlock = EncodeEbookMeta(ebook);
  s.WriteBinary("EbookMeta", ebookBlock.data(), static_cast<int32_t>(ebookBlock.size()));

  FHost.SaveOwnSections(s, TOptionsSaveStage::Trailing);
  FFlags &= static_cast<uint8_t>(~kSaving);
}

int TOptionsHolder::SaveToRegistry(const TOptions& options) {
  TRegistryEx registry(RegistryFile());
  Save(options, registry);
  return registry.Commit();
}

// kWritingIni tells Save to carry the list gallery text over even when the host has none, so it
// must be set before Save and cleared afterwards.
int TOptionsHolder::SaveToIniFile(const TOptions& options, const std::string& fileName) {
  FFlags |= kWritingIni;
  int error;
  {
    TIniFile ini(fileName, TIniFile::WriteMode);
    Save(options, ini);
    error = ini.Commit();
  }
  FFlags &= static_cast<uint8_t>(~kWritingIni);
  return error;
}

// Returns true when saving is switched off, since nothing failed. The INI switch comes first, then
// the registry switch, which overrides portable mode; without either, portable mode decides. Only
// the first failure is shown to the user, and later ones just return false.
bool TOptionsHolder::SaveSettings() {
  if (FCommandLine.HasSwitch(swDontSaveSettings)) return true;
  int error;
  std::string target;
  if (FCommandLine.HasSwitch(swSaveSettingsToIni) ||
      (!FCommandLine.HasSwitch(swSaveSettingsToReg) && PortableMode())) {
    target = SettingsIniFileName();
    error = SaveToIniFile(FOptions, target);
  } else {
    target = RegistryFile().string();
    error = SaveToRegistry(FOptions);
  }
  if (error == 0) return true;
  if (!FSaveFailureReported) {
    FSaveFailureReported = true;
    FHost.ReportError("The settings could not be saved to \"" + RichLiteral(target) + "\" (" + std::strerror(error) +
                      "). The previous settings are kept.");
  }
  return false;
}

TOptionsHolder& OptionsHolder() {
  static TOptionsHolder holder(Options(), CommandLine(), OptionsHost());
  return holder;
}
