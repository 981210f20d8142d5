#pragma once
// The state of one load, shared by the loader and the readers: the read window over the file
// (or the memory buffer), progress, the temporary copy, the resources that format checks left
// open for the readers, and what the readers collect for the end of the load.
//
// The window: readers consume bytes from Buffer[Pos] up to Limit and call Refill after every
// step. Refill keeps at least 32 unread bytes in the window (or all that is left of the file)
// by carrying the unread tail to the start, and writes zero bytes behind the data every time,
// so a scan that runs over the end of the data stops at a zero and never meets stale bytes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "files/DocOpening.h"

class TCompoundFile;
class TZipArchive;

// Raised inside a load when the user cancels a retry question; LoadDocument catches it.
class ELoadCancelled : public std::runtime_error {
public:
  ELoadCancelled() : std::runtime_error("load cancelled") {}
};

// Window sizes: 64 KB read at a time, fewer than 32 bytes carried over, zeros behind the data.
inline constexpr int32_t kWindowReadSize = 65536;
inline constexpr int32_t kWindowMinUnread = 32;
inline constexpr int32_t kWindowGuard = 16;
inline constexpr int32_t kWindowMaxData = kWindowReadSize + kWindowMinUnread;
inline constexpr int32_t kWindowCapacity = kWindowMaxData + kWindowGuard;
// The size of a Word binary document's first block that the format check reads.
inline constexpr int32_t kWordHeaderSize = 1536;

enum class TWordCheck : uint8_t { NotChecked, IsWord, IsNotWord };

class TLoadState {
public:
  TLoadState(TLoadTarget& doc, TDocOpeningOptions& options, const TLoadServices& services);
  ~TLoadState();
  TLoadState(const TLoadState&) = delete;
  TLoadState& operator=(const TLoadState&) = delete;

  TLoadTarget& Doc;
  TDocOpeningOptions& Options;
  const TLoadServices& Services;
  TFileService& Files;
  TLoadUi& Ui;
  TLoadDispatcher& Dispatcher;

  // --- The read window ---
  uint8_t* Buffer = nullptr;   // Limit data bytes, then at least kWindowGuard zero bytes
  int64_t WindowOffset = 0;    // file offset of Buffer[0]
  int32_t Limit = 0;
  int32_t Pos = 0;
  int64_t FileSize = 0;        // 0 for a memory source
  bool FormatCheckPhase = false;
  int32_t Format = kFormatDetect;  // the format being read (decides decryption)

  // Makes the window the first window of the file (the document's open file).
  void StartFileWindow(TOpenFile& file, int64_t fileSize);
  // Makes the window a zero-padded copy of a memory buffer.
  void StartMemoryWindow(const void* data, int32_t size);
  // Rewinds to the start of the file and reads the first window again.
  void Rewind();
  // Keeps the window filled (see above). Read errors ask Retry/Cancel; Cancel raises
  // ELoadCancelled.
  void Refill();
  // True when every byte of the source has been consumed.
  bool AtEnd() const { return Pos >= Limit && WindowOffset + Limit >= FileSize; }
  // The file offset of the read position.
  int64_t Position() const { return WindowOffset + Pos; }
  bool FromFile() const { return FFile != nullptr; }
  TOpenFile* SourceFile() const { return FFile; }

  // The same face as a font in another charset (the font manager's, else the services'); the
  // font itself when there is none.
  int32_t FontVariantOf(int32_t font, int32_t charset) const;

  // --- Progress ---
  bool ProgressShown = false;
  // What the status bar says while the file loads ("Loading document ..."): a reader that
  // starts the progress over with its own total keeps it.
  std::string StatusText;
  // The end of the load moved paragraphs or marks after the reader placed the ranges: their
  // positions are counted again before the fix-ups.
  bool RangePositionsMoved = false;
  void StepProgress();

  // --- The file actually read ---
  std::filesystem::path NameRead;
  std::filesystem::path TempCopyName;  // empty when no copy was made

  // --- Resources of the format checks, kept for the readers ---
  TWordCheck WordCheck = TWordCheck::NotChecked;
  std::unique_ptr<TCompoundFile> Storage;  // the Word-binary check's storage
  int WordStream = -1;                     // its "WordDocument" stream
  uint8_t WordHeader[kWordHeaderSize] = {};
  std::unique_ptr<TZipArchive> Package;    // the package check's ZIP

  // --- What readers start from and collect ---
  TCharFormat DefaultChar{};
  TParFormat DefaultPar{};
  int32_t ProtectedFormat = 0;  // format named by a Safe Copy (kUndefined: not given)
  std::string ProtectedName;    // the file name of the document a Safe Copy protects
  int32_t CaretPar = 0;         // caret to restore, as read from the file
  int32_t CaretChar = 0;
  TLoadTarget* Template = nullptr;  // Windows Write and plain text from files
  bool StyleOverrides = true;
  // The numbers the file gives its "Footnote Reference" and "Endnote Reference" character
  // styles (kUndefined: none); runs of those styles are note marks.
  int32_t NoteReferenceStyles[2] = {kUndefined, kUndefined};
  bool ListTablePresent = false;

  // Releases the resources of the checks that the reader of the format does not use.
  void KeepResourcesOf(int32_t format);
  // Deletes the temporary copy and releases the check resources.
  void CleanUp();

private:
  void ReadError();
  void DecryptNewBytes(int32_t from);

  std::vector<uint8_t> FWindow;
  TOpenFile* FFile = nullptr;
};
