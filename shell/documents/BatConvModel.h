#pragma once
// The Batch Conversion dialog's model: the source types checked, the source folder and whether
// its subfolders count, the target format and the destination folder. It is made on the
// dialog's first use and kept for the rest of the run, so a later use shows the last choices
// (a folder that has gone is replaced). OK checks the choices and lists the files; the run
// stores the subfolder choice and the target's name with the settings and converts the list.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/documents/BatchConversion.h"

class TBatConvModel {
public:
  // Before each showing. The first: nothing checked, the source is the current folder, the
  // subfolder choice and the target ("BatConv_DestFmt", else the first) from the settings, the
  // destination the documents folder. Later: a source or destination that no longer exists is
  // replaced by the current folder or the documents folder.
  void Open(const std::filesystem::path& currentFolder, const std::filesystem::path& documentsFolder);
  bool Opened() const { return FOpened; }

  // The types by their tags less one ("RTF" ... "TXT").
  std::array<bool, kBatchSourceTypeCount> Checked{};
  std::filesystem::path SourceFolder;
  bool Subfolders = false;
  // The targets that can be written, in the list's order, and the chosen one's index.
  std::vector<TBatchTarget> Targets;
  int TargetIndex = 0;
  std::filesystem::path Destination;

  TBatchRequest Request() const;
  // OK: empty when the run may start (Files holds the sorted list), else the message to show.
  std::string Accept();
  std::vector<std::filesystem::path> Files;

  // Stores the subfolder choice and the target's name with the settings and converts Files.
  TBatchReport Run(TBatchServices& services);

private:
  bool FOpened = false;
};
