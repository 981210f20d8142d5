#pragma once
// The common dialogs as the program uses them: open and save dialogs (filters given as
// "description|pattern|" pairs, a remembered size as a share of the screen, several files at
// once) and the colour dialog with the user's sixteen custom colours. The dialogs themselves come
// from a provider: the user interface registers the desktop's, tests a scripted one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/SystemRoutines.h"
#include "core/Types.h"

// Options of the file dialogs.
enum TOpenOption : uint32_t {
  ofReadOnly = 0x1,
  ofOverwritePrompt = 0x2,
  ofHideReadOnly = 0x4,
  ofNoChangeDir = 0x8,
  ofNoValidate = 0x100,
  ofAllowMultiSelect = 0x200,
  ofExtensionDifferent = 0x400,
  ofPathMustExist = 0x800,
  ofFileMustExist = 0x1000,
  ofShareAware = 0x4000,
  ofNoReadOnlyReturn = 0x8000,
  ofNoDereferenceLinks = 0x100000,
};

struct TDialogFilter {
  AnsiString Description;
  std::vector<AnsiString> Patterns;  // "*.rtf"
};

// "Rich Text|*.rtf|Text|*.txt;*.asc|" as its entries; a description without a pattern is dropped.
std::vector<TDialogFilter> ParseDialogFilter(const AnsiString& filter);

// The remembered size of the file dialogs: the width's share of the screen in percent in the
// high 16 bits, the height's in the low 16 bits.
inline constexpr uint32_t kDefaultDialogSize = 0x4B004B;  // 75 % by 75 %
// The dialog's place and size on the screen, centred; a share outside 1-95 % is taken as 75 %.
TScreenRect DialogRectOfStoredSize(const TScreenRect& screen, uint32_t stored);
// The value stored for a dialog the user left at width x height (shares truncated).
uint32_t StoredSizeOfDialog(const TScreenRect& screen, int32_t width, int32_t height);

class TFileList;

// What the program's own file dialogs show beside the desktop's controls.
enum TFileDialogPreview : int32_t { fdpNone = 0, fdpDocuments = 1, fdpPictures = 2 };

struct TFileDialogRequest {
  bool Save = false;
  AnsiString Title;
  std::vector<TDialogFilter> Filters;
  int32_t FilterIndex = 1;  // from 1
  std::filesystem::path InitialDir;
  std::filesystem::path FileName;
  AnsiString DefaultExt;  // without the dot
  uint32_t Options = 0;
  uint32_t StoredSize = kDefaultDialogSize;
  // Shown by the program's own dialogs, passed by elsewhere.
  TFileList* FolderHistory = nullptr;  // the "Folders" row; the provider may edit the list
  bool OfferReadOnly = false;          // the "Open as read-only" box
  int32_t Preview = fdpNone;
};

struct TFileDialogAnswer {
  std::vector<std::filesystem::path> Files;  // absolute
  int32_t FilterIndex = 1;
  uint32_t StoredSize = 0;  // the size the user left the dialog at; 0 when it did not show
  bool ReadOnly = false;    // the read-only box was ticked
};

class ICommonDialogProvider {
public:
  virtual ~ICommonDialogProvider() = default;
  // False when the user cancelled; answer.StoredSize is set whenever the dialog showed.
  virtual bool RunFileDialog(const TFileDialogRequest& request, TFileDialogAnswer& answer) = 0;
  // color and the custom colours are COLORREF values (0x00BBGGRR); the dialog edits the custom
  // colours in place, even when cancelled.
  virtual bool RunColorDialog(uint32_t& color, std::array<uint32_t, 16>& customColors) = 0;
};

// nullptr removes it; a dialog run without a provider throws an error that names it.
void SetCommonDialogProvider(ICommonDialogProvider* provider);

class TOpenDialog {
public:
  virtual ~TOpenDialog() = default;

  uint32_t Options = 0;
  AnsiString Filter;
  int32_t FilterIndex = 1;
  AnsiString Title;
  AnsiString DefaultExt;
  std::filesystem::path FileName;
  std::vector<std::filesystem::path> Files;

  // One trailing separator is dropped ("/home/docs/" becomes "/home/docs"); the root stays.
  void SetInitialDir(const std::filesystem::path& folder);
  const std::filesystem::path& InitialDir() const { return FInitialDir; }

  // True when the user chose a file: FileName is the (first) chosen file, Files all of them.
  // Cancelled: false, Files empty, everything else as it was. The size the user left the
  // dialog at is remembered either way.
  bool Execute();

protected:
  virtual bool IsSaveDialog() const { return false; }
  // What a dialog adds to the request before it runs, and takes from the answer of a choice.
  virtual void PrepareRequest(TFileDialogRequest& /*request*/) {}
  virtual void TakeAnswer(const TFileDialogAnswer& /*answer*/) {}

private:
  std::filesystem::path FInitialDir;
};

class TSaveDialog : public TOpenDialog {
protected:
  bool IsSaveDialog() const override { return true; }
};

class TColorDialog {
public:
  uint32_t Color = 0;  // COLORREF
  // Opens with Color and the option record's custom colours; true on OK (Color is the choice).
  bool Execute();
};
