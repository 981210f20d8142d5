#pragma once
// Handing open documents to the mail program or packing them into a ZIP file. A document that is
// saved, unchanged and held open by the program goes as its own file; any other is written as a
// copy under its own file name into a folder of its own inside the private temporary folder.
// The mail program is started with the attachments as arguments and returns before it reads
// them, so the copies stay there until the program ends (they are removed at once only when the
// hand-off failed). A failed ZIP leaves no ZIP file.
//
// Also the commands that use them: 202 and 225 (save as Zip), 300 and 320 (send by e-mail), 305
// and 325 (send zipped).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandDispatcher.h"

class TDocDispatcher;

// The user's mail program ("xdg-email"), started from an argument list.
class IMailLauncher {
public:
  virtual ~IMailLauncher() = default;
  virtual bool Available() = 0;
  virtual bool Launch(const std::vector<std::string>& args) = 0;
};

// The ZIP writer the commands use; a name used twice gets " (n)" from the writer.
class IArchiveWriter {
public:
  virtual ~IArchiveWriter() = default;
  virtual bool CreateArchive(const std::filesystem::path& fileName) = 0;
  virtual bool AddFile(const std::filesystem::path& source, std::string_view entryName) = 0;
  // Puts the archive in place; false (and no archive) when anything failed.
  virtual bool Finish() = 0;
  virtual void Abandon() = 0;
};
class TZipFile;
class TLoadUi;
// The text of the status bar while a file is zipped.
inline constexpr const char* kMsgZippingFile = "Zipping file \"%s\" ...";
// The program's ZIP writer. Each file it adds shows its progress in the status bar of ui.
class TZipArchiveWriter final : public IArchiveWriter {
public:
  explicit TZipArchiveWriter(TLoadUi& ui);
  ~TZipArchiveWriter() override;
  bool CreateArchive(const std::filesystem::path& fileName) override;
  bool AddFile(const std::filesystem::path& source, std::string_view entryName) override;
  bool Finish() override;
  void Abandon() override;

private:
  TLoadUi& FUi;
  std::unique_ptr<TZipFile> FZip;
};

struct TAttachment {
  std::filesystem::path File;      // what is handed over
  std::filesystem::path OwnName;   // the document's own file name (without folder)
  bool Temporary = false;          // a copy made for this hand-off
};

// The documents at the indexes (in that order); false when a copy could not be written (the
// copies made so far stay in the list).
bool PrepareAttachments(TDocDispatcher& documents, const std::vector<int>& indexes,
                        std::vector<TAttachment>& attachments);
// Removes the copies of the list with their folders.
void DeleteTempAttachments(const std::vector<TAttachment>& attachments);

// Without the mail program its message; no copy is made then.
bool SendByEmail(TDocDispatcher& documents, const std::vector<int>& indexes, IMailLauncher& mail);
bool SendFilesByEmail(const std::vector<std::filesystem::path>& files, IMailLauncher& mail);
bool ZipDocuments(TDocDispatcher& documents, const std::vector<int>& indexes, const std::filesystem::path& zipFile,
                  IArchiveWriter& writer);

extern const char* const kMsgNoMailProgram;

// What the Zip commands ask: the file name of the archive, from the proposal; empty when
// cancelled.
class ISendCommandHost {
public:
  virtual ~ISendCommandHost() = default;
  virtual std::filesystem::path AskZipFileName(const std::string& proposed) = 0;
};

class TSendCommandExecutor final : public ICommandRangeExecutor {
public:
  TSendCommandExecutor(TCommandDispatcher& commands, TDocDispatcher& documents, IMailLauncher& mail,
                       IArchiveWriter& writer, ISendCommandHost& host);
  ~TSendCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

private:
  std::vector<int> ChosenDocs(bool all) const;
  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  IMailLauncher& FMail;
  IArchiveWriter& FWriter;
  ISendCommandHost& FHost;
};
