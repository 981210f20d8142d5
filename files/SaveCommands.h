#pragma once
// The save commands of a document: Save, Save As, Save Copy As, Save As Template, Save
// Selection As and Save All. They choose names
// and formats through the save dialog, refuse names they may not overwrite, ask for the password
// of an encrypted document, back up a file before it is overwritten and hand the writing to
// WriteDocument. Results: 0 saved, 1 cancelled, 2 failed.
//
// What these commands remember of a document beyond TDoc (how it was opened, its password) is
// kept in TDocSaveState beside it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Types.h"
#include "files/PictureSaving.h"
#include "files/SavingOptions.h"

class TDoc;
struct TDocProperties;

struct TDocSaveState {
  bool OpenedReadOnly = false;
  bool RestoredFromSafeCopy = false;
  bool FormatChangeRequested = false;  // the save dialog proposes the default format
  bool PropertiesOffered = false;      // the properties dialog was shown before a first save
  std::string Password;                // scrambled (EncryptionManager); empty: none yet
  // The document is the Vavuro Ruze: Save writes its own file, Save As a copy under a new name.
  bool VavuroRuze = false;
};

struct TSaveDialogRequest {
  AnsiString Title;
  std::filesystem::path FileName;  // proposed; the choice on return
  int32_t Format = 0;              // proposed; the choice on return
};

// The save dialog: the desktop's through the common dialogs, a scripted one in tests.
class ISaveDocDialog {
public:
  virtual ~ISaveDocDialog() = default;
  virtual bool Run(TSaveDialogRequest& request) = 0;
};

// The built-in save dialog: a file dialog (core/FileDialogs.h) with one filter per format that
// can be saved.
class TCommonSaveDocDialog final : public ISaveDocDialog {
public:
  bool Run(TSaveDialogRequest& request) override;
};

// What the save commands need of the program around them.
class TSaveCommandHost {
public:
  virtual ~TSaveCommandHost();
  // Another open document has this file.
  virtual bool IsOpenElsewhere(const TDoc& doc, const std::filesystem::path& fileName) = 0;
  // The password a document is to be encrypted under (UTF-8); false when cancelled.
  virtual bool AskPasswordForSaving(std::string& password) = 0;
  // Backs up a file about to be overwritten; false when the save must stop.
  virtual bool BackupDocument(TDoc& doc, const std::filesystem::path& fileName) = 0;
  // The document was saved to its own file: its Safe Copy, if any, goes.
  virtual void DiscardSafeCopy(TDoc& doc) = 0;
  // Files here are only worked on (the temporary folder): saving them asks for a real name.
  virtual bool IsInTemporaryFolder(const std::filesystem::path& fileName) = 0;
  // Where a document that has no folder of its own is proposed.
  virtual std::filesystem::path DocumentsFolder() = 0;
  // Where document templates are kept.
  virtual std::filesystem::path TemplatesFolder() = 0;
  // The Document Properties dialog; false when cancelled (the record is then unchanged).
  virtual bool EditDocProperties(TDocProperties& properties) = 0;
};

// What the save commands remember between commands of one run.
struct TSaveRecents {
  int32_t SelectionFormat = -1;                // the last format a selection was saved in; -1: default
  std::filesystem::path LastSelectionFile;     // the last file a selection was saved to
};

struct TSaveCommands {
  ISaveDocDialog* Dialog = nullptr;  // required
  TSaveCommandHost* Host = nullptr;  // required
  TSaveServices Services;
  TSaveRecents* Recents = nullptr;   // required by Save Selection As
  int32_t DefaultFormat = 0;         // DefDocTemplates "DefDocFmt"
  bool OfferDocProp = false;         // LoadSave "OfferDocProp"
  bool UseDocFolder = true;          // LoadSave "UseDocFolder": propose the documents folder
  bool FileNameFromDoc = false;      // LoadSave "GetFileNameFromDoc" (on by default): name a new
                                     // document after its first sentence
};

// Offers the Document Properties dialog before a save when "OfferDocProp" is on: always with
// force, otherwise only the first time. False when the user cancelled it.
bool AskDocProperties(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, bool force);

uint8_t SaveDocument(TDoc& doc, TDocSaveState& state, TSaveCommands& commands);
// askUser false: under fileName in the document's own format, without a dialog.
uint8_t SaveDocumentAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, const std::filesystem::path& fileName,
                       bool askUser);
// A copy under a new name; the document keeps its own file, name and format.
uint8_t SaveDocumentCopyAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands);
// A copy in the templates folder (or one of its subfolders), in the default format unless the
// user picks another.
uint8_t SaveDocumentAsTemplate(TDoc& doc, TDocSaveState& state, TSaveCommands& commands);

// The selection in a file of its own, under a name the dialog asks for; the document keeps its
// name, format, password and properties (a title proposed from the selection goes only into the
// new file).
uint8_t SaveSelectionAs(TDoc& doc, TDocSaveState& state, TSaveCommands& commands);
// Writes the selection to fileName in format (password scrambled, for the encrypted format). A
// selection of several ranges, and a block of table cells in DOCX, goes through the scratch
// copy first. True when the file was written.
bool SaveSelectionToFile(TDoc& doc, TSaveCommands& commands, const std::filesystem::path& fileName, int32_t format,
                         const std::string& password);

// The proposed name of a clip made of the selection: its text from the start to the end of the
// first sentence, the end of the paragraph or the end of the selection, whichever comes first,
// without trailing blanks and punctuation, at most 50 characters, control and file-name
// characters as blanks (UTF-8); empty when nothing is left.
std::string SuggestedClipName(TDoc& doc);

// What Add To Clip Library remembers between commands (the option store's "ClipLib" entries).
struct TClipLibraryRecents {
  std::filesystem::path LastClip;           // "RecentClip"
  std::string DocumentSubfolder;            // "AddTextClip_RecentFolder", within the library
  std::string PictureSubfolder = "Images";  // "AddGraphicClip_RecentFolder"
};

// Add To Clip Library: a single selected picture is saved as a picture file (through the
// picture dialog, "Clip N." with the first free N), any other selection as a document of its
// own (Save Selection As's writing, a name proposed from the selection). Either only into the
// library folder or one of its subfolders: other places are explained and asked again.
uint8_t AddToClipLibrary(TDoc& doc, TDocSaveState& state, TSaveCommands& commands, IPictureSaveDialog& pictureDialog,
                         const std::filesystem::path& libraryFolder, TClipLibraryRecents& recents);

// The Vavuro Ruze's file: "Vavuro Ruze.rtf" in the documents data folder.
std::filesystem::path VavuroRuzeFileName();
// The Vavuro Ruze's name: its window's caption and the key of its writing record.
inline constexpr const char* kVavuroRuzeName = "Vavuro Ruze";
// Saves the Vavuro Ruze: its whole text goes to its own file as a copy (its name stays); on
// success its editing time is stored and it counts as saved.
uint8_t SaveVavuroRuze(TDoc& doc, const TSaveServices& services);

struct TOpenDocument {
  TDoc* Doc = nullptr;
  TDocSaveState* State = nullptr;
};
// Saves every document that needs it, in order, until one is cancelled. The number saved.
int32_t SaveAllDocuments(const std::vector<TOpenDocument>& documents, TSaveCommands& commands);

// The file name with the extension of a format (".rtf", ".doc", ...).
std::filesystem::path WithFormatExtension(const std::filesystem::path& fileName, int32_t format);
