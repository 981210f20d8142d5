#pragma once
// The record every write of a document passes, the results of a save, and what the save
// dispatcher needs of the shell.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Types.h"
#include "document/Positions.h"
#include "files/DocFormats.h"

class TDoc;
class TFileService;
class TLoadUi;
class TMemory;

// Bits of TDocSavingOptions::Flags.
enum TSaveFlag : uint8_t {
  sfCopy = 0x01,            // the document's own state is not changed by this write
  sfSingleLine = 0x02,      // plain text: breaks, tabs and specials become blanks or hyphens
  sfHtml = 0x04,            // the web-page writer, whatever the format says
  sfUnicode = 0x08,         // plain text as UTF-16
  sfNoParAfterRow = 0x10,   // RTF: no paragraph mark after a row that closes at the range's end
  sfOpenLastRow = 0x20,     // RTF: the range's last cell does not close its row
  sfPlainContent = 0x40,    // RTF: fields, bookmarks and notes as plain content
};

struct TDocSavingOptions {
  uint8_t ToMemory = 0;             // 1: append to Memory; 0: write the file
  TDocRange Range;                  // the whole document: the main text's range
  int32_t Format = kFormatRtf;
  TMemory* Memory = nullptr;        // the caller's, when ToMemory is 1
  std::filesystem::path OrigFileName;  // the document's own file, for Safe Copies and backups
  uint8_t Flags = 0;
  // The file written. Empty: the document's own file, which the save replaces and keeps open
  // afterwards; otherwise a copy elsewhere (Safe Copies, backups, Save Copy As), which the
  // document does not keep.
  std::filesystem::path FileName;
  // The document's password, scrambled (EncryptionManager), for the encrypted format.
  std::string Password;
};

// Results of saves and writers.
enum TSaveResult : uint8_t { srSaved = 0, srCancelled = 1, srFailed = 2 };

// What kind of write runs, as the shell knows it.
enum TSaveSituation : uint32_t {
  ssSafeCopy = 1u << 0,         // a Safe Copy of the document is written
  ssBackup = 1u << 1,           // a backup of the document is written
  ssVavuroRuze = 1u << 2,       // the document is the Vavuro Ruze
  ssSelectionSave = 1u << 3,    // a selection is written to a file of its own
  ssRawSettings = 1u << 4,      // a settings document that asks for raw output
  ssKeepAllLists = 1u << 5,     // a settings document that keeps every list (the list gallery)
  ssClipboardCopy = 1u << 6,    // a copy or cut, Save Selection As or Add To Clip Library runs
  ssSavingSelectionOrClip = 1u << 7,  // the command manager saves a selection or a clip
  ssBatchConversion = 1u << 8,  // no progress is shown
};

// Settings the writers read.
struct TSaveSettings {
  bool SuperCompactSave = true;   // LoadSave "SuperCmpctSave"
  bool SaveCaretPos = false;      // LoadSave "SaveCaretPos"
  bool UndoAfterSave = true;      // Edit "UndoAfterSave"
  AnsiString UserName;            // General "UsrName"
};

// What the dispatcher asks of the shell after a save.
class TSaveHost {
public:
  virtual ~TSaveHost();
  virtual void AddRecentFile(const std::filesystem::path& file) = 0;
  virtual void InvalidateCommandStates() = 0;
  virtual bool IsInClipLibraryFolder(const std::filesystem::path& file) const = 0;
  virtual void ClipLibraryChanged() = 0;
  // The undo history, kept after a save unless the setting says otherwise.
  virtual void DiscardUndoHistory(TDoc& doc) = 0;
  // The fields that depend on pagination are looked at again at the next idle refresh (the
  // saved document's name and dates may show in headers).
  virtual void MarkFieldsForRefresh(TDoc& doc) = 0;
  // The Vavuro Ruze's own file.
  virtual bool IsVavuroRuzeFile(const std::filesystem::path& file) const = 0;
  // The table-selection type written while a clipboard copy runs (255: not a table selection).
  virtual int32_t TableSelectionType() const = 0;
  virtual void PlayEventSound(int32_t event) = 0;
};

// A save with nothing of the program to tell (a clipboard copy, the Vavuro Ruze's own file, a
// writer used by itself): no recent list, command states, clip library or sound; the done
// operations are freed and the marks re-based; the document's pagination fields are marked
// stale; no table selection.
class TPlainSaveHost : public TSaveHost {
public:
  void AddRecentFile(const std::filesystem::path&) override {}
  void InvalidateCommandStates() override {}
  bool IsInClipLibraryFolder(const std::filesystem::path&) const override { return false; }
  void ClipLibraryChanged() override {}
  void DiscardUndoHistory(TDoc& doc) override;
  void MarkFieldsForRefresh(TDoc& doc) override;
  bool IsVavuroRuzeFile(const std::filesystem::path&) const override { return false; }
  int32_t TableSelectionType() const override { return 255; }
  void PlayEventSound(int32_t) override {}
};

// The event sound of a document or selection saved.
inline constexpr int32_t kSoundSaved = 2060;

struct TSaveServices {
  TFileService* Files = nullptr;  // nullptr: the system file service
  TLoadUi* Ui = nullptr;          // the status bar's progress; nullptr: none shown
  TSaveHost* Host = nullptr;      // nullptr: nothing is told
  uint32_t Situation = 0;         // TSaveSituation bits
  TSaveSettings Settings;
};
