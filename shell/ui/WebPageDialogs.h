#pragma once
// What Save As Web Page asks of the program's windows: the web save dialog, the dialog itself,
// the picture open dialog, warnings and the browser for the preview.
#include "shell/commands/SaveAsWebPage.h"

class THyperlinkServices;
class TFileList;

class TShellWebPageDialogs final : public IWebPageDialogs {
public:
  // The preview opens through the hyperlink services; the file dialog offers the folders
  // documents were saved to.
  TShellWebPageDialogs(THyperlinkServices& hyperlinks, TFileList& folders) : FHyperlinks(hyperlinks), FFolders(folders) {}
  bool ChooseWebPageFile(std::filesystem::path& fileName) override;
  bool ShowWebPageForm(TSaveAsWebForm& form) override;
  bool ChooseBackgroundPicture(std::filesystem::path& file, const std::filesystem::path& startFolder) override;
  void ShowWarning(const std::string& text) override;
  // The page goes to the desktop's browser as a local file: the program wrote it, so no question.
  void OpenPage(const std::filesystem::path& page) override;
  std::filesystem::path PicturesFolder() override;

private:
  THyperlinkServices& FHyperlinks;
  TFileList& FFolders;
};
